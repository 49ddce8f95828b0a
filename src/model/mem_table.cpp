// MemTable: records kept field by field, cursor, editing states, bookmarks, sorting and change notification.
#include "mem_table.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/text_codec.h"

// ---- Field ----

const FieldDef& Field::def() const {
    return table_->fields_[index_];
}
Value Field::value() const {
    // Reads go through fieldValue, so during Insert or Edit this gives the pending value, and for
    // a calculated field it runs the compute function on the current record.
    return table_->fieldValue(index_);
}
bool Field::isNull() const {
    return IsNull(value());
}
int32_t Field::asInteger() const {
    return ValueToInteger(value());
}
double Field::asFloat() const {
    return ValueToFloat(value());
}
std::string Field::asString() const {
    return ValueToText(value());
}
bool Field::asBoolean() const {
    return ValueToBoolean(value());
}
void Field::setValue(const Value& v) {
    // Goes through setFieldValue, which throws unless the table is in Insert or Edit and refuses
    // calculated fields.
    table_->setFieldValue(index_, v);
}

// ---- definition ----

MemTable::MemTable(std::string name) : name_(std::move(name)) {}

void MemTable::addField(const std::string& name, FieldKind kind, int size) {
    // Definitions change only while closed, because Open builds one column for each stored field
    // from fields_.
    if (open_) throw MemTableError("Нельзя менять поля открытой таблицы " + name_);
    // Stored fields take indices 0 to storedCount_-1 and calculated ones follow; calcFns_ is
    // indexed by field minus storedCount_. With 3 stored fields and 1 calculated field, the
    // calculated one is index 3 and uses calcFns_[0], so a stored field added later would break
    // that mapping.
    if (storedCount_ != static_cast<int>(fields_.size()))
        throw MemTableError("Хранимые поля объявляются до вычисляемых: " + name);
    if (fieldIndex(name) >= 0) throw MemTableError("Поле уже объявлено: " + name);
    // Only a Text field keeps its size; every other kind records 0.
    fields_.push_back(FieldDef{name, kind, kind == FieldKind::Text ? size : 0, false});
    // Names are matched case-insensitively through upper-cased UTF-8 keys; storedCount_ equals
    // fields_.size() here, checked above, so it is the new field's position.
    index_[Utf8ToUpper(name)] = storedCount_++;
}

void MemTable::addCalculatedField(const std::string& name, int size, CalcFieldFn compute) {
    if (open_) throw MemTableError("Нельзя менять поля открытой таблицы " + name_);
    if (fieldIndex(name) >= 0) throw MemTableError("Поле уже объявлено: " + name);
    // The index is taken before the push, so it is the new field's position in fields_.
    index_[Utf8ToUpper(name)] = static_cast<int>(fields_.size());
    // A calculated field is declared as Text with the given size and has no column; its value
    // comes from the matching entry of calcFns_.
    fields_.push_back(FieldDef{name, FieldKind::Text, size, true});
    calcFns_.push_back(std::move(compute));
}

int MemTable::fieldIndex(std::string_view name) const {
    auto it = index_.find(Utf8ToUpper(name));
    // -1 for an unknown name; FieldByName turns that into an error.
    return it == index_.end() ? -1 : it->second;
}

Field MemTable::FieldByName(std::string_view name) {
    int i = fieldIndex(name);
    if (i < 0) throw MemTableError("В таблице " + name_ + " нет поля " + std::string(name));
    return Field(this, i);
}

// ---- open / close / cursor ----

void MemTable::Open() {
    columns_.clear();
    columns_.reserve(storedCount_);
    // One empty column for each stored field, of that field's kind; calculated fields get none.
    for (int f = 0; f < storedCount_; ++f) columns_.emplace_back(fields_[f].kind);
    // With no records, every field trivially holds one value in every record; noteWrite and the
    // append paths clear a flag once records differ.
    sameInEvery_.assign(storedCount_, 1);
    ids_.clear();
    clearPending();
    state_ = State::Browse;
    open_ = true;
    // cursor_ -1 is the empty state: no current record, and requireRecord throws.
    cursor_ = -1;
    eof_ = true;
    notify(TableChange::Reset, -1);
}

