// The piezometric graph handed to a spreadsheet: a workbook with the plotted values and the chart's picture.
#pragma once

#include <string>

#include "profile/piezometric_profile.h"

// Writes an .xlsx workbook at `path` with one sheet "Пьезометр": a heading row with Russian column titles and units,
// then one row per node (node, distance from the stretch's start, terrain, supply heads on arrival and after the
// node, return heads likewise, consumer, building height; numbers as numbers, the return and consumer cells empty
// where the graph shows none), and the picture `png` (PNG bytes; none when empty) placed right of the table. The
// workbook is made in a temporary file beside `path` and put in place only when complete. Returns an error text in
// Russian, empty on success.
std::string WriteProfileWorkbook(const std::string& path, const PiezometricProfile& profile, const std::string& png);
