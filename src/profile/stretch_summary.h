// The line the batch command prints about the stretch it plotted.
#pragma once

#include <cstdint>
#include <string>

// "Магистраль N из K: узлы A–B (M узлов)", the noun agreeing with M, with " — самая нагруженная" when the line is
// the most loaded one. `lineNumber` counts from 1; `first` and `last` are the stretch's end nodes in the line's
// order.
std::string StretchSummaryLine(int lineNumber, int lineCount, int32_t first, int32_t last, int nodeCount,
                               bool mostLoaded);
