// MemTableModel: a Qt table model over one MemTable, following its changes and its cursor.
#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "model/mem_table.h"
#include "model/scheme_fields.h"

class QAbstractItemView;

// One grid column: the field it shows, its heading and how its values are displayed.
struct GridColumn {
    QString field;           // field name of the table (letter case ignored)
    QString heading;         // heading text, lines joined by "\n"
    int width = 0;           // pixels; 0 keeps the view's default
    int decimals = 3;        // most decimals shown for floats
    bool grouped = true;     // thousands grouped with the grave accent
    bool blankZero = false;  // a zero shows as an empty cell
    // Heads before and after the devices at a node: where the two differ the cell shows both, "before/after",
    // each with three decimals (say "45.120/65.120").
    QString headBefore = {}, headAfter = {};
    // Where this field is below zero (and no pair is shown) the cell's own value shows in red, in the plain
    // general number format.
    QString redWhenNegative = {};
};

// The display text of a float in a grid: at most `decimals` places, trailing zeros dropped, "." as the decimal
// point and, when `grouped`, the thousands separated by the grave accent ("1`234.5").
QString FormatCellNumber(double value, int decimals, bool grouped);

class MemTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    MemTableModel(MemTable& table, std::vector<GridColumn> columns, QObject* parent = nullptr);
    ~MemTableModel() override;

    MemTable& table() const { return table_; }
    const std::vector<GridColumn>& columns() const { return columns_; }
    int fieldIndexOfColumn(int column) const;       // -1 for a column out of range
    int columnOfField(const QString& field) const;  // first column showing `field`, -1 when none
    int columnOfFieldIndex(int field) const;        // first column showing the table's field `field`, -1 when none
    // The first column showing `field` of a scheme table, -1 when none.
    template <typename F>
    int columnOf(F field) const {
        return columnOfFieldIndex(FieldIndex(field));
    }

    // The stored or calculated value of the cell, as the table holds it (no formatting).
    Value cellValue(int row, int column) const;
    // The text the cell shows (what DisplayRole gives).
    QString cellText(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // A cell's tooltip: given the table's row (0-based) and the column, a text, empty for none.
    using CellToolTip = std::function<QString(int row, int column)>;
    void setCellToolTip(CellToolTip toolTip) { toolTip_ = std::move(toolTip); }

    // Keeps `view`'s current row and the table's cursor in step, both ways. A model may serve several views.
    void bindView(QAbstractItemView* view);

    // The current row of the table (0-based), -1 when it is empty or closed.
    int cursorRow() const;

signals:
    // The table's cursor moved to `row` (0-based, -1 on an empty table) while its controls were enabled.
    void cursorMoved(int row);

private:
    // The fields a column reads, as indexes of the table's fields (-1: none).
    struct ColumnFields {
        int shown = -1;
        int headBefore = -1, headAfter = -1, redWhenNegative = -1;
    };
    // How a cell departs from the plain display of its value.
    enum class CellLook { Plain, HeadPair, Red };
    CellLook lookOf(int row, int column) const;
    // The table's row shown at view row `row`; -1 for none (out of range, or the row whose removal is announced).
    int tableRow(int row) const;
    double floatAt(int row, int field) const;

    void onTableChange(TableChange change, int row);
    void followCursor(QAbstractItemView* view, int row);
    void moveTableCursor(int row);

    MemTable& table_;
    std::vector<GridColumn> columns_;
    std::vector<ColumnFields> fields_;
    CellToolTip toolTip_;
    int listenerId_ = 0;
    int rows_ = 0;         // the row count the views were last told
    int removedRow_ = -1;  // the row whose removal is being announced
    bool movingCursor_ = false;
    std::vector<QPointer<QAbstractItemView>> views_;
};
