// Field lists of the scheme tables: names, kinds and sizes in declared order, and the calculated fields.
#include "scheme_tables.h"

#include "scheme_codes.h"

namespace {

// The stored fields of `definitions` in order; calculated ones are added with their computation by the caller.
void AddStoredFields(MemTable& t, std::span<const FieldDefinition> definitions) {
    for (const FieldDefinition& f : definitions)
        if (!f.calculated) t.addField(std::string(f.stored), f.kind, f.size);
}

template <typename F>
void AddCalculated(MemTable& t, F field, CalcFieldFn compute) {
    t.addCalculatedField(std::string(StoredName(field)), DefinitionOf(field).size, std::move(compute));
}

}  // namespace

void DefineTable(SettingsTable& t) { AddStoredFields(t, kSettingsFields); }
void DefineTable(SegmentTable& t) { AddStoredFields(t, kSegmentFields); }
void DefineTable(NodeTable& t) { AddStoredFields(t, kNodeFields); }
void DefineTable(TerrainTable& t) { AddStoredFields(t, kTerrainFields); }

void DefineTable(ConsumerTable& t) {
    AddStoredFields(t, kConsumerFields);
    AddCalculated(t, ConsumerField::ConnectionText, [](const MemTable& m, int row) {
        return ConnectionKindText(ConnectionOf(m.integerAt(row, FieldIndex(ConsumerField::Connection))));
    });
    AddCalculated(t, ConsumerField::OutcomeText, [](const MemTable& m, int row) {
        return ConsumerOutcomeText(ConsumerOutcomeOf(ValueToText(m.valueAt(row, FieldIndex(ConsumerField::Outcome)))));
    });
}

void DefineTable(DeviceTable& t) {
    AddStoredFields(t, kDeviceFields);
    AddCalculated(t, DeviceField::PlaceText, [](const MemTable& m, int row) {
        return DevicePlaceText(DevicePlaceOf(m.integerAt(row, FieldIndex(DeviceField::Place))));
    });
    AddCalculated(t, DeviceField::KindText, [](const MemTable& m, int row) {
        return DeviceKindText(DeviceKindOf(m.integerAt(row, FieldIndex(DeviceField::Kind))));
    });
}
