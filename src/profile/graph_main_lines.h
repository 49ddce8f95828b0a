// The main lines built again for the graph, as the "Пьезометр" command does after a calculation.
#pragma once

#include "calc/calc_context.h"
#include "model/calc_settings.h"
#include "model/scheme.h"

// Refills the node table and rebuilds state.mainLines from the segments and the pump's node of `settings`; the
// segments, the consumers and the calculation's results stay as they are.
void RebuildMainLines(Scheme& scheme, const CalcSettings& settings, CalcState& state);
