// The pressure-regime checks over a calculated scheme: for every node a main line reaches, its heads, each check's
// limit as a head above the datum and the margin by which the head keeps it; the network pump's inlet, the static
// head and the consumers short of head.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calc/calc_context.h"
#include "model/calc_settings.h"
#include "model/scheme.h"
#include "model/scheme_codes.h"
#include "regime/regime_limits.h"

// The checks made at every node, in the order a node's violations are listed.
enum class NodeCheck {
    Filling,    // the return head keeps the buildings' systems full: return_min - z >= b + fill reserve
    SystemMax,  // the return head does not burst the consumers' systems: return_max - z <= max system head
    Boiling,    // the supply water does not boil: supply_min - z >= max(0, saturation head) + boiling reserve
    ReturnMin,  // the return pipe keeps its lowest head: return_min - z >= min return head (two-pipe schemes)
    SupplyMax,  // the supply pipe stays within its rating: supply_max - z <= max supply head
};
inline constexpr int kNodeCheckCount = 5;
inline constexpr std::array<NodeCheck, kNodeCheckCount> kNodeChecks = {
    NodeCheck::Filling, NodeCheck::SystemMax, NodeCheck::Boiling, NodeCheck::ReturnMin, NodeCheck::SupplyMax};

// The check's name in the CSV: "filling", "system_max", "boiling", "return_min", "supply_max".
const char* NodeCheckKey(NodeCheck check);
// The check as the user reads it, for summary lines and column headings: "Заполнение систем потребителей"...
const char* NodeCheckTitle(NodeCheck check);

// One check at one place. Heads in metres, rounded to 3 decimals.
struct CheckMargin {
    bool applies = false;
    double limit = 0;   // the limit as a head above the datum (terrain + limit)
    double margin = 0;  // by how much the head keeps the limit; below zero the check is violated

    bool violated() const { return applies && margin < 0; }
};

// One node reached by a main line, with the heads the calculation left in the segments.
struct NodeRegime {
    int32_t node = 0;
    int segmentRow = -1;        // the first segment (table order) touching the node: its heads and terrain are read
    int firstConsumerRow = -1;  // the first consumer at the node (table order); -1 without consumers here
    int consumerCount = 0;      // consumers at the node, counted only in a calculation with consumers
    double terrain = 0;         // z
    double supplyMin = 0, supplyMax = 0;  // the lower and higher of the supply heads on arrival and after the node
    double returnMin = 0, returnMax = 0;  // the same of the return pipe; two-pipe schemes only
    double building = 0;                  // b: the highest building of the node's consumers (consumerCount > 0)
    std::array<CheckMargin, kNodeCheckCount> checks{};

    const CheckMargin& check(NodeCheck c) const { return checks[static_cast<size_t>(c)]; }
    CheckMargin& check(NodeCheck c) { return checks[static_cast<size_t>(c)]; }
    bool violated() const;
    // The smallest margin of the checks that apply at the node; nothing when none applies.
    std::optional<double> worstMargin() const;
};

// One check over all nodes: where it applies, where it is violated and its worst node.
struct CheckOverNodes {
    int applied = 0;
    int violations = 0;     // nodes where it is violated
    int32_t worstNode = 0;  // the node with the smallest margin (the first in node order of equal ones)
    double worstMargin = 0;
};

// The network pump's inlet head against the lowest it may have, at the pump's node.
struct PumpInletRegime {
    int32_t node = 0;
    double terrain = 0;
    double inletHead = 0;  // the inlet head as a head above the datum
    CheckMargin check;     // limit: terrain + min inlet head
};

// The static head, when given, against every consumer node: high enough to keep each building's system full, low
// enough for each system to stand it.
struct StaticHeadRegime {
    double head = 0;
    double lowest = 0;       // the highest of z + b + fill reserve over the consumer nodes
    int32_t lowestNode = 0;  // the node that sets it (the first in node order of equal ones)
    double highest = 0;      // the lowest of z + max system head over the consumer nodes
    int32_t highestNode = 0;
    double lowMargin = 0;   // head - lowest
    double highMargin = 0;  // highest - head

    bool violated() const { return lowMargin < 0 || highMargin < 0; }
    // The worse side: its node and margin.
    int32_t worstNode() const { return lowMargin <= highMargin ? lowestNode : highestNode; }
    double worstMargin() const { return lowMargin <= highMargin ? lowMargin : highMargin; }
};

// A consumer whose available head is below the head it needs.
struct ConsumerShortfall {
    int row = 0;  // in the consumer table
    int32_t node = 0;
    std::string name;  // blanks trimmed
    Connection connection = Connection::Direct;
    double available = 0;  // napor_r
    double needed = 0;     // ha; for an elevator hp = 1.4 * ha * (1 + ui)^2, rounded to 3 decimals
};

struct RegimeResult {
    RegimeLimits limits;
    bool twoPipe = false;
    bool withConsumers = false;
    double saturationHead = 0;      // of the supply water, m (gauge; negative below 100 °C)
    std::vector<NodeRegime> nodes;  // every node reached by a main line, ascending node number
    std::array<CheckOverNodes, kNodeCheckCount> overNodes{};
    int violatedNodes = 0;  // nodes with a violated node check, or the pump's node with its inlet check violated
    std::optional<PumpInletRegime> pumpInlet;    // when the pump's node is in the scheme
    std::optional<StaticHeadRegime> staticHead;  // when given, in a calculation with consumers at some node
    std::vector<ConsumerShortfall> shortOfHead;  // in consumer table order

    const CheckOverNodes& over(NodeCheck c) const { return overNodes[static_cast<size_t>(c)]; }
    // The result of `node`, found by halving (the graph looks up the nodes of its stretch); nullptr when no main
    // line reaches it.
    const NodeRegime* find(int32_t node) const;
    // Any check violated: at a node, at the pump's inlet or by the static head (consumers short of head are not
    // regime violations: they are listed on their own).
    bool anyViolation() const;
};

// The checks over `scheme` as a successful calculation with `settings` left it: the terrain and heads in the
// segments, the available heads in the consumers, the pump's inlet head in the settings record (a scheme that was
// not calculated gives meaningless margins: the caller calculates first). `state` gives the density and g the
// calculation used. One pass over the segments and one over the consumers.
RegimeResult CheckRegime(const Scheme& scheme, const CalcSettings& settings, const CalcState& state,
                         const RegimeLimits& limits);
