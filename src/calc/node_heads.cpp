// Node heads along the main lines, the network pump's inlet head, and the heads summary of the calculation text.
// The tables are read once into arrays and every lookup goes through an index; each answer is the one a scan
// from the first record would give (the first match in table order).
// The same steps read plainly, scan by scan, are in tests/calc/literal_calc.cpp: start there.
#include "calc/node_heads.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/text_codec.h"
#include "calc/main_line_tree.h"
#include "calc/node_index.h"
#include "calc/segment_pairs.h"
#include "model/number_format.h"
#include "model/table_guards.h"

namespace {

// A stored head rounded to 3 decimals again, as the copies into Shem are. A value that is already the result of
// that rounding comes back unchanged (below 1e9 m its fraction lies within 1e-4 of a whole thousandth, far from
// a tie), which spares the rounding; anything else is rounded.
double RoundAgain(double value, bool alreadyRounded) {
    return alreadyRounded && std::fabs(value) < 1e9 ? value : StoredValue(value);
}

// The inlet head, m, the return heads are carried from when the calculation is to find the inlet head. They are
// shifted afterwards, all by one amount, to the inlet head found, so the value cancels out but for the rounding of
// the heads stored before the shift: it stays the 10 m the calculation has always started from, to keep its results
// to the last digit.
constexpr long double kStartingInletHead = 10;

// Where the search for the largest loss at a main line's end starts: below any loss, so the first end replaces it.
constexpr long double kNoEndLoss = -999999;

const char* const kDashes = "- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -";

// The heads a node receives through SetNodeValue: before and after its pumps and resistances on either pipe, and the
// losses from the pump's outlet to it and from it to the pump's inlet.
enum NodeHead { kSupplyBefore, kSupplyAfter, kReturnBefore, kReturnAfter, kSupplyLoss, kReturnLoss, kHeadCount };

// The node table's field of each head.
constexpr NodeField kHeadFields[kHeadCount] = {
    NodeField::SupplyHeadBefore, NodeField::SupplyHeadAfter, NodeField::ReturnHeadBefore,
    NodeField::ReturnHeadAfter,  NodeField::SupplyLoss,      NodeField::ReturnLoss,
};

// What a node number leads to: its node table records, its pumps and resistances, its segments and consumers.
struct NodeSlot {
    int firstRow = -1, lastRow = -1;            // node table, after sorting
    int firstDevice = -1;                       // devices, chained in table order
    int firstSegment = -1;                      // the first segment touching the node
    int firstConsumer = -1, lastConsumer = -1;  // consumers
};

class HeadCalculation {
public:
    HeadCalculation(CalcContext& ctx, const SegmentPairs& pairs, const MainLineTree& tree);
    void run();

private:
    void readTables();
    NodeSlot* slotOf(int32_t node) {
        const int i = index_.find(node);
        return i >= 0 ? &slots_[i] : nullptr;
    }
    void findTerrainHeights();
    void writeStartText();

    // The operations the head walk is made of; nodes come as their slots (nullptr: not in any table).
    void SetNodeValue(const NodeSlot* node, NodeHead head, long double value);
    void SetRoundedValue(const NodeSlot* node, NodeHead head, double rounded);
    void SetNodeHeads(const NodeSlot* node, long double nap1, long double nap2, long double nap1o, long double nap2o);
    void SetNodeReady(const NodeSlot* node);
    int SegmentRow(int32_t a, int32_t b) const;
    long double SegmentValue(SegmentField field, int row) const {
        return row >= 0 ? scheme_.segments.floatAt(row, field) : 0;
    }
    long double ApplyNodeDevices(const NodeSlot* node, DevicePlace pipe, long double head) const;

    void walkMainLines();
    bool devicesApplied(int step) const;
    void findInletHead();
    void writeNodes();
    void makeSegmentCopies();
    bool rounded(int row, NodeHead head) const;
    void writeSegments();
    void writeConsumers();
    void writeDevices();

    CalcContext& ctx_;
    Scheme& scheme_;
    const int32_t pump_;

    // The node table, sorted by node.
    std::vector<int32_t> rowNode_;
    // What each record holds: read from the table, then the rounded last value set; the return heads are shifted
    // when the records are written.
    std::vector<double> final_[kHeadCount], finalAvailable_;
    std::vector<unsigned char> headSet_;  // bit per NodeHead: SetNodeValue wrote it
    std::vector<char> readySet_;          // gotov was set
    std::vector<double> rowTerrain_;
    std::vector<char> terrainSet_;
    std::vector<double> lossFromSource_;  // the loss the segments take from the record

