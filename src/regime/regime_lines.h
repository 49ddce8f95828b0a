// The regime findings as lines of text, as the batch command prints them after the calculation's summary.
#pragma once

#include <string>
#include <vector>

#include "regime/regime_check.h"

// "Режим: нарушений нет" when no check is violated, otherwise "Режим: нарушения в N узлах из M"; then one line per
// violated check with its worst node and margin (the node checks in their order, the pump's inlet, the static head),
// and one line per consumer short of head with its node, available and needed head.
std::vector<std::string> RegimeLines(const RegimeResult& result);

// The first line alone, for a summary.
std::string RegimeHeadline(const RegimeResult& result);
