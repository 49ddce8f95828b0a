// MemTable: an ordered in-memory list of typed records with one cursor, as every part of the program uses it.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "field_cell.h"
#include "typed_column.h"
#include "value.h"

// Raised for a field name the table does not have, a write outside append/edit state and similar misuse.
class MemTableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One declared (stored) or calculated field.
struct FieldDef {
    std::string name;
    FieldKind kind = FieldKind::Float;
    int size = 0;  // characters, text fields only
    bool calculated = false;
};

class MemTable;

// Computes a calculated text field of record `row` (0-based, current order).
using CalcFieldFn = std::function<std::string(const MemTable& table, int row)>;

// What a bound view is told about a change of the table.
enum class TableChange {
    Reset,        // opened, closed, sorted, or many changes at once (controls enabled again)
    RowInserted,  // row = position of the new record
    RowRemoved,   // row = position the record had
    RowChanged,   // row = position of the changed record
    CursorMoved,  // row = new current position (-1 on an empty table)
};
using TableListener = std::function<void(TableChange change, int row)>;

// A field of the table, addressed on the current record (or the pending one in append/edit state).
class Field {
public:
    Field(MemTable* table, int index) : table_(table), index_(index) {}

    const FieldDef& def() const;
    int index() const { return index_; }

    Value value() const;
    bool isNull() const;
    int32_t asInteger() const;
    double asFloat() const;
    std::string asString() const;
    bool asBoolean() const;

    void setValue(const Value& v);
    void setInteger(int32_t v) { setValue(Value{v}); }
    void setFloat(double v) { setValue(Value{v}); }
    void setString(const std::string& v) { setValue(Value{v}); }
    void setBoolean(bool v) { setValue(Value{v}); }
    void setDate(const Date& v) { setValue(Value{v}); }
    void clear() { setValue(Value{}); }

private:
    MemTable* table_;
    int index_;
};

class MemTable {
public:
    using Bookmark = uint64_t;  // identity of a record; survives sorting, inserts and deletions
    enum class State { Browse, Edit, Insert };

    explicit MemTable(std::string name = {});
    MemTable(const MemTable&) = delete;
    MemTable& operator=(const MemTable&) = delete;

    // Definition: declared fields in order, then calculated text fields. Only while the table is closed.
    const std::string& name() const { return name_; }
    void addField(const std::string& name, FieldKind kind, int size = 0);
    void addCalculatedField(const std::string& name, int size, CalcFieldFn compute);
    const std::vector<FieldDef>& fields() const { return fields_; }  // declared first, calculated last
    int storedFieldCount() const { return storedCount_; }
    int fieldIndex(std::string_view name) const;  // -1 when absent; letter case ignored

    // Opening gives an empty table; closing discards every record.
    void Open();
    void Close();
    bool IsOpen() const { return open_; }
    // Exchanges every record, the cursor and the state with `other`, a table of the same stored fields (a table read
    // aside, to take the place of this one's records only once it is read whole); views of both are told. Throws
    // MemTableError when the stored fields differ.
    void swapRecords(MemTable& other);
    // Room for `records` records of an open table, so that filling a large one does not move its values again
    // and again as it grows.
    void reserve(int records);

    // Cursor movement in the current order.
    void First();
    void Next();
    void Last();
    bool Eof() const { return eof_; }
    int RecordCount() const { return static_cast<int>(ids_.size()); }
    int RecNo() const { return cursor_ + 1; }  // 1-based; 0 on an empty table
    void SetRecNo(int recNo);

    // Editing: Append/Edit, set values, then Post or Cancel.
    State state() const { return state_; }
    void Append();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    void Refresh();  // posts a pending edit and lets views re-read everything
    // Append, a value for each of `fields` (as setValue), Post: a record filled at once, as a file is read.
    void AppendRecord(const std::vector<int>& fields, const std::vector<Value>& values);
    // `count` records with every stored field null at the end, the last one current, views told once: a table
    // the calculation fills field by field (ColumnWriter). Only in browse state and without OnNewRecord.
    void AppendNullRecords(int count);
    // The same from cells, as a file reader has them: a cell of its field's own kind goes straight into the field's
    // storage, any other is converted as setValue converts it.
    void AppendCells(const std::vector<int>& fields, const std::vector<FieldCell>& cells);

