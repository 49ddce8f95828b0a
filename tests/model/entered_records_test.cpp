// Writing an entered segment, consumer or device: the fields, the label, the sorting, the current record, the marks.
#include "model/entered_records.h"

#include <gtest/gtest.h>

#include "model/segment_label.h"

namespace {

// Adds a segment that has only its two nodes, a supply diameter of 0.1 and a supply length of 50,
// which is enough to give the table rows to sort against.
void AddSegment(Scheme& s, int uz1, int uz2) {
    WriteSegment(s, {.inletNode = uz1, .outletNode = uz2, .supplyDiameter = 0.1, .supplyLength = 50}, EditMode::Add);
}

// Reads the labels in table order through SegmentLabelAt; the SegmentLabel test shows that a row
// without a stored label is shown by its nodes.
std::vector<std::string> Labels(const SegmentTable& t) {
    std::vector<std::string> labels;
    for (int row = 0; row < t.RecordCount(); ++row) labels.push_back(SegmentLabelAt(t, row));
    return labels;
}

// Reads each device row's node by its row index, which starts at 0.
std::vector<int> Nodes(const DeviceTable& t) {
    std::vector<int> nodes;
    for (int row = 0; row < t.RecordCount(); ++row) nodes.push_back(t.integerAt(row, DeviceField::Node));
    return nodes;
}

TEST(WriteSegment, SortsAndKeepsTheSegmentCurrent) {
    Scheme scheme;
    for (auto [a, b] : {std::pair{1, 9}, {3, 5}, {6, 7}}) AddSegment(scheme, a, b);
    // The flags are cleared so that the checks below can show that WriteSegment itself set them.
    scheme.modified = scheme.recalcNeeded = false;

    // The table holds 1-9, 3-5 and 6-7, so the new 1-2 sorts first and becomes record 1. RecNo
    // counts records from 1.
    const EnteredSegment added{1, 2, 12, 11, 0.2, 0.15, 100, 90, 2, 3, 0.5, 0.4, true};
    WriteSegment(scheme, added, EditMode::Add);
    SegmentTable& t = scheme.segments;
    using F = SegmentField;
    ASSERT_EQ(t.RecordCount(), 4);
    EXPECT_EQ(t.RecNo(), 1);
    EXPECT_EQ(t.field(F::Label).asString(), "1-2");
    EXPECT_EQ(t.field(F::OutletNode).asInteger(), 2);
    const std::pair<F, double> stored[] = {
        {F::EnteredSupplyFlow, 12},    {F::EnteredReturnFlow, 11},    {F::SupplyDiameter, 0.2},
        {F::ReturnDiameter, 0.15},     {F::SupplyLength, 100},        {F::ReturnLength, 90},
        {F::SupplyLocalResistance, 2}, {F::ReturnLocalResistance, 3}, {F::SupplyRoughness, 0.5},
        {F::ReturnRoughness, 0.4},
    };
    for (const auto& [field, value] : stored) EXPECT_EQ(t.field(field).asFloat(), value) << StoredName(field);
    EXPECT_TRUE(t.field(F::Terminal).asBoolean());
    EXPECT_TRUE(scheme.modified && scheme.recalcNeeded);

    // Changing the last segment's nodes moves it up; it stays current, the table keeps its size.
    scheme.modified = scheme.recalcNeeded = false;
    // In sorted order record 4 is 6-7. The change replaces it with 2-4, which gives 1-2, 1-9, 2-4,
    // 3-5, so the segment becomes record 3.
    t.SetRecNo(4);
    WriteSegment(scheme, {.inletNode = 2, .outletNode = 4, .supplyDiameter = 0.1}, EditMode::Change);
    EXPECT_EQ(t.RecordCount(), 4);
    EXPECT_EQ(t.RecNo(), 3);
    EXPECT_EQ(t.field(F::Label).asString(), "2-4");
    EXPECT_EQ(Labels(t), (std::vector<std::string>{"1-2", "1-9", "2-4", "3-5"}));
    EXPECT_TRUE(scheme.modified && scheme.recalcNeeded);
}

// By inlet node, then outlet node; a record without a stored label is known by its nodes.
TEST(SegmentLabel, OrderAndLabelOfARecord) {
    Scheme scheme;
    SegmentTable& t = scheme.segments;
    // The 2-3 record is given no stored label. The other two are stored with spaces around their
    // labels, yet they are still expected as "2-10" and "10-2".
    for (auto [a, b] : {std::pair{10, 2}, {2, 10}, {2, 3}}) {
        t.Append();
        t.field(SegmentField::InletNode).setInteger(a);
        t.field(SegmentField::OutletNode).setInteger(b);
        if (a != 2 || b != 3) t.field(SegmentField::Label).setString(" " + SegmentLabel(a, b) + " ");
        t.Post();
    }
    SortSegments(t);
    // Nodes compare as numbers, not as text, so 2-3 comes before 2-10, and 10-2 comes last.
    EXPECT_EQ(Labels(t), (std::vector<std::string>{"2-3", "2-10", "10-2"}));
    EXPECT_EQ(SegmentLabel(-1, 12), "-1-12");
}

TEST(WriteConsumer, TrimsCutsAndSorts) {
    Scheme scheme;
    for (int node : {1, 2, 7})
        WriteConsumer(scheme, {.node = node, .name = "Потребитель " + std::to_string(node), .flow = 3}, EditMode::Add);
    // Two spaces lead the name and two more trail it. They are dropped before the cut, so the
    // expected name starts at byte 2.
    std::string longName = "  ";
    for (int i = 0; i < 85; ++i) longName += "Ж";
    const EnteredConsumer entry{3, longName + "  ", Connection::Elevator, 4.5, 12, 2.5, 9};
    WriteConsumer(scheme, entry, EditMode::Add);
    ConsumerTable& t = scheme.consumers;
    using F = ConsumerField;
    ASSERT_EQ(t.RecordCount(), 4);
    EXPECT_EQ(t.RecNo(), 3);
    EXPECT_EQ(t.field(F::Node).asInteger(), 3);
    EXPECT_EQ(t.field(F::Name).asString(), longName.substr(2, 80 * 2));  // 80 two-byte letters
    EXPECT_EQ(ConnectionOf(t.field(F::Connection).asInteger()), Connection::Elevator);
    EXPECT_EQ(t.field(F::Flow).asFloat(), 4.5);
    EXPECT_EQ(t.field(F::Resistance).asFloat(), 12);
    EXPECT_EQ(t.field(F::MixingRatio).asFloat(), 2.5);
    EXPECT_EQ(t.field(F::BuildingHeight).asFloat(), 9);
    EXPECT_TRUE(scheme.modified && scheme.recalcNeeded);

    // A direct connection keeps no mixing coefficient.
    WriteConsumer(scheme, {entry.node, "Баня", Connection::Direct, 4.5, 12, 2.5, 9}, EditMode::Change);
    EXPECT_EQ(t.RecordCount(), 4);
    EXPECT_EQ(ConnectionOf(t.field(F::Connection).asInteger()), Connection::Direct);
    EXPECT_EQ(t.field(F::MixingRatio).asFloat(), 0);
}

TEST(WriteDevice, LeavesTheCursorOnTheWrittenPosition) {
    Scheme scheme;
    // Devices are kept sorted by node. After 1 and 5, the node-2 entry goes between them, at row
    // index 1.
    WriteDevice(scheme, {1, 5}, EditMode::Add);
    WriteDevice(scheme, {5, 5}, EditMode::Add);
    WriteDevice(scheme, {2, 10, DevicePlace::Return, DeviceKind::ExtraResistance}, EditMode::Add);
    DeviceTable& t = scheme.devices;
    EXPECT_EQ(Nodes(t), (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(t.RecNo(), 3);  // the position the new record had: now node 5
    EXPECT_EQ(t.field(DeviceField::Node).asInteger(), 5);
    EXPECT_TRUE(scheme.modified && scheme.recalcNeeded);
    EXPECT_EQ(DevicePlaceOf(t.integerAt(1, DeviceField::Place)), DevicePlace::Return);
    EXPECT_EQ(DeviceKindOf(t.integerAt(1, DeviceField::Kind)), DeviceKind::ExtraResistance);
    EXPECT_EQ(t.floatAt(1, DeviceField::Head), 10);

    // Two entries at one node are accepted.
    WriteDevice(scheme, {2, 4}, EditMode::Add);
    EXPECT_EQ(Nodes(t), (std::vector<int>{1, 2, 2, 5}));

    // Changing the first pump's node to 9 sends it to the end; the cursor stays on position 1.
    t.First();
    WriteDevice(scheme, {9, 4}, EditMode::Change);
    EXPECT_EQ(Nodes(t), (std::vector<int>{2, 2, 5, 9}));
    EXPECT_EQ(t.RecNo(), 1);
}

}  // namespace