void MemTable::Close() {
    // Records go, but field definitions and listeners stay, so the table can be opened again.
    columns_.clear();
    sameInEvery_.clear();
    ids_.clear();
    clearPending();
    state_ = State::Browse;
    open_ = false;
    cursor_ = -1;
    eof_ = true;
    notify(TableChange::Reset, -1);
}

void MemTable::swapRecords(MemTable& other) {
    // Only the stored layout (name, kind, size, in order) must match; calculated fields, hooks and
    // listeners stay with their own table.
    bool same = storedCount_ == other.storedCount_;
    for (int f = 0; same && f < storedCount_; ++f)
        same = fields_[f].name == other.fields_[f].name && fields_[f].kind == other.fields_[f].kind &&
               fields_[f].size == other.fields_[f].size;
    if (!same) throw MemTableError("Таблицы " + name_ + " и " + other.name_ + " описаны по-разному");
    std::swap(open_, other.open_);
    columns_.swap(other.columns_);
    ids_.swap(other.ids_);
    sameInEvery_.swap(other.sameInEvery_);
    std::swap(cursor_, other.cursor_);
    std::swap(eof_, other.eof_);
    std::swap(state_, other.state_);
    pending_.swap(other.pending_);
    pendingSet_.swap(other.pendingSet_);
    written_.swap(other.written_);
    given_.swap(other.given_);
    std::swap(pendingId_, other.pendingId_);
    // The id counter moves with the records, so later appends in either table keep drawing ids
    // past those of the records it now holds.
    std::swap(nextId_, other.nextId_);
    notify(TableChange::Reset, -1);
    other.notify(TableChange::Reset, -1);
}

void MemTable::reserve(int records) {
    requireOpen();
    // A negative count is treated as zero.
    const size_t n = static_cast<size_t>(std::max(records, 0));
    for (TypedColumn& column : columns_) column.reserve(n);
    ids_.reserve(n);
}

void MemTable::requireOpen() const {
    if (!open_) throw MemTableError("Таблица " + name_ + " закрыта");
}

void MemTable::requireRecord() const {
    requireOpen();
    if (cursor_ < 0) throw MemTableError("Таблица " + name_ + " пуста");
}

void MemTable::setCurrent(int row) {
    // Clamped into range: with 5 records, row 7 becomes 4 and row -1 becomes 0; on an empty table
    // the cursor stays -1. Listeners are told even when the row did not change.
    if (ids_.empty()) {
        cursor_ = -1;
        eof_ = true;
    } else {
        cursor_ = std::clamp(row, 0, RecordCount() - 1);
        eof_ = false;
    }
    notify(TableChange::CursorMoved, cursor_);
}

void MemTable::First() {
    requireOpen();
    // Moving off a record posts any pending insert or edit first, as Last, Next and SetRecNo also
    // do.
    if (state_ != State::Browse) Post();
    setCurrent(0);
}

void MemTable::Last() {
    requireOpen();
    if (state_ != State::Browse) Post();
    // On an empty table this asks for row -1, and setCurrent keeps the cursor at -1.
    setCurrent(RecordCount() - 1);
}

void MemTable::Next() {
    requireOpen();
    if (state_ != State::Browse) Post();
    // At the last record Next only sets eof; the cursor stays where it is and no listener is told.
    if (cursor_ + 1 >= RecordCount()) {
        eof_ = true;
        return;
    }
    setCurrent(cursor_ + 1);
}

void MemTable::SetRecNo(int recNo) {
    requireOpen();
    if (state_ != State::Browse) Post();
    // Record numbers are 1-based and the cursor is 0-based.
    if (recNo < 1 || recNo > RecordCount()) throw MemTableError("Нет записи с номером " + std::to_string(recNo));
    setCurrent(recNo - 1);
}

// ---- editing ----

namespace {
template <typename T>
void GrowForOneMore(std::vector<T>& values) {
    // Grows by doubling, plus one so an empty vector gets room; after this, the next push_back
    // does not reallocate, so it cannot fail once the columns have their values.
    if (values.size() == values.capacity()) values.reserve(2 * values.size() + 1);
}
}  // namespace

void MemTable::clearPending() {
    // pendingSet_ marks the fields the current edit has written; written_ lists them in the order
    // they were first written, for Post.
    pendingSet_.assign(storedCount_, 0);
    written_.clear();
    pendingId_ = 0;
}

