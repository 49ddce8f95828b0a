// The values of the main window's settings tab: what is saved into Param and what a calculation reads.
#pragma once

#include <cstdint>

struct CalcSettings {
    double napor = 0;        // outlet head of the network pump, m (CurrencyEdit1)
    double uznasos = 1;      // node of the network pump (CurrencyEdit2; a number edit, the fraction is dropped)
    double naporvh = 15;     // inlet head of the network pump, m (CurrencyEdit3)
    double t_voda = 70;      // supply water temperature, degrees C (CurrencyEdit4)
    double t_voda2 = 30;     // return water temperature, degrees C (CurrencyEdit5)
    int vid = 0;             // 0 one-pipe, 1 two-pipe (RadioGroup1)
    int ispotreb = 0;        // 0 without consumers, 1 with consumers (RadioGroup2)
    int tiprasch = 0;        // 0 compute the pump's inlet head, 1 the inlet head is given (RadioGroup3)
    bool flagteplo = false;  // compute the heat received by consumers (CheckBox1)

    // The network pump's node, fraction dropped; 0 (no node) for a value outside the node range.
    int32_t pumpNode() const {
        return uznasos > -2147483649.0 && uznasos < 2147483648.0 ? static_cast<int32_t>(uznasos) : 0;
    }

    // The return-temperature edit is on show exactly for a two-pipe scheme with consumers and heat wanted.
    bool returnTemperatureShown() const { return vid == 1 && ispotreb == 1 && flagteplo; }
};
