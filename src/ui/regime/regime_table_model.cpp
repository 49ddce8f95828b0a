// RegimeTableModel: cells, order, filter and the table's files.
#include "regime/regime_table_model.h"

#include <QColor>
#include <algorithm>
#include <array>

#include "base/text_codec.h"
#include "regime/regime_csv.h"

namespace {

// The headings, two lines each, in the order of the columns.
const std::array<QString, RegimeTableModel::ColumnCount> kHeadings = {
    "Узел",
    "Потребители",
    "z,\nм",
    "Подающий\nмин., м",
    "Подающий\nмакс., м",
    "Обратный\nмин., м",
    "Обратный\nмакс., м",
    "Запас на\nзаполнение, м",
    "Запас до наиб.\nв системах, м",
    "Запас до\nвскипания, м",
    "Запас до наим.\nв обратном, м",
    "Запас до наиб.\nв подающем, м",
    "Запас на входе\nнасоса, м",
};

// The node check whose margin a column shows.
std::optional<NodeCheck> CheckOf(int column) {
    // Only the five check margins map to a NodeCheck. PumpInletMargin and every non-margin column
    // give nullopt.
    switch (column) {
        case RegimeTableModel::FillingMargin:
            return NodeCheck::Filling;
        case RegimeTableModel::SystemMaxMargin:
            return NodeCheck::SystemMax;
        case RegimeTableModel::BoilingMargin:
            return NodeCheck::Boiling;
        case RegimeTableModel::ReturnMinMargin:
            return NodeCheck::ReturnMin;
        case RegimeTableModel::SupplyMaxMargin:
            return NodeCheck::SupplyMax;
        default:
            return std::nullopt;
    }
}

// Relies on the margin columns forming one contiguous run in the enum, from FillingMargin to
// PumpInletMargin.
bool IsMargin(int column) {
    return column >= RegimeTableModel::FillingMargin && column <= RegimeTableModel::PumpInletMargin;
}

// A text is quoted only when it holds a comma, a quote or a newline, and inner quotes are doubled:
// a "b" becomes "a ""b""".
QString CsvText(const QString& text) {
    if (!text.contains(',') && !text.contains('"') && !text.contains('\n')) return text;
    return '"' + QString(text).replace("\"", "\"\"") + '"';
}

}  // namespace

// simplified() turns the heading's '\n' into a space, giving "z, м" for "z,\nм". at() throws for a
// column outside the table.
QString RegimeColumnHeading(int column) {
    return kHeadings.at(column).simplified();
}

// consumers_ holds one string per node, indexed by the node's position in result.nodes. That index
// is the offset of the pointer find() returns. Names are joined with ", " in record order, and
// consumers on nodes missing from the result are skipped. An unnamed consumer adds nothing and no
// separator.
RegimeTableModel::RegimeTableModel(const Scheme& scheme, const RegimeResult& result, QObject* parent)
    : QAbstractTableModel(parent), result_(result), consumers_(result.nodes.size()) {
    if (result.withConsumers) {
        const ConsumerTable& consumers = scheme.consumers;
        for (int row = 0; row < consumers.RecordCount(); ++row) {
            const NodeRegime* n = result.find(consumers.integerAt(row, ConsumerField::Node));
            if (!n) continue;
            QString& names = consumers_[n - result.nodes.data()];
            const std::string* name = consumers.storedTextAt(row, ConsumerField::Name);
            const std::string_view trimmed = name ? TrimBlanks(*name) : std::string_view();
            names += (names.isEmpty() ? "" : ", ") + QString::fromUtf8(trimmed.data(), qsizetype(trimmed.size()));
        }
    }
    // sorted_ is worked out once here; filtering later only picks from it.
    sorted_.resize(result.nodes.size());
    for (size_t i = 0; i < sorted_.size(); ++i) sorted_[i] = static_cast<int>(i);
    // Worst margin first; nodes where no check applies last; equal margins in node order.
    std::stable_sort(sorted_.begin(), sorted_.end(), [this](int a, int b) {
        const std::optional<double> ma = worstMargin(result_.nodes[a]), mb = worstMargin(result_.nodes[b]);
        if (ma.has_value() != mb.has_value()) return ma.has_value();
        return ma && *ma < *mb;
    });
    arrange();
}

