// The three tables of a network solution.
#include "network/network_tables.h"

#include <cmath>
#include <map>

#include "base/text_codec.h"
#include "model/segment_label.h"
#include "network/network_summary.h"

namespace {

// A share above which a consumer is marked as taking well over its design flow.
constexpr long double kOverShare = 1.05L;

// Magnitudes below half a unit of the last shown decimal become exactly 0, so the grid never shows
// a negative zero. With 3 decimals, -0.0004 becomes 0 and 0.0005 is kept. Node numbers use 0
// decimals.
NetworkCell Number(long double value, int decimals = 3) {
    NetworkCell cell;
    cell.kind = NetworkCell::Kind::Number;
    cell.number = std::fabs(value) < 0.5L * std::pow(10.0L, -decimals) ? 0 : value;
    cell.decimals = decimals;
    return cell;
}

NetworkCell Text(std::string text) {
    NetworkCell cell;
    cell.kind = NetworkCell::Kind::Text;
    cell.text = std::move(text);
    return cell;
}

// A table being filled: its columns, then its rows cell by cell.
class TableMaker {
public:
    // Headings are added first. Each startRow opens the row that later add calls append to, so add
    // needs a row opened by startRow before it.
    explicit TableMaker(std::string name) { table_.name = std::move(name); }

    void column(std::string heading) { table_.columns.push_back({std::move(heading), false}); }
    // A design value and the network's beside it: "<what>, <unit>" over "расчет" and "сеть".
    void pair(const std::string& what) {
        // Only the first column of the pair is flagged as the design value, so a display can tell
        // the two apart.
        table_.columns.push_back({what + "\nрасчет", true});
        table_.columns.push_back({what + "\nсеть", false});
    }

    void startRow() { table_.rows.emplace_back(); }
    void add(NetworkCell cell) { table_.rows.back().push_back(std::move(cell)); }
    // Keeps each row aligned with the two columns of a pair: an unknown network value still takes
    // its place, as an Empty cell.
    void addPair(long double design, long double network, bool networkKnown) {
        add(Number(design));
        add(networkKnown ? Number(network) : NetworkCell{});
    }

    // Moves the table out; the maker is left without it.
    NetworkTable take() { return std::move(table_); }

private:
    NetworkTable table_;
};

// "5 → 7": the nodes in the direction the water runs; "нет расхода" when it does not.
std::string Direction(int32_t from, int32_t to, long double flow) {
    // Flows below 0.0005 t/h, which would read 0.000 at three decimals, count as no flow. A
    // negative flow runs from uz2 to uz1, so nodes 5 and 7 with flow -2 give "7 → 5".
    if (std::fabs(flow) < 0.0005L) return "нет расхода";
    if (flow < 0) std::swap(from, to);
    return std::to_string(from) + " → " + std::to_string(to);
}

struct DesignNodeHeads {
    long double supply = 0, back = 0;
};

// Per node, the design heads (before its devices) of the first segment in table order that has it.
std::map<int32_t, DesignNodeHeads> DesignHeadsByNode(const SegmentTable& segments) {
    using enum SegmentField;
    // try_emplace keeps the first entry for a node, so a later record sharing the node does not
    // overwrite it. Within a record, the inlet end is tried before the outlet end.
    std::map<int32_t, DesignNodeHeads> heads;
    for (int r = 0; r < segments.RecordCount(); ++r) {
        heads.try_emplace(
            segments.integerAt(r, InletNode),
            DesignNodeHeads{segments.floatAt(r, SupplyHeadInletBefore), segments.floatAt(r, ReturnHeadInletBefore)});
        heads.try_emplace(
            segments.integerAt(r, OutletNode),
            DesignNodeHeads{segments.floatAt(r, SupplyHeadOutletBefore), segments.floatAt(r, ReturnHeadOutletBefore)});
    }
    return heads;
}

}  // namespace

// Gives None when no share can be read: an unsolved consumer, the ring calculation, or a design
// flow of 0 or less. Otherwise it gives Short below 95 %, Over above 105 % and Near between them.
// With a design flow of 10: 9 gives Short, 10.4 gives Near and 10.6 gives Over.
NetworkCell::Share ShareOf(const ConsumerFlows& consumer) {
    if (!consumer.solved || !consumer.hasFlow || consumer.designFlow <= 0) return NetworkCell::Share::None;
    if (FallsShort(consumer)) return NetworkCell::Share::Short;
    return consumer.actualFlow > kOverShare * consumer.designFlow ? NetworkCell::Share::Over : NetworkCell::Share::Near;
}

