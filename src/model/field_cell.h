// FieldCell: one value of a known kind that does not own its text, as a file reader hands a record to a table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "value.h"

// Only the member of `kind` counts; a null cell has none. Unlike a Value it makes no copy of a text and needs no
// allocation, so a reader can fill one per cell of millions.
struct FieldCell {
    FieldKind kind = FieldKind::Text;
    bool null = false;
    int32_t integer = 0;
    double number = 0;
    bool boolean = false;
    Date date;
    std::string_view text;  // UTF-8, valid while the cell is in use
};

// The same value as a Value.
inline Value ValueOfCell(const FieldCell& cell) {
    if (cell.null) return Value{};
    switch (cell.kind) {
        case FieldKind::Integer:
            return Value{cell.integer};
        case FieldKind::Float:
            return Value{cell.number};
        case FieldKind::Boolean:
            return Value{cell.boolean};
        case FieldKind::Date:
            return Value{cell.date};
        case FieldKind::Text:
            return Value{std::string(cell.text)};
    }
    return Value{};
}
