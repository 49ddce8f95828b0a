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
const char* const kFillText = "Идет процесс. Подождите пожалуйста...";

// Heights are typed into the program's numeric field.
class HeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* edit = new NumberEdit(parent);
        edit->setDisplayDecimals(3);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return edit;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static_cast<NumberEdit*>(editor)->setValue(index.data(Qt::EditRole).toDouble());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        model->setData(index, static_cast<NumberEdit*>(editor)->value());
    }
};

}  // namespace

// ---- the node table's model and grid ----

Qt::ItemFlags HeightTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = MemTableModel::flags(index);
    if (index.isValid() && index.column() == kHeightColumn) f |= Qt::ItemIsEditable;
    return f;
}

bool HeightTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    MemTable& t = table();
    if (role != Qt::EditRole || index.column() != kHeightColumn || index.row() >= t.RecordCount()) return false;
    if (t.RecNo() != index.row() + 1) t.SetRecNo(index.row() + 1);
    t.Edit();  // the table's edit hook marks the row as changed
    t.FieldByName("h").setFloat(value.toDouble());
    t.Post();
    return true;
}

void HeightGrid::commitOpenEditor() {
    const QModelIndex current = currentIndex();
    if (QWidget* editor = current.isValid() ? indexWidget(current) : nullptr)
        itemDelegateForIndex(current)->setModelData(editor, model(), current);
}

void HeightGrid::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter) {
        QTableView::keyPressEvent(event);
        return;
    }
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
    DefineTerrainHeightTable(nodes_);
    nodes_.OnNewRecord = [this](MemTable&) { return !filled_; };
    nodes_.AfterEdit = [this](MemTable& t) {
        if (filled_) t.FieldByName("edit").setBoolean(true);
    };

    QLabel* heading = MakeLabel(this, "Ввод высоты рельефа местности", "heading");
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);

    model_ = new HeightTableModel(nodes_, {GridColumn{"uz", "№ узла", 88}, GridColumn{"h", "Геодезич.высота (м)", 113}},
                                  this);
    heightGrid = new HeightGrid(this);
    heightGrid->setObjectName("heightGrid");
    heightGrid->setModel(model_);
    heightGrid->setItemDelegate(new HeightDelegate(heightGrid));
    heightGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    heightGrid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                                QAbstractItemView::EditKeyPressed);
    heightGrid->setTabKeyNavigation(false);
    heightGrid->verticalHeader()->hide();
    heightGrid->verticalHeader()->setDefaultSectionSize(20);
    heightGrid->horizontalHeader()->setHighlightSections(false);
    // The design widths, widened where the platform's font needs more for a heading.
    const QFontMetrics headingFont(heightGrid->horizontalHeader()->font());
    const int nodeWidth = std::max(88, headingFont.horizontalAdvance("№ узла") + 16);
    const int heightWidth = std::max(113, headingFont.horizontalAdvance("Геодезич.высота (м)") + 16);
    heightGrid->setColumnWidth(kNodeColumn, nodeWidth);
    heightGrid->setColumnWidth(kHeightColumn, heightWidth);
    heightGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    heightGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    model_->bindView(heightGrid);

    groupInputButton = MakeButton(this, "groupInputButton", "Групповой ввод геодезической высоты");
    exitButton = MakeButton(this, "exitButton", "Выход");
    for (QPushButton* b : {groupInputButton, exitButton}) b->setAutoDefault(false);

    // The grid just holds its two columns; it is 300 pixels high.
    heightGrid->setFixedSize(
        nodeWidth + heightWidth + heightGrid->verticalScrollBar()->sizeHint().width() + 2 * heightGrid->frameWidth(),
        300);
    groupInputButton->setMinimumSize(groupInputButton->sizeHint().width() + 24, 30);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 12);
    layout->addWidget(heading);
    layout->addWidget(heightGrid, 0, Qt::AlignHCenter);
    layout->addSpacing(4);
    layout->addWidget(groupInputButton);
    layout->addLayout(CentredButtons({exitButton}));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    groupInput_ = new TerrainGroupInput(nodes_, this);
    connect(groupInputButton, &QPushButton::clicked, this, &TerrainHeights::openGroupInput);
    connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
    InstallHelpKey(this);
}

TerrainHeights::~TerrainHeights() {
    // The grid, its model and the group input use the node table, which is destroyed before the child widgets.
    delete groupInput_;
    delete heightGrid;
    delete model_;
}