NetworkTable NetworkSegmentTable(const Scheme& scheme, const NetworkSolution& solution) {
    using enum SegmentField;
    // Return-pipe columns exist only in a two-pipe scheme. Each row adds its return cells under
    // the same test, so cells stay under their columns.
    const bool back = solution.twoPipe;
    TableMaker t("Участки");
    t.column("Участок");
    t.column("Узел 1");
    t.column("Узел 2");
    t.column("Подача\nпо сети");
    t.pair("Расход под., т/ч");
    if (back) t.pair("Расход обр., т/ч");
    t.pair("Скорость под., м/с");
    if (back) t.pair("Скорость обр., м/с");
    t.pair("Уд. потери под., мм/м");
    if (back) t.pair("Уд. потери обр., мм/м");
    t.pair("Потери под., м");
    if (back) t.pair("Потери обр., м");
    t.pair("Напор под. в узле 1, м");
    t.pair("Напор под. в узле 2, м");
    if (back) {
        t.pair("Напор обр. в узле 1, м");
        t.pair("Напор обр. в узле 2, м");
    }
    const SegmentTable& segments = scheme.segments;
    for (int r = 0; r < segments.RecordCount(); ++r) {
        // A record past the end of the solution's segments, or one left unsolved, gets default
        // flows. Its network cells are then empty while its design values still show.
        const bool known = r < static_cast<int>(solution.segments.size()) && solution.segments[r].solved;
        const SegmentFlows s = known ? solution.segments[r] : SegmentFlows{};
        const auto stored = [&](SegmentField f) -> long double { return segments.floatAt(r, f); };
        const int32_t a = segments.integerAt(r, InletNode), b = segments.integerAt(r, OutletNode);
        t.startRow();
        t.add(Text(SegmentLabelAt(segments, r)));
        t.add(Number(a, 0));
        t.add(Number(b, 0));
        // The direction follows the sign of the supply flow only.
        t.add(known ? Text(Direction(a, b, s.supplyFlow)) : Text("не рассчитан"));
        // Network flows are shown as sizes, since the direction cell already carries the sign.
        t.addPair(stored(SupplyFlow), std::fabs(s.supplyFlow), known);
        if (back) t.addPair(stored(ReturnFlow), std::fabs(s.returnFlow), known);
        t.addPair(stored(SupplyVelocity), s.supplyVelocity, known);
        if (back) t.addPair(stored(ReturnVelocity), s.returnVelocity, known);
        t.addPair(stored(SupplySpecificLoss), s.supplySpecificLoss, known);
        if (back) t.addPair(stored(ReturnSpecificLoss), s.returnSpecificLoss, known);
        t.addPair(stored(SupplyLoss), s.supplyLoss, known);
        if (back) t.addPair(stored(ReturnLoss), s.returnLoss, known);
        // The stored heads "before" the node's devices at uz1 and uz2 are set beside the network
        // heads, which are also taken before the devices.
        t.addPair(stored(SupplyHeadInletBefore), s.supplyHead1, known);
        t.addPair(stored(SupplyHeadOutletBefore), s.supplyHead2, known);
        if (back) {
            t.addPair(stored(ReturnHeadInletBefore), s.returnHead1, known);
            t.addPair(stored(ReturnHeadOutletBefore), s.returnHead2, known);
        }
    }
    return t.take();
}

NetworkTable NetworkConsumerTable(const Scheme& scheme, const NetworkSolution& solution) {
    TableMaker t("Потребители");
    t.column("Потребитель");
    t.column("Узел");
    t.column("Расход\nрасчетный, т/ч");
    t.column("Расход\nв сети, т/ч");
    t.column("Доля расчетного\nрасхода, %");
    t.pair("Располагаемый напор, м");
    const ConsumerTable& consumers = scheme.consumers;
    for (int c = 0; c < consumers.RecordCount(); ++c) {
        // A consumer past the end of the solution's list gets defaults, so each of its network
        // cells is empty.
        const ConsumerFlows f =
            c < static_cast<int>(solution.consumers.size()) ? solution.consumers[c] : ConsumerFlows{};
        // An actual flow exists only in the checking calculation, at a solved node.
        const bool flow = f.solved && f.hasFlow;
        t.startRow();
        t.add(Text(std::string(TrimBlanks(consumers.textAt(c, ConsumerField::Name)))));
        t.add(Number(consumers.integerAt(c, ConsumerField::Node), 0));
        t.add(Number(consumers.floatAt(c, ConsumerField::Flow)));
        t.add(flow ? Number(f.actualFlow) : NetworkCell{});
        // When the number is left empty, ShareOf also gives None, so an empty cell never carries a
        // share mark.
        NetworkCell share = flow && f.designFlow > 0 ? Number(100 * f.actualFlow / f.designFlow, 1) : NetworkCell{};
        share.share = ShareOf(f);
        t.add(share);
        // The available head is shown for every solved consumer, in the ring calculation as well.
        t.addPair(consumers.floatAt(c, ConsumerField::AvailableHead), f.availableHead, f.solved);
    }
    return t.take();
}

NetworkTable NetworkNodeTable(const Scheme& scheme, const NetworkSolution& solution) {
    const bool back = solution.twoPipe;
    TableMaker t("Узлы");
    t.column("Узел");
    t.column("Отметка\nземли, м");
    t.pair("Напор под., м");
    if (back) t.pair("Напор обр., м");
    // Built once for all rows. A node without an entry in the map gets zero design heads.
    const std::map<int32_t, DesignNodeHeads> design = DesignHeadsByNode(scheme.segments);
    // Rows follow solution.nodes, which is in ascending node number, not in table order.
    for (const NodeHeads& n : solution.nodes) {
        const auto found = design.find(n.node);
        const DesignNodeHeads d = found != design.end() ? found->second : DesignNodeHeads{};
        t.startRow();
        t.add(Number(n.node, 0));
        // Terrain is shown for unsolved nodes too, since it comes from the segments and not from
        // the solution.
        t.add(Number(n.terrain));
        t.addPair(d.supply, n.supplyHead, n.solved);
        if (back) t.addPair(d.back, n.returnHead, n.solved);
    }
    return t.take();
}