Value MemTable::pendingValue(int field) const {
    // A field not written during Edit reads the stored record at the cursor; during Insert every
    // field is marked set, so the cursor (-1 on an empty table) is never read.
    return pendingSet_.at(field) ? pending_[field] : columns_[field].value(cursor_);
}

void MemTable::Append() {
    requireOpen();
    if (state_ != State::Browse) Post();
    clearPending();
    // The new record starts with null in every field, and every field counts as written.
    pending_.assign(storedCount_, Value{});
    pendingSet_.assign(storedCount_, 1);
    // The id is drawn now; if the insert is cancelled, that id is simply never used.
    pendingId_ = nextId_++;
    state_ = State::Insert;
    // A hook returning false drops the new record at once.
    if (OnNewRecord && !OnNewRecord(*this)) Cancel();
}

// The record itself stays as it is until Post; the edit holds only the fields written since.
void MemTable::Edit() {
    requireRecord();
    // A repeated Edit keeps the fields written so far.
    if (state_ == State::Edit) return;
    // A pending insert is posted first, and that makes the new record current, so the edit applies
    // to it.
    if (state_ == State::Insert) Post();
    // Sized so any field index can hold a written value; stale contents are ignored because
    // pendingSet_ decides what is read.
    pending_.resize(storedCount_);
    clearPending();
    pendingId_ = ids_[cursor_];
    state_ = State::Edit;
    if (AfterEdit) AfterEdit(*this);
}

void MemTable::noteWrite(int field, const Value& value, int row) {
    // Once cleared, the flag stays cleared until Open.
    if (!sameInEvery_[field]) return;
    // Compared with a record the write leaves as it is; with none, every record still holds the same value.
    const TypedColumn& column = columns_[field];
    // row is the record being written, or -1 for a new one. With 3 records all holding 5, writing
    // 7 into row 0 compares with row 1 (5) and clears the flag; on an empty table nothing is
    // compared and the flag stays set.
    const size_t other = row == 0 ? 1 : 0;
    if (other < column.size() && !column.identical(other, value)) sameInEvery_[field] = 0;
}

void MemTable::Post() {
    requireOpen();
    if (state_ == State::Insert) {
        // Room in every field first: a failed allocation must not leave the fields of different lengths.
        for (TypedColumn& column : columns_) column.growForOneMore();
        GrowForOneMore(ids_);
        for (int f = 0; f < storedCount_; ++f) {
            // Noted before the push, so the new value is compared with records already stored.
            noteWrite(f, pending_[f], -1);
            columns_[f].push(pending_[f]);
        }
        ids_.push_back(pendingId_);
        state_ = State::Browse;
        // Listeners learn of the new last row before the cursor moves onto it.
        notify(TableChange::RowInserted, RecordCount() - 1);
        setCurrent(RecordCount() - 1);
    } else if (state_ == State::Edit) {
        // Only the fields written since Edit are copied; the others keep their stored values.
        for (int f : written_) {
            noteWrite(f, pending_[f], cursor_);
            columns_[f].set(cursor_, pending_[f]);
        }
        state_ = State::Browse;
        notify(TableChange::RowChanged, cursor_);
    }
    // In Browse, Post does nothing but clear the pending state.
    clearPending();
}

namespace {
// Whether `v` goes into a field of `kind` as it is: a null, or a number of the field's own kind.
bool StoredAsItIs(const Value& v, FieldKind kind) {
    switch (kind) {
        case FieldKind::Integer:
            return IsNull(v) || std::holds_alternative<int32_t>(v);
        case FieldKind::Float:
            return IsNull(v) || std::holds_alternative<double>(v);
        case FieldKind::Boolean:
            return IsNull(v) || std::holds_alternative<bool>(v);
        // Text and Date take only a null as it is; any other value goes through conversion.
        default:
            return IsNull(v);
    }
}
}  // namespace

bool MemTable::takesRecordAtOnce(const std::vector<int>& fields, size_t count) {
    // given_ is reset on every call, even when the answer is no; startRecordAtOnce relies on it to
    // fill the fields left out.
    given_.assign(storedCount_, 0);
    // The fast path needs no new-record hook, no pending edit, and one value for each field index.
    if (OnNewRecord || state_ != State::Browse || fields.size() != count) return false;
    for (const int f : fields) {
        // Each index must be a stored field and named only once; a repeat or a calculated field
        // sends the record the long way.
        if (f < 0 || f >= storedCount_ || given_[f]) return false;
        given_[f] = 1;
    }
    return true;
}