// Only the node the pump's inlet is on has this margin; every other node gets nullopt.
std::optional<double> RegimeTableModel::pumpInletMargin(const NodeRegime& n) const {
    if (!result_.pumpInlet || result_.pumpInlet->node != n.node) return std::nullopt;
    return result_.pumpInlet->check.margin;
}

std::optional<double> RegimeTableModel::worstMargin(const NodeRegime& n) const {
    std::optional<double> worst = n.worstMargin();
    if (const std::optional<double> inlet = pumpInletMargin(n); inlet && (!worst || *inlet < *worst)) worst = inlet;
    return worst;
}

// A negative inlet margin counts as a violation even when the node's own checks pass.
bool RegimeTableModel::violated(const NodeRegime& n) const {
    const std::optional<double> inlet = pumpInletMargin(n);
    return n.violated() || (inlet && *inlet < 0);
}

// Rows are taken from sorted_ in its order, dropping nodes without a violation while the filter is
// on. The whole model is reset because the set of rows changes.
void RegimeTableModel::arrange() {
    beginResetModel();
    rows_.clear();
    for (int i : sorted_)
        if (!onlyViolations_ || violated(result_.nodes[i])) rows_.push_back(i);
    endResetModel();
}

// No reset happens when the filter already has this state.
void RegimeTableModel::setOnlyViolations(bool only) {
    if (only == onlyViolations_) return;
    onlyViolations_ = only;
    arrange();
}

// rows_ maps a shown row to an index into result.nodes. at() throws for a row outside rowCount.
const NodeRegime& RegimeTableModel::nodeAt(int row) const {
    return result_.nodes.at(rows_.at(row));
}

// The consumers column leads to the node's first consumer record when it has one (row ≥ 0). Every
// other case leads to the node's segment row.
RegimeTableModel::Target RegimeTableModel::targetAt(int row, int column) const {
    const NodeRegime& n = nodeAt(row);
    if (column == ConsumersColumn && n.firstConsumerRow >= 0) return {true, n.firstConsumerRow};
    return {false, n.segmentRow};
}

// nullopt means the column is not a margin, or its check does not apply at this node. The cell
// then stays blank.
std::optional<double> RegimeTableModel::marginAt(int row, int column) const {
    const NodeRegime& n = nodeAt(row);
    if (column == PumpInletMargin) return pumpInletMargin(n);
    const std::optional<NodeCheck> check = CheckOf(column);
    if (!check || !n.check(*check).applies) return std::nullopt;
    return n.check(*check).margin;
}

// Return-pipe columns are unused in a single-pipe result, and consumer columns are unused when the
// result has no consumers.
bool RegimeTableModel::columnUnused(int column) const {
    const bool returnColumn = column == ReturnMinColumn || column == ReturnMaxColumn || column == ReturnMinMargin;
    const bool consumerColumn = column == ConsumersColumn || column == FillingMargin || column == SystemMaxMargin;
    return (returnColumn && !result_.twoPipe) || (consumerColumn && !result_.withConsumers);
}

// Only the node column carries both a number and a text. The consumers column is looked up through
// rows_[row] because consumers_ is indexed by node, not by shown row.
RegimeTableModel::Cell RegimeTableModel::cell(int row, int column) const {
    const NodeRegime& n = nodeAt(row);
    switch (column) {
        case NodeColumn:
            return {static_cast<double>(n.node), QString::number(n.node)};
        case ConsumersColumn:
            return {std::nullopt, consumers_[rows_[row]]};
        case TerrainColumn:
            return {n.terrain, {}};
        case SupplyMinColumn:
            return {n.supplyMin, {}};
        case SupplyMaxColumn:
            return {n.supplyMax, {}};
        case ReturnMinColumn:
            return {result_.twoPipe ? std::optional(n.returnMin) : std::nullopt, {}};
        case ReturnMaxColumn:
            return {result_.twoPipe ? std::optional(n.returnMax) : std::nullopt, {}};
        default:
            return {marginAt(row, column), {}};
    }
}

