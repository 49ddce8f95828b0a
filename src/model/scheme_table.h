// SchemeTable: a MemTable whose fields are addressed by the table's own field identity (SegmentField for the
// segments, ConsumerField for the consumers…), so that a field of another table or a misspelt name does not compile.
// An identity is the field's position, so every access is by a constant index.
#pragma once

#include <string>

#include "mem_table.h"
#include "scheme_fields.h"

template <typename F>
class SchemeTable : public MemTable {
public:
    using Id = F;

    // A closed table with the fields of F (and their calculated fields, when the table has any, added by the
    // scheme's definitions).
    explicit SchemeTable(std::string name) : MemTable(std::move(name)) {}

    using MemTable::floatAt;
    using MemTable::integerAt;
    using MemTable::setFloatAt;
    using MemTable::setValueAt;
    using MemTable::storedTextAt;
    using MemTable::storedValueAt;
    using MemTable::textAt;
    using MemTable::valueAt;

    Field field(F f) { return FieldAt(FieldIndex(f)); }
    double floatAt(int row, F f) const { return MemTable::floatAt(row, FieldIndex(f)); }
    int32_t integerAt(int row, F f) const { return MemTable::integerAt(row, FieldIndex(f)); }
    bool booleanAt(int row, F f) const { return ValueToBoolean(MemTable::storedValueAt(row, FieldIndex(f))); }
    const std::string* storedTextAt(int row, F f) const { return MemTable::storedTextAt(row, FieldIndex(f)); }
    Value storedValueAt(int row, F f) const { return MemTable::storedValueAt(row, FieldIndex(f)); }
    Value valueAt(int row, F f) const { return MemTable::valueAt(row, FieldIndex(f)); }
    std::string textAt(int row, F f) const { return MemTable::textAt(row, FieldIndex(f)); }
    Value currentValue(F f) const { return MemTable::currentValue(FieldIndex(f)); }
    void setValueAt(int row, F f, const Value& v) { MemTable::setValueAt(row, FieldIndex(f), v); }
    void setFloatAt(int row, F f, double v) { MemTable::setFloatAt(row, FieldIndex(f), v); }

    // Sorted ascending on `first`, then on `then`.
    void sortBy(F first) { SortBy(std::string(StoredName(first))); }
    void sortBy(F first, F then) { SortBy(std::string(StoredName(first)) + ";" + std::string(StoredName(then))); }
};

using SettingsTable = SchemeTable<SettingsField>;  // Param
using SegmentTable = SchemeTable<SegmentField>;    // Shem
using ConsumerTable = SchemeTable<ConsumerField>;  // Abonent
using DeviceTable = SchemeTable<DeviceField>;      // Nasos
using NodeTable = SchemeTable<NodeField>;          // the node work table
using TerrainTable = SchemeTable<TerrainField>;    // the terrain-heights work table

// A ColumnWriter of a field given by its identity.
template <typename T, typename F>
ColumnWriter<T> WriterOf(SchemeTable<F>& table, F field) {
    return ColumnWriter<T>(table, FieldIndex(field));
}
