// The regime table as a workbook sheet: the same rows and columns as the regime CSV.
#pragma once

#include "export/xlsx_workbook.h"
#include "regime/regime_check.h"

inline constexpr const char* kRegimeSheetName = "Режим";

// Headed by the CSV's column names, one row per node in ascending order; heads as numbers with 3 decimals, the
// cells the CSV leaves empty empty, the violations as text (red when there are any), the node number frozen.
XlsxSheet RegimeSheet(const RegimeResult& result);