    // The segments; their other fields are read where they are needed.
    const SegmentPairs& pairs_;

    const MainLineTree& tree_;

    // The devices.
    std::vector<int32_t> deviceNode_;
    std::vector<int> nextDevice_;
    std::vector<DevicePlace> devicePlace_;
    std::vector<DeviceKind> deviceKind_;
    std::vector<double> deviceHead_;

    // The consumers' resistances.
    std::vector<double> consumerHa_;

    NodeIndex index_{0, 0, 0};
    std::vector<NodeSlot> slots_;
    std::vector<char> devicePassed_;  // per slot: the last main line passed the node
    long double hz_ = 0;              // terrain height of the pump's node
    long double X_ = 0;               // shift of the return heads
};

HeadCalculation::HeadCalculation(CalcContext& ctx, const SegmentPairs& pairs, const MainLineTree& tree)
    : ctx_(ctx), scheme_(ctx.scheme), pump_(ctx.pumpNode()), pairs_(pairs), tree_(tree) {}

void HeadCalculation::readTables() {
    const NodeTable& nodeTable = scheme_.nodes;
    const DeviceTable& deviceTable = scheme_.devices;
    const ConsumerTable& consumerTable = scheme_.consumers;
    const int rows = nodeTable.RecordCount(), segments = scheme_.segments.RecordCount();
    const int devices = deviceTable.RecordCount(), consumers = consumerTable.RecordCount();

    std::vector<int32_t> all;
    all.reserve(1 + static_cast<size_t>(rows) + 2 * static_cast<size_t>(segments) + devices + consumers);
    all.push_back(pump_);
    rowNode_.resize(rows);
    for (int i = 0; i < rows; ++i) all.push_back(rowNode_[i] = nodeTable.integerAt(i, NodeField::Node));
    for (int r = 0; r < segments; ++r) {
        all.push_back(pairs_.inletNode(r));
        all.push_back(pairs_.outletNode(r));
    }
    deviceNode_.resize(devices), nextDevice_.assign(devices, -1);
    devicePlace_.resize(devices), deviceKind_.resize(devices), deviceHead_.resize(devices);
    for (int d = 0; d < devices; ++d) {
        all.push_back(deviceNode_[d] = deviceTable.integerAt(d, DeviceField::Node));
        deviceHead_[d] = deviceTable.floatAt(d, DeviceField::Head);
        devicePlace_[d] = DevicePlaceOf(deviceTable.integerAt(d, DeviceField::Place));
        deviceKind_[d] = DeviceKindOf(deviceTable.integerAt(d, DeviceField::Kind));
    }
    std::vector<int32_t> consumerNode(consumers);
    consumerHa_.resize(consumers);
    for (int c = 0; c < consumers; ++c) {
        all.push_back(consumerNode[c] = consumerTable.integerAt(c, ConsumerField::Node));
        consumerHa_[c] = consumerTable.floatAt(c, ConsumerField::Resistance);
    }

    index_ = NodeIndex(all);
    slots_.reserve(static_cast<size_t>(rows) + 1);
    for (int32_t node : all)
        if (index_.insertFirst(node, static_cast<int>(slots_.size())) == static_cast<int>(slots_.size()))
            slots_.emplace_back();
    for (int i = 0; i < rows; ++i) {
        NodeSlot& s = *slotOf(rowNode_[i]);
        if (s.firstRow < 0) s.firstRow = i;
        s.lastRow = i;
    }
    for (int r = 0; r < segments; ++r) {
        for (int32_t node : {pairs_.inletNode(r), pairs_.outletNode(r)}) {
            NodeSlot& s = *slotOf(node);
            if (s.firstSegment < 0) s.firstSegment = r;
        }
    }
    std::vector<int> lastDevice(slots_.size(), -1);
    for (int d = 0; d < devices; ++d) {
        const int s = index_.find(deviceNode_[d]);
        (lastDevice[s] >= 0 ? nextDevice_[lastDevice[s]] : slots_[s].firstDevice) = d;
        lastDevice[s] = d;
    }
    for (int c = 0; c < consumers; ++c) {
        NodeSlot& s = *slotOf(consumerNode[c]);
        if (s.firstConsumer < 0) s.firstConsumer = c;
        s.lastConsumer = c;
    }

    for (int h = 0; h < kHeadCount; ++h) {
        final_[h].resize(rows);
        for (int i = 0; i < rows; ++i) final_[h][i] = nodeTable.floatAt(i, kHeadFields[h]);
    }
    headSet_.assign(rows, 0);
    readySet_.assign(rows, 0);
    rowTerrain_.resize(rows);
    terrainSet_.assign(rows, 0);
    for (int i = 0; i < rows; ++i) rowTerrain_[i] = nodeTable.floatAt(i, NodeField::Terrain);
}

// Each node table record takes the terrain height from the first segment touching its node. The pump's node height
// is what the last of those scans met last: the last segment touching the pump's node before (or at) where
// the last scan that met any stopped.
void HeadCalculation::findTerrainHeights() {
    const int segments = pairs_.count();
    std::vector<int> pumpSegments;
    for (int r = 0; r < segments; ++r)
        if (pairs_.inletNode(r) == pump_ || pairs_.outletNode(r) == pump_) pumpSegments.push_back(r);

    int reach = -1;  // the end of the last scan that passed a segment of the pump's node
    for (size_t i = 0; i < rowNode_.size(); ++i) {
        const int first = slotOf(rowNode_[i])->firstSegment;
        const int end = first >= 0 ? first : segments - 1;
        if (!pumpSegments.empty() && end >= pumpSegments.front()) reach = end;
        if (first >= 0) {
            rowTerrain_[i] =
                scheme_.segments.floatAt(first, pairs_.inletNode(first) == rowNode_[i] ? SegmentField::InletTerrain
                                                                                       : SegmentField::OutletTerrain);
            terrainSet_[i] = 1;
        }
    }
    hz_ = 0;
    if (reach >= 0) {
        const int r = *(std::upper_bound(pumpSegments.begin(), pumpSegments.end(), reach) - 1);
        hz_ = scheme_.segments.floatAt(
            r, pairs_.outletNode(r) == pump_ ? SegmentField::OutletTerrain : SegmentField::InletTerrain);
    }
}

void HeadCalculation::writeStartText() {
    CalcText& text = ctx_.text;
    const std::string p = FormatNumber(0, 0, pump_);
    text.CalcTextLine("Исходный напор для узла  " + p + " задан " + F3(ctx_.state.OutletHead) + " (м)");
    text.CalcTextLine("Геодезическая высота узла " + p + " равна " + F3(hz_) + " (м)");
    ctx_.state.OutletHead += hz_;
    ctx_.state.InletHead += hz_;
    text.CalcTextLine("Напор на выходе сетевого насоса с учетом геодезической высоты = " + F3(ctx_.state.OutletHead) +
                      " (м)");
    text.CalcTextLine("");
}

// The record holds the value rounded to 3 decimals, as a stored field does.
void HeadCalculation::SetNodeValue(const NodeSlot* node, NodeHead head, long double value) {
    if (node == nullptr || node->firstRow < 0) return;
    SetRoundedValue(node, head, StoredValue(value));
}

// The same with the value rounded already (equal numbers round alike; 0 and -0 both to 0).
void HeadCalculation::SetRoundedValue(const NodeSlot* node, NodeHead head, double rounded) {
    final_[head][node->firstRow] = rounded;
    headSet_[node->firstRow] |= 1u << head;
}

void HeadCalculation::SetNodeReady(const NodeSlot* node) {
    if (node != nullptr && node->firstRow >= 0) readySet_[node->firstRow] = 1;
}

// The first segment joining a and b, whichever way round; -1 when none does.
int HeadCalculation::SegmentRow(int32_t a, int32_t b) const {
    return pairs_.firstJoining(a, b);
}

void HeadCalculation::SetNodeHeads(const NodeSlot* node, long double nap1, long double nap2, long double nap1o,
                                   long double nap2o) {
    const long double outlet = ctx_.state.OutletHead, inlet = ctx_.state.InletHead;
    if (node == nullptr || node->firstRow < 0) return;
    // Without a pump or resistance at the node the heads after it are those before it: rounded once.
    const double supply = StoredValue(nap1), back = StoredValue(nap1o);
    SetRoundedValue(node, kSupplyBefore, supply);
    SetRoundedValue(node, kSupplyAfter, nap2 == nap1 ? supply : StoredValue(nap2));
    SetRoundedValue(node, kReturnBefore, back);
    SetRoundedValue(node, kReturnAfter, nap2o == nap1o ? back : StoredValue(nap2o));
    SetNodeValue(node, kSupplyLoss, outlet - nap2);
    SetNodeValue(node, kReturnLoss, nap2o - inlet);
    SetNodeReady(node);
}

// Every pump and resistance of the node on the pipe, in table order. Within one main line they act once, when
// the node is first reached; the caller knows whether that is now. A device placed on neither pipe
// (DevicePlace::Other) never acts, and one of neither kind (DeviceKind::Other) leaves the head as it is.
long double HeadCalculation::ApplyNodeDevices(const NodeSlot* node, DevicePlace pipe, long double head) const {
    if (node == nullptr) return head;
    for (int d = node->firstDevice; d >= 0; d = nextDevice_[d]) {
        if (devicePlace_[d] != pipe) continue;
        const bool booster = deviceKind_[d] == DeviceKind::BoosterPump;
        const bool resistance = deviceKind_[d] == DeviceKind::ExtraResistance;
        if (pipe == DevicePlace::Supply) {
            if (booster) head += deviceHead_[d];
            if (resistance) head -= deviceHead_[d];
        } else {
            if (booster) head -= deviceHead_[d];
            if (resistance) head += deviceHead_[d];
        }
    }
    return head;
}

// Whether the devices of the step's node acted earlier on its main line: at the pump's node (first step of
// every line) or at an earlier node of the line. Asked only at nodes with devices, which are few.
bool HeadCalculation::devicesApplied(int step) const {
    const int32_t node = tree_.node(step);
    if (node == pump_) return true;
    for (int s = tree_.previous(step); s >= 0; s = tree_.previous(s))
        if (tree_.node(s) == node) return true;
    return false;
}

// Every main line starts from the pump with the device marks reset, no pump or resistance applied yet, so the
// heads at a node depend only on the path from the pump to it: each distinct beginning of a main line is computed
// once. Each node then keeps the heads of the last main line (in list order) that reaches it, as carrying them
// line by line and writing them node by node would leave them. At every step the joining loss is taken off the
// supply head and added to the return head, and the node's devices act when the line first reaches it.
void HeadCalculation::walkMainLines() {
    const long double outlet = ctx_.state.OutletHead, inlet = ctx_.state.InletHead;
    const NodeSlot* pump = slotOf(pump_);
    // The first step of every main line leaves the pump's node through its own devices.
    const long double leaving = ApplyNodeDevices(pump, DevicePlace::Supply, outlet);
    const long double leavingBack = ApplyNodeDevices(pump, DevicePlace::Return, inlet);

    // The last step to reach each node: the one on the latest main line, the later one on that line.
    const int steps = tree_.stepCount();
    const std::vector<int> lastLine = tree_.lastLineThrough();
    std::vector<int> stepSlot(steps);
    std::vector<int> latest(slots_.size(), -1);
    for (int s = 0; s < steps; ++s) {
        const int slot = stepSlot[s] = index_.find(tree_.node(s));
        if (slot < 0) continue;
        int& best = latest[slot];
        if (best < 0 || lastLine[s] > lastLine[best] ||
            (lastLine[s] == lastLine[best] && tree_.position(s) > tree_.position(best)))
            best = s;
    }

    // The pump's node: its supply and return heads before the main lines, then what the first step of each line
    // leaves there, unless the last line that leaves it also reaches it again.
    SetNodeValue(pump, kSupplyBefore, outlet);
    SetNodeValue(pump, kReturnBefore, inlet);
    SetNodeReady(pump);
    int lastWalked = -1;
    for (int j = 0; j < tree_.lineCount(); ++j)
        if (tree_.lastStep(j) >= 0) lastWalked = j;
    if (lastWalked >= 0) {
        SetNodeValue(pump, kSupplyAfter, leaving);
        SetNodeValue(pump, kReturnAfter, leavingBack);
        SetNodeValue(pump, kSupplyLoss, outlet - leaving);
        SetNodeValue(pump, kReturnLoss, leavingBack - inlet);
    }

    // Each node takes the heads of its latest step as the walk reaches it. Whether a node has devices is asked at
    // every step: a byte per node keeps that in the cache.
    std::vector<char> withDevices(slots_.size());
    for (size_t i = 0; i < slots_.size(); ++i) withDevices[i] = slots_[i].firstDevice >= 0;
    std::vector<long double> nap2(steps), nap2o(steps);
    for (int s = 0; s < steps; ++s) {
        const int before = tree_.previous(s);
        const int32_t a = before < 0 ? pump_ : tree_.node(before), b = tree_.node(s);
        const long double Ha = before < 0 ? leaving : nap2[before], Hoa = before < 0 ? leavingBack : nap2o[before];
        const int segment = before < 0 ? SegmentRow(a, b) : tree_.segment(s);
        const long double nap1 = Ha - SegmentValue(SegmentField::SupplyLoss, segment);
        const long double nap1o = Hoa + SegmentValue(SegmentField::ReturnLoss, segment);
        const int slot = stepSlot[s];
        const NodeSlot* node = slot >= 0 ? &slots_[slot] : nullptr;
        const bool act = slot >= 0 && withDevices[slot] && !devicesApplied(s);
        nap2[s] = act ? ApplyNodeDevices(node, DevicePlace::Supply, nap1) : nap1;
        nap2o[s] = act ? ApplyNodeDevices(node, DevicePlace::Return, nap1o) : nap1o;
        if (slot < 0 || latest[slot] != s) continue;
        if (node == pump && lastLine[s] < lastWalked) {
            SetNodeValue(node, kSupplyBefore, nap1);
            SetNodeValue(node, kReturnBefore, nap1o);
        } else {
            SetNodeHeads(node, nap1, nap2[s], nap1o, nap2o[s]);
        }
    }

    // The device marks as the last main line leaves them: set on every device it passed.
    devicePassed_.assign(slots_.size(), 0);
    if (tree_.lineCount() > 0 && lastWalked == tree_.lineCount() - 1) {
        if (pump != nullptr) devicePassed_[pump - slots_.data()] = 1;
        for (int s = tree_.lastStep(lastWalked); s >= 0; s = tree_.previous(s))
            if (stepSlot[s] >= 0) devicePassed_[stepSlot[s]] = 1;
    }
}

void HeadCalculation::findInletHead() {
    CalcState& state = ctx_.state;
    state.MaxEndLoss = kNoEndLoss;
    for (int j = 0; j < tree_.lineCount(); ++j) {
        const int last = tree_.lastStep(j);
        const NodeSlot* end = last < 0 ? nullptr : slotOf(tree_.node(last));
        long double s = 0, h = 0;
        if (end != nullptr && end->firstRow >= 0)
            s = static_cast<long double>(final_[kSupplyLoss][end->firstRow]) + final_[kReturnLoss][end->firstRow];
        if (ctx_.settings.withConsumers() && end != nullptr && end->firstConsumer >= 0)
            h = consumerHa_[end->firstConsumer];
        if (state.MaxEndLoss < s + h) state.MaxEndLoss = s + h;
    }
    X_ = state.OutletHead - state.MaxEndLoss - state.InletHead;
    state.InletHead = state.OutletHead - state.MaxEndLoss;
    if (ctx_.settings.inletHeadGiven()) {
        X_ = 0;
        state.InletHead = ctx_.settings.inletHead;
    }
}

// Every node table record: the heads set on it, its terrain height, the return heads shifted by X and the available
// head.
void HeadCalculation::writeNodes() {
    NodeTable& nodeTable = scheme_.nodes;
    const int rows = static_cast<int>(rowNode_.size());
    finalAvailable_.resize(rows);
    for (int i = 0; i < rows; ++i) {
        final_[kReturnBefore][i] = static_cast<double>(final_[kReturnBefore][i] + X_);
        final_[kReturnAfter][i] = static_cast<double>(final_[kReturnAfter][i] + X_);
        finalAvailable_[i] =
            static_cast<double>(static_cast<long double>(final_[kSupplyAfter][i]) - final_[kReturnAfter][i]);
    }
    for (int h = 0; h < kHeadCount; ++h) {
        ColumnWriter<double> head = WriterOf<double>(nodeTable, kHeadFields[h]);
        for (int i = 0; i < rows; ++i)
            if ((headSet_[i] & (1u << h)) || h == kReturnBefore || h == kReturnAfter) head.set(i, final_[h][i]);
    }
    ColumnWriter<double> terrain = WriterOf<double>(nodeTable, NodeField::Terrain);
    ColumnWriter<double> available = WriterOf<double>(nodeTable, NodeField::AvailableHead);
    ColumnWriter<bool> done = WriterOf<bool>(nodeTable, NodeField::Done);
    for (int i = 0; i < rows; ++i) {
        if (terrainSet_[i]) terrain.set(i, rowTerrain_[i]);
        available.set(i, finalAvailable_[i]);
        if (readySet_[i]) done.set(i, true);
    }
}

// What the segments copy from each record, rounded once here for all segments that meet at the node: the heads
// rounded to 3 decimals again (in place: the records are written) and the loss.
void HeadCalculation::makeSegmentCopies() {
    const int rows = static_cast<int>(rowNode_.size());
    lossFromSource_.resize(rows);
    for (int i = 0; i < rows; ++i) {
        lossFromSource_[i] = StoredValue(static_cast<long double>(final_[kSupplyLoss][i]) + final_[kReturnLoss][i]);
        const bool sameReturn = final_[kReturnAfter][i] == final_[kReturnBefore][i];
        for (int h = 0; h < kHeadCount; ++h)
            if (h != kReturnAfter || !sameReturn) final_[h][i] = RoundAgain(final_[h][i], rounded(i, NodeHead(h)));
        if (sameReturn) final_[kReturnAfter][i] = final_[kReturnBefore][i];  // the same number rounds alike
    }
}

// A head this calculation has rounded and stored unchanged (not the shifted return heads).
bool HeadCalculation::rounded(int row, NodeHead head) const {
    return (headSet_[row] & (1u << head)) && head != kReturnBefore && head != kReturnAfter;
}

// Heads of each segment's inlet and outlet node (the last node table record of the node, as the copies run in table
// order) and, with consumers, the resistance of the last consumer at either node.
void HeadCalculation::writeSegments() {
    SegmentTable& segments = scheme_.segments;
    const NodeHead copied[] = {kSupplyBefore, kSupplyAfter, kReturnBefore, kReturnAfter};
    constexpr SegmentField inletFields[] = {SegmentField::SupplyHeadInletBefore, SegmentField::SupplyHeadInletAfter,
                                            SegmentField::ReturnHeadInletBefore, SegmentField::ReturnHeadInletAfter};
    constexpr SegmentField outletFields[] = {SegmentField::SupplyHeadOutletBefore, SegmentField::SupplyHeadOutletAfter,
                                             SegmentField::ReturnHeadOutletBefore, SegmentField::ReturnHeadOutletAfter};
    // What the segments copy from each record side by side, and each segment's records and consumer looked up once
    // for all the columns: the records of a segment's nodes lie anywhere in the node table.
    struct Copied {
        double head[4];
        double supplyLoss, returnLoss, loss;
    };
    const int rows = static_cast<int>(rowNode_.size());
    std::vector<Copied> copies(rows);
    for (int i = 0; i < rows; ++i) {
        for (int k = 0; k < 4; ++k) copies[i].head[k] = final_[copied[k]][i];
        copies[i].supplyLoss = final_[kSupplyLoss][i];
        copies[i].returnLoss = final_[kReturnLoss][i];
        copies[i].loss = lossFromSource_[i];
    }
    const int count = pairs_.count();
    const bool withConsumers = ctx_.settings.withConsumers();
    std::vector<int> inletRow(count), outletRow(count), consumer(count);
    for (int r = 0; r < count; ++r) {
        const NodeSlot& from = *slotOf(pairs_.inletNode(r));
        const NodeSlot& to = *slotOf(pairs_.outletNode(r));
        inletRow[r] = from.lastRow;
        outletRow[r] = to.lastRow;
        consumer[r] = withConsumers ? std::max(from.lastConsumer, to.lastConsumer) : -1;
    }
    // Every column is written in table order, as one writer after another would write it.
    std::deque<ColumnWriter<double>> inlet, outlet;  // writers stay where they are made
    for (int k = 0; k < 4; ++k) {
        inlet.emplace_back(segments, FieldIndex(inletFields[k]));
        outlet.emplace_back(segments, FieldIndex(outletFields[k]));
    }
    ColumnWriter<double> supplyLoss = WriterOf<double>(segments, SegmentField::SupplyLossFromSource);
    ColumnWriter<double> returnLoss = WriterOf<double>(segments, SegmentField::ReturnLossFromSource);
    ColumnWriter<double> loss = WriterOf<double>(segments, SegmentField::LossFromSource);
    ColumnWriter<double> consumerResistance = WriterOf<double>(segments, SegmentField::ConsumerResistance);
    ColumnWriter<bool> calculated = WriterOf<bool>(segments, SegmentField::Mark);
    for (int r = 0; r < count; ++r) {
        if (inletRow[r] >= 0) {
            const Copied& from = copies[inletRow[r]];
            for (int k = 0; k < 4; ++k) inlet[k].set(r, from.head[k]);
            calculated.set(r, true);
        }
        if (outletRow[r] >= 0) {
            const Copied& to = copies[outletRow[r]];
            for (int k = 0; k < 4; ++k) outlet[k].set(r, to.head[k]);
            supplyLoss.set(r, to.supplyLoss);
            returnLoss.set(r, to.returnLoss);
            loss.set(r, to.loss);
            calculated.set(r, true);
        }
        if (consumer[r] >= 0) consumerResistance.set(r, consumerHa_[consumer[r]]);
    }
}

// The available head before each consumer: that of its node, or the supply head in a one-pipe scheme.
void HeadCalculation::writeConsumers() {
    ConsumerTable& consumers = scheme_.consumers;
    ColumnWriter<double> available = WriterOf<double>(consumers, ConsumerField::AvailableHead);
    const bool onePipe = ctx_.settings.onePipe();
    for (int c = 0; c < consumers.RecordCount(); ++c) {
        const int row = slotOf(consumers.integerAt(c, ConsumerField::Node))->lastRow;
        if (row >= 0) available.set(c, StoredValue(onePipe ? final_[kSupplyAfter][row] : finalAvailable_[row]));
    }
}

// Terrain height of each device's node, and the marks as the last main line left them.
void HeadCalculation::writeDevices() {
    DeviceTable& devices = scheme_.devices;
    const bool walked = tree_.lineCount() > 0;
    for (int d = 0; d < static_cast<int>(deviceNode_.size()); ++d) {
        const int slot = index_.find(deviceNode_[d]);
        const int row = slots_[slot].firstRow;
        const bool passed = walked && devicePassed_[slot];
        devices.setFloatAt(d, DeviceField::Terrain, row >= 0 ? rowTerrain_[row] : 0.0);
        devices.setValueAt(d, DeviceField::SupplyDone, passed && devicePlace_[d] == DevicePlace::Supply);
        if (walked) devices.setValueAt(d, DeviceField::ReturnDone, passed && devicePlace_[d] == DevicePlace::Return);
    }
}

void HeadCalculation::run() {
    CalcState& state = ctx_.state;
    const CalcSettings& settings = ctx_.settings;
    scheme_.nodes.sortBy(NodeField::Node);
    state.OutletHead = settings.outletHead;
    state.InletHead = settings.inletHeadGiven() ? settings.inletHead : kStartingInletHead;
    ctx_.text.CalcTextLine("");
    ctx_.text.CalcTextLine("Рассчет напоров во всех узлах схемы");
    ctx_.text.CalcTextLine("-----------------------------------");

    readTables();
    findTerrainHeights();
    writeStartText();

    walkMainLines();
    findInletHead();
    writeNodes();
    writeConsumers();  // from the heads as the records hold them
    makeSegmentCopies();
    writeSegments();
    writeDevices();
}

// ---- heads summary ----

// The node lists of the main lines. Each node's text is made once however many main lines pass it (a node lies on
// some 25 lines of a large network), so a list is only copies of ready pieces.
class NodeListWriter {
public:
    explicit NodeListWriter(const NodeTable& nodeTable) : nodeTable_(nodeTable) {
        const int rows = nodeTable.RecordCount();
        std::vector<int32_t> nodes(rows);
        for (int i = 0; i < rows; ++i) nodes[i] = nodeTable.integerAt(i, NodeField::Node);
        rowOf_ = NodeIndex(nodes);
        for (int i = 0; i < rows; ++i) rowOf_.insertFirst(nodes[i], i);
        texts_[0].resize(rows);
        texts_[1].resize(rows);
    }

