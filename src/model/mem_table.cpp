// MemTable: records, cursor, editing states, bookmarks, sorting and change notification.
#include "mem_table.h"

#include <algorithm>
#include <cmath>

#include "text_codec.h"

// ---- Field ----

const FieldDef& Field::def() const { return table_->fields_[index_]; }
Value Field::value() const { return table_->fieldValue(index_); }
bool Field::isNull() const { return IsNull(value()); }
int32_t Field::asInteger() const { return ValueToInteger(value()); }
double Field::asFloat() const { return ValueToFloat(value()); }
std::string Field::asString() const { return ValueToText(value()); }
bool Field::asBoolean() const { return ValueToBoolean(value()); }
Date Field::asDate() const { return ValueToDate(value()); }
void Field::setValue(const Value& v) { table_->setFieldValue(index_, v); }

// ---- definition ----

MemTable::MemTable(std::string name) : name_(std::move(name)) {}

void MemTable::addField(const std::string& name, FieldKind kind, int size) {
    if (open_) throw MemTableError("Нельзя менять поля открытой таблицы " + name_);
    if (storedCount_ != static_cast<int>(fields_.size()))
        throw MemTableError("Хранимые поля объявляются до вычисляемых: " + name);
    if (fieldIndex(name) >= 0) throw MemTableError("Поле уже объявлено: " + name);
    fields_.push_back(FieldDef{name, kind, kind == FieldKind::Text ? size : 0, false});
    index_[Utf8ToUpper(name)] = storedCount_++;
}

void MemTable::addCalculatedField(const std::string& name, int size, CalcFieldFn compute) {
    if (open_) throw MemTableError("Нельзя менять поля открытой таблицы " + name_);
    if (fieldIndex(name) >= 0) throw MemTableError("Поле уже объявлено: " + name);
    index_[Utf8ToUpper(name)] = static_cast<int>(fields_.size());
    fields_.push_back(FieldDef{name, FieldKind::Text, size, true});
    calcFns_.push_back(std::move(compute));
}

int MemTable::fieldIndex(std::string_view name) const {
    auto it = index_.find(Utf8ToUpper(name));
    return it == index_.end() ? -1 : it->second;
}

Field MemTable::FieldByName(std::string_view name) {
    int i = fieldIndex(name);
    if (i < 0) throw MemTableError("В таблице " + name_ + " нет поля " + std::string(name));
    return Field(this, i);
}

// ---- open / close / cursor ----

void MemTable::Open() {
    rows_.clear();
    state_ = State::Browse;
    open_ = true;
    cursor_ = -1;
    eof_ = bof_ = true;
    notify(TableChange::Reset, -1);
}

void MemTable::Close() {
    rows_.clear();
    state_ = State::Browse;
    open_ = false;
    cursor_ = -1;
    eof_ = bof_ = true;
    notify(TableChange::Reset, -1);
}

void MemTable::requireOpen() const {
    if (!open_) throw MemTableError("Таблица " + name_ + " закрыта");
}

void MemTable::requireRecord() const {
    requireOpen();
    if (cursor_ < 0) throw MemTableError("Таблица " + name_ + " пуста");
}

void MemTable::setCurrent(int row) {
    if (rows_.empty()) {
        cursor_ = -1;
        eof_ = bof_ = true;
    } else {
        cursor_ = std::clamp(row, 0, RecordCount() - 1);
        eof_ = bof_ = false;
    }
    notify(TableChange::CursorMoved, cursor_);
}

void MemTable::First() {
    requireOpen();
    if (state_ != State::Browse) Post();
    setCurrent(0);
}

void MemTable::Last() {
    requireOpen();
    if (state_ != State::Browse) Post();
    setCurrent(RecordCount() - 1);
}

void MemTable::Next() {
    requireOpen();
    if (state_ != State::Browse) Post();
    if (cursor_ + 1 >= RecordCount()) {
        eof_ = true;
        return;
    }
    setCurrent(cursor_ + 1);
}

void MemTable::Prior() {
    requireOpen();
    if (state_ != State::Browse) Post();
    if (cursor_ <= 0) {
        bof_ = true;
        return;
    }
    setCurrent(cursor_ - 1);
}

void MemTable::SetRecNo(int recNo) {
    requireOpen();
    if (state_ != State::Browse) Post();
    if (recNo < 1 || recNo > RecordCount()) throw MemTableError("Нет записи с номером " + std::to_string(recNo));
    setCurrent(recNo - 1);
}

// ---- editing ----

void MemTable::Append() {
    requireOpen();
    if (state_ != State::Browse) Post();
    pending_ = Record{nextId_++, std::vector<Value>(storedCount_)};
    state_ = State::Insert;
    if (OnNewRecord && !OnNewRecord(*this)) Cancel();
}

void MemTable::Edit() {
    requireRecord();
    if (state_ == State::Edit) return;
    if (state_ == State::Insert) Post();
    pending_ = rows_[cursor_];
    state_ = State::Edit;
    if (AfterEdit) AfterEdit(*this);
}

void MemTable::Post() {
    requireOpen();
    if (state_ == State::Insert) {
        rows_.push_back(std::move(pending_));
        state_ = State::Browse;
        notify(TableChange::RowInserted, RecordCount() - 1);
        setCurrent(RecordCount() - 1);
    } else if (state_ == State::Edit) {
        rows_[cursor_] = std::move(pending_);
        state_ = State::Browse;
        notify(TableChange::RowChanged, cursor_);
    }
    pending_ = Record{};
}

void MemTable::Cancel() {
    state_ = State::Browse;
    pending_ = Record{};
    if (cursor_ >= 0) notify(TableChange::RowChanged, cursor_);
}

