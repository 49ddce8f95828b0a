// What the batch command prints after a network solution: one line with the mode, the iterations and the largest
// imbalances (or the reason of a refusal), and for the checking calculation the consumers short of their flow.
#pragma once

#include <string>

#include "model/scheme.h"
#include "network/network_solution.h"

// "Расчет кольцевой сети" or "Поверочный расчет".
std::string NetworkModeName(NetworkMode mode);

// "<mode>: итераций N, наибольший небаланс расхода X т/ч, напора Y м", or "<mode>: <reason>". No line end.
std::string NetworkSummaryLine(const NetworkSolution& solution);

// One line (ending in a line break) per consumer that gets less than 95 % of its design flow, in table order:
// "<consumer> (узел N): расход A из B т/ч (P %)". Empty for the ring calculation and when none falls short.
std::string ShortConsumersText(const Scheme& scheme, const NetworkSolution& solution);

// Whether a consumer's actual flow is below 95 % of its design flow.
bool FallsShort(const ConsumerFlows& consumer);
