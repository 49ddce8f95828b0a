// The results of a network solution: every segment's flows, losses and heads, every consumer's flow and available
// head, every node's heads, and how the solution went.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class NetworkMode {
    Ring,  // "Расчет кольцевой сети": the design flows of the terminal segments, rings solved
    Check,  // "Поверочный расчет": the consumers with their installed devices take what the heads give them
};

enum class NetworkOutcome {
    Solved,
    Refused,       // the scheme cannot be solved as it stands: `reason` says why
    NotConverged,  // the iterations did not settle: no numbers
};

// Heads of the network pump at its node, m, absolute (terrain included): the supply head leaving it and the return
// head arriving at it.
struct PumpHeads {
    long double outlet = 0, inlet = 0;
};

struct SegmentFlows {
    bool solved = false;  // false: no path joins the segment to the pump's node
    // t/h: the supply flow positive from uz1 to uz2, the return flow positive from uz2 to uz1.
    long double supplyFlow = 0, returnFlow = 0;
    long double supplyLoss = 0, returnLoss = 0;                  // m, in the direction of the flow
    long double supplyVelocity = 0, returnVelocity = 0;          // m/s
    long double supplySpecificLoss = 0, returnSpecificLoss = 0;  // mm/m
    // Heads at uz1 and uz2, m: the node's head on the side by which the main lines reach it (before its pumps and
    // resistances seen from the network pump).
    long double supplyHead1 = 0, supplyHead2 = 0, returnHead1 = 0, returnHead2 = 0;
};

struct ConsumerFlows {
    bool solved = false;                         // its node is in the solved network
    bool hasFlow = false;                        // an actual flow was found (checking calculation)
    long double designFlow = 0, actualFlow = 0;  // t/h
    long double availableHead = 0;               // m, after the node's pumps and resistances
};

struct NodeHeads {
    int32_t node = 0;
    bool solved = false;
    long double supplyHead = 0, returnHead = 0;            // m, as SegmentFlows' heads
    long double terrain = 0;                               // m
    long double supplyHeadAfter = 0, returnHeadAfter = 0;  // m, after the node's pumps and resistances
};

struct NetworkSolution {
    NetworkMode mode = NetworkMode::Ring;
    NetworkOutcome outcome = NetworkOutcome::Refused;
    std::string reason;              // why it was refused or did not converge
    std::vector<std::string> notes;  // what was left out
    bool twoPipe = false;
    int iterations = 0;
    long double largestFlowImbalance = 0;  // t/h
    long double largestHeadImbalance = 0;  // m
    PumpHeads heads;                       // the heads solved with (the inlet head as found, when it is computed)

    std::vector<SegmentFlows> segments;    // per segment, table order
    std::vector<ConsumerFlows> consumers;  // per consumer, table order
    std::vector<NodeHeads> nodes;          // ascending node number

    bool solved() const { return outcome == NetworkOutcome::Solved; }
};
