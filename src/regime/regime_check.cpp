// The regime checks: the nodes a main line reaches are those joined to the pump's node (NodeParts); each node's
// terrain and heads are read from the first segment touching it, as the graph reads them.
#include "regime/regime_check.h"

#include <algorithm>
#include <cmath>

#include "base/text_codec.h"
#include "model/rounding.h"
#include "regime/node_parts.h"
#include "regime/saturation_pressure.h"

namespace {

using F = SegmentField;

double Round3(long double value) {
    return StoredValue(value);
}

// The head must be at least the limit.
CheckMargin AtLeast(double head, long double limit) {
    // The margin is taken from the already rounded limit, so the printed limit and margin agree.
    // Head 45.2 against limit 40.0 gives margin 5.2.
    const double rounded = Round3(limit);
    return {true, rounded, Round3(static_cast<long double>(head) - rounded)};
}

// The head must be at most the limit.
CheckMargin AtMost(double head, long double limit) {
    // The limit minus the head, so a head above the limit yields a negative margin. Head 130
    // against limit 120 gives -10.
    const double rounded = Round3(limit);
    return {true, rounded, Round3(static_cast<long double>(rounded) - head)};
}

// The heads of a node from its end of the segment `row`.
void ReadHeads(const SegmentTable& segments, int row, bool atOutlet, bool twoPipe, NodeRegime& n) {
    const double supplyIn = segments.floatAt(row, atOutlet ? F::SupplyHeadOutletBefore : F::SupplyHeadInletBefore);
    const double supplyOut = segments.floatAt(row, atOutlet ? F::SupplyHeadOutletAfter : F::SupplyHeadInletAfter);
    n.terrain = segments.floatAt(row, atOutlet ? F::OutletTerrain : F::InletTerrain);
    n.supplyMin = std::min(supplyIn, supplyOut);
    n.supplyMax = std::max(supplyIn, supplyOut);
    // A one-pipe scheme leaves returnMin and returnMax at 0, and nothing reads them.
    if (!twoPipe) return;
    const double returnIn = segments.floatAt(row, atOutlet ? F::ReturnHeadOutletBefore : F::ReturnHeadInletBefore);
    const double returnOut = segments.floatAt(row, atOutlet ? F::ReturnHeadOutletAfter : F::ReturnHeadInletAfter);
    n.returnMin = std::min(returnIn, returnOut);
    n.returnMax = std::max(returnIn, returnOut);
}

// The head a consumer needs before it: its resistance, or for an elevator the least head the elevator works with.
double NeededHead(Connection connection, long double resistance, long double mixing) {
    if (connection != Connection::Elevator) return static_cast<double>(resistance);
    // Example: mixing 2 and resistance 1.5 give 3 * 3 * 1.4 * 1.5 = 18.9. Other connections return
    // the resistance unrounded.
    return Round3((1 + mixing) * (1 + mixing) * 1.4L * resistance);
}

class RegimeChecker {
public:
    RegimeChecker(const Scheme& scheme, const CalcSettings& settings, const CalcState& state,
                  const RegimeLimits& limits)
        : scheme_(scheme), settings_(settings), parts_(scheme.segments) {
        result_.limits = limits;
        result_.twoPipe = settings.twoPipe();
        result_.withConsumers = settings.withConsumers();
        result_.saturationHead = SaturationHead(settings.supplyTemperature, static_cast<double>(state.density),
                                                static_cast<double>(state.g));
    }

    RegimeResult run() {
        // The order matters. readConsumers finds node results through place_, which
        // listReachedNodes fills. checkNode needs consumerCount and building. summarize counts the
        // pump's node as violated through pumpInlet, which checkPumpInlet must have set first.
        listReachedNodes();
        if (result_.withConsumers) readConsumers();
        for (NodeRegime& n : result_.nodes) checkNode(n);
        checkPumpInlet();
        checkStaticHead();
        summarize();
        return std::move(result_);
    }

private:
    // One result per node on the pump node's side of the network, ascending; `place_` finds a node's result.
    void listReachedNodes() {
        const int pump = parts_.find(settings_.pumpNodeNumber());
        place_.assign(parts_.count(), -1);
        // A pump node that touches no segment leaves every place_ at -1 and result_.nodes empty.
        // No consumer is then read, and no pump inlet or static head is checked.
        if (pump < 0) return;
        std::vector<int> reached;
        for (int i = 0; i < parts_.count(); ++i)
            if (parts_.joined(i, pump)) reached.push_back(i);
        // Sorting by node number is what lets RegimeResult::find search by halving.
        std::sort(reached.begin(), reached.end(), [&](int a, int b) { return parts_.node(a) < parts_.node(b); });
        result_.nodes.resize(reached.size());
        for (size_t k = 0; k < reached.size(); ++k) {
            const int i = reached[k];
            NodeRegime& n = result_.nodes[k];
            n.node = parts_.node(i);
            n.segmentRow = parts_.row(i);
            ReadHeads(scheme_.segments, n.segmentRow, parts_.atOutlet(i), result_.twoPipe, n);
            // place_ is filled after the sort, so it points at the final positions in
            // result_.nodes.
            place_[i] = static_cast<int>(k);
        }
    }

