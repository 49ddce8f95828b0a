// The cells the grids show otherwise than as their plain number: blanked zeros, head pairs, red negative heads.
#pragma once

#include <string>
#include <string_view>

#include "model/grid_headings.h"
#include "model/mem_table.h"

// What a grid marks in one column.
struct GridColumnMarks {
    bool blankZero = false;             // a zero is left empty (entered flows, the loss at a consumer)
    std::string headBefore, headAfter;  // the heads before and after the node's devices; a pair where they differ
    std::string redWhenNegative;        // where this field is below zero (and no pair is shown) the value is red
};

// The marks of `field`'s column in grid `kind`; only the segment grid and the segment result grid mark cells.
GridColumnMarks GridColumnMarksOf(GridKind kind, std::string_view field);

struct GridCellMark {
    enum class Kind {
        Plain,         // the field's own value as usual
        Blank,         // a zero the grid leaves empty
        HeadPair,      // a head changed by a pump or resistance at the node: "before/after"
        NegativeHead,  // a supply head below zero, shown in red
    };
    Kind kind = Kind::Plain;
    double before = 0, after = 0;  // the two heads of a HeadPair

    bool operator==(const GridCellMark&) const = default;
};

// The mark of the cell of `field` in record `row` (0-based, current order) of `table` shown in grid `kind`.
GridCellMark GridCellMarkOf(GridKind kind, const MemTable& table, int row, std::string_view field);

// The text of a head pair, both with three decimals: "45.120/65.120".
std::string HeadPairText(double before, double after);
