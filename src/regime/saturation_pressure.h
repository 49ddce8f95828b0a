// The saturation pressure of water and the head it stands for: the supply water boils where its head falls below it.
#pragma once

// Saturation pressure of water, Pa, at `kelvin` by the industrial formulation of water's properties (IF97, the
// saturation-pressure equation of region 4), valid from 273.15 K to the critical point, 647.096 K; NaN outside.
double SaturationPressure(double kelvin);

// The saturation pressure at `celsius` as a gauge head in metres of water of `density` (kg/m3) under `g` (m/s2):
// (p_sat - 101 325 Pa) / (density * g); negative below 100 °C. NaN outside the range of SaturationPressure.
double SaturationHead(double celsius, double density, double g);