    Bookmark GetBookmark() const;
    void GotoBookmark(Bookmark b);  // throws MemTableError when the record no longer exists
    bool BookmarkValid(Bookmark b) const;

    Field FieldByName(std::string_view name);  // throws MemTableError for an unknown name
    Field FieldAt(int index) { return Field(this, index); }

    // Reorders all records ascending on the fields named in "a;b;c"; text compares ignoring letter case.
    void SortBy(const std::string& fieldNames);

    // Views: bound grids stay still while the counter is above zero.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }
    int addListener(TableListener listener);
    void removeListener(int id);

    // Hooks: after a record enters edit state; when a new record is started (return false to cancel it).
    std::function<void(MemTable&)> AfterEdit;
    std::function<bool(MemTable&)> OnNewRecord;

    // Reading any record without moving the cursor (views and exports). Calculated fields are computed.
    Value valueAt(int row, int field) const;
    std::string textAt(int row, int field) const;
    int rowOfBookmark(Bookmark b) const;  // -1 when gone

    // valueAt of a stored field, for long scans; a missing row reads as null. Throws MemTableError for a
    // calculated field.
    Value storedValueAt(int row, int field) const;
    // The same read as a number, as ValueToFloat / ValueToInteger would give it, without making a Value.
    double floatAt(int row, int field) const {
        return typedReadable(row, field) ? columns_[field].number(row) : ValueToFloat(storedValueAt(row, field));
    }
    int32_t integerAt(int row, int field) const {
        return typedReadable(row, field) ? columns_[field].integer(row) : ValueToInteger(storedValueAt(row, field));
    }
    // The stored text of a text field without a copy ("" for a null); nullptr for a field of another kind, a
    // missing row or the record being edited.
    const std::string* storedTextAt(int row, int field) const;

    // Faster access for long scans: the stored value of the current record by field index.
    Value currentValue(int field) const;

    // For the calculation's writes to every record: sets a stored field of record `row` (0-based, current order)
    // as Edit, set and Post would, without moving the cursor or running AfterEdit. Only in browse state.
    void setValueAt(int row, int field, const Value& v);
    // setValueAt of a number, without making a Value when the field is a float field.
    void setFloatAt(int row, int field, double v);

private:
    friend class Field;
    template <typename T>
    friend class ColumnWriter;

    void requireOpen() const;
    // A stored field of an existing record that is not being edited: its column holds what it reads as.
    bool typedReadable(int row, int field) const {
        return row >= 0 && row < RecordCount() && field >= 0 && field < storedCount_ &&
               !(row == cursor_ && state_ == State::Edit);
    }
    // `value` is stored in `field` of record `row` (-1: a new record, not yet added): keeps sameInEvery_ true.
    void noteWrite(int field, const Value& value, int row);
    void requireRecord() const;
    void setCurrent(int row);
    void notify(TableChange change, int row);
    Value convertForField(const FieldDef& def, const Value& v) const;
    void assignForField(const FieldDef& def, const Value& v, Value& slot) const;
    void setFieldValue(int field, const Value& v);
    Value fieldValue(int field) const;
    Value pendingValue(int field) const;
    // The stored field of an existing record the writes below address; throws as setValueAt does.
    TypedColumn& writableColumn(int row, int field);
    TypedColumn& writableColumn(int field);  // the same checks but the record's
    void clearPending();
    // Whether a record of `count` values for `fields` can go straight into storage: no new-record hook, no pending
    // record, each named field stored and named once. Marks the fields named in given_.
    bool takesRecordAtOnce(const std::vector<int>& fields, size_t count);
    // Room for one more record in every field, and a null in each field not marked in given_.
    void startRecordAtOnce();
    void appendCell(int field, const FieldCell& cell);
    void finishRecordAtOnce();
    std::vector<int> sortedOrder(const std::vector<int>& fields) const;

