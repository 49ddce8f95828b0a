// TRelef, the terrain heights of the scheme's nodes: one row per node, edited and written back to Shem on closing.
#include "dialogs/terrain_heights.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <map>

#include "calc/table_scan.h"
#include "common/help.h"
#include "common/number_edit.h"
#include "dialogs/dialog_fields.h"
#include "dialogs/terrain_group_input.h"
#include "model/scheme_tables.h"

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

TRelef::TRelef(Scheme& scheme, WaitReporter& progress, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      scheme_(scheme),
      progress_(progress) {
    setObjectName("Relef");
    setWindowTitle("Ввод рельефа местности");
    DefineVisota(visota_);
    visota_.OnNewRecord = [this](MemTable&) { return !filled_; };
    visota_.AfterEdit = [this](MemTable& t) {
        if (filled_) t.FieldByName("edit").setBoolean(true);
    };

    QLabel* heading = MakeLabel(this, "Ввод высоты рельефа местности", "Label1");
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);

    model_ = new HeightTableModel(visota_,
                                  {GridColumn{"uz", "№ узла", 88}, GridColumn{"h", "Геодезич.высота (м)", 113}}, this);
    RxDBGrid1 = new HeightGrid(this);
    RxDBGrid1->setObjectName("RxDBGrid1");
    RxDBGrid1->setModel(model_);
    RxDBGrid1->setItemDelegate(new HeightDelegate(RxDBGrid1));
    RxDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    RxDBGrid1->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed);
    RxDBGrid1->setTabKeyNavigation(false);
    RxDBGrid1->verticalHeader()->hide();
    RxDBGrid1->verticalHeader()->setDefaultSectionSize(20);
    RxDBGrid1->horizontalHeader()->setHighlightSections(false);
    // The design widths, widened where the platform's font needs more for a heading.
    const QFontMetrics headingFont(RxDBGrid1->horizontalHeader()->font());
    const int nodeWidth = std::max(88, headingFont.horizontalAdvance("№ узла") + 16);
    const int heightWidth = std::max(113, headingFont.horizontalAdvance("Геодезич.высота (м)") + 16);
    RxDBGrid1->setColumnWidth(kNodeColumn, nodeWidth);
    RxDBGrid1->setColumnWidth(kHeightColumn, heightWidth);
    RxDBGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RxDBGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    model_->bindView(RxDBGrid1);

    BitBtn1 = MakeButton(this, "BitBtn1", "Групповой ввод геодезической высоты");
    BitBtn2 = MakeButton(this, "BitBtn2", "Выход");
    for (QPushButton* b : {BitBtn1, BitBtn2}) b->setAutoDefault(false);

    const int gridWidth =
        nodeWidth + heightWidth + RxDBGrid1->verticalScrollBar()->sizeHint().width() + 2 * RxDBGrid1->frameWidth();
    const int width = std::max(gridWidth, BitBtn1->sizeHint().width() + 24) + 24;
    heading->setGeometry(12, 8, width - 24, heading->sizeHint().height());
    RxDBGrid1->setGeometry((width - gridWidth) / 2, 32, gridWidth, 300);
    BitBtn1->setGeometry(12, 342, width - 24, 30);
    BitBtn2->setGeometry((width - 110) / 2, 380, 110, 30);
    setFixedSize(width, 422);

    grup_ = new TRelefGrup(visota_, this);
    connect(BitBtn1, &QPushButton::clicked, this, &TRelef::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    InstallHelpKey(this);
}

TRelef::~TRelef() {
    // The grid, its model and the group input use the node table, which is destroyed before the child widgets.
    delete grup_;
    delete RxDBGrid1;
    delete model_;
}

void TRelef::showEvent(QShowEvent* event) {
    SetHelpTopic("shag4");
    QDialog::showEvent(event);
    if (!fillNodes()) {
        // A cancelled filling closes the window at once; nothing is marked as edited, so nothing is written.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    RxDBGrid1->setCurrentIndex(model_->index(0, kHeightColumn));
    RxDBGrid1->setFocus();
}

bool TRelef::fillNodes() {
    filled_ = false;
    MemTable& shem = scheme_.Shem;
    TableScan shemScan(shem);
    visota_.Close();
    visota_.Open();
    visota_.DisableControls();
    const int count = shem.RecordCount();
    progress_.ShowProgress(1, 0, count, true, kFillText);
    int ordinal = 0;
    for (shem.First(); !shem.Eof(); shem.Next()) {
        if (!progress_.ShowProgress(0, ++ordinal, count, true, kFillText)) {
            progress_.ShowProgress(-1, 0, 0, false, kFillText);
            visota_.EnableControls();
            return false;
        }
        for (const auto& [node, height] : {std::pair{"uz1", "huz1"}, std::pair{"uz2", "huz2"}}) {
            visota_.Append();
            visota_.FieldByName("uz").setInteger(shem.FieldByName(node).asInteger());
            visota_.FieldByName("h").setFloat(shem.FieldByName(height).asFloat());
            visota_.FieldByName("edit").setBoolean(false);
            visota_.Post();
        }
    }
    visota_.SortBy("uz");
    removeRepeatedNodes();
    progress_.ShowProgress(-1, 0, 0, false, kFillText);
    filled_ = true;
    visota_.First();
    visota_.EnableControls();
    return true;
}

void TRelef::removeRepeatedNodes() {
    // Sorted on uz: the first record of each run of equal node numbers stays.
    const int uz = visota_.fieldIndex("uz");
    for (int recNo = 2; recNo <= visota_.RecordCount();) {
        if (ValueToInteger(visota_.valueAt(recNo - 1, uz)) == ValueToInteger(visota_.valueAt(recNo - 2, uz))) {
            visota_.SetRecNo(recNo);
            visota_.Delete();
        } else {
            ++recNo;
        }
    }
}

void TRelef::BitBtn1Click() {
    RxDBGrid1->commitOpenEditor();
    grup_->exec();
    RxDBGrid1->setFocus();
}

void TRelef::done(int result) {
    RxDBGrid1->commitOpenEditor();
    Zapis();
    QDialog::done(result);
}

void TRelef::Zapis() {
    if (!visota_.IsOpen()) return;
    progress_.ShowWaitWindow(1, "Запись высот...");
    // The edited heights by node; the table holds one row per node.
    std::map<int32_t, double> edited;
    const int uz = visota_.fieldIndex("uz"), h = visota_.fieldIndex("h"), edit = visota_.fieldIndex("edit");
    for (int row = 0; row < visota_.RecordCount(); ++row)
        if (ValueToBoolean(visota_.valueAt(row, edit)))
            edited.emplace(ValueToInteger(visota_.valueAt(row, uz)), ValueToFloat(visota_.valueAt(row, h)));
    {
        MemTable& shem = scheme_.Shem;
        TableScan scan(shem);
        for (shem.First(); !shem.Eof(); shem.Next()) {
            for (const auto& [node, height] : {std::pair{"uz1", "huz1"}, std::pair{"uz2", "huz2"}}) {
                const auto found = edited.find(shem.FieldByName(node).asInteger());
                if (found == edited.end()) continue;
                shem.Edit();
                shem.FieldByName(height).setFloat(found->second);
                shem.Post();
                scheme_.modified = true;
                // Heights move the heads: the shown results are stale.
                scheme_.recalcNeeded = true;
            }
        }
    }
    filled_ = false;
    visota_.Close();
    progress_.ShowWaitWindow(-1, "Запись высот...");
}