    NodeRegime* resultOf(int32_t node) {
        const int i = parts_.find(node);
        return i >= 0 && place_[i] >= 0 ? &result_.nodes[place_[i]] : nullptr;
    }

    // The buildings at each node and the consumers short of head, in one pass in table order.
    void readConsumers() {
        using C = ConsumerField;
        const ConsumerTable& consumers = scheme_.consumers;
        for (int row = 0; row < consumers.RecordCount(); ++row) {
            const int32_t node = consumers.integerAt(row, C::Node);
            NodeRegime* n = resultOf(node);
            // Consumers at nodes no main line reaches are skipped entirely: they are neither
            // counted nor listed as short of head.
            if (!n) continue;
            const double height = consumers.floatAt(row, C::BuildingHeight);
            // The first consumer sets the height outright and later ones can only raise it.
            // Heights 12, 30 and 9 give building 30.
            n->building = n->consumerCount == 0 ? height : std::max(n->building, height);
            if (n->consumerCount++ == 0) n->firstConsumerRow = row;

            const Connection connection = ConnectionOf(consumers.integerAt(row, C::Connection));
            const double needed =
                NeededHead(connection, consumers.floatAt(row, C::Resistance), consumers.floatAt(row, C::MixingRatio));
            const double available = consumers.floatAt(row, C::AvailableHead);
            // Available head equal to the needed head is not a shortfall.
            if (available >= needed) continue;
            const std::string* name = consumers.storedTextAt(row, C::Name);
            result_.shortOfHead.push_back(
                {row, node, name ? std::string(TrimBlanks(*name)) : std::string(), connection, available, needed});
        }
    }

    void checkNode(NodeRegime& n) {
        const RegimeLimits& l = result_.limits;
        const long double z = n.terrain;
        // A one-pipe scheme has no return pipe: the consumers' systems stand the supply heads.
        const double systemMin = result_.twoPipe ? n.returnMin : n.supplyMin;
        const double systemMax = result_.twoPipe ? n.returnMax : n.supplyMax;
        // The saturation head is undefined only outside 0 .. 374 °C, which the input checks never let through.
        const long double boiling =
            std::isfinite(result_.saturationHead) && result_.saturationHead > 0 ? result_.saturationHead : 0;
        // Filling and SystemMax apply only at nodes with consumers. Example: z 100, building 25
        // and fill reserve 5 give limit 130; a return minimum of 133.4 leaves margin 3.4.
        if (n.consumerCount > 0) {
            n.check(NodeCheck::Filling) = AtLeast(systemMin, z + n.building + l.fillReserve);
            n.check(NodeCheck::SystemMax) = AtMost(systemMax, z + l.maxSystemHead);
        }
        n.check(NodeCheck::Boiling) = AtLeast(n.supplyMin, z + boiling + l.boilingReserve);
        // ReturnMin stays not applying in a one-pipe scheme, so its CSV cell is empty and
        // summarize skips it.
        if (result_.twoPipe) n.check(NodeCheck::ReturnMin) = AtLeast(n.returnMin, z + l.minReturnHead);
        n.check(NodeCheck::SupplyMax) = AtMost(n.supplyMax, z + l.maxSupplyHead);
    }

    // The settings record holds the computed inlet head above the datum, but a given one as entered: above the
    // pump node's terrain, which the calculation adds to it.
    void checkPumpInlet() {
        const NodeRegime* n = resultOf(settings_.pumpNodeNumber());
        // With the pump's node unreached or no settings record, pumpInlet stays empty and the
        // pump's node is judged by its node checks alone.
        if (!n || scheme_.settings.RecordCount() == 0) return;
        PumpInletRegime pump;
        pump.node = n->node;
        pump.terrain = n->terrain;
        const long double stored = scheme_.settings.floatAt(0, SettingsField::InletHead);
        // A given inlet head is stored relative to the pump node's terrain. Stored 20 at terrain
        // 150 becomes 170, comparable with the datum-based limit.
        pump.inletHead = Round3(settings_.inletHeadGiven() ? stored + n->terrain : stored);
        pump.check = AtLeast(pump.inletHead, static_cast<long double>(n->terrain) + result_.limits.minInletHead);
        result_.pumpInlet = pump;
    }

