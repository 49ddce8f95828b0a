// Main lines from the network pump's node outwards, the node work table, and the segment flows along them.
#pragma once

#include "calc/calc_context.h"
#include "calc/main_line_tree.h"
#include "calc/segment_pairs.h"

// Opens the node table anew with one record per distinct node of Shem (order of first appearance, uz1 before uz2; heads
// 0, gotov false) and rebuilds ctx.state.mainLines from the pump's node: at a branch node the arriving main
// line goes on into the first neighbour and every further neighbour starts a new main line sharing the path so
// far; a node reached from two sides (a ring) is passed only by the first main line to go on from it.
// Segments that no chain joins to the pump's node are in no main line. `pairs` are those of Shem. Returns the tree
// of the main lines' beginnings, made as the tracing goes, for the steps that walk the main lines.
MainLineTree BuildMainLines(CalcContext& ctx, const SegmentPairs& pairs);

// Writes gp and go (t/h) of every Shem record: each terminal segment's entered flow gp1/go1 is counted by the
// first main line that reaches it and adds to every segment between it and the pump along that line; go stays
// 0 in a one-pipe scheme. Needs the main lines and their tree as BuildMainLines left them; leaves every Shem.flag
// false.
void DistributeFlows(CalcContext& ctx, const SegmentPairs& pairs, const MainLineTree& tree);