void MemTable::startRecordAtOnce() {
    // Room in every field first: a failed allocation must not leave the fields of different lengths.
    for (TypedColumn& column : columns_) column.growForOneMore();
    GrowForOneMore(ids_);
    const Value null;
    // Fields the caller does not give get a null; the caller then pushes the given ones.
    for (int f = 0; f < storedCount_; ++f) {
        if (given_[f]) continue;
        noteWrite(f, null, -1);
        columns_[f].push(null);
    }
}

void MemTable::finishRecordAtOnce() {
    // The id is pushed last, after every column has its value.
    ids_.push_back(nextId_++);
    notify(TableChange::RowInserted, RecordCount() - 1);
    setCurrent(RecordCount() - 1);
}

void MemTable::AppendRecord(const std::vector<int>& fields, const std::vector<Value>& values) {
    requireOpen();
    // Anything unusual (a hook, a pending record, a field named twice or not stored) goes the long way, which also
    // reports the misuse.
    if (!takesRecordAtOnce(fields, values.size())) {
        Append();
        // The loop stops if the hook cancelled the insert; Post then finds Browse and does
        // nothing.
        for (size_t k = 0; k < fields.size() && state_ == State::Insert; ++k) FieldAt(fields[k]).setValue(values[k]);
        Post();
        return;
    }
    startRecordAtOnce();
    for (size_t k = 0; k < fields.size(); ++k) {
        const int f = fields[k];
        const FieldDef& def = fields_[f];
        const bool asItIs = StoredAsItIs(values[k], def.kind);
        // Conversion happens only when needed; otherwise the caller's value is pushed through the
        // reference below.
        const Value converted = asItIs ? Value{} : convertForField(def, values[k]);
        const Value& stored = asItIs ? values[k] : converted;
        noteWrite(f, stored, -1);
        columns_[f].push(stored);
    }
    finishRecordAtOnce();
}

void MemTable::AppendCells(const std::vector<int>& fields, const std::vector<FieldCell>& cells) {
    requireOpen();
    if (!takesRecordAtOnce(fields, cells.size())) {
        std::vector<Value> values;
        values.reserve(cells.size());
        // The slow path turns each cell into a value and lets AppendRecord repeat the check and
        // take the long way.
        for (const FieldCell& cell : cells) values.push_back(ValueOfCell(cell));
        AppendRecord(fields, values);
        return;
    }
    startRecordAtOnce();
    for (size_t k = 0; k < fields.size(); ++k) appendCell(fields[k], cells[k]);
    finishRecordAtOnce();
}

// A cell of the field's kind is stored as it is (a text cut to the field's size, as a conversion cuts it); a null
// or a cell of another kind goes through the conversion of setValue.
void MemTable::appendCell(int field, const FieldCell& cell) {
    const FieldDef& def = fields_[field];
    TypedColumn& column = columns_[field];
    // A null cell is converted too, which returns it unchanged as a null value.
    if (cell.null || cell.kind != def.kind) {
        const Value stored = convertForField(def, ValueOfCell(cell));
        noteWrite(field, stored, -1);
        column.push(stored);
        return;
    }
    FieldCell own = cell;
    // The text is cut to the field's size; a negative size counts as 0.
    if (def.kind == FieldKind::Text) own.text = Utf8LeftView(cell.text, static_cast<size_t>(std::max(def.size, 0)));
    // Compared with record 0 directly, because the new record is not pushed yet.
    if (sameInEvery_[field] && column.size() > 0 && !column.identicalCell(0, own)) sameInEvery_[field] = 0;
    column.pushCell(own);
}