    void checkStaticHead() {
        const RegimeLimits& l = result_.limits;
        // Without a static head in the limits, staticHead stays empty.
        if (!l.staticHead) return;
        std::optional<StaticHeadRegime> s;
        for (const NodeRegime& n : result_.nodes) {
            if (n.consumerCount == 0) continue;
            // `needs` is the least static head that keeps this building's system full, and
            // `stands` the most its system takes. Both are rounded like the node limits.
            const double needs = Round3(static_cast<long double>(n.terrain) + n.building + l.fillReserve);
            const double stands = Round3(static_cast<long double>(n.terrain) + l.maxSystemHead);
            // The first consumer node seeds both sides. Because the comparisons are strict and
            // nodes ascend, the first node of equal values keeps its place.
            if (!s) s = StaticHeadRegime{*l.staticHead, needs, n.node, stands, n.node};
            if (needs > s->lowest) {
                s->lowest = needs;
                s->lowestNode = n.node;
            }
            if (stands < s->highest) {
                s->highest = stands;
                s->highestNode = n.node;
            }
        }
        // No node with consumers, including any run without consumers, leaves staticHead empty.
        if (!s) return;
        // Example: head 140, lowest 135 and highest 160 give lowMargin 5 and highMargin 20.
        s->lowMargin = Round3(static_cast<long double>(s->head) - s->lowest);
        s->highMargin = Round3(static_cast<long double>(s->highest) - s->head);
        result_.staticHead = s;
    }

    void summarize() {
        for (const NodeRegime& n : result_.nodes) {
            bool violated = false;
            for (NodeCheck check : kNodeChecks) {
                const CheckMargin& m = n.check(check);
                if (!m.applies) continue;
                CheckOverNodes& over = result_.overNodes[static_cast<size_t>(check)];
                // The first node where the check applies sets the worst outright. Afterwards only
                // a strictly smaller margin replaces it, so ties keep the lower node number.
                if (over.applied++ == 0 || m.margin < over.worstMargin) {
                    over.worstNode = n.node;
                    over.worstMargin = m.margin;
                }
                if (m.violated()) {
                    ++over.violations;
                    violated = true;
                }
            }
            // The pump's node is counted once, even when both a node check and its inlet check are
            // violated.
            if (!violated && result_.pumpInlet && result_.pumpInlet->node == n.node)
                violated = result_.pumpInlet->check.violated();
            if (violated) ++result_.violatedNodes;
        }
    }

    // The checker keeps references to the scheme and settings. CheckRegime builds it as a
    // temporary and runs it once, and run moves result_ out.
    const Scheme& scheme_;
    const CalcSettings& settings_;
    NodeParts parts_;
    std::vector<int> place_;  // for each node of parts_, its place in result_.nodes; -1 when not reached
    RegimeResult result_;
};

}  // namespace

const char* NodeCheckKey(NodeCheck check) {
    switch (check) {
        case NodeCheck::Filling:
            return "filling";
        case NodeCheck::SystemMax:
            return "system_max";
        case NodeCheck::Boiling:
            return "boiling";
        case NodeCheck::ReturnMin:
            return "return_min";
        case NodeCheck::SupplyMax:
            return "supply_max";
    }
    // Reached only for a value outside the enumerators.
    return "";
}

const char* NodeCheckTitle(NodeCheck check) {
    switch (check) {
        case NodeCheck::Filling:
            return "Заполнение систем потребителей";
        case NodeCheck::SystemMax:
            return "Наибольший напор в системах потребителей";
        case NodeCheck::Boiling:
            return "Вскипание в подающем трубопроводе";
        case NodeCheck::ReturnMin:
            return "Наименьший напор в обратном трубопроводе";
        case NodeCheck::SupplyMax:
            return "Наибольший напор в подающем трубопроводе";
    }
    return "";
}

bool NodeRegime::violated() const {
    return std::any_of(checks.begin(), checks.end(), [](const CheckMargin& m) { return m.violated(); });
}

std::optional<double> NodeRegime::worstMargin() const {
    std::optional<double> worst;
    // Checks that do not apply are ignored, so their zero margins never count as the worst.
    for (const CheckMargin& m : checks)
        if (m.applies && (!worst || m.margin < *worst)) worst = m.margin;
    return worst;
}

const NodeRegime* RegimeResult::find(int32_t node) const {
    // Searching by halving relies on `nodes` being ascending, as listReachedNodes sorts them.
    const auto at = std::lower_bound(nodes.begin(), nodes.end(), node,
                                     [](const NodeRegime& n, int32_t wanted) { return n.node < wanted; });
    return at != nodes.end() && at->node == node ? &*at : nullptr;
}

bool RegimeResult::anyViolation() const {
    return violatedNodes > 0 || (pumpInlet && pumpInlet->check.violated()) || (staticHead && staticHead->violated());
}

RegimeResult CheckRegime(const Scheme& scheme, const CalcSettings& settings, const CalcState& state,
                         const RegimeLimits& limits) {
    return RegimeChecker(scheme, settings, state, limits).run();
}
