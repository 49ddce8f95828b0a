// The network solution as a workbook: the sheets "Участки", "Потребители" and "Узлы", as the window's grids show them.
#pragma once

#include <string>
#include <vector>

#include "export/xlsx_workbook.h"
#include "network/network_tables.h"

// One sheet per table: its headings line by line over frozen first column, numbers with the table's decimals, a
// consumer's share below 95 % of its design flow in red.
std::vector<XlsxSheet> NetworkSheets(const std::vector<NetworkTable>& tables);

// Writes the tables of `solution` as a workbook at `path`; an error text naming the file, empty on success.
std::string WriteNetworkWorkbook(const std::string& path, const Scheme& scheme, const NetworkSolution& solution);
