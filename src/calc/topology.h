// Main lines from the network pump's node outwards, the node work table, and the segment flows along them.
#pragma once

#include "calc/calc_context.h"
#include "calc/main_line_tree.h"
#include "calc/segment_pairs.h"

// Opens the node table anew with one record per distinct node of the segments (order of first appearance, inlet node
// before outlet node; heads 0, not done) and traces the main lines from the pump's node into ctx.state.mainLineTree:
// at a branch node the arriving main line goes on into the first neighbour and every further neighbour starts a new
// main line sharing the path so far; a node reached from two sides (a ring) is passed only by the first main line to
// go on from it. Segments that no chain joins to the pump's node are in no main line. `pairs` are those of the
// segments. The lines are the tree of their beginnings only: no line's nodes are listed. Returns the tree.
const MainLineTree& BuildMainLineTree(CalcContext& ctx, const SegmentPairs& pairs);

// The same, with every main line's nodes listed in ctx.state.mainLines as well (for the graph and the diameter
// selection, which show and measure whole lines). Returns a copy of the tree.
MainLineTree BuildMainLines(CalcContext& ctx, const SegmentPairs& pairs);

// Writes the supply and return flows (t/h) of every segment: each terminal segment's entered flows are counted by the
// first main line that reaches it and add to every segment between it and the pump along that line; the return flow
// stays 0 in a one-pipe scheme. Needs the node table and the main lines' tree as BuildMainLineTree left them; clears
// every segment's calculated mark.
void DistributeFlows(CalcContext& ctx, const SegmentPairs& pairs, const MainLineTree& tree);
