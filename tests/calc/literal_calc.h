// Test oracle: the main lines, flows and heads computed the plain way, every lookup a scan from the first record.
#pragma once

#include "calc/calc_context.h"

// Each does what its namesake in the calculation does, read step by step without any index; slow on purpose.
namespace literal {
void BuildMainLines(CalcContext& ctx);
void DistributeFlows(CalcContext& ctx);
void CalculateHeads(CalcContext& ctx);
void WriteHeadsSummary(CalcContext& ctx);
}  // namespace literal