void MemTable::AppendNullRecords(int count) {
    requireOpen();
    // Throws rather than adding records without running the hook or while an edit is pending.
    if (state_ != State::Browse || OnNewRecord) throw MemTableError("Таблица " + name_ + " в режиме правки");
    if (count <= 0) return;
    const size_t n = static_cast<size_t>(count);
    // Room is made in every column and in ids_ before anything is pushed.
    for (TypedColumn& column : columns_) column.reserve(column.size() + n);
    ids_.reserve(ids_.size() + n);
    for (TypedColumn& column : columns_) column.pushNulls(n);
    for (size_t i = 0; i < n; ++i) ids_.push_back(nextId_++);
    // Every new record holds null: a field keeps holding one value in every record only if it held null.
    for (int f = 0; f < storedCount_; ++f)
        if (sameInEvery_[f] && RecordCount() > count && !columns_[f].isNull(0)) sameInEvery_[f] = 0;
    // One Reset covers all the new rows.
    notify(TableChange::Reset, -1);
    setCurrent(RecordCount() - 1);
}

void MemTable::Cancel() {
    // Drops the pending record or edit; the stored records are untouched, and the current row is
    // repainted.
    state_ = State::Browse;
    clearPending();
    if (cursor_ >= 0) notify(TableChange::RowChanged, cursor_);
}

void MemTable::Delete() {
    // Deleting during an insert just discards the new record.
    if (state_ == State::Insert) {
        Cancel();
        return;
    }
    requireRecord();
    state_ = State::Browse;
    clearPending();
    int removed = cursor_;
    for (TypedColumn& column : columns_) column.erase(removed);
    ids_.erase(ids_.begin() + removed);
    notify(TableChange::RowRemoved, removed);
    // The cursor keeps its position, which now holds the next record. Deleting index 2 of 3 leaves
    // the cursor at 1, and deleting the only record leaves it at -1.
    setCurrent(std::min(removed, RecordCount() - 1));
}

void MemTable::Refresh() {
    // Any pending edit is posted, so listeners repaint stored values.
    if (state_ != State::Browse) Post();
    notify(TableChange::Reset, -1);
}

// ---- bookmarks ----

MemTable::Bookmark MemTable::GetBookmark() const {
    // A bookmark is the record's id, which moves with the record through sorts and deletes; 0
    // means no current record.
    return cursor_ >= 0 ? ids_[cursor_] : 0;
}

int MemTable::rowOfBookmark(Bookmark b) const {
    // 0 never matches a record.
    if (b == 0) return -1;
    // A linear search over all ids.
    const auto it = std::find(ids_.begin(), ids_.end(), b);
    return it == ids_.end() ? -1 : static_cast<int>(it - ids_.begin());
}

bool MemTable::BookmarkValid(Bookmark b) const {
    return rowOfBookmark(b) >= 0;
}

void MemTable::GotoBookmark(Bookmark b) {
    requireOpen();
    // The remembered record is usually where it was; look there first.
    int row = (cursor_ >= 0 && ids_[cursor_] == b) ? cursor_ : rowOfBookmark(b);
    // The row is found before Post, which only appends at the end or changes values in place, so
    // the row stays valid. An unknown bookmark throws with the edit still pending.
    if (row < 0) throw MemTableError("Запись не найдена в таблице " + name_);
    if (state_ != State::Browse) Post();
    setCurrent(row);
}

// ---- values ----

Value MemTable::convertForField(const FieldDef& def, const Value& v) const {
    // A null passes unconverted for every kind.
    if (IsNull(v)) return v;
    switch (def.kind) {
        case FieldKind::Integer:
            return Value{ValueToInteger(v)};
        case FieldKind::Float:
            return Value{ValueToFloat(v)};
        case FieldKind::Boolean:
            return Value{ValueToBoolean(v)};
        case FieldKind::Date:
            return Value{ValueToDate(v)};
        case FieldKind::Text:
            // The text is cut to the field's size; a negative size counts as 0.
            return Value{Utf8Left(ValueToText(v), static_cast<size_t>(std::max(def.size, 0)))};
    }
    // Reached only for a kind outside the switch.
    return v;
}

namespace {
// Stores `v` into `slot` when it holds a T, without going through a general variant assignment.
template <typename T>
bool AssignAlike(const Value& v, Value& slot) {
    const T* x = std::get_if<T>(&v);
    if (x == nullptr) return false;
    // If the slot already holds a T, it is assigned in place; otherwise the slot is switched to T.
    if (T* y = std::get_if<T>(&slot))
        *y = *x;
    else
        slot.emplace<T>(*x);
    return true;
}
}  // namespace

