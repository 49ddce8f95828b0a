// TRelef, the terrain heights of the scheme's nodes: one row per node, edited and written back to Shem on closing.
#pragma once

#include <QDialog>
#include <QTableView>

#include "grids/mem_table_model.h"
#include "model/scheme.h"
#include "model/wait_reporter.h"

class QPushButton;
class TRelefGrup;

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

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class TRelef : public QDialog {
    Q_OBJECT
public:
    // `progress` shows the progress window while the node list is filled (and can cancel it) and the wait window
    // while the heights are written.
    TRelef(Scheme& scheme, WaitReporter& progress, QWidget* parent = nullptr);
    ~TRelef() override;

    // The node table (uz, h, edit), filled when the window opens and closed after writing.
    MemTable& Visota() { return visota_; }
    bool filled() const { return filled_; }
    TRelefGrup* groupInput() const { return grup_; }

    // Writes every edited height into huz1/huz2 of each segment end at that node; the scheme-modified mark only
    // when something was written. Then closes the node table.
    void Zapis();

    HeightGrid* RxDBGrid1;
    QPushButton* BitBtn1;  // "Групповой ввод геодезической высоты"
    QPushButton* BitBtn2;  // "Выход"

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Fills the node table from the segment ends, one row per node; false when the user cancelled.
    bool fillNodes();
    void removeRepeatedNodes();
    void BitBtn1Click();

    Scheme& scheme_;
    WaitReporter& progress_;
    MemTable visota_{"Visota"};
    HeightTableModel* model_;
    TRelefGrup* grup_;
    bool filled_ = false;
};
