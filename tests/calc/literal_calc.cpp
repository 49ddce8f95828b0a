// The plain reading of the main lines, flows and heads: table scans from the first record, fields on the current one.
#include "literal_calc.h"

#include <algorithm>
#include <string>
#include <vector>

#include "model/number_format.h"

namespace literal {
namespace {

// These helpers read or write a field of the table's current record, so every scan positions the
// cursor before calling them.
template <typename F>
int32_t Int(SchemeTable<F>& t, F field) {
    return t.field(field).asInteger();
}
template <typename F>
long double Num(SchemeTable<F>& t, F field) {
    return t.field(field).asFloat();
}
template <typename F>
bool Bool(SchemeTable<F>& t, F field) {
    return t.field(field).asBoolean();
}
template <typename F>
void SetNum(SchemeTable<F>& t, F field, long double v) {
    // setFloat takes a double, so values are narrowed from long double when stored.
    t.field(field).setFloat(static_cast<double>(v));
}

// Linear search, used for both the node list and the neighbour lists.
bool Contains(const std::vector<int32_t>& list, int32_t n) {
    return std::find(list.begin(), list.end(), n) != list.end();
}

}  // namespace

// Rebuilds the node table and the main lines from the segments. Main lines are node paths that
// start at the pump node, grow outward, and branch where a node has several unvisited neighbours.
void BuildMainLines(CalcContext& ctx) {
    SegmentTable& shem = ctx.scheme.segments;
    NodeTable& nodeTable = ctx.scheme.nodes;
    // Close and Open run before any node record is appended.
    nodeTable.Close();
    nodeTable.Open();
    std::vector<MainLine>& lines = ctx.state.mainLines;
    lines.clear();

    // Distinct node numbers in order of first appearance, inlet before outlet: segments 1-2, 2-3,
    // 2-4 give [1,2,3,4].
    std::vector<int32_t> nodes;
    for (shem.First(); !shem.Eof(); shem.Next())
        for (SegmentField f : {SegmentField::InletNode, SegmentField::OutletNode})
            if (!Contains(nodes, Int(shem, f))) nodes.push_back(Int(shem, f));
    // One node record is written per node, with all heads and losses zeroed and Done false.
    for (int32_t n : nodes) {
        nodeTable.Append();
        nodeTable.field(NodeField::Node).setInteger(n);
        for (NodeField f : {NodeField::SupplyHeadBefore, NodeField::SupplyHeadAfter, NodeField::ReturnHeadBefore,
                            NodeField::ReturnHeadAfter, NodeField::Terrain, NodeField::SupplyLoss,
                            NodeField::ReturnLoss, NodeField::AvailableHead})
            nodeTable.field(f).setFloat(0);
        nodeTable.field(NodeField::Done).setBoolean(false);
        nodeTable.Post();
    }
    // neighbours[i] lists, without repeats, the nodes joined to nodes[i] by any segment in either
    // direction; for the tree above, node 2 has [1,3,4].
    std::vector<std::vector<int32_t>> neighbours(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i)
        for (shem.First(); !shem.Eof(); shem.Next()) {
            if (Int(shem, SegmentField::InletNode) == nodes[i] &&
                !Contains(neighbours[i], Int(shem, SegmentField::OutletNode)))
                neighbours[i].push_back(Int(shem, SegmentField::OutletNode));
            if (Int(shem, SegmentField::OutletNode) == nodes[i] &&
                !Contains(neighbours[i], Int(shem, SegmentField::InletNode)))
                neighbours[i].push_back(Int(shem, SegmentField::InletNode));
        }

    // Every line starts with the pump node. If the pump node lies on no segment it is never found
    // in nodes, and the only line stays [pump].
    lines.push_back(MainLine{ctx.pumpNode()});
    size_t pass = 0;
    // Each pass visits the lines that exist at its start. A pass that meets an unvisited line end
    // zeroes at least one node, so nodes.size() passes are enough to use up all nodes.
    while (pass < nodes.size()) {
        ++pass;
        const size_t K = lines.size();
        for (size_t k = 0; k < K; ++k) {
            const int32_t last = lines[k].back();
            const auto c = std::find(nodes.begin(), nodes.end(), last);
            // The end node was already visited, so this line gets no longer.
            if (c == nodes.end()) continue;
            std::vector<int32_t> nb;
            for (int32_t n : neighbours[c - nodes.begin()])
                if (n != 0) nb.push_back(n);
            // A visited node is overwritten with 0 instead of being erased. This keeps nodes and
            // neighbours index-aligned and stops the node from being reached again.
            std::replace(nodes.begin(), nodes.end(), last, 0);
            for (auto& list : neighbours) std::replace(list.begin(), list.end(), last, 0);
            if (nb.empty()) continue;
            MainLine copy;
            // The copy is taken before the line grows, so every branch shares the prefix up to the
            // branching node.
            if (nb.size() >= 2) copy = lines[k];
            lines[k].push_back(nb[0]);
            if (nb.size() == 1) continue;
            // Trace for 1-2, 2-3, 2-4 with pump 1: pass 1 turns [1] into [1,2]. Pass 2 finds the
            // neighbours [3,4] of node 2, extends the line to [1,2,3] and adds [1,2,4]. Later
            // passes find ends 3 and 4 with no unvisited neighbours.
            for (size_t i = 1; i < nb.size(); ++i) {
                MainLine line = copy;
                line.push_back(nb[i]);
                lines.push_back(line);
            }
            // After a branch the pass stops; the remaining lines and the new ones are handled in
            // the next pass.
            break;
        }
    }
}

// Sets each segment's supply and return flow from the entered flows of terminal segments, walking
// each main line from its end back toward the pump.
void DistributeFlows(CalcContext& ctx) {
    SegmentTable& shem = ctx.scheme.segments;
    // Flows and marks are cleared first so that the sums start from zero.
    for (shem.First(); !shem.Eof(); shem.Next()) {
        shem.Edit();
        SetNum(shem, SegmentField::SupplyFlow, 0);
        SetNum(shem, SegmentField::ReturnFlow, 0);
        shem.field(SegmentField::Mark).setBoolean(false);
        shem.Post();
    }
    for (const MainLine& line : ctx.state.mainLines) {
        if (line.empty()) continue;  // no main line is empty; the test of odd shapes has some
        // S and B are running sums of the entered flows met so far on this line; the current sums
        // are added to each segment passed on the way to the pump.
        long double S = 0, B = 0;
        int32_t a = line.back();
        for (int i = static_cast<int>(line.size()) - 2; i >= 0; --i) {
            const int32_t c = line[i];
            for (shem.First(); !shem.Eof(); shem.Next()) {
                const int32_t u1 = Int(shem, SegmentField::InletNode), u2 = Int(shem, SegmentField::OutletNode);
                // Segments match in either orientation, since a line may run against a segment's
                // inlet-outlet order.
                if (!((u1 == a && u2 == c) || (u2 == a && u1 == c))) continue;
                long double e = 0, d = 0;
                // The mark makes a terminal segment shared by several lines contribute its entered
                // flows only once.
                if (Bool(shem, SegmentField::Terminal) && !Bool(shem, SegmentField::Mark)) {
                    e = Num(shem, SegmentField::EnteredSupplyFlow);
                    d = Num(shem, SegmentField::EnteredReturnFlow);
                    shem.Edit();
                    shem.field(SegmentField::Mark).setBoolean(true);
                    shem.Post();
                }
                // Example with terminals 2-3 (10) and 2-4 (5): line [1,2,3] gives 2-3 a flow of 10
                // and 1-2 a flow of 10. Line [1,2,4] gives 2-4 a flow of 5 and adds 5 to 1-2,
                // making 15.
                S = S + e;
                B = B + d;
                // In a one-pipe scheme the return flows stay at 0.
                if (ctx.settings.onePipe()) B = 0;
                shem.Edit();
                SetNum(shem, SegmentField::SupplyFlow, Num(shem, SegmentField::SupplyFlow) + S);
                SetNum(shem, SegmentField::ReturnFlow, Num(shem, SegmentField::ReturnFlow) + B);
                shem.Post();
            }
            a = c;
        }
    }
    // Every Mark is false again when this returns.
    for (shem.First(); !shem.Eof(); shem.Next()) {
        shem.Edit();
        shem.field(SegmentField::Mark).setBoolean(false);
        shem.Post();
    }
}

namespace {

// Writes to the first node record with this number and ignores unknown numbers. Done is set to
// true whatever value is passed; other fields are rounded to three decimals.
void SetNodeValue(Scheme& s, int32_t node, NodeField field, long double value) {
    NodeTable& nodeTable = s.nodes;
    for (nodeTable.First(); !nodeTable.Eof(); nodeTable.Next())
        if (Int(nodeTable, NodeField::Node) == node) {
            nodeTable.Edit();
            if (field == NodeField::Done)
                nodeTable.field(field).setBoolean(true);
            else
                SetNum(nodeTable, field, RoundDecimals(3, value));
            nodeTable.Post();
            return;
        }
}

// Returns the value from the first segment joining a and b in either orientation, or 0 when none
// does, which is the usual result when a equals b.
long double SegmentValue(Scheme& s, SegmentField field, int32_t a, int32_t b) {
    SegmentTable& shem = s.segments;
    for (shem.First(); !shem.Eof(); shem.Next()) {
        const int32_t u1 = Int(shem, SegmentField::InletNode), u2 = Int(shem, SegmentField::OutletNode);
        if ((u1 == a && u2 == b) || (u1 == b && u2 == a)) return Num(shem, field);
    }
    return 0;
}

// Applies the devices at a node to the head of one pipe. On the supply pipe a booster pump adds
// its head and an extra resistance subtracts it; on the return pipe the signs reverse. The
// per-pipe Done flag stops a device from acting twice on one line when its node is handled as the
// end of one segment and the start of the next. Example: a supply head of 60 with a booster of 10
// at the node gives 70.
long double ApplyNodeDevices(Scheme& s, int32_t node, DevicePlace pipe, long double head) {
    DeviceTable& nasos = s.devices;
    for (nasos.First(); !nasos.Eof(); nasos.Next()) {
        if (Int(nasos, DeviceField::Node) != node) continue;
        const DevicePlace place = DevicePlaceOf(Int(nasos, DeviceField::Place));
        const DeviceKind kind = DeviceKindOf(Int(nasos, DeviceField::Kind));
        if (pipe == DevicePlace::Supply && !Bool(nasos, DeviceField::SupplyDone) && place == DevicePlace::Supply) {
            if (kind == DeviceKind::BoosterPump) head = head + Num(nasos, DeviceField::Head);
            if (kind == DeviceKind::ExtraResistance) head = head - Num(nasos, DeviceField::Head);
            nasos.Edit();
            nasos.field(DeviceField::SupplyDone).setBoolean(true);
            nasos.Post();
        }
        if (pipe == DevicePlace::Return && !Bool(nasos, DeviceField::ReturnDone) && place == DevicePlace::Return) {
            if (kind == DeviceKind::BoosterPump) head = head - Num(nasos, DeviceField::Head);
            if (kind == DeviceKind::ExtraResistance) head = head + Num(nasos, DeviceField::Head);
            nasos.Edit();
            nasos.field(DeviceField::ReturnDone).setBoolean(true);
            nasos.Post();
        }
    }
    return head;
}

// Called before each line, so the devices act again on every line that passes their node.
void ResetDeviceMarks(Scheme& s) {
    DeviceTable& nasos = s.devices;
    for (nasos.First(); !nasos.Eof(); nasos.Next()) {
        nasos.Edit();
        nasos.field(DeviceField::SupplyDone).setBoolean(false);
        nasos.field(DeviceField::ReturnDone).setBoolean(false);
        nasos.Post();
    }
}

}  // namespace

// Computes the heads at every node along the main lines, then the pump's inlet head, and copies
// the results to nodes, segments and consumers. It relies on the node table and main lines from
// BuildMainLines and on the losses already stored on the segments.
void CalculateHeads(CalcContext& ctx) {
    Scheme& s = ctx.scheme;
    NodeTable& nodeTable = s.nodes;
    SegmentTable& shem = s.segments;
    DeviceTable& nasos = s.devices;
    ConsumerTable& abonent = s.consumers;
    CalcState& st = ctx.state;
    const CalcSettings& set = ctx.settings;
    CalcText& text = ctx.text;

    // 1
    nodeTable.sortBy(NodeField::Node);
    st.OutletHead = set.outletHead;
    const int32_t p = ctx.pumpNode();
    // Without a given inlet head the return side starts from 10 m; step 8 later shifts it to the
    // computed value.
    st.InletHead = set.inletHeadGiven() ? set.inletHead : 10;
    text.CalcTextLine("");
    text.CalcTextLine("Рассчет напоров во всех узлах схемы");
    text.CalcTextLine("-----------------------------------");
    // 2
    long double hz = 0;
    for (nodeTable.First(); !nodeTable.Eof(); nodeTable.Next()) {
        const int32_t w = Int(nodeTable, NodeField::Node);
        for (shem.First(); !shem.Eof(); shem.Next()) {
            if (Int(shem, SegmentField::InletNode) == p) hz = Num(shem, SegmentField::InletTerrain);
            if (Int(shem, SegmentField::OutletNode) == p) hz = Num(shem, SegmentField::OutletTerrain);
            if (Int(shem, SegmentField::InletNode) == w || Int(shem, SegmentField::OutletNode) == w) {
                nodeTable.Edit();
                SetNum(nodeTable, NodeField::Terrain,
                       Int(shem, SegmentField::InletNode) == w ? Num(shem, SegmentField::InletTerrain)
                                                               : Num(shem, SegmentField::OutletTerrain));
                nodeTable.Post();
                break;
            }
        }
    }
    // 3
    for (nasos.First(); !nasos.Eof(); nasos.Next()) {
        // h is the terrain of the device's node, left at 0 when no node record matches, and the
        // device's supply mark is cleared with it.
        long double h = 0;
        for (nodeTable.First(); !nodeTable.Eof(); nodeTable.Next())
            if (Int(nodeTable, NodeField::Node) == Int(nasos, DeviceField::Node)) {
                h = Num(nodeTable, NodeField::Terrain);
                break;
            }
        nasos.Edit();
        SetNum(nasos, DeviceField::Terrain, h);
        nasos.field(DeviceField::SupplyDone).setBoolean(false);
        nasos.Post();
    }
    // 4
    text.CalcTextLine("Исходный напор для узла  " + FormatNumber(0, 0, p) + " задан " + F3(st.OutletHead) + " (м)");
    text.CalcTextLine("Геодезическая высота узла " + FormatNumber(0, 0, p) + " равна " + F3(hz) + " (м)");
    // Both heads are raised by the pump terrain: an outlet head of 60 at hz 5 becomes 65.
    st.OutletHead = st.OutletHead + hz;
    st.InletHead = st.InletHead + hz;
    text.CalcTextLine("Напор на выходе сетевого насоса с учетом геодезической высоты = " + F3(st.OutletHead) + " (м)");
    text.CalcTextLine("");
    // 5
    SetNodeValue(s, p, NodeField::SupplyHeadBefore, st.OutletHead);
    SetNodeValue(s, p, NodeField::ReturnHeadBefore, st.InletHead);
    SetNodeValue(s, p, NodeField::Done, 1);
    // 6
    for (const MainLine& line : st.mainLines) {
        // Each line is walked from the pump. Its first element is the pump node itself, so the
        // first step has a=b=p, no segment loss, and applies the pump node's devices once.
        int32_t a = p;
        long double H = st.OutletHead, Ho = st.InletHead;
        ResetDeviceMarks(s);
        for (int32_t b : line) {
            const long double dhp = SegmentValue(s, SegmentField::SupplyLoss, a, b),
                              dho = SegmentValue(s, SegmentField::ReturnLoss, a, b);
            const long double Ha = ApplyNodeDevices(s, a, DevicePlace::Supply, H),
                              Hoa = ApplyNodeDevices(s, a, DevicePlace::Return, Ho);
            // Going away from the pump, the supply head falls by the segment's supply loss and the
            // return head rises by its return loss. Example: H of 65 with a supply loss of 2 gives
            // Hb of 63.
            const long double Hb = Ha - dhp, Hob = Hoa + dho;
            const long double Hb2 = ApplyNodeDevices(s, b, DevicePlace::Supply, Hb),
                              Hob2 = ApplyNodeDevices(s, b, DevicePlace::Return, Hob);
            SetNodeValue(s, a, NodeField::SupplyHeadAfter, Ha);
            SetNodeValue(s, b, NodeField::SupplyHeadBefore, Hb);
            SetNodeValue(s, b, NodeField::SupplyHeadAfter, Hb2);
            SetNodeValue(s, a, NodeField::ReturnHeadAfter, Hoa);
            SetNodeValue(s, b, NodeField::ReturnHeadBefore, Hob);
            SetNodeValue(s, b, NodeField::ReturnHeadAfter, Hob2);
            // Losses from the source are measured against the pump heads: outlet head minus the
            // supply head after the node, and the return head after the node minus the inlet head.
            SetNodeValue(s, a, NodeField::SupplyLoss, st.OutletHead - Ha);
            SetNodeValue(s, b, NodeField::SupplyLoss, st.OutletHead - Hb2);
            SetNodeValue(s, a, NodeField::ReturnLoss, Hoa - st.InletHead);
            SetNodeValue(s, b, NodeField::ReturnLoss, Hob2 - st.InletHead);
            SetNodeValue(s, a, NodeField::Done, 1);
            SetNodeValue(s, b, NodeField::Done, 1);
            a = b;
            H = Hb2;
            Ho = Hob2;
        }
    }
    // 7
    st.MaxEndLoss = -999999;
    // MaxEndLoss starts very low so that the first line always sets it.
    for (const MainLine& line : st.mainLines) {
        long double sum = 0, h = 0;
        if (line.empty()) {  // an empty line ends at no node: nothing to add
            if (st.MaxEndLoss < sum + h) st.MaxEndLoss = sum + h;
            continue;
        }
        const int32_t E = line.back();
        for (nodeTable.First(); !nodeTable.Eof(); nodeTable.Next())
            if (Int(nodeTable, NodeField::Node) == E) {
                sum = Num(nodeTable, NodeField::SupplyLoss) + Num(nodeTable, NodeField::ReturnLoss);
                break;
            }
        // The consumer resistance at the end node counts only with consumers, and the first
        // consumer record at that node is used.
        if (set.withConsumers())
            for (abonent.First(); !abonent.Eof(); abonent.Next())
                if (Int(abonent, ConsumerField::Node) == E) {
                    h = Num(abonent, ConsumerField::Resistance);
                    break;
                }
        if (st.MaxEndLoss < sum + h) st.MaxEndLoss = sum + h;
    }
    // 8
    long double X = st.OutletHead - st.MaxEndLoss - st.InletHead;
    // X is how far the return heads move so that the pump's inlet head becomes the outlet head
    // minus the largest end loss. Example: an outlet head of 65, a max end loss of 20 and a
    // starting inlet head of 15 give X=30 and an inlet head of 45.
    st.InletHead = st.OutletHead - st.MaxEndLoss;
    // A given inlet head is taken as entered, and the return heads are not shifted.
    if (set.inletHeadGiven()) {
        X = 0;
        st.InletHead = set.inletHead;
    }
    // 9
    for (nodeTable.First(); !nodeTable.Eof(); nodeTable.Next()) {
        const int32_t w = Int(nodeTable, NodeField::Node);
        nodeTable.Edit();
        SetNum(nodeTable, NodeField::ReturnHeadBefore, Num(nodeTable, NodeField::ReturnHeadBefore) + X);
        SetNum(nodeTable, NodeField::ReturnHeadAfter, Num(nodeTable, NodeField::ReturnHeadAfter) + X);
        // This is computed after the shift above, so the available head uses the shifted return
        // head.
        SetNum(nodeTable, NodeField::AvailableHead,
               Num(nodeTable, NodeField::SupplyHeadAfter) - Num(nodeTable, NodeField::ReturnHeadAfter));
        nodeTable.Post();
        // Segment ends copy the node heads, rounded to three decimals. The losses from the source
        // are written only at the outlet end, and Mark is set on every segment touching the node.
        for (shem.First(); !shem.Eof(); shem.Next()) {
            if (Int(shem, SegmentField::InletNode) == w) {
                shem.Edit();
                SetNum(shem, SegmentField::SupplyHeadInletBefore,
                       RoundDecimals(3, Num(nodeTable, NodeField::SupplyHeadBefore)));
                SetNum(shem, SegmentField::SupplyHeadInletAfter,
                       RoundDecimals(3, Num(nodeTable, NodeField::SupplyHeadAfter)));
                SetNum(shem, SegmentField::ReturnHeadInletBefore,
                       RoundDecimals(3, Num(nodeTable, NodeField::ReturnHeadBefore)));
                SetNum(shem, SegmentField::ReturnHeadInletAfter,
                       RoundDecimals(3, Num(nodeTable, NodeField::ReturnHeadAfter)));
                shem.field(SegmentField::Mark).setBoolean(true);
                shem.Post();
            }
            if (Int(shem, SegmentField::OutletNode) == w) {
                shem.Edit();
                SetNum(shem, SegmentField::SupplyHeadOutletBefore,
                       RoundDecimals(3, Num(nodeTable, NodeField::SupplyHeadBefore)));
                SetNum(shem, SegmentField::SupplyHeadOutletAfter,
                       RoundDecimals(3, Num(nodeTable, NodeField::SupplyHeadAfter)));
                SetNum(shem, SegmentField::ReturnHeadOutletBefore,
                       RoundDecimals(3, Num(nodeTable, NodeField::ReturnHeadBefore)));
                SetNum(shem, SegmentField::ReturnHeadOutletAfter,
                       RoundDecimals(3, Num(nodeTable, NodeField::ReturnHeadAfter)));
                SetNum(shem, SegmentField::SupplyLossFromSource,
                       RoundDecimals(3, Num(nodeTable, NodeField::SupplyLoss)));
                SetNum(shem, SegmentField::ReturnLossFromSource,
                       RoundDecimals(3, Num(nodeTable, NodeField::ReturnLoss)));
                SetNum(shem, SegmentField::LossFromSource,
                       RoundDecimals(3, Num(nodeTable, NodeField::SupplyLoss) + Num(nodeTable, NodeField::ReturnLoss)));
                shem.field(SegmentField::Mark).setBoolean(true);
                shem.Post();
            }
        }
        for (abonent.First(); !abonent.Eof(); abonent.Next())
            if (Int(abonent, ConsumerField::Node) == w) {
                abonent.Edit();
                // A one-pipe consumer gets the supply head; a two-pipe consumer gets the
                // difference between supply and return heads.
                SetNum(abonent, ConsumerField::AvailableHead,
                       RoundDecimals(3, set.onePipe() ? Num(nodeTable, NodeField::SupplyHeadAfter)
                                                       : Num(nodeTable, NodeField::AvailableHead)));
                abonent.Post();
            }
    }
    // 10
    if (set.withConsumers())
        for (abonent.First(); !abonent.Eof(); abonent.Next())
            for (shem.First(); !shem.Eof(); shem.Next())
                if (Int(shem, SegmentField::InletNode) == Int(abonent, ConsumerField::Node) ||
                    Int(shem, SegmentField::OutletNode) == Int(abonent, ConsumerField::Node)) {
                    // Each segment touching a consumer's node takes that consumer's resistance;
                    // with several consumers at one node, the last in record order wins.
                    shem.Edit();
                    SetNum(shem, SegmentField::ConsumerResistance, Num(abonent, ConsumerField::Resistance));
                    shem.Post();
                }
}

// Writes the heads from CalculateHeads line by line. Two-pipe schemes also get the pump's inlet
// head and a return-pipe list for each main line.
void WriteHeadsSummary(CalcContext& ctx) {
    CalcText& text = ctx.text;
    NodeTable& nodeTable = ctx.scheme.nodes;
    const std::string dashes =
        "- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -";
    const bool twoPipe = ctx.settings.twoPipe();
    text.CalcTextLine("");
    text.CalcTextLine("Произвел расчет напоров во всех узлах схемы:");
    text.CalcTextLine(dashes);
    if (twoPipe) {
        if (ctx.settings.inletHeadGiven())
            text.CalcTextLine("Напор на входе сетевого насоса с учетом геодезической высоты принят пользователем = " +
                              F3(ctx.state.InletHead) + " (м)");
        else
            text.CalcTextLine("Напор на входе сетевого насоса рассчитан = " + F3(ctx.state.InletHead) + " (м)");
        text.CalcTextLine(dashes);
    }
    text.CalcTextLine("Напоры во всех узлах схемы рассчитаны.");
    text.CalcTextLine("Формат вывода результатов расчета: [номер узла] напор(м) - [номер узла] напор(м) - ...");
    // Prints "[node] before" and adds "/after" only when the two values differ, as where a device
    // acts at the node. A node missing from the node table prints only its number.
    auto nodeList = [&](const MainLine& line, NodeField before, NodeField after) {
        for (size_t j = 0; j < line.size(); ++j) {
            if (j > 0) text.CalcTextPart(" - ");
            text.CalcTextPart("[" + std::to_string(line[j]) + "] ");
            for (nodeTable.First(); !nodeTable.Eof(); nodeTable.Next())
                if (Int(nodeTable, NodeField::Node) == line[j]) {
                    text.CalcTextPart(F3(Num(nodeTable, before)));
                    if (Num(nodeTable, after) != Num(nodeTable, before))
                        text.CalcTextPart("/" + F3(Num(nodeTable, after)));
                    text.CalcTextPart("(м)");
                    break;
                }
        }
    };
    // Main lines are numbered from 1 in mainLines order.
    int i = 0;
    for (const MainLine& line : ctx.state.mainLines) {
        ++i;
        text.CalcTextLine("");
        text.CalcTextLine(dashes);
        if (twoPipe)
            text.CalcTextLine("Магистраль № " + std::to_string(i) + "(прямой трубопровод):");
        else
            text.CalcTextLine("Магистраль № " + std::to_string(i) + ":");
        nodeList(line, NodeField::SupplyHeadBefore, NodeField::SupplyHeadAfter);
        if (twoPipe) {
            text.CalcTextLine("");
            text.CalcTextLine("Магистраль № " + std::to_string(i) + "(обратный трубопровод):");
            nodeList(line, NodeField::ReturnHeadBefore, NodeField::ReturnHeadAfter);
        }
    }
    text.CalcTextLine("");
}

}  // namespace literal
