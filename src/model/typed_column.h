// TypedColumn: one stored field of every record of a MemTable, kept as plain numbers, texts or dates of the field's
// kind (no variant per value), with a null mark per record.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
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
    template <typename Values>
    using ElementOf = typename std::decay_t<Values>::value_type;

    // The stored element of a cell of the column's kind (a view for a text); the kind's zero for a null.
    template <typename T>
    static auto cellElement(const FieldCell& c) {
        if constexpr (std::is_same_v<T, std::string>)
            return c.null ? std::string_view() : c.text;
        else if constexpr (std::is_same_v<T, int32_t>)
            return c.null ? 0 : c.integer;
        else if constexpr (std::is_same_v<T, double>)
            return c.null ? 0.0 : c.number;
        else if constexpr (std::is_same_v<T, char>)
            return static_cast<char>(c.null ? false : c.boolean);
        else
            return c.null ? Date{} : c.date;
    }
    // Bit for bit for a float: 0.0 and -0.0 differ, a NaN equals its own copy.
    static bool sameElement(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }
    template <typename T, typename U>
    static bool sameElement(const T& a, const U& b) {
        return a == b;
    }

    // f(values) on the array of the column's kind (`values` is values_, const or not), through a switch the compiler
    // inlines where std::visit would call through a table.
    template <typename Variant, typename F>
    static decltype(auto) onValues(FieldKind kind, Variant& values, F&& f) {
        switch (kind) {
            case FieldKind::Text:
                return f(*std::get_if<Texts>(&values));
            case FieldKind::Integer:
                return f(*std::get_if<Integers>(&values));
            case FieldKind::Float:
                return f(*std::get_if<Floats>(&values));
            case FieldKind::Boolean:
                return f(*std::get_if<Booleans>(&values));
            case FieldKind::Date:
                break;
        }
        return f(*std::get_if<Dates>(&values));
    }

    void makeRoomForOneMore();
    double slowNumber(size_t row) const { return ValueToFloat(value(row)); }
    int32_t slowInteger(size_t row) const { return ValueToInteger(value(row)); }

    FieldKind kind_;
    std::vector<char> nulls_;
    // A null record holds the kind's zero here ("", 0, 0.0, false, no date).
    std::variant<Texts, Integers, Floats, Booleans, Dates> values_;
};

// The three below are inline: a file's cells are appended by the million.

inline void TypedColumn::growForOneMore() {
    const bool room = nulls_.size() < nulls_.capacity() &&
                      onValues(kind_, values_, [](const auto& values) { return values.size() < values.capacity(); });
    if (!room) makeRoomForOneMore();
}

inline void TypedColumn::pushCell(const FieldCell& cell) {
    nulls_.push_back(cell.null);
    onValues(kind_, values_,
             [&](auto& values) { values.emplace_back(cellElement<ElementOf<decltype(values)>>(cell)); });
}

inline bool TypedColumn::identicalCell(size_t row, const FieldCell& cell) const {
    if (cell.null || nulls_[row]) return cell.null && nulls_[row];
    return onValues(kind_, values_, [&](const auto& values) {
        return sameElement(values[row], cellElement<ElementOf<decltype(values)>>(cell));
    });
}
