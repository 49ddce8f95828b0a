// The rings of a scheme as the design calculation meets them: the segments that close a ring, which the design
// calculation cuts (it carries over them only what they bring themselves).
#pragma once

#include <vector>

#include "model/calc_settings.h"
#include "model/scheme.h"

// The rows (table order) of one closing segment per ring of the part joined to the network pump's node: with the
// segments by which the main lines reach their nodes taken first, each further segment whose nodes those and the
// segments before it join already closes a ring. Their number is the number of independent rings. A segment from a
// node to itself closes none.
std::vector<int> RingClosingSegments(const Scheme& scheme, const CalcSettings& settings);
