// The regime table as a workbook sheet.
#include "export/regime_sheet.h"

#include <sstream>

#include "regime/regime_csv.h"

namespace {

XlsxCell Head(double value) {
    return XlsxCell::Number(value, 3);
}

// Gives an empty cell rather than dropping the cell, so every later column stays under its CSV
// heading.
XlsxCell HeadIf(bool shown, double value) {
    return shown ? Head(value) : XlsxCell{};
}

// Shows the limit only for a check that applies at the node; other nodes get an empty cell.
XlsxCell Limit(const CheckMargin& check) {
    return HeadIf(check.applies, check.limit);
}

// Joins the keys of the violated checks in kNodeChecks order with ';', for example two violations
// as "key1;key2". A node without violations gets an empty cell, not an empty text.
XlsxCell Violations(const NodeRegime& n) {
    std::string keys;
    for (NodeCheck check : kNodeChecks) {
        if (!n.check(check).violated()) continue;
        if (!keys.empty()) keys += ';';
        keys += NodeCheckKey(check);
    }
    if (keys.empty()) return {};
    XlsxCell cell = XlsxCell::Text(keys);
    cell.red = true;
    return cell;
}

// The cell order must follow the columns of kRegimeCsvHeader, since RegimeSheet takes the headings
// from there. Return heads are blank for a one-pipe scheme, and the building head is blank at a
// node without consumers.
std::vector<XlsxCell> Row(const NodeRegime& n, bool twoPipe) {
    return {XlsxCell::Number(n.node, 0),
            Head(n.terrain),
            Head(n.supplyMin),
            Head(n.supplyMax),
            HeadIf(twoPipe, n.returnMin),
            HeadIf(twoPipe, n.returnMax),
            HeadIf(n.consumerCount > 0, n.building),
            Limit(n.check(NodeCheck::Boiling)),
            Limit(n.check(NodeCheck::Filling)),
            Limit(n.check(NodeCheck::SystemMax)),
            Limit(n.check(NodeCheck::ReturnMin)),
            Limit(n.check(NodeCheck::SupplyMax)),
            Violations(n)};
}

}  // namespace

XlsxSheet RegimeSheet(const RegimeResult& result) {
    XlsxSheet sheet;
    sheet.name = kRegimeSheetName;
    std::istringstream header(kRegimeCsvHeader);
    // Each comma-separated name becomes a one-line heading, so a comma inside a column name would
    // split it in two.
    for (std::string column; std::getline(header, column, ',');) sheet.headings.push_back({column});
    sheet.frozenColumns = 1;
    sheet.rows.reserve(result.nodes.size());
    for (const NodeRegime& n : result.nodes) sheet.rows.push_back(Row(n, result.twoPipe));
    return sheet;
}
