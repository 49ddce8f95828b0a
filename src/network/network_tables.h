// The network solution as three tables (segments, consumers, nodes), each of the network's values beside the value
// the last design calculation stored, for the window's grids and its workbook alike.
#pragma once

#include <string>
#include <vector>

#include "model/scheme.h"
#include "network/network_solution.h"

struct NetworkCell {
    enum class Kind { Empty, Number, Text };
    // How a consumer's share of its design flow reads: short of it (below 95 %), about it, or well over it (above
    // 105 %).
    enum class Share { None, Short, Near, Over };
    Kind kind = Kind::Empty;
    long double number = 0;
    int decimals = 3;
    std::string text;
    Share share = Share::None;
};

struct NetworkColumn {
    std::string heading;  // lines joined by '\n'
    bool design = false;  // the design calculation's stored value, shown beside the network's
};

struct NetworkTable {
    std::string name;  // "Участки", "Потребители", "Узлы"
    std::vector<NetworkColumn> columns;
    std::vector<std::vector<NetworkCell>> rows;
};

// One row per segment in table order: its label and nodes, the direction of the supply water, then design and
// network value side by side: flows, velocities, specific losses, losses and the heads at both ends (the return
// pipe's only in a two-pipe scheme). A segment left out of the network has its network cells empty.
NetworkTable NetworkSegmentTable(const Scheme& scheme, const NetworkSolution& solution);
// One row per consumer in table order: name, node, design flow, actual flow and its share of the design flow in %
// (empty in the ring calculation), available head by the design calculation and by the network.
NetworkTable NetworkConsumerTable(const Scheme& scheme, const NetworkSolution& solution);
// One row per node in ascending number: terrain, supply and return heads (design beside network), the design's
// from the first segment in table order that has the node.
NetworkTable NetworkNodeTable(const Scheme& scheme, const NetworkSolution& solution);

// The share of a consumer's design flow it gets, as the tables mark it.
NetworkCell::Share ShareOf(const ConsumerFlows& consumer);
