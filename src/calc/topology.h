// Main lines from the network pump's node outwards, the node work table, and the segment flows along them.
#pragma once

#include "calc/calc_context.h"
#include "calc/main_line_tree.h"

// Opens Uzly anew with one record per distinct node of Shem (order of first appearance, uz1 before uz2; heads
// 0, gotov false) and rebuilds ctx.state.Magistrali from the pump's node: at a branch node the arriving main
// line goes on into the first neighbour and every further neighbour starts a new main line sharing the path so
// far; a node reached from two sides (a ring) is passed only by the first main line to go on from it.
// Segments that no chain joins to the pump's node are in no main line.
void BuildMagistrali(CalcContext& ctx);
// The same, `tree` receiving the tree of the main lines' beginnings as the tracing makes it: one step for each
// distinct beginning, found without comparing the lines.
void BuildMagistrali(CalcContext& ctx, MainLineTree& tree);

// Writes gp and go (t/h) of every Shem record: each terminal segment's entered flow gp1/go1 is counted by the
// first main line that reaches it and adds to every segment between it and the pump along that line; go stays
// 0 in a one-pipe scheme. Needs Magistrali as BuildMagistrali left it; leaves every Shem.flag false.
void DistributeFlows(CalcContext& ctx);

// The tree of the beginnings of ctx.state.Magistrali, for the steps that walk the main lines.
MainLineTree TreeOfMainLines(const CalcContext& ctx);