void MemTable::Delete() {
    if (state_ == State::Insert) {
        Cancel();
        return;
    }
    requireRecord();
    state_ = State::Browse;
    int removed = cursor_;
    rows_.erase(rows_.begin() + removed);
    notify(TableChange::RowRemoved, removed);
    setCurrent(std::min(removed, RecordCount() - 1));
}

void MemTable::Refresh() {
    if (state_ != State::Browse) Post();
    notify(TableChange::Reset, -1);
}

// ---- bookmarks ----

MemTable::Bookmark MemTable::GetBookmark() const { return cursor_ >= 0 ? rows_[cursor_].id : 0; }

int MemTable::rowOfBookmark(Bookmark b) const {
    if (b == 0) return -1;
    for (int i = 0; i < RecordCount(); ++i)
        if (rows_[i].id == b) return i;
    return -1;
}

bool MemTable::BookmarkValid(Bookmark b) const { return rowOfBookmark(b) >= 0; }

void MemTable::GotoBookmark(Bookmark b) {
    requireOpen();
    // The remembered record is usually where it was; look there first.
    int row = (cursor_ >= 0 && rows_[cursor_].id == b) ? cursor_ : rowOfBookmark(b);
    if (row < 0) throw MemTableError("Запись не найдена в таблице " + name_);
    if (state_ != State::Browse) Post();
    setCurrent(row);
}

// ---- values ----

Value MemTable::convertForField(const FieldDef& def, const Value& v) const {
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
            return Value{Utf8Left(ValueToText(v), static_cast<size_t>(std::max(def.size, 0)))};
    }
    return v;
}

void MemTable::setFieldValue(int field, const Value& v) {
    if (state_ == State::Browse) throw MemTableError("Таблица " + name_ + " не в режиме правки");
    const FieldDef& def = fields_.at(field);
    if (def.calculated) throw MemTableError("Вычисляемое поле " + def.name + " не записывается");
    pending_.values[field] = convertForField(def, v);
}

Value MemTable::fieldValue(int field) const {
    const FieldDef& def = fields_.at(field);
    if (def.calculated) {
        if (cursor_ < 0) return Value{std::string()};
        return Value{calcFns_[field - storedCount_](*this, cursor_)};
    }
    if (state_ != State::Browse) return pending_.values[field];
    if (cursor_ < 0) return Value{};
    return rows_[cursor_].values[field];
}

const Value& MemTable::currentValue(int field) const {
    if (state_ != State::Browse) return pending_.values.at(field);
    requireRecord();
    return rows_[cursor_].values.at(field);
}

Value MemTable::valueAt(int row, int field) const {
    const FieldDef& def = fields_.at(field);
    if (row < 0 || row >= RecordCount()) return Value{};
    if (def.calculated) return Value{calcFns_[field - storedCount_](*this, row)};
    if (row == cursor_ && state_ == State::Edit) return pending_.values[field];
    return rows_[row].values[field];
}

std::string MemTable::textAt(int row, int field) const { return ValueToText(valueAt(row, field)); }

void MemTable::setValueAt(int row, int field, const Value& v) {
    requireOpen();
    if (state_ != State::Browse) throw MemTableError("Таблица " + name_ + " в режиме правки");
    if (row < 0 || row >= RecordCount()) throw MemTableError("Нет записи с номером " + std::to_string(row + 1));
    const FieldDef& def = fields_.at(field);
    if (def.calculated) throw MemTableError("Вычисляемое поле " + def.name + " не записывается");
    rows_[row].values[field] = convertForField(def, v);
    notify(TableChange::RowChanged, row);
}

// ---- sorting ----

namespace {
int compareValues(const Value& a, const Value& b, FieldKind kind) {
    switch (kind) {
        case FieldKind::Text:
            return CompareIgnoreCase(ValueToText(a), ValueToText(b));
        case FieldKind::Integer: {
            auto x = ValueToInteger(a), y = ValueToInteger(b);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        case FieldKind::Boolean:
            return static_cast<int>(ValueToBoolean(a)) - static_cast<int>(ValueToBoolean(b));
        case FieldKind::Date: {
            auto x = ValueToDate(a), y = ValueToDate(b);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        case FieldKind::Float: {
            double x = ValueToFloat(a), y = ValueToFloat(b);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
    }
    return 0;
}

std::vector<std::string> splitNames(const std::string& names) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= names.size()) {
        size_t end = names.find(';', start);
        if (end == std::string::npos) end = names.size();
        std::string part = names.substr(start, end - start);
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
        int i = FieldByName(n).index();
        if (fields_[i].calculated) throw MemTableError("Сортировка по вычисляемому полю " + n);
        keys.push_back(i);
    }
    Bookmark current = GetBookmark();
    std::stable_sort(rows_.begin(), rows_.end(), [&](const Record& a, const Record& b) {
        for (int k : keys) {
            int c = compareValues(a.values[k], b.values[k], fields_[k].kind);
            if (c != 0) return c < 0;
        }
        return false;
    });
    notify(TableChange::Reset, -1);
    setCurrent(current ? rowOfBookmark(current) : 0);
}

// ---- views ----

void MemTable::DisableControls() { ++disableCount_; }

void MemTable::EnableControls() {
    if (disableCount_ == 0) return;
    if (--disableCount_ == 0 && changedWhileDisabled_) {
        changedWhileDisabled_ = false;
        notify(TableChange::Reset, -1);
    }
}

int MemTable::addListener(TableListener listener) {
    int id = nextListener_++;
    listeners_[id] = std::move(listener);
    return id;
}

void MemTable::removeListener(int id) { listeners_.erase(id); }

void MemTable::notify(TableChange change, int row) {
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
        if (it != listeners_.end()) it->second(change, row);
    }
}
