// Where the main lines, as the design calculation builds them, reach each node: which nodes the network pump's node
// joins, which neighbour each node is reached from, and which end of each segment lies farther from the pump.
#pragma once

#include <cstdint>
#include <vector>

#include "calc/calc_context.h"
#include "calc/node_index.h"
#include "model/calc_settings.h"
#include "model/scheme.h"

struct NetworkTopology {
    int32_t pump = 0;            // the network pump's node
    int pumpIndex = -1;          // its index among the nodes; -1 when no segment has it
    std::vector<int32_t> nodes;  // every node of the segments, in order of first appearance
    NodeIndex indexOf{0, 0, 0};  // node number -> index in `nodes`
    std::vector<MainLine> mainLines;

    // Per node index.
    std::vector<char> joined;      // a path of segments joins it to the pump's node
    std::vector<int> reachedFrom;  // the neighbour (index) by whose segments the main lines reach it; -1: none
    std::vector<double> terrain;   // terrain height, from the first segment that has the node, m

    // Per segment record.
    std::vector<int> inlet, outlet;  // node indices of uz1 and uz2
    std::vector<int> farEnd;         // the end farther from the pump along the main lines (node index)
};

// The main lines are traced as the design calculation traces them, on a scratch node table: the scheme is not
// changed. In a ring a node is reached from two sides; it counts as reached from the side of the last main line (in
// list order) that gets to it, the side whose heads the design calculation keeps.
NetworkTopology FindNetworkTopology(const Scheme& scheme, const CalcSettings& settings);
