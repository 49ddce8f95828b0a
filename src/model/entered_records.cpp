// Writing an entered segment, consumer or device into its table.
#include "model/entered_records.h"

#include "base/text_codec.h"
#include "model/number_format.h"
#include "model/segment_label.h"

namespace {

// The width StoredConsumerName cuts a consumer's name to, applied after trimming.
constexpr int kConsumerNameWidth = 80;

// Add appends a fresh record and any other mode edits the current one; the fields set afterwards
// go into that record until Post writes it.
void StartRecord(MemTable& table, EditMode mode) {
    if (mode == EditMode::Add) {
        table.Append();
    } else {
        table.Edit();
    }
}

// Both marks are set after every write, whether or not any value actually changed.
void SetMarks(Scheme& scheme) {
    scheme.modified = true;
    scheme.recalcNeeded = true;
}

}  // namespace

// Blanks are trimmed before cutting, so leading or trailing blanks never use up the 80 characters
// of the field.
std::string StoredConsumerName(std::string_view typed) {
    return CutToWidth(TrimBlanks(typed), kConsumerNameWidth);
}

void StoreSegment(SegmentTable& t, const EnteredSegment& e, EditMode mode) {
    using F = SegmentField;
    StartRecord(t, mode);
    t.field(F::Label).setString(SegmentLabel(e.inletNode, e.outletNode));
    t.field(F::InletNode).setInteger(e.inletNode);
    t.field(F::OutletNode).setInteger(e.outletNode);
    // All ten flow, diameter, length, local-resistance and roughness values are written as floats
    // from this list.
    const std::pair<F, double> values[] = {
        {F::EnteredSupplyFlow, e.supplyFlow},
        {F::EnteredReturnFlow, e.returnFlow},
        {F::SupplyDiameter, e.supplyDiameter},
        {F::ReturnDiameter, e.returnDiameter},
        {F::SupplyLength, e.supplyLength},
        {F::ReturnLength, e.returnLength},
        {F::SupplyLocalResistance, e.supplyLocalResistance},
        {F::ReturnLocalResistance, e.returnLocalResistance},
        {F::SupplyRoughness, e.supplyRoughness},
        {F::ReturnRoughness, e.returnRoughness},
    };
    for (const auto& [field, value] : values) t.field(field).setFloat(value);
    t.field(F::Terminal).setBoolean(e.terminal);
    t.Post();
}

void StoreConsumer(ConsumerTable& t, const EnteredConsumer& e, EditMode mode) {
    using F = ConsumerField;
    StartRecord(t, mode);
    t.field(F::Node).setInteger(e.node);
    t.field(F::Name).setString(StoredConsumerName(e.name));
    t.field(F::Connection).setInteger(CodeOf(e.connection));
    t.field(F::Flow).setFloat(e.flow);
    t.field(F::Resistance).setFloat(e.resistance);
    // Only an elevator keeps the typed mixing ratio; every other connection stores 0 whatever was
    // typed.
    t.field(F::MixingRatio).setFloat(e.connection == Connection::Elevator ? e.mixingRatio : 0.0);
    t.field(F::BuildingHeight).setFloat(e.buildingHeight);
    t.Post();
}

void StoreDevice(DeviceTable& t, const EnteredDevice& e, EditMode mode) {
    using F = DeviceField;
    StartRecord(t, mode);
    t.field(F::Node).setInteger(e.node);
    t.field(F::Head).setFloat(e.head);
    t.field(F::Place).setInteger(CodeOf(e.place));
    t.field(F::Kind).setInteger(CodeOf(e.kind));
    t.Post();
}

void WriteSegment(Scheme& scheme, const EnteredSegment& entry, EditMode mode) {
    StoreSegment(scheme.segments, entry, mode);
    // Sorting after the store puts an added segment, or one whose nodes changed, in its place by
    // nodes.
    SortSegments(scheme.segments);
    SetMarks(scheme);
}

void WriteConsumer(Scheme& scheme, const EnteredConsumer& entry, EditMode mode) {
    StoreConsumer(scheme.consumers, entry, mode);
    scheme.consumers.sortBy(ConsumerField::Node);
    SetMarks(scheme);
}

void WriteDevice(Scheme& scheme, const EnteredDevice& entry, EditMode mode) {
    DeviceTable& devices = scheme.devices;
    StoreDevice(devices, entry, mode);
    // The position is taken before sorting and restored after it, so the current record is
    // whatever now sits there: after an addition the last record, not necessarily the one just
    // written.
    const int position = devices.RecNo();
    devices.sortBy(DeviceField::Node);
    devices.SetRecNo(position);
    SetMarks(scheme);
}
