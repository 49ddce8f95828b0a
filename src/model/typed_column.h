// TypedColumn: one stored field of every record of a MemTable, kept as plain numbers, texts or dates of the field's
// kind (no variant per value), with a null mark per record.
#pragma once

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "field_cell.h"
#include "value.h"

class TypedColumn {
public:
    explicit TypedColumn(FieldKind kind);

    FieldKind kind() const { return kind_; }
    size_t size() const { return nulls_.size(); }
    void reserve(size_t records);
    // Room for one more record: a failed allocation happens here, before anything is added.
    void growForOneMore();

    bool isNull(size_t row) const { return nulls_[row] != 0; }
    Value value(size_t row) const;
    // The value read as ValueToFloat / ValueToInteger would read value(row), without making a Value.
    double number(size_t row) const {
        return kind_ == FieldKind::Float ? std::get<Floats>(values_)[row] : slowNumber(row);
    }
    int32_t integer(size_t row) const {
        return kind_ == FieldKind::Integer ? std::get<Integers>(values_)[row] : slowInteger(row);
    }
    // The text of a text field, "" for a null; nullptr for a field of another kind.
    const std::string* text(size_t row) const;

    // The cells of a float, integer or boolean column (T double, int32_t or char) for writing many records at
    // once; nullptr values for a column of another kind.
    template <typename T>
    struct Cells {
        T* values;
        char* nulls;
    };
    template <typename T>
    Cells<T> cells() {
        auto* values = std::get_if<std::vector<T>>(&values_);
        return {values != nullptr ? values->data() : nullptr, nulls_.data()};
    }

    // `v` is null or of the column's kind (the table converts it first).
    void set(size_t row, const Value& v);
    void setNumber(size_t row, double v);  // a float field only
    void push(const Value& v);
    void pushNulls(size_t count);
    // push of a cell of the column's kind (or a null cell), without making a Value.
    void pushCell(const FieldCell& cell);
    void erase(size_t row);
    // The column with position i holding what is at order[i].
    TypedColumn permuted(const std::vector<int>& order) const;

    // The same value, bit for bit (0.0 and -0.0 differ, a NaN equals its own copy; nulls equal each other).
    bool identical(size_t row, const Value& v) const;
    bool identicalCell(size_t row, const FieldCell& cell) const;

private:
    using Texts = std::vector<std::string>;
    using Integers = std::vector<int32_t>;
    using Floats = std::vector<double>;
    using Booleans = std::vector<char>;
    using Dates = std::vector<Date>;

    double slowNumber(size_t row) const { return ValueToFloat(value(row)); }
    int32_t slowInteger(size_t row) const { return ValueToInteger(value(row)); }

    FieldKind kind_;
    std::vector<char> nulls_;
    // A null record holds the kind's zero here ("", 0, 0.0, false, no date).
    std::variant<Texts, Integers, Floats, Booleans, Dates> values_;
};
