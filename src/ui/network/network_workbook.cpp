// The network workbook's sheets from the solution's tables.
#include "network/network_workbook.h"

namespace {

// Splits a heading at each '\n' into the lines the sheet stacks over its column, so "Q,\nт/ч"
// gives {"Q,", "т/ч"}. A heading without '\n' gives one line, and a trailing '\n' leaves an empty
// last line.
std::vector<std::string> HeadingLines(const std::string& heading) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = heading.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(heading.substr(start, end - start));
    lines.push_back(heading.substr(start));
    return lines;
}

// A number keeps its decimals and is marked red only when its share is Short. Text is carried over
// as it is. An empty cell, and any kind the switch does not name, becomes a default XlsxCell.
XlsxCell SheetCell(const NetworkCell& cell) {
    switch (cell.kind) {
        case NetworkCell::Kind::Number: {
            XlsxCell number = XlsxCell::Number(static_cast<double>(cell.number), cell.decimals);
            number.red = cell.share == NetworkCell::Share::Short;
            return number;
        }
        case NetworkCell::Kind::Text:
            return XlsxCell::Text(cell.text);
        case NetworkCell::Kind::Empty:
            break;
    }
    return {};
}

}  // namespace

// Makes one sheet per table, in the order given, named after the table and with its first column
// frozen. Each row's cells are converted one by one, so the sheets follow the tables' own row
// order.
std::vector<XlsxSheet> NetworkSheets(const std::vector<NetworkTable>& tables) {
    std::vector<XlsxSheet> sheets;
    for (const NetworkTable& table : tables) {
        XlsxSheet sheet;
        sheet.name = table.name;
        sheet.frozenColumns = 1;
        for (const NetworkColumn& column : table.columns) sheet.headings.push_back(HeadingLines(column.heading));
        for (const std::vector<NetworkCell>& row : table.rows) {
            std::vector<XlsxCell> cells;
            cells.reserve(row.size());
            for (const NetworkCell& cell : row) cells.push_back(SheetCell(cell));
            sheet.rows.push_back(std::move(cells));
        }
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

// The sheets are always segments, consumers and nodes, in that order. The result is whatever
// WriteXlsxWorkbook returns.
std::string WriteNetworkWorkbook(const std::string& path, const Scheme& scheme, const NetworkSolution& solution) {
    return WriteXlsxWorkbook(
        path, NetworkSheets({NetworkSegmentTable(scheme, solution), NetworkConsumerTable(scheme, solution),
                             NetworkNodeTable(scheme, solution)}));
}