    // "[n] before/after(м)" for every node, joined by " - ", in Windows-1251. Main lines come in list order, and a line
    // mostly begins as the line before it does (the branches of a node are listed one after another): the text of the
    // shared beginning is kept, and only the rest is added.
    const std::string& line(const MainLine& nodes, bool returnPipe) {
        Made& made = made_[returnPipe ? 1 : 0];
        const size_t kept =
            std::mismatch(made.nodes.begin(), made.nodes.end(), nodes.begin(), nodes.end()).first - made.nodes.begin();
        made.ends.resize(kept);
        made.text.resize(kept > 0 ? made.ends.back() : 0);
        for (size_t i = kept; i < nodes.size(); ++i) {
            const Piece piece = pieceOf(nodes[i], returnPipe);
            const size_t skip = i == 0 ? kSeparator.size() : 0;  // no separator before the first node
            made.text.append(arena_, piece.offset + skip, piece.length - skip);
            made.ends.push_back(made.text.size());
        }
        made.nodes.assign(nodes.begin(), nodes.end());
        return made.text;
    }

private:
    static constexpr std::string_view kSeparator = " - ";

    struct Piece {
        uint32_t offset = 0, length = 0;  // in arena_, separator included; length 0: not made yet
    };

    Piece pieceOf(int32_t node, bool returnPipe) {
        const int row = rowOf_.find(node);
        Piece& piece = row >= 0 ? texts_[returnPipe ? 1 : 0][row] : unlisted_[returnPipe ? 1 : 0][node];
        if (piece.length == 0) {
            const size_t offset = arena_.size();
            arena_ += kSeparator;
            arena_ += '[';
            arena_ += std::to_string(node);
            arena_ += "] ";
            if (row >= 0) appendHeads(row, returnPipe);
            piece = {static_cast<uint32_t>(offset), static_cast<uint32_t>(arena_.size() - offset)};
        }
        return piece;
    }

