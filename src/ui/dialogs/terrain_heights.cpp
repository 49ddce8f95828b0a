// TerrainHeights, the terrain heights of the scheme's nodes: one row per node, edited and written back to Shem on
// closing.
#include "dialogs/terrain_heights.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <map>

#include "common/help.h"
#include "common/number_edit.h"
#include "dialogs/dialog_fields.h"
#include "dialogs/terrain_group_input.h"
#include "model/scheme_tables.h"
#include "model/table_guards.h"

namespace {

constexpr int kNodeColumn = 0;
constexpr int kHeightColumn = 1;
// Column widths and row height go to FitColumns; kGridHeight is the fixed height returned by
// HeightGrid::sizeHint.
constexpr int kNodeWidth = 88, kHeightWidth = 113, kRowHeight = 20, kGridHeight = 300;
const char* const kFillText = "Идет процесс. Подождите пожалуйста...";

// Heights are typed into the program's numeric field.
class HeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Each height edit opens a NumberEdit showing three decimals, right-aligned like the cell.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* edit = new NumberEdit(parent);
        edit->setDisplayDecimals(3);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return edit;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        // The editor starts from the cell's EditRole value read as a double.
        static_cast<NumberEdit*>(editor)->setValue(index.data(Qt::EditRole).toDouble());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        // The edited value reaches the table through HeightTableModel::setData.
        model->setData(index, static_cast<NumberEdit*>(editor)->value());
    }
};

}  // namespace

// ---- the node table's model and grid ----

Qt::ItemFlags HeightTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = MemTableModel::flags(index);
    // Only the height column is editable; node numbers stay read-only.
    if (index.isValid() && index.column() == kHeightColumn) f |= Qt::ItemIsEditable;
    return f;
}

bool HeightTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    MemTable& t = table();
    // Other roles, the node column and rows past the end are refused with false.
    if (role != Qt::EditRole || index.column() != kHeightColumn || index.row() >= t.RecordCount()) return false;
    // Records are counted from 1, so row 0 is record 1; the cursor moves only when it is not
    // already there.
    if (t.RecNo() != index.row() + 1) t.SetRecNo(index.row() + 1);
    t.Edit();  // the table's edit hook marks the row as changed
    t.FieldAt(FieldIndex(TerrainField::Height)).setFloat(value.toDouble());
    t.Post();
    return true;
}

void HeightGrid::commitOpenEditor() {
    const QModelIndex current = currentIndex();
    // indexWidget returns the open editor of the current cell, if any; its value is pushed through
    // the delegate so it is not lost when the window closes or the group input opens.
    if (QWidget* editor = current.isValid() ? indexWidget(current) : nullptr)
        itemDelegateForIndex(current)->setModelData(editor, model(), current);
}

QSize HeightGrid::sizeHint() const {
    // The header's total section width plus the vertical scroll bar and both frame edges gives the
    // width; the height is fixed at kGridHeight.
    return {horizontalHeader()->length() + verticalScrollBar()->sizeHint().width() + 2 * frameWidth(), kGridHeight};
}

void HeightGrid::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter) {
        QTableView::keyPressEvent(event);
        return;
    }
    // Enter opens the height cell of the current row even when the current cell is the node
    // number; during editing the key is only consumed here.
    if (state() != EditingState && currentIndex().isValid()) edit(model()->index(currentIndex().row(), kHeightColumn));
    event->accept();
}

// ---- the window ----