    std::string name_;
    std::vector<FieldDef> fields_;
    std::vector<CalcFieldFn> calcFns_;  // one per calculated field, after the stored ones
    int storedCount_ = 0;
    std::map<std::string, int, std::less<>> index_;  // upper-case name -> field index

    // Records are kept by field: a scan of one field over every record reads one contiguous array of its kind.
    bool open_ = false;
    std::vector<TypedColumn> columns_;  // per stored field, the value of each record in current order
    std::vector<Bookmark> ids_;         // per record, in current order
    // Per stored field: every record holds the same value, bit for bit (so sorting need not rearrange it). Set on
    // an empty table; cleared by the first write of a different value, never set again until the table is opened.
    std::vector<char> sameInEvery_;
    int cursor_ = -1;
    bool eof_ = true;
    State state_ = State::Browse;
    // The record being appended (every field in pending_) or the changes to the current one being edited (only
    // the fields marked in pendingSet_; the others read from the record).
    std::vector<Value> pending_;
    std::vector<char> pendingSet_;
    std::vector<int> written_;  // the fields marked in pendingSet_ during an edit, in the order first written
    std::vector<char> given_;   // per stored field, whether the record being appended at once names it
    Bookmark pendingId_ = 0;
    Bookmark nextId_ = 1;

    int disableCount_ = 0;
    bool changedWhileDisabled_ = false;
    std::map<int, TableListener> listeners_;
    int nextListener_ = 1;
};

// Writes of one stored float, integer or boolean field (T double, int32_t or bool) of many existing records, as
// setValueAt would make them one by one, but inline and with the views told once, when the writer goes. Every write
// still checks the record against the table as it is then.
template <typename T>
class ColumnWriter {
    using Stored = std::conditional_t<std::is_same_v<T, bool>, char, T>;

public:
    ColumnWriter(MemTable& table, int field) : table_(table), field_(field) {
        const FieldKind kind = std::is_same_v<T, double>    ? FieldKind::Float
                               : std::is_same_v<T, int32_t> ? FieldKind::Integer
                                                            : FieldKind::Boolean;
        if (table.writableColumn(field).kind() != kind)
            throw MemTableError("Поле " + table.fields_[field].name + " другого типа");
    }
    ColumnWriter(const ColumnWriter&) = delete;
    ColumnWriter& operator=(const ColumnWriter&) = delete;
    ~ColumnWriter() { table_.notify(TableChange::Reset, -1); }

    void set(int row, T value) {
        if (row < 0 || row >= table_.RecordCount() || field_ >= static_cast<int>(table_.columns_.size()))
            throw MemTableError("Нет записи с номером " + std::to_string(row + 1));
        const TypedColumn::Cells<Stored> cells = table_.columns_[field_].template cells<Stored>();
        if (table_.sameInEvery_[field_]) {
            // Compared with a record the write leaves as it is, as every write to the table is.
            const int other = row == 0 ? 1 : 0;
            if (other < table_.RecordCount() && (cells.nulls[other] || !Same(cells.values[other], value)))
                table_.sameInEvery_[field_] = 0;
        }
        cells.values[row] = static_cast<Stored>(value);
        cells.nulls[row] = 0;
    }

    // Every record of the table set to `value`.
    void fill(T value) {
        const int rows = table_.RecordCount();
        if (rows == 0 || field_ >= static_cast<int>(table_.columns_.size())) return;
        const TypedColumn::Cells<Stored> cells = table_.columns_[field_].template cells<Stored>();
        std::fill(cells.values, cells.values + rows, static_cast<Stored>(value));
        std::fill(cells.nulls, cells.nulls + rows, 0);
        table_.sameInEvery_[field_] = 1;
    }

private:
    // The same value bit for bit (0.0 and -0.0 differ), as the table compares its values.
    static bool Same(Stored stored, T value) {
        if constexpr (std::is_same_v<T, double>)
            return std::bit_cast<uint64_t>(stored) == std::bit_cast<uint64_t>(value);
        else
            return stored == static_cast<Stored>(value);
    }

    MemTable& table_;
    int field_;
};
