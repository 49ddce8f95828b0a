// Heads at every node: carried along the main lines through the pumps and resistances, the network pump's inlet
// head fixed, and the results copied into the node table, the segments, the consumers and the devices.
#pragma once

#include "calc/calc_context.h"
#include "calc/main_line_tree.h"
#include "calc/segment_pairs.h"

// Needs the node table and the main lines' tree from BuildMainLineTree, the pairs of the segments, and the rounded
// supply and return losses (m) of every segment. Sorts the node table by node, adds the terrain height of the pump's
// node to the outlet and inlet heads, carries the heads along every main line, finds MaxEndLoss (the largest loss from
// the pump's outlet to a main line's end and back, plus the consumer's resistance there) and the inlet head (computed,
// or as given), shifts the return heads accordingly and copies the heads into the segments (the calculated mark on
// every segment whose nodes are in the node table), the consumers' available heads, the segments' consumer
// resistances, the devices' terrain heights and marks. Writes its lines to the calculation text. Every stored head is
// rounded to 3 decimals.
void CalculateHeads(CalcContext& ctx, const SegmentPairs& pairs, const MainLineTree& tree);

// The heads summary and the supply (and, two-pipe, return) node lists of every main line of `tree`, written to the
// calculation text from the node table after CalculateHeads.
void WriteHeadsSummary(CalcContext& ctx, const MainLineTree& tree);
