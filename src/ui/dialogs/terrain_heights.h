// TerrainHeights, the terrain heights of the scheme's nodes: one row per node, edited and written back to Shem on
// closing.
#pragma once

#include <QDialog>
#include <QTableView>

#include "grids/mem_table_model.h"
#include "model/scheme.h"
#include "model/wait_reporter.h"

class QPushButton;
class TerrainGroupInput;

// The node table's model: the height column can be edited; an edit goes through the table's edit state.
class HeightTableModel : public MemTableModel {
    Q_OBJECT
public:
    using MemTableModel::MemTableModel;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
};

// The grid of the node table: Enter opens the height of the current row for editing.
class HeightGrid : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;
    // Hands an open editor's value to the table (before the window is closed).
    void commitOpenEditor();
    // As wide as its columns and the scroll bar, 300 pixels high whatever the number of nodes.
    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class TerrainHeights : public QDialog {
    Q_OBJECT
public:
    // `progress` shows the progress window while the node list is filled (and can cancel it) and the wait window
    // while the heights are written.
    TerrainHeights(Scheme& scheme, WaitReporter& progress, QWidget* parent = nullptr);
    ~TerrainHeights() override;

    // One row per node with its height and whether it was edited; filled when the window opens, closed after
    // writing.
    TerrainTable& nodeHeights() { return nodes_; }
    bool filled() const { return filled_; }
    TerrainGroupInput* groupInput() const { return groupInput_; }

    // Writes every edited height into the terrain height of each segment end at that node; the scheme-modified mark
    // only when something was written. Then closes the node table.
    void writeHeights();

    HeightGrid* heightGrid;
    QPushButton* groupInputButton;  // "Групповой ввод геодезической высоты"
    QPushButton* exitButton;        // "Выход"

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct NodeHeight {
        int32_t node;
        double height;
    };
    // Fills the node table from the segment ends, one row per node; false when the user cancelled (or closed the
    // window meanwhile).
    bool fillNodes();
    void setFilling(bool filling);
    // Appends one row per node, not edited.
    void appendNodes(const std::vector<NodeHeight>& nodes);
    void createHeightGrid();
    void layOut();
    void openGroupInput();

    Scheme& scheme_;
    WaitReporter& progress_;
    TerrainTable nodes_{"Visota"};
    HeightTableModel* model_;
    TerrainGroupInput* groupInput_;
    bool filled_ = false;
    // The filling lets events run: a close asked for meanwhile waits for the filling to stop, and the commands
    // are off until then.
    bool filling_ = false;
    bool closeAsked_ = false;
};
