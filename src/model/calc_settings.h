// The values of the main window's settings tab: what is saved into Param and what a calculation reads.
#pragma once

#include <cstdint>

// Each field is named after the Param field it is saved in; the comment says where the settings tab shows it.
struct CalcSettings {
    double napor = 0;  // "Выходной напор сетевого насоса (м)": outlet head of the network pump, m
    double uznasos = 1;  // "Узел присоединения сетевого насоса": its node (a number edit; the fraction is dropped)
    double naporvh = 15;  // the edit beside "Задать входной напор сетевого насоса (м)": its inlet head, m
    double t_voda = 70;  // "Температура воды в подающем трубопроводе (град.C)": supply water, degrees C
    double t_voda2 = 30;  // "Температура воды в обратном трубопроводе (град.С)": return water, degrees C
    int vid = 0;       // "Вид схемы": 0 one-pipe, 1 two-pipe
    int ispotreb = 0;  // "Произвести расчет": 0 without consumers, 1 with consumers
    int tiprasch = 0;  // "Метод расчета обратного трубопровода": 0 compute the inlet head, 1 the inlet head is given
    bool flagteplo = false;  // "Вычислить количество теплоты получаемое потребителями": compute the heat received

    // The network pump's node, fraction dropped; 0 (no node) for a value outside the node range.
    int32_t pumpNode() const {
        return uznasos > -2147483649.0 && uznasos < 2147483648.0 ? static_cast<int32_t>(uznasos) : 0;
    }

    // The return-temperature edit is on show exactly for a two-pipe scheme with consumers and heat wanted.
    bool returnTemperatureShown() const { return vid == 1 && ispotreb == 1 && flagteplo; }
};
