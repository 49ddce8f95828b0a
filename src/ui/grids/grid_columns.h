// The columns of the main window's five grids and the column sets the settings select.
#pragma once

#include <QStringList>
#include <vector>

#include "grids/mem_table_model.h"

enum class GridKind {
    Segments,         // DBGrid1 on Shem, page 1
    Pumps,            // DBGrid5 on Nasos, page 2
    Consumers,        // DBGrid3 on Abonent, page 3
    SegmentResults,   // DBGrid2 on Shem, page 4
    ConsumerResults,  // DBGrid4 on Abonent, page 5
};

// Every column of the grid in order. Headings of the four painted grids hold their lines joined by "\n";
// the last column of those grids (a node number) is never shown.
std::vector<GridColumn> GridColumns(GridKind kind);

// The fields shown for the scheme kind (vid: 0 one-pipe, 1 two-pipe), the consumer choice (ispotreb) and the
// heat choice (flagteplo). The pump grid and the consumer grid always show all but their hidden columns.
QStringList VisibleFields(GridKind kind, int vid, int ispotreb, bool flagteplo);

// Positions (0-based) of `fields` in `columns`, in the order of `fields`; the first column of each name.
std::vector<int> ColumnPositions(const std::vector<GridColumn>& columns, const QStringList& fields);