void TerrainHeights::showEvent(QShowEvent* event) {
    SetHelpTopic("shag4");
    QDialog::showEvent(event);
    if (!fillNodes()) {
        // A cancelled filling closes the window at once; nothing is marked as edited, so nothing is written.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    heightGrid->setCurrentIndex(model_->index(0, kHeightColumn));
    heightGrid->setFocus();
}

bool TerrainHeights::fillNodes() {
    filled_ = false;
    closeAsked_ = false;
    MemTable& shem = scheme_.Shem;
    TableScan shemScan(shem);
    nodes_.Close();
    nodes_.Open();
    nodes_.DisableControls();
    setFilling(true);
    struct EndFilling {
        TerrainHeights& window;
        ~EndFilling() { window.setFilling(false); }
    } endFilling{*this};
    const int count = shem.RecordCount();
    progress_.ShowProgress(1, 0, count, true, kFillText);
    // Every segment end in table order, the start before the end: sorted on the node number with equal numbers
    // left in that order, the first of each run is the row the node keeps.
    std::vector<NodeHeight> ends;
    ends.reserve(2 * static_cast<size_t>(count));
    const int columns[2][2] = {{shem.fieldIndex("uz1"), shem.fieldIndex("huz1")},
                               {shem.fieldIndex("uz2"), shem.fieldIndex("huz2")}};
    for (int row = 0; row < count; ++row) {
        if (!progress_.ShowProgress(0, row + 1, count, true, kFillText) || closeAsked_) {
            progress_.ShowProgress(-1, 0, 0, false, kFillText);
            nodes_.EnableControls();
            return false;
        }
        for (const auto& [node, height] : columns)
            ends.push_back(
                {ValueToInteger(shem.storedValueAt(row, node)), ValueToFloat(shem.storedValueAt(row, height))});
    }
    std::stable_sort(ends.begin(), ends.end(),
                     [](const NodeHeight& a, const NodeHeight& b) { return a.node < b.node; });
    ends.erase(std::unique(ends.begin(), ends.end(),
                           [](const NodeHeight& a, const NodeHeight& b) { return a.node == b.node; }),
               ends.end());
    appendNodes(ends);
    progress_.ShowProgress(-1, 0, 0, false, kFillText);
    filled_ = true;
    nodes_.First();
    nodes_.EnableControls();
    return true;
}

void TerrainHeights::setFilling(bool filling) {
    filling_ = filling;
    for (QWidget* command : std::initializer_list<QWidget*>{heightGrid, groupInputButton, exitButton})
        command->setEnabled(!filling);
}

void TerrainHeights::appendNodes(const std::vector<NodeHeight>& nodes) {
    nodes_.reserve(static_cast<int>(nodes.size()));
    Field uz = nodes_.FieldByName("uz"), h = nodes_.FieldByName("h"), edit = nodes_.FieldByName("edit");
    for (const NodeHeight& node : nodes) {
        nodes_.Append();
        uz.setInteger(node.node);
        h.setFloat(node.height);
        edit.setBoolean(false);
        nodes_.Post();
    }
}

void TerrainHeights::openGroupInput() {
    heightGrid->commitOpenEditor();
    groupInput_->exec();
    heightGrid->setFocus();
}

void TerrainHeights::done(int result) {
    if (filling_) {
        closeAsked_ = true;  // the filling stops at its next step and the window closes then
        return;
    }
    heightGrid->commitOpenEditor();
    writeHeights();
    QDialog::done(result);
}

void TerrainHeights::writeHeights() {
    if (!nodes_.IsOpen()) return;
    progress_.ShowWaitWindow(1, "Запись высот...");
    // The edited heights by node; the table holds one row per node.
    std::map<int32_t, double> edited;
    const int uz = nodes_.fieldIndex("uz"), h = nodes_.fieldIndex("h"), edit = nodes_.fieldIndex("edit");
    for (int row = 0; row < nodes_.RecordCount(); ++row)
        if (ValueToBoolean(nodes_.valueAt(row, edit)))
            edited.emplace(ValueToInteger(nodes_.valueAt(row, uz)), ValueToFloat(nodes_.valueAt(row, h)));
    {
        MemTable& shem = scheme_.Shem;
        TableScan scan(shem);
        const int nodeFields[2] = {shem.fieldIndex("uz1"), shem.fieldIndex("uz2")};
        Field heightFields[2] = {shem.FieldByName("huz1"), shem.FieldByName("huz2")};
        for (int row = 0; row < shem.RecordCount(); ++row) {
            for (int end = 0; end < 2; ++end) {
                const auto found = edited.find(ValueToInteger(shem.storedValueAt(row, nodeFields[end])));
                if (found == edited.end()) continue;
                shem.SetRecNo(row + 1);
                shem.Edit();
                heightFields[end].setFloat(found->second);
                shem.Post();
                scheme_.modified = true;
                // Heights move the heads: the shown results are stale.
                scheme_.recalcNeeded = true;
            }
        }
    }
    filled_ = false;
    nodes_.Close();
    progress_.ShowWaitWindow(-1, "Запись высот...");
}
