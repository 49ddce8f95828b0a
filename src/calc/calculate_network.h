// The calculation driver: the whole hydraulic calculation of a scheme, from the main lines to the summary.
#pragma once

#include <string>

#include "calc/calc_context.h"

// Runs one calculation of `scheme` with the settings as the settings tab shows them: main lines and flows,
// input checks, segment hydraulics, node heads, total loss (into Param), consumers when wanted, each step
// explained in a new text file "_ot<k>.txt" in `tempFolder`; then fills and shows the summary
// (`showResults` false shows it only after a failure). The outcome stays in `state` (CalcFailed,
// CalcTextFile, summary, heads). A calculation that cannot go on stops with a red summary line naming the
// reason. Refused, with a red line shown and nothing changed, while another calculation with the same
// state is running. Never throws. Returns true when the calculation succeeded (CalcFailed false).
bool CalculateNetwork(Scheme& scheme, const CalcSettings& settings, CalcState& state, CalcHost& host,
                      const std::string& tempFolder, bool showResults);
