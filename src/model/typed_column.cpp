// TypedColumn: a field's values in an array of the field's own kind.
#include "typed_column.h"

#include <utility>

namespace {

template <typename T>
void GrowForOneMore(std::vector<T>& values) {
    // Capacity grows only when full: size 3 reserves 7, size 0 reserves 1.
    if (values.size() == values.capacity()) values.reserve(2 * values.size() + 1);
}

template <typename T>
std::vector<T> Permuted(const std::vector<T>& values, const std::vector<int>& order) {
    std::vector<T> out;
    out.reserve(values.size());
    for (int from : order) out.push_back(values[from]);
    return out;
}

// The stored element of a value of the column's kind; the kind's zero for a null.
template <typename T>
T Element(const Value& v) {
    if constexpr (std::is_same_v<T, char>)
        return static_cast<char>(IsNull(v) ? false : std::get<bool>(v));
    else
        return IsNull(v) ? T{} : std::get<T>(v);
}

}  // namespace

// The variant's alternative is fixed here to match kind_ for the column's life. onValues and the
// inline number and integer rely on that.
TypedColumn::TypedColumn(FieldKind kind) : kind_(kind) {
    switch (kind) {
        case FieldKind::Text:
            values_.emplace<Texts>();
            break;
        case FieldKind::Integer:
            values_.emplace<Integers>();
            break;
        case FieldKind::Float:
            values_.emplace<Floats>();
            break;
        case FieldKind::Boolean:
            values_.emplace<Booleans>();
            break;
        case FieldKind::Date:
            values_.emplace<Dates>();
            break;
    }
}

void TypedColumn::reserve(size_t records) {
    nulls_.reserve(records);
    std::visit([records](auto& values) { values.reserve(records); }, values_);
}

void TypedColumn::makeRoomForOneMore() {
    // Either growth may throw before any record is added, leaving the size unchanged.
    GrowForOneMore(nulls_);
    std::visit([](auto& values) { GrowForOneMore(values); }, values_);
}

Value TypedColumn::value(size_t row) const {
    // The null mark is checked first; the kind's zero stored for a null is never returned.
    if (nulls_[row]) return Value{};
    return std::visit(
        [row](const auto& values) -> Value {
            using T = typename std::decay_t<decltype(values)>::value_type;
            if constexpr (std::is_same_v<T, char>)
                return Value{values[row] != 0};
            else
                return Value{values[row]};
        },
        values_);
}

const std::string* TypedColumn::text(size_t row) const {
    const Texts* texts = std::get_if<Texts>(&values_);
    // The pointer aims into the array and stays valid only until the array reallocates or erases.
    return texts != nullptr ? &(*texts)[row] : nullptr;
}

void TypedColumn::set(size_t row, const Value& v) {
    // A null stores the kind's zero too, so identical and permuted see consistent elements.
    nulls_[row] = IsNull(v);
    std::visit(
        [&](auto& values) {
            using T = typename std::decay_t<decltype(values)>::value_type;
            values[row] = Element<T>(v);
        },
        values_);
}

void TypedColumn::setNumber(size_t row, double v) {
    nulls_[row] = 0;
    // std::get throws std::bad_variant_access when the column is not a float column.
    std::get<Floats>(values_)[row] = v;
}

void TypedColumn::push(const Value& v) {
    nulls_.push_back(IsNull(v));
    std::visit(
        [&](auto& values) {
            using T = typename std::decay_t<decltype(values)>::value_type;
            values.push_back(Element<T>(v));
        },
        values_);
}

void TypedColumn::pushNulls(size_t count) {
    // New records are marked null (1) and hold the kind's zero from resize.
    nulls_.resize(nulls_.size() + count, 1);
    std::visit([count](auto& values) { values.resize(values.size() + count); }, values_);
}

void TypedColumn::erase(size_t row) {
    // Both arrays shift every later record down by one.
    nulls_.erase(nulls_.begin() + static_cast<std::ptrdiff_t>(row));
    std::visit([row](auto& values) { values.erase(values.begin() + static_cast<std::ptrdiff_t>(row)); }, values_);
}

TypedColumn TypedColumn::permuted(const std::vector<int>& order) const {
    TypedColumn out(kind_);
    out.nulls_ = Permuted(nulls_, order);
    std::visit([&](const auto& values) { out.values_ = Permuted(values, order); }, values_);
    return out;
}

bool TypedColumn::identical(size_t row, const Value& v) const {
    // Two nulls are identical; a null against a value is not.
    if (IsNull(v) || nulls_[row]) return IsNull(v) && nulls_[row];
    return std::visit(
        [&](const auto& values) {
            using T = typename std::decay_t<decltype(values)>::value_type;
            // For a float column, the double overload of sameElement compares the bits, so 0.0 and
            // -0.0 differ.
            return sameElement(values[row], Element<T>(v));
        },
        values_);
}
