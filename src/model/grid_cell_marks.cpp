// Marked cells of the segment grid and the segment result grid.
#include "model/grid_cell_marks.h"

#include <array>

#include "model/number_format.h"

namespace {

double FieldOfRow(const MemTable& table, int row, std::string_view field) {
    const int f = table.fieldIndex(field);
    if (f < 0 || row < 0 || row >= table.RecordCount()) return 0;
    return ValueToFloat(table.valueAt(row, f));
}

// Each head column of the result grid with the fields of the heads before and after the node's devices.
struct HeadColumn {
    std::string_view field, before, after;
};
constexpr std::array<HeadColumn, 4> kHeadColumns = {{
    {"naporp11", "naporp11", "naporp12"},
    {"naporp22", "naporp21", "naporp22"},
    {"naporo11", "naporo11", "naporo12"},
    {"naporo22", "naporo21", "naporo22"},
}};

GridCellMark SegmentResultMark(const MemTable& table, int row, std::string_view field) {
    using Kind = GridCellMark::Kind;
    if (field == "Abonent") return FieldOfRow(table, row, field) == 0 ? GridCellMark{Kind::Blank} : GridCellMark{};
    for (const HeadColumn& c : kHeadColumns) {
        if (c.field != field) continue;
        // A pair of heads wins over the red negative head.
        const double before = FieldOfRow(table, row, c.before);
        const double after = FieldOfRow(table, row, c.after);
        if (before != after) return {Kind::HeadPair, before, after};
        const bool negative = (field == "naporp11" && FieldOfRow(table, row, "naporp12") < 0) ||
                              (field == "naporp22" && FieldOfRow(table, row, "naporp22") < 0);
        return negative ? GridCellMark{Kind::NegativeHead} : GridCellMark{};
    }
    return {};
}

}  // namespace

GridCellMark GridCellMarkOf(GridKind kind, const MemTable& table, int row, std::string_view field) {
    if (kind == GridKind::Segments) {
        const bool flow = field == "gp1" || field == "go1";
        return flow && FieldOfRow(table, row, field) == 0 ? GridCellMark{GridCellMark::Kind::Blank} : GridCellMark{};
    }
    if (kind == GridKind::SegmentResults) return SegmentResultMark(table, row, field);
    return {};
}

std::string HeadPairText(double before, double after) {
    return FormatNumber(3, 0, before) + "/" + FormatNumber(3, 0, after);
}
