// The scheme as a network of links for the solver: every segment's supply and return pipe, the consumers in the
// checking calculation, the network pump's heads, and the booster pumps and extra resistances as fixed head steps.
#pragma once

#include <vector>

#include "model/calc_settings.h"
#include "model/scheme.h"
#include "network/link_network.h"
#include "network/network_solution.h"
#include "network/network_topology.h"

// The heads of one pipe network (supply or return) at every node. Pipes without resistance join their nodes into one
// vertex of the solver; each node's head before its devices is its vertex's head plus `level`, and after them
// `rise` more. A segment joins a node before its devices when it comes from the side by which the main lines reach
// the node, after them otherwise; the pump's node is joined after its devices, before them stands the pump.
struct PipeNetwork {
    std::vector<int> vertex;         // per node index; -1 when the node is not joined to the pump's node
    std::vector<long double> level;  // m
    std::vector<long double> rise;   // m: booster pumps less extra resistances, seen outwards from the pump
    std::vector<int> link;           // per segment: its pipe's link; -1 when left out or without resistance
    std::vector<long double> drawn;  // per node index: flow drawn off (mode 1), t/h; negative when brought in
};

struct NetworkModel {
    LinkNetwork links;
    PipeNetwork supply, back;           // `back` is empty in a one-pipe scheme
    std::vector<int> consumerLink;      // per consumer: its link (checking calculation); -1 when it takes no flow
    std::vector<int> consumerNode;      // per consumer: node index; -1 when its node is not joined to the pump's
    std::vector<int> linkFrom, linkTo;  // per link: node index at each end; -1 for the ground (head 0)
};

struct ModelOptions {
    NetworkMode mode = NetworkMode::Ring;
    long double outletHead = 0, inletHead = 0;  // given heads of the pump (before its node's devices), m
    double diameterStep = 0;                    // mm, see ConsumerResistance
};

// Throws NetworkRefusal for a scheme the network cannot be solved with (the message names the segment or consumer).
NetworkModel BuildNetworkModel(const Scheme& scheme, const CalcSettings& settings, const NetworkTopology& topology,
                               const ModelOptions& options);

// The flows of every segment's pipes (supply from uz1 to uz2, return from uz2 to uz1), those without resistance
// included: what their nodes must pass on, carried along a spanning forest of them (a ring made only of pipes without
// resistance leaves its closing pipe without flow). `flow` is the solver's flow of every link.
void PipeFlows(const NetworkModel& model, const NetworkTopology& topology, const std::vector<long double>& flow,
               std::vector<long double>& supplyFlow, std::vector<long double>& returnFlow);
