// Heat received by consumers: water enthalpy from the supply and return temperatures, heat per consumer.
#pragma once

#include <vector>

#include "calc/calc_context.h"

// The y for `x` by linear interpolation between the two neighbouring points of the table (xs, ys).
// An exact match takes the last equal point; otherwise the first pair of points that encloses `x` (in either
// order) is used. Gives `defaultValue` when `x` lies outside the table or the arithmetic fails.
long double InterpolateTable(const std::vector<long double>& xs, const std::vector<long double>& ys, long double x,
                             long double defaultValue);

// When heat is wanted: the enthalpies of the supply and (two-pipe) return water into ctx.state, first in kJ/kg
// and then in kcal/kg, explained in the calculation text. Does nothing otherwise.
void CalculateEnthalpy(CalcContext& ctx);

// When heat is wanted: the heat a consumer with network-water flow `gi` (t/h) receives, explained in two text
// lines; returns it in Gcal/h rounded to 9 decimals. Without heat returns 0 and writes nothing.
long double ConsumerHeat(CalcContext& ctx, long double gi);