    // "before(м)", or "before/after(м)" when a pump or resistance changes the head at the node.
    void appendHeads(int row, bool returnPipe) {
        const double before =
            nodeTable_.floatAt(row, returnPipe ? NodeField::ReturnHeadBefore : NodeField::SupplyHeadBefore);
        const double after =
            nodeTable_.floatAt(row, returnPipe ? NodeField::ReturnHeadAfter : NodeField::SupplyHeadAfter);
        arena_ += F3(before);
        if (after != before) {
            arena_ += '/';
            arena_ += F3(after);
        }
        arena_ += kMetres;
    }

    static inline const std::string kMetres = Utf8ToCp1251("(м)");

    const NodeTable& nodeTable_;
    NodeIndex rowOf_{0, 0, 0};
    std::vector<Piece> texts_[2];  // supply and return text of each node table record, made on first use
    std::unordered_map<int32_t, Piece> unlisted_[2];  // nodes without a node table record: the number alone
    struct Made {
        MainLine nodes;            // the line made last
        std::string text;          // its text
        std::vector<size_t> ends;  // where the text of each of its nodes ends
    };
    Made made_[2];       // supply and return
    std::string arena_;  // all node texts one after another
};

}  // namespace

void CalculateHeads(CalcContext& ctx, const SegmentPairs& pairs, const MainLineTree& tree) {
    TableScan segments(ctx.scheme.segments), consumers(ctx.scheme.consumers), devices(ctx.scheme.devices);
    HeadCalculation(ctx, pairs, tree).run();
}

