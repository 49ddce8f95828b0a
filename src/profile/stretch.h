// The stretch of a main line chosen for the graph, and the finding of a node on a line.
#pragma once

#include <optional>

#include "calc/calc_context.h"

// The nodes of `line` from position min(first, last) to max(first, last), both included, in the line's own
// order (formerly GrafCepochka): choosing the start after the end gives the same stretch. Empty when a position
// lies outside the line.
MainLine StretchOfMainLine(const MainLine& line, int first, int last);

// The position of the first occurrence of `node` on `line`, or nullopt.
std::optional<int> PositionOnLine(const MainLine& line, int32_t node);
