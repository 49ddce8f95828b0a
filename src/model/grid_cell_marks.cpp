// Marked cells of the segment grid and the segment result grid.
#include "model/grid_cell_marks.h"

#include "model/number_format.h"

namespace {

double FieldOfRow(const MemTable& table, int row, std::string_view field) {
    const int f = table.fieldIndex(field);
    if (f < 0 || row < 0 || row >= table.RecordCount()) return 0;
    return ValueToFloat(table.valueAt(row, f));
}

}  // namespace

GridColumnMarks GridColumnMarksOf(GridKind kind, std::string_view field) {
    GridColumnMarks marks;
    if (kind == GridKind::Segments) {
        // An entered flow shows only where one was entered, on terminal segments.
        marks.blankZero = field == "gp1" || field == "go1";
    } else if (kind == GridKind::SegmentResults) {
        marks.blankZero = field == "Abonent";  // the loss at a consumer only where there is one
        // A head changed by a pump or resistance at its node shows both values; a negative supply head after the
        // node's devices shows in red.
        if (field == "naporp11") marks = {false, "naporp11", "naporp12", "naporp12"};
        if (field == "naporp22") marks = {false, "naporp21", "naporp22", "naporp22"};
        if (field == "naporo11") marks = {false, "naporo11", "naporo12", ""};
        if (field == "naporo22") marks = {false, "naporo21", "naporo22", ""};
    }
    return marks;
}

GridCellMark GridCellMarkOf(GridKind kind, const MemTable& table, int row, std::string_view field) {
    using Kind = GridCellMark::Kind;
    const GridColumnMarks marks = GridColumnMarksOf(kind, field);
    if (!marks.headBefore.empty()) {
        const double before = FieldOfRow(table, row, marks.headBefore);
        const double after = FieldOfRow(table, row, marks.headAfter);
        if (before != after) return {Kind::HeadPair, before, after};  // a pair wins over the red head
    }
    if (!marks.redWhenNegative.empty() && FieldOfRow(table, row, marks.redWhenNegative) < 0)
        return {Kind::NegativeHead};
    if (marks.blankZero && FieldOfRow(table, row, field) == 0) return {Kind::Blank};
    return {};
}

std::string HeadPairText(double before, double after) {
    return FormatNumber(3, 0, before) + "/" + FormatNumber(3, 0, after);
}
