// The regime table as CSV.
#include "regime/regime_csv.h"

#include <charconv>
#include <string_view>

#include "model/atomic_file.h"

namespace {

// Appends `value` with 3 decimals, as Decimal3 gives it, without a string of its own: a large network has a million.
void AppendDecimal3(std::string& out, double value) {
    // The fixed format of the largest double has 309 integer digits. With sign, point and 3
    // decimals it fits in 400 chars, so to_chars has room for any value.
    char buffer[400];
    const char* end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3).ptr;
    const std::string_view text(buffer, static_cast<size_t>(end - buffer));
    // Small negatives that round to zero print without a sign: -0.0004 gives "-0.000", which
    // becomes "0.000".
    out += text == "-0.000" ? std::string_view("0.000") : text;
}

void AddNumber(std::string& row, double value) {
    row += ',';
    AppendDecimal3(row, value);
}

void AddEmpty(std::string& row) {
    row += ',';
}

void AddLimit(std::string& row, const CheckMargin& check) {
    // The cell stays empty where the check does not apply, for example ReturnMin in a one-pipe
    // scheme.
    if (check.applies)
        AddNumber(row, check.limit);
    else
        AddEmpty(row);
}

void AddViolations(std::string& row, const NodeRegime& n) {
    row += ',';
    bool first = true;
    for (NodeCheck check : kNodeChecks) {
        if (!n.check(check).violated()) continue;
        if (!first) row += ';';
        row += NodeCheckKey(check);
        first = false;
    }
}

void AddRow(std::string& csv, const NodeRegime& n, bool twoPipe) {
    csv += std::to_string(n.node);
    AddNumber(csv, n.terrain);
    AddNumber(csv, n.supplyMin);
    AddNumber(csv, n.supplyMax);
    if (twoPipe) {
        AddNumber(csv, n.returnMin);
        AddNumber(csv, n.returnMax);
    } else {
        AddEmpty(csv);
        AddEmpty(csv);
    }
    // The building column stays empty without consumers at the node, where `building` keeps its
    // default 0.
    if (n.consumerCount > 0)
        AddNumber(csv, n.building);
    else
        AddEmpty(csv);
    // The limit cells follow the header's column order (boiling first), not the order of
    // NodeCheck.
    AddLimit(csv, n.check(NodeCheck::Boiling));
    AddLimit(csv, n.check(NodeCheck::Filling));
    AddLimit(csv, n.check(NodeCheck::SystemMax));
    AddLimit(csv, n.check(NodeCheck::ReturnMin));
    AddLimit(csv, n.check(NodeCheck::SupplyMax));
    AddViolations(csv, n);
    csv += '\n';
}

}  // namespace

std::string Decimal3(double value) {
    std::string text;
    AppendDecimal3(text, value);
    return text;
}

std::string RegimeCsv(const RegimeResult& result) {
    std::string csv = std::string(kRegimeCsvHeader) + "\n";
    // About 120 bytes are reserved per row, so a large network is not copied over and over as the
    // text grows.
    csv.reserve(csv.size() + result.nodes.size() * 120);
    for (const NodeRegime& n : result.nodes) AddRow(csv, n, result.twoPipe);
    return csv;
}

bool WriteRegimeCsv(const std::string& path, const RegimeResult& result) {
    // The whole text is built in memory first and then handed to the atomic write.
    return WriteFileAtomically(path, RegimeCsv(result));
}