TerrainHeights::TerrainHeights(Scheme& scheme, WaitReporter& progress, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      scheme_(scheme),
      progress_(progress) {
    setObjectName("terrainHeights");
    setWindowTitle("Ввод рельефа местности");
    DefineTable(nodes_);
    // The hook returns true only while filled_ is false, that is, while fillNodes is appending
    // rows.
    nodes_.OnNewRecord = [this](MemTable&) { return !filled_; };
    // After filling, every edit that goes through the table's edit state marks its row as edited,
    // which is how grid edits reach writeHeights.
    nodes_.AfterEdit = [this](MemTable&) {
        if (filled_) nodes_.field(TerrainField::Edited).setBoolean(true);
    };
    createHeightGrid();
    groupInputButton = MakeButton(this, "groupInputButton", "Групповой ввод геодезической высоты");
    exitButton = MakeButton(this, "exitButton", "Выход");
    // Neither button becomes the default, so Enter is not turned into a click on one of them.
    for (QPushButton* b : {groupInputButton, exitButton}) b->setAutoDefault(false);
    layOut();
    // Built once on the same node table, so its range and height fields keep their values between
    // openings.
    groupInput_ = new TerrainGroupInput(nodes_, this);
    connect(groupInputButton, &QPushButton::clicked, this, &TerrainHeights::openGroupInput);
    connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
    InstallHelpKey(this);
}

void TerrainHeights::createHeightGrid() {
    model_ =
        new HeightTableModel(nodes_,
                             {GridColumn{StoredFieldName(TerrainField::Node), "№ узла", kNodeWidth},
                              GridColumn{StoredFieldName(TerrainField::Height), "Геодезич.высота (м)", kHeightWidth}},
                             this);
    heightGrid = new HeightGrid(this);
    heightGrid->setObjectName("heightGrid");
    heightGrid->setModel(model_);
    heightGrid->setItemDelegate(new HeightDelegate(heightGrid));
    heightGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any key or a double-click starts editing, but flags() allows it only in the height column.
    heightGrid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                                QAbstractItemView::EditKeyPressed);
    // Tab leaves the grid for the buttons instead of moving between cells.
    heightGrid->setTabKeyNavigation(false);
    heightGrid->verticalHeader()->hide();
    heightGrid->horizontalHeader()->setHighlightSections(false);
    FitColumns(heightGrid, {kNodeWidth, kHeightWidth}, kRowHeight);
    heightGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    heightGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    heightGrid->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    model_->bindView(heightGrid);
}

// The bold heading, the grid in the middle, the group input under it and "Выход" centred at the bottom; the window
// just holds them.
void TerrainHeights::layOut() {
    QLabel* heading = MakeLabel(this, "Ввод высоты рельефа местности", "heading");
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 12);
    layout->addWidget(heading);
    layout->addWidget(heightGrid, 0, Qt::AlignHCenter);
    layout->addSpacing(4);
    layout->addWidget(groupInputButton);
    layout->addLayout(CentredButtons({exitButton}));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TerrainHeights::~TerrainHeights() {
    // The grid, its model and the group input use the node table, which is destroyed before the child widgets.
    delete groupInput_;
    // The grid is deleted before its model so that it never refers to a deleted model.
    delete heightGrid;
    delete model_;
}

