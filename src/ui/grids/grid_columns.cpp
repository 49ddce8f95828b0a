// Column widths of the main window's grids over the core's fields, headings, number display and cell marks.
#include "grids/grid_columns.h"

#include <map>

#include "model/grid_cell_marks.h"

namespace {

// In the two segment grids every column is 75 px wide unless kWidths says otherwise; columns of
// every other grid start at 64 px.
constexpr int kSegmentColumnWidth = 75;
constexpr int kDefaultColumnWidth = 64;

// Widths of the columns of the pump grid and the two consumer grids, in column order.
const std::map<GridKind, std::vector<int>> kWidths = {
    {GridKind::Pumps, {125, 85, 144, 140}},
    {GridKind::Consumers, {330, 0, 0, 0, 0, 0, 0, 0}},
    {GridKind::ConsumerResults, {184, 52, 71, 63, 0, 40, 71, 76, 0, 72, 71, 63, 0, 75, 265, 0}},
};

QString FromStd(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

std::vector<GridColumn> GridColumns(GridKind kind) {
    // Segments and their results share the wider default width.
    const bool segments = kind == GridKind::Segments || kind == GridKind::SegmentResults;
    const std::vector<std::string> fields = GridFields(kind);
    std::vector<GridColumn> columns;
    for (size_t i = 0; i < fields.size(); ++i) {
        const std::string& f = fields[i];
        QStringList lines;
        for (const std::string& line : GridHeadingLines(kind, f)) lines << FromStd(line);
        GridColumn c{FromStd(f), lines.join('\n'), kDefaultColumnWidth};
        if (segments) c.width = kSegmentColumnWidth;
        // A positive entry in kWidths wins over both defaults, and a zero keeps the default. For
        // example, Consumers gets 330 for column 0 and 64 for column 1. The vector must hold an
        // entry for every field of its grid, because it is indexed by field position.
        if (const auto w = kWidths.find(kind); w != kWidths.end() && w->second[i] > 0) c.width = w->second[i];
        c.decimals = kGridDecimals;
        c.grouped = GroupedGridField(f);
        const GridColumnMarks marks = GridColumnMarksOf(kind, f);
        c.blankZero = marks.blankZero;
        c.headBefore = FromStd(marks.headBefore);
        c.headAfter = FromStd(marks.headAfter);
        c.redWhenNegative = FromStd(marks.redWhenNegative);
        columns.push_back(c);
    }
    // The pump grid keeps its last heading; in the other grids the last column is the node number
    // and is left without a heading.
    if (kind != GridKind::Pumps) columns.back().heading.clear();  // the hidden node column
    return columns;
}

QStringList VisibleFields(GridKind kind, const CalcSettings& settings) {
    QStringList fields;
    // The core decides visibility from the settings' codes; this only converts the result to Qt
    // strings.
    const std::vector<std::string> visible =
        VisibleGridFields(kind, CodeOf(settings.schemeKind), CodeOf(settings.consumersMode), settings.heatWanted);
    for (const std::string& f : visible) fields << FromStd(f);
    return fields;
}

// A field with no column of its name is skipped, so the result can be shorter than `fields`. The
// names must match exactly, case included. For example, fields {"B","X","A"} over columns A, B
// give {1, 0}.
std::vector<int> ColumnPositions(const std::vector<GridColumn>& columns, const QStringList& fields) {
    std::vector<int> out;
    for (const QString& f : fields) {
        for (size_t i = 0; i < columns.size(); ++i) {
            if (columns[i].field == f) {
                out.push_back(static_cast<int>(i));
                break;
            }
        }
    }
    return out;
}