void WriteHeadsSummary(CalcContext& ctx, const MainLineTree& tree) {
    CalcText& text = ctx.text;
    if (!text.isOpen()) return;  // a closed text takes nothing: spare the formatting
    const bool twoPipe = ctx.twoPipe();
    text.CalcTextLine("");
    text.CalcTextLine("Произвел расчет напоров во всех узлах схемы:");
    text.CalcTextLine(kDashes);
    if (twoPipe) {
        if (ctx.settings.inletHeadGiven())
            text.CalcTextLine("Напор на входе сетевого насоса с учетом геодезической высоты принят пользователем = " +
                              F3(ctx.state.InletHead) + " (м)");
        else
            text.CalcTextLine("Напор на входе сетевого насоса рассчитан = " + F3(ctx.state.InletHead) + " (м)");
        text.CalcTextLine(kDashes);
    }
    text.CalcTextLine("Напоры во всех узлах схемы рассчитаны.");
    text.CalcTextLine("Формат вывода результатов расчета: [номер узла] напор(м) - [номер узла] напор(м) - ...");

    NodeListWriter writer(ctx.scheme.nodes);
    MainLine line;  // the nodes of one main line, walked from the tree where they are written
    for (int j = 0; j < tree.lineCount(); ++j) {
        tree.nodesOf(j, line);
        const std::string i = std::to_string(j + 1);
        text.CalcTextLine("");
        text.CalcTextLine(kDashes);
        text.CalcTextLine("Магистраль № " + i + (twoPipe ? "(прямой трубопровод):" : ":"));
        text.writeCp1251(writer.line(line, false));
        if (twoPipe) {
            text.CalcTextLine("");
            text.CalcTextLine("Магистраль № " + i + "(обратный трубопровод):");
            text.writeCp1251(writer.line(line, true));
        }
    }
    text.CalcTextLine("");
}
