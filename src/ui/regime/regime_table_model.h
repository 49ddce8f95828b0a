// RegimeTableModel: the regime checks as a table, one row per node a main line reaches: node, consumers, terrain,
// heads and each check's margin; worst margin first, optionally only the nodes that break a check.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <optional>
#include <vector>

#include "export/xlsx_workbook.h"
#include "model/scheme.h"
#include "regime/regime_check.h"

class RegimeTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        NodeColumn,
        ConsumersColumn,
        TerrainColumn,
        SupplyMinColumn,
        SupplyMaxColumn,
        ReturnMinColumn,
        ReturnMaxColumn,
        FillingMargin,
        SystemMaxMargin,
        BoilingMargin,
        ReturnMinMargin,
        SupplyMaxMargin,
        PumpInletMargin,
        ColumnCount
    };

    // Where a row leads in the main window's result grids: the node's first consumer or its first segment (rows of
    // their tables).
    struct Target {
        bool consumer = false;
        int row = -1;
    };

    // `result` must be the checks of `scheme` and outlive the model; the consumers' names are read once here.
    RegimeTableModel(const Scheme& scheme, const RegimeResult& result, QObject* parent = nullptr);

    // Only the nodes where a check is violated (at the node or the network pump's inlet), or every node.
    void setOnlyViolations(bool only);
    bool onlyViolations() const { return onlyViolations_; }

    // The node of row `row` (as shown) and where it leads from `column`: the consumers' cell of a node with
    // consumers goes to its first consumer, any other cell to its first segment.
    const NodeRegime& nodeAt(int row) const;
    Target targetAt(int row, int column) const;
    // The margin of `column` at `row`; nothing where the check does not apply (or the column holds no margin).
    std::optional<double> marginAt(int row, int column) const;
    // A column that means nothing for this scheme (the return pipe of a one-pipe scheme, the consumers without
    // them): the window hides it.
    bool columnUnused(int column) const;

    // The rows as shown, with the shown columns' headings in one line: CSV (UTF-8, comma, numbers with a point and
    // 3 decimals) and a workbook sheet "Режим" (negative margins red).
    std::string csv() const;
    XlsxSheet sheet() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // The value of a cell: a number (a head or margin, m), a text, or nothing.
    struct Cell {
        std::optional<double> number;
        QString text;
    };
    Cell cell(int row, int column) const;
    std::optional<double> pumpInletMargin(const NodeRegime& n) const;
    std::optional<double> worstMargin(const NodeRegime& n) const;
    bool violated(const NodeRegime& n) const;
    std::vector<int> shownColumns() const;
    void arrange();

    const RegimeResult& result_;
    std::vector<QString> consumers_;  // per node of result_, the names of its consumers
    std::vector<int> sorted_;         // places in result_.nodes, worst margin first
    std::vector<int> rows_;           // the rows shown
    bool onlyViolations_ = false;
};

// The heading of a column in one line, as files carry it: "Запас до вскипания, м".
QString RegimeColumnHeading(int column);