// A value of the field's own kind is stored as it is; anything else is converted.
void MemTable::assignForField(const FieldDef& def, const Value& v, Value& slot) const {
    // Text and Date always go through convertForField.
    const bool stored = (def.kind == FieldKind::Float && AssignAlike<double>(v, slot)) ||
                        (def.kind == FieldKind::Integer && AssignAlike<int32_t>(v, slot)) ||
                        (def.kind == FieldKind::Boolean && AssignAlike<bool>(v, slot));
    if (!stored) slot = convertForField(def, v);
}

void MemTable::setFieldValue(int field, const Value& v) {
    if (state_ == State::Browse) throw MemTableError("Таблица " + name_ + " не в режиме правки");
    const FieldDef& def = fields_.at(field);
    if (def.calculated) throw MemTableError("Вычисляемое поле " + def.name + " не записывается");
    assignForField(def, v, pending_[field]);
    // The first write to a field during Edit adds it to written_, so Post copies each field once;
    // during Insert every field is already marked, so written_ stays empty.
    if (!pendingSet_[field]) {
        pendingSet_[field] = 1;
        if (state_ == State::Edit) written_.push_back(field);
    }
}

Value MemTable::fieldValue(int field) const {
    const FieldDef& def = fields_.at(field);
    if (def.calculated) {
        // With no current record, a calculated field gives an empty string.
        if (cursor_ < 0) return Value{std::string()};
        return Value{calcFns_[field - storedCount_](*this, cursor_)};
    }
    // While editing, the pending value is read, or the stored one for unwritten fields.
    if (state_ != State::Browse) return pendingValue(field);
    // Null when there is no current record.
    if (cursor_ < 0) return Value{};
    return columns_[field].value(cursor_);
}

Value MemTable::currentValue(int field) const {
    // Unlike fieldValue, this throws when no record is current; a calculated field's index lies
    // past columns_, so at() throws for it.
    if (state_ != State::Browse) return pendingValue(field);
    requireRecord();
    return columns_.at(field).value(cursor_);
}

Value MemTable::valueAt(int row, int field) const {
    const FieldDef& def = fields_.at(field);
    if (row < 0 || row >= RecordCount()) return Value{};
    if (def.calculated) return Value{calcFns_[field - storedCount_](*this, row)};
    // Only Edit overlays pending values; a record being inserted has no row yet.
    if (row == cursor_ && state_ == State::Edit) return pendingValue(field);
    return columns_[field].value(row);
}

Value MemTable::storedValueAt(int row, int field) const {
    const FieldDef& def = fields_.at(field);
    if (def.calculated) throw MemTableError("Вычисляемое поле " + def.name + " не хранится в таблице");
    if (row < 0 || row >= RecordCount()) return Value{};
    if (row == cursor_ && state_ == State::Edit) return pendingValue(field);
    return columns_[field].value(row);
}

const std::string* MemTable::storedTextAt(int row, int field) const {
    if (!typedReadable(row, field)) return nullptr;
    return columns_[field].text(row);
}

std::string MemTable::textAt(int row, int field) const {
    return ValueToText(valueAt(row, field));
}

TypedColumn& MemTable::writableColumn(int row, int field) {
    requireOpen();
    if (state_ != State::Browse) throw MemTableError("Таблица " + name_ + " в режиме правки");
    // The message gives the row as a 1-based record number.
    if (row < 0 || row >= RecordCount()) throw MemTableError("Нет записи с номером " + std::to_string(row + 1));
    return writableColumn(field);
}

TypedColumn& MemTable::writableColumn(int field) {
    requireOpen();
    if (state_ != State::Browse) throw MemTableError("Таблица " + name_ + " в режиме правки");
    const FieldDef& def = fields_.at(field);
    if (def.calculated) throw MemTableError("Вычисляемое поле " + def.name + " не записывается");
    return columns_[field];
}

void MemTable::setValueAt(int row, int field, const Value& v) {
    TypedColumn& column = writableColumn(row, field);
    const Value stored = convertForField(fields_[field], v);
    // Noted before the set, so the value is compared with another record's current value.
    noteWrite(field, stored, row);
    column.set(row, stored);
    notify(TableChange::RowChanged, row);
}

