// SchemeGrid: a read-only grid over a scheme table with painted four-line headings.
#pragma once

#include <QColor>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

#include "grids/grid_columns.h"
#include "grids/mem_table_model.h"

// Horizontal header painting each column's heading lines at 2, 20, 35 and 50 pixels from the top.
class HeadingView : public QHeaderView {
    Q_OBJECT
public:
    static constexpr int kHeight = 64;
    HeadingView(QColor background, QWidget* parent = nullptr);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sizeHint() const override;

private:
    QColor background_;
};

// Paints a cell that brings its own text colour (a red head) on the window colour even when it is selected, so
// that the colour stays readable; every other cell as usual.
class OwnColourDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class SchemeGrid : public QTableView {
    Q_OBJECT
public:
    SchemeGrid(GridKind kind, MemTable& table, QWidget* parent = nullptr);

    GridKind kind() const { return kind_; }
    MemTableModel* tableModel() const { return model_; }

    // Hides every column, then shows the columns at `positions` (0-based).
    void showOnlyColumns(const std::vector<int>& positions);
    // Shows exactly the fields the settings call for.
    void showFieldsFor(const CalcSettings& settings);
    // Whether the grid shows the column of `field` of its table.
    template <typename F>
    bool isFieldVisible(F field) const {
        return isColumnShown(model_->columnOf(field));
    }

    // The selected cells as tab-separated text, rows in order, one line per row.
    QString selectedCellsText() const;

signals:
    void characterTyped(const QString& text);  // a printable character (the search step)
    void navigationKeyReleased();              // Page Up/Down, End, Home or an arrow key released
    void escapePressed();
    void enterPressed();  // Enter or the keypad's Enter: the record grids change the current record
    void cellClicked();

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void updateGeometries() override;

private:
    bool isColumnShown(int column) const { return column >= 0 && !isColumnHidden(column); }
    int fittedWidth(size_t column) const;
    // The texts a calculated column may show, all of them: its width fits the longest.
    std::vector<std::string> fixedTexts(size_t column) const;
    void createFrozenColumn(QColor headingColour);
    void placeFrozenColumn();

    GridKind kind_;
    MemTableModel* model_;
    OwnColourDelegate* delegate_;
    QTableView* frozen_ = nullptr;  // the segment number kept in view when scrolling sideways
};
