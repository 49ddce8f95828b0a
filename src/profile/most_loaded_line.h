// The most loaded main line: the one whose end node needs the largest head.
#pragma once

#include <vector>

#include "calc/calc_context.h"
#include "model/scheme.h"

// The position in `lines` of the most loaded main line (formerly MaxMagistralNom). For each line's end node:
// the loss from the source of the first segment in table order that touches it (0 if none), plus, when
// `withConsumers`, the resistance of the first consumer at it (0 if none). The first line whose sum is strictly greater
// than every earlier one (starting from -999999) wins, so a tie keeps the earlier line; 0 when no line exceeds the
// start.
int MostLoadedMainLine(const Scheme& scheme, const std::vector<MainLine>& lines, bool withConsumers);
