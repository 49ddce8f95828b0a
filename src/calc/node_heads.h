// Heads at every node: carried along the main lines through the pumps and resistances, the network pump's inlet
// head fixed, and the results copied into the node table, Shem, Abonent and Nasos.
#pragma once

#include "calc/calc_context.h"
#include "calc/main_line_tree.h"
#include "calc/segment_pairs.h"

// Needs the node table, the main lines and their tree from BuildMainLines, the pairs of Shem, and the rounded dhp,
// dho (m) of every segment. Sorts the node table by node, adds the terrain height of the pump's node to the outlet and
// inlet heads, carries the heads along every main line, finds MaxEndLoss (the largest poterp + potero + consumer
// resistance at a main line's end) and the inlet head (computed, or as given when tiprasch = 1), shifts the return
// heads accordingly and copies the heads into Shem (flag true on every segment whose nodes are in the node table),
// Abonent.napor_r, Shem.Abonent, Nasos.huz and the device marks. Writes its lines to the calculation text. Every stored
// head is rounded to 3 decimals.
void CalculateHeads(CalcContext& ctx, const SegmentPairs& pairs, const MainLineTree& tree);

// The heads summary and the supply (and, two-pipe, return) node lists of every main line, written to the
// calculation text from the node table after CalculateHeads.
void WriteHeadsSummary(CalcContext& ctx);