std::vector<int> RegimeTableModel::shownColumns() const {
    std::vector<int> columns;
    for (int column = 0; column < ColumnCount; ++column)
        if (!columnUnused(column)) columns.push_back(column);
    return columns;
}

int RegimeTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int RegimeTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// Display shows the node's own text, or else the number to three decimals. A cell with neither
// shows an empty string. Negative margins are red, and every column except consumers is
// right-aligned.
QVariant RegimeTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int column = index.column();
    if (role == Qt::DisplayRole) {
        const Cell c = cell(index.row(), column);
        if (column == NodeColumn || !c.number) return c.text;
        return QString::fromStdString(Decimal3(*c.number));
    }
    if (role == Qt::ForegroundRole && IsMargin(column)) {
        const std::optional<double> margin = marginAt(index.row(), column);
        if (margin && *margin < 0) return QColor(Qt::red);
    }
    if (role == Qt::TextAlignmentRole && column != ConsumersColumn) return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::ToolTipRole && column == ConsumersColumn && nodeAt(index.row()).firstConsumerRow >= 0)
        return QString("Двойной щелчок или Enter - к потребителю в таблице потребителей");
    return {};
}

// Only horizontal headers have data. The tooltip is the check's title, or the pump-inlet text for
// its column.
QVariant RegimeTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) return {};
    if (role == Qt::DisplayRole) return kHeadings[section];
    if (role == Qt::ToolTipRole) {
        if (const std::optional<NodeCheck> check = CheckOf(section)) return QString(NodeCheckTitle(*check));
        if (section == PumpInletMargin) return QString("Напор на входе сетевого насоса");
    }
    return {};
}

// Uses the shown columns and the current rows, so filtering and order carry over. Headings become
// single-line and the lines end in "\n".
std::string RegimeTableModel::csv() const {
    const std::vector<int> columns = shownColumns();
    QStringList line;
    for (int column : columns) line << CsvText(RegimeColumnHeading(column));
    std::string text = line.join(',').toStdString() + "\n";
    for (int row = 0; row < rowCount(); ++row) {
        line.clear();
        for (int column : columns) {
            const Cell c = cell(row, column);
            line << (column == NodeColumn || !c.number ? CsvText(c.text) : QString::fromStdString(Decimal3(*c.number)));
        }
        text += line.join(',').toStdString() + "\n";
    }
    return text;
}

// Two-line headings are kept as separate lines. The node column is written as a number with no
// decimals, taken from its cell's number. Negative margins are red, and a cell with neither number
// nor text stays empty.
XlsxSheet RegimeTableModel::sheet() const {
    XlsxSheet sheet;
    sheet.name = "Режим";
    const std::vector<int> columns = shownColumns();
    for (int column : columns) {
        std::vector<std::string> lines;
        for (const QString& part : kHeadings[column].split('\n')) lines.push_back(part.toStdString());
        sheet.headings.push_back(lines);
    }
    sheet.frozenColumns = 1;
    for (int row = 0; row < rowCount(); ++row) {
        std::vector<XlsxCell>& cells = sheet.rows.emplace_back();
        for (int column : columns) {
            const Cell c = cell(row, column);
            if (column == NodeColumn) {
                cells.push_back(XlsxCell::Number(*c.number, 0));
            } else if (c.number) {
                XlsxCell number = XlsxCell::Number(*c.number, 3);
                number.red = IsMargin(column) && *c.number < 0;
                cells.push_back(number);
            } else {
                cells.push_back(c.text.isEmpty() ? XlsxCell{} : XlsxCell::Text(c.text.toStdString()));
            }
        }
    }
    return sheet;
}