void TerrainHeights::showEvent(QShowEvent* event) {
    SetHelpTopic("shag4");
    QDialog::showEvent(event);
    // The node list is rebuilt on every showing of the window.
    if (!fillNodes()) {
        // A cancelled filling closes the window at once; nothing is marked as edited, so nothing is written.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    // Editing starts on the height of the first row.
    heightGrid->setCurrentIndex(model_->index(0, kHeightColumn));
    heightGrid->setFocus();
}

bool TerrainHeights::fillNodes() {
    filled_ = false;
    closeAsked_ = false;
    SegmentTable& segments = scheme_.segments;
    // Keep the segment-table scan guard alive for the whole fill.
    TableScan segmentScan(segments);
    nodes_.Close();
    nodes_.Open();
    // Paired with EnableControls on each of the three ways this method returns.
    nodes_.DisableControls();
    setFilling(true);
    struct EndFilling {
        TerrainHeights& window;
        ~EndFilling() { window.setFilling(false); }
    } endFilling{*this};
    const int count = segments.RecordCount();
    // ShowProgress is called with 1 before the loop, 0 for each step and -1 to finish.
    progress_.ShowProgress(1, 0, count, true, kFillText);
    // Every segment end in table order, the start before the end: sorted on the node number with equal numbers
    // left in that order, the first of each run is the row the node keeps.
    std::vector<NodeHeight> ends;
    ends.reserve(2 * static_cast<size_t>(count));
    constexpr SegmentField kEnds[2][2] = {{SegmentField::InletNode, SegmentField::InletTerrain},
                                          {SegmentField::OutletNode, SegmentField::OutletTerrain}};
    for (int row = 0; row < count; ++row) {
        // A false step result means the user cancelled; closeAsked_ is set by done() when a close
        // arrives while events run during the fill.
        if (!progress_.ShowProgress(0, row + 1, count, true, kFillText) || closeAsked_) {
            progress_.ShowProgress(-1, 0, 0, false, kFillText);
            nodes_.EnableControls();
            return false;
        }
        // Each segment adds its inlet end, then its outlet end.
        for (const auto& [node, height] : kEnds)
            ends.push_back({segments.integerAt(row, node), segments.floatAt(row, height)});
    }
    // Example: segments 1→2 and 2→3 give ends 1, 2, 2, 3. The stable sort keeps segment one's
    // outlet before segment two's inlet, so unique leaves node 2 with segment one's outlet height.
    std::stable_sort(ends.begin(), ends.end(),
                     [](const NodeHeight& a, const NodeHeight& b) { return a.node < b.node; });
    ends.erase(std::unique(ends.begin(), ends.end(),
                           [](const NodeHeight& a, const NodeHeight& b) { return a.node == b.node; }),
               ends.end());
    appendNodes(ends);
    progress_.ShowProgress(-1, 0, 0, false, kFillText);
    if (closeAsked_) {  // asked while the progress window closed: closing as a cancelled filling does
        nodes_.EnableControls();
        return false;
    }
    // Set only after appending, so the AfterEdit hook did not mark any filled row as edited.
    filled_ = true;
    nodes_.First();
    nodes_.EnableControls();
    return true;
}

void TerrainHeights::setFilling(bool filling) {
    filling_ = filling;
    // While filling, the grid and both buttons are disabled, so only a window close can interrupt.
    for (QWidget* command : std::initializer_list<QWidget*>{heightGrid, groupInputButton, exitButton})
        command->setEnabled(!filling);
}

void TerrainHeights::appendNodes(const std::vector<NodeHeight>& nodes) {
    nodes_.reserve(static_cast<int>(nodes.size()));
    // The field handles are taken once before the loop and written for each appended row.
    Field number = nodes_.field(TerrainField::Node), height = nodes_.field(TerrainField::Height),
          edited = nodes_.field(TerrainField::Edited);
    for (const NodeHeight& node : nodes) {
        nodes_.Append();
        number.setInteger(node.node);
        height.setFloat(node.height);
        edited.setBoolean(false);
        nodes_.Post();
    }
}

void TerrainHeights::openGroupInput() {
    // Commit any height still open in the grid before the group input edits the same table.
    heightGrid->commitOpenEditor();
    // Modal; on Записать the group input has already written and marked the rows in range.
    groupInput_->exec();
    heightGrid->setFocus();
}

void TerrainHeights::done(int result) {
    // Escape, the close box and Выход all arrive here; during a fill the close is deferred to
    // fillNodes.
    if (filling_) {
        closeAsked_ = true;  // the filling stops at its next step and the window closes then
        return;
    }
    // Every close, accepted or rejected, writes the edited heights back.
    heightGrid->commitOpenEditor();
    writeHeights();
    QDialog::done(result);
}

void TerrainHeights::writeHeights() {
    // The node table is closed after each write and also when fillNodes returns false, so a second
    // call writes nothing.
    if (!nodes_.IsOpen()) return;
    progress_.ShowWaitWindow(1, "Запись высот...");
    // The edited heights by node; the table holds one row per node.
    std::map<int32_t, double> edited;
    // Only rows marked Edited are collected, keyed by node number.
    for (int row = 0; row < nodes_.RecordCount(); ++row)
        if (nodes_.booleanAt(row, TerrainField::Edited))
            edited.emplace(nodes_.integerAt(row, TerrainField::Node), nodes_.floatAt(row, TerrainField::Height));
    {
        SegmentTable& segments = scheme_.segments;
        TableScan scan(segments);
        constexpr SegmentField kNodes[2] = {SegmentField::InletNode, SegmentField::OutletNode};
        Field heights[2] = {segments.field(SegmentField::InletTerrain), segments.field(SegmentField::OutletTerrain)};
        // Example: node 2 edited to 150 sets segment 1's outlet height and segment 2's inlet
        // height to 150.
        for (int row = 0; row < segments.RecordCount(); ++row) {
            for (int end = 0; end < 2; ++end) {
                const auto found = edited.find(segments.integerAt(row, kNodes[end]));
                if (found == edited.end()) continue;
                // Records are counted from 1.
                segments.SetRecNo(row + 1);
                segments.Edit();
                heights[end].setFloat(found->second);
                segments.Post();
                scheme_.modified = true;
                // Heights move the heads: the shown results are stale.
                scheme_.recalcNeeded = true;
            }
        }
    }
    // Cleared before Close, so filled() reports false and the AfterEdit hook stops marking rows.
    filled_ = false;
    nodes_.Close();
    progress_.ShowWaitWindow(-1, "Запись высот...");
}
