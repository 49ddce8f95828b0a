// The columns of the main window's five grids: their fields, heading lines and number display, and the column
// sets the settings select. Shared by the grids, the spreadsheet export and the spreadsheet import.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class GridKind {
    Segments,        // the segment grid on Shem, "2. Участки схемы сети"
    Pumps,           // the pump grid on Nasos, "3. Подкачивающие насосы"
    Consumers,       // the consumer grid on Abonent, "4. Потребители"
    SegmentResults,  // the segment result grid on Shem, "Расчетная таблица - УЧАСТКИ"
    ConsumerResults,  // the consumer result grid on Abonent, "Расчетная таблица - ПОТРЕБИТЕЛИ"
};

// Most decimals a grid shows for a float.
inline constexpr int kGridDecimals = 3;

// The fields of every column of the grid, in order; the four grids with painted headings end with a node column
// that is never shown (uz1, or a second uz).
std::vector<std::string> GridFields(GridKind kind);

// The heading lines of `field` in grid `kind`: up to four lines, the unit in brackets on the last one where the
// field has a unit; one line in the pump grid. Empty for a field the grid does not show.
std::vector<std::string> GridHeadingLines(GridKind kind, std::string_view field);

// Whether the grid groups the thousands of `field`'s numbers; the roughness, the specific and total losses and
// the friction factors are shown without grouping.
bool GroupedGridField(std::string_view field);

// The fields shown for the scheme kind (vid: 0 one-pipe, 1 two-pipe), the consumer choice (ispotreb) and the heat
// choice (flagteplo), in column order. The pump grid and the consumer grid always show all but their hidden
// columns.
std::vector<std::string> VisibleGridFields(GridKind kind, int vid, int ispotreb, bool flagteplo);
