// The values of the main window's settings tab: what is saved into Param and what a calculation reads.
#pragma once

#include <cstdint>

#include "scheme_codes.h"

// Each field is saved in the Param field of the same identity (SettingsField); the comment says where the settings
// tab shows it.
struct CalcSettings {
    double outletHead = 0;  // "Выходной напор сетевого насоса (м)": outlet head of the network pump, m
    double pumpNode = 1;  // "Узел присоединения сетевого насоса": its node (a number edit; the fraction is dropped)
    double inletHead = 15;  // the edit beside "Задать входной напор сетевого насоса (м)": its inlet head, m
    double supplyTemperature = 70;  // "Температура воды в подающем трубопроводе (град.C)": supply water, °C
    double returnTemperature = 30;  // "Температура воды в обратном трубопроводе (град.С)": return water, °C
    SchemeKind schemeKind = SchemeKind::OnePipe;                // "Вид схемы"
    ConsumersMode consumersMode = ConsumersMode::Without;       // "Произвести расчет"
    ReturnMethod returnMethod = ReturnMethod::ComputeInletHead;  // "Метод расчета обратного трубопровода"
    bool heatWanted = false;  // "Вычислить количество теплоты получаемое потребителями"

    bool twoPipe() const { return schemeKind == SchemeKind::TwoPipe; }
    bool onePipe() const { return schemeKind == SchemeKind::OnePipe; }  // not the same as !twoPipe() for an unknown code
    bool withConsumers() const { return consumersMode == ConsumersMode::With; }
    bool inletHeadGiven() const { return returnMethod == ReturnMethod::GivenInletHead; }

    // The network pump's node, fraction dropped; 0 (no node) for a value outside the node range.
    int32_t pumpNodeNumber() const {
        return pumpNode > -2147483649.0 && pumpNode < 2147483648.0 ? static_cast<int32_t>(pumpNode) : 0;
    }

    // The return-temperature edit is on show exactly for a two-pipe scheme with consumers and heat wanted.
    bool returnTemperatureShown() const { return twoPipe() && withConsumers() && heatWanted; }
};