void MemTable::setFloatAt(int row, int field, double v) {
    TypedColumn& column = writableColumn(row, field);
    // A column of another kind takes the general conversion path.
    if (column.kind() != FieldKind::Float) {
        setValueAt(row, field, Value{v});
        return;
    }
    // Once the flag is cleared, no Value is built at all.
    if (sameInEvery_[field]) noteWrite(field, Value{v}, row);
    column.setNumber(row, v);
    notify(TableChange::RowChanged, row);
}

// ---- sorting ----

namespace {
// A sort key: numeric fields read once into numbers, text and dates compared in the column.
struct SortKey {
    const TypedColumn* column;
    // int32 and bool values are held exactly by a double.
    std::vector<double> numbers;  // Integer, Float and Boolean fields; exact for all of them
};

SortKey MakeSortKey(const TypedColumn& column) {
    SortKey key{&column, {}};
    const FieldKind kind = column.kind();
    if (kind == FieldKind::Integer || kind == FieldKind::Float || kind == FieldKind::Boolean) {
        key.numbers.reserve(column.size());
        for (size_t row = 0; row < column.size(); ++row)
            key.numbers.push_back(kind == FieldKind::Integer ? column.integer(row) : column.number(row));
    }
    return key;
}

int CompareRows(const SortKey& key, int a, int b) {
    if (key.numbers.empty()) {
        // A column that gives text is compared ignoring case; otherwise values are compared as
        // dates.
        if (const std::string* x = key.column->text(a)) return CompareIgnoreCase(*x, *key.column->text(b));
        const Date x = ValueToDate(key.column->value(a)), y = ValueToDate(key.column->value(b));
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const double x = key.numbers[a], y = key.numbers[b];
    return x < y ? -1 : (x > y ? 1 : 0);
}

// Whole-number keys spread over not much more than their count (node numbers, say): `order` becomes the stable
// sorted order, found by counting each key's records. False, `order` untouched, for keys too far apart.
bool OrderByCounting(const std::vector<double>& keys, std::vector<int>& order) {
    if (keys.empty()) return true;
    const auto [low, high] = std::minmax_element(keys.begin(), keys.end());
    // Spread is the number of possible keys: keys from 3 to 7 give 5.
    const double spread = *high - *low + 1;
    // For example, 1000 records with keys from 1 to 50000 give a spread of 50000, above 8096, so
    // the table is sorted another way.
    if (spread > 4.0 * static_cast<double>(keys.size()) + 4096) return false;
    // For keys {3,1,3}: low is 1 and the counts are [0,1,0,2]; the running sums give [0,1,1,3], so
    // row 1 goes to slot 0, then rows 0 and 2 to slots 1 and 2. Rows are visited in order, so
    // equal keys keep it.
    std::vector<int> start(static_cast<size_t>(spread) + 1, 0);  // records with a smaller key, per key - low
    for (double k : keys) ++start[static_cast<size_t>(k - *low) + 1];
    for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    for (int row = 0; row < static_cast<int>(keys.size()); ++row)
        order[start[static_cast<size_t>(keys[row] - *low)]++] = row;
    return true;
}

std::vector<std::string> splitNames(const std::string& names) {
    std::vector<std::string> out;
    size_t start = 0;
    // Uses <= so the part after the last ';' is read; "a; b;" gives "a" and "b", and the empty
    // tail is dropped.
    while (start <= names.size()) {
        size_t end = names.find(';', start);
        if (end == std::string::npos) end = names.size();
        std::string part = names.substr(start, end - start);
        // A part of only spaces is cleared whole, then skipped as empty.
        part.erase(0, part.find_first_not_of(' '));
        part.erase(part.find_last_not_of(' ') + 1);
        if (!part.empty()) out.push_back(part);
        start = end + 1;
    }
    return out;
}
}  // namespace

void MemTable::SortBy(const std::string& fieldNames) {
    requireOpen();
    if (state_ != State::Browse) Post();
    std::vector<int> keys;
    for (const auto& n : splitNames(fieldNames)) {
        // Unknown names throw through FieldByName.
        int i = FieldByName(n).index();
        if (fields_[i].calculated) throw MemTableError("Сортировка по вычисляемому полю " + n);
        keys.push_back(i);
    }
    // The current record is found again by id after the reorder.
    Bookmark current = GetBookmark();
    const std::vector<int> order = sortedOrder(keys);
    bool moved = false;
    for (int i = 0; i < RecordCount() && !moved; ++i) moved = order[i] != i;
    if (moved) {
        // Every rearranged field is made first: a failed allocation leaves the table as it was.
        std::vector<std::pair<int, TypedColumn>> sorted;
        for (int f = 0; f < storedCount_; ++f)
            if (!sameInEvery_[f]) sorted.emplace_back(f, columns_[f].permuted(order));
        std::vector<Bookmark> sortedIds;
        sortedIds.reserve(order.size());
        for (int from : order) sortedIds.push_back(ids_[from]);
        for (auto& [f, column] : sorted) std::swap(columns_[f], column);
        ids_.swap(sortedIds);
    }
    notify(TableChange::Reset, -1);
    // On an empty table, current is 0, and setCurrent(0) keeps the cursor at -1.
    setCurrent(current ? rowOfBookmark(current) : 0);
}

// The record positions in sorted order. Records already in order (the usual case) are recognised in one pass;
// a float key holding NaN, which compares equal to everything, always goes through the sort itself.
std::vector<int> MemTable::sortedOrder(const std::vector<int>& fields) const {
    std::vector<SortKey> keys;
    bool totalOrder = true;
    for (int f : fields) {
        keys.push_back(MakeSortKey(columns_[f]));
        // Any NaN in a numeric key turns off all the shortcuts below.
        for (double x : keys.back().numbers) totalOrder = totalOrder && !std::isnan(x);
    }
    const auto before = [&](int a, int b) {
        for (const SortKey& key : keys)
            if (const int c = CompareRows(key, a, b); c != 0) return c < 0;
        return false;
    };
    std::vector<int> order(RecordCount());
    for (int i = 0; i < RecordCount(); ++i) order[i] = i;
    // Already in order: the identity order is returned without sorting.
    if (totalOrder && std::is_sorted(order.begin(), order.end(), before)) return order;
    // A single Integer key is tried with counting first; if the keys lie too far apart, the code
    // falls through.
    if (totalOrder && keys.size() == 1 && fields_[fields.front()].kind == FieldKind::Integer) {
        if (OrderByCounting(keys.front().numbers, order)) return order;
    }
    if (totalOrder && keys.size() == 1 && !keys.front().numbers.empty()) {
        // One numeric key: sorting (key, position) pairs side by side gives the stable order without reaching
        // into the key column at every comparison, which on a large table misses the cache each time.
        std::vector<std::pair<double, int>> pairs(order.size());
        // Ties on the key fall back to the position, so equal keys keep their order.
        for (size_t i = 0; i < pairs.size(); ++i) pairs[i] = {keys.front().numbers[i], static_cast<int>(i)};
        std::sort(pairs.begin(), pairs.end());
        for (size_t i = 0; i < pairs.size(); ++i) order[i] = pairs[i].second;
        return order;
    }
    // The general case: a stable sort comparing key after key, with equal records keeping their
    // order.
    std::stable_sort(order.begin(), order.end(), before);
    return order;
}

// ---- views ----

void MemTable::DisableControls() {
    // Nested calls count up; each needs a matching EnableControls.
    ++disableCount_;
}

void MemTable::EnableControls() {
    // An extra EnableControls is ignored.
    if (disableCount_ == 0) return;
    // When the last disable ends, a single Reset stands for every change held back.
    if (--disableCount_ == 0 && changedWhileDisabled_) {
        changedWhileDisabled_ = false;
        notify(TableChange::Reset, -1);
    }
}

int MemTable::addListener(TableListener listener) {
    // Ids are never reused, so removing an old id cannot remove a newer listener.
    int id = nextListener_++;
    listeners_[id] = std::move(listener);
    return id;
}

void MemTable::removeListener(int id) {
    listeners_.erase(id);
}

void MemTable::notify(TableChange change, int row) {
    // With no listeners, changes made while disabled are not recorded either.
    if (listeners_.empty()) return;
    if (disableCount_ > 0) {
        changedWhileDisabled_ = true;
        return;
    }
    // A listener may remove itself; iterate over a copy of the ids.
    std::vector<int> ids;
    for (auto& [id, fn] : listeners_) ids.push_back(id);
    for (int id : ids) {
        auto it = listeners_.find(id);
        // A listener removed by an earlier one during this round is skipped.
        if (it != listeners_.end()) it->second(change, row);
    }
}
