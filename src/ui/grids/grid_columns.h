// The columns of the main window's five grids and the column sets the settings select.
#pragma once

#include <QStringList>
#include <vector>

#include "grids/mem_table_model.h"
#include "model/calc_settings.h"
#include "model/grid_headings.h"

// Every column of the grid in order, with the core's headings (lines joined by "\n"), number display and marks
// and the grid's widths; the last column of the four painted grids (a node number) is never shown.
std::vector<GridColumn> GridColumns(GridKind kind);

// The fields shown for the scheme kind, the consumer choice and the heat choice of `settings`. The pump grid and the
// consumer grid always show all but their hidden columns.
QStringList VisibleFields(GridKind kind, const CalcSettings& settings);

// Positions (0-based) of `fields` in `columns`, in the order of `fields`; the first column of each name.
std::vector<int> ColumnPositions(const std::vector<GridColumn>& columns, const QStringList& fields);
