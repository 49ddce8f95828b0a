// Consumer devices: the throttling diaphragm of a direct consumer, the elevator of a mixing one, and their heat.
#pragma once

#include "calc/calc_context.h"

// For every consumer in table order: compares the available head before it with the consumer's resistance,
// sizes the diaphragm orifice (direct) or the elevator's minimum head, throat and nozzle plus an extra diaphragm
// for a large surplus (elevator), adds the heat when wanted, explains each step in the calculation text and
// stores the rounded results. A consumer whose device cannot be sized (an elevator with hp = 0, or input that
// makes a formula non-finite) is named in the text and in a red summary line; the others are still calculated.
void CalculateConsumers(CalcContext& ctx);
