// RoughnessTable, the table of pipe materials with their absolute roughness, opened beside the segment editor.
#include "dialogs/roughness_table.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <algorithm>
#include <iterator>

#include "common/help.h"
#include "dialogs/dialog_fields.h"

namespace {

struct Material {
    const char* name;
    const char* roughness;  // mm
};

// createMaterialGrid makes one grid row per entry, in this order, so reordering the array reorders
// the rows; row 0 is the one preselected at the first showing.
const Material kMaterials[] = {
    {"Латунь, медь, алюминий, пластмассы, стекло, свинец", "0.03"},
    {"Сталь новая бесшовная холоднотянутая", "0.03"},
    {"Сталь новая бесшовная горячетянутая", "0.1"},
    {"Сталь новая сварная", "0.1"},
    {"Сталь с незначительным налетом ржавчины", "0.2"},
    {"Сталь ржавая", "0.3"},
    {"Сталь битуминированная новая", "0.05"},
    {"Сталь битуминированная бывшая в эксплуатации", "0.2"},
    {"Сталь оцинкованная новая", "0.15"},
    {"Сталь оцинкованная бывшая в эксплуатации", "0.18"},
    {"Чугун новый", "0.25"},
    {"Чугун ржавый", "1.2"},
    {"Чугун с накипью", "1.5"},
    {"Чугун битуминированный, новый", "0.05"},
    {"Асбоцемент облицованный и необлицованный, новый", "0.03"},
    {"Асбоцемент необлицованный, в обычном состоянии", "0.05"},
};

// Pixel sizes handed to FitColumns for the two columns and every row; the header lengths that
// result feed WholeTable's size hint.
constexpr int kMaterialWidth = 388;
constexpr int kRoughnessWidth = 132;
constexpr int kRowHeight = 20;

// The grid shows its heading and every row whole, without scroll bars.
class WholeTable : public QTableWidget {
public:
    using QTableWidget::QTableWidget;
    // Width is the total length of the column sections and height is the header plus all rows,
    // plus the frame on both sides; since createMaterialGrid turns both scroll bars off, any
    // smaller hint would cut rows off instead of scrolling.
    QSize sizeHint() const override {
        return QSize(horizontalHeader()->length(),
                     horizontalHeader()->sizeHint().height() + verticalHeader()->length()) +
               QSize(2 * frameWidth(), 2 * frameWidth());
    }
};

}  // namespace

// The dialog is built hidden and reused; SegmentEditor::chooseRoughness calls placeBeside before
// each exec, and without that call anchor_ stays at the origin and screen_ stays null, so the
// window is not clamped.
RoughnessTable::RoughnessTable(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("roughnessTable");
    setWindowTitle("Значения абсолютной шероховатости различных трубопроводов");
    createMaterialGrid();
    chooseButton = new QPushButton("Выбрать", this);
    chooseButton->setObjectName("chooseButton");
    cancelButton = new QPushButton("Отмена", this);
    cancelButton->setObjectName("cancelButton");
    // Click-only focus keeps Tab from stopping on "Отмена".
    cancelButton->setFocusPolicy(Qt::ClickFocus);
    connect(chooseButton, &QPushButton::clicked, this, &RoughnessTable::chooseSelectedRow);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    layOut();
    InstallHelpKey(this);
}

void RoughnessTable::createMaterialGrid() {
    materialGrid = new WholeTable(static_cast<int>(std::size(kMaterials)), 2, this);
    materialGrid->setObjectName("materialGrid");
    // The leading spaces push the left-aligned caption towards the middle of the wide material
    // column.
    materialGrid->setHorizontalHeaderLabels({QString(37, ' ') + "Материал", "Шероховатость(мм)"});
    materialGrid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    materialGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    materialGrid->horizontalHeader()->setHighlightSections(false);
    materialGrid->verticalHeader()->hide();
    materialGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    materialGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // With no edit triggers the cells are read-only, so a double click reaches cellDoubleClicked
    // and chooses the row instead of opening an editor.
    materialGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    materialGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    materialGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab leaves the grid instead of stepping from cell to cell.
    materialGrid->setTabKeyNavigation(false);
    for (int row = 0; row < materialGrid->rowCount(); ++row) {
        materialGrid->setItem(row, 0, new QTableWidgetItem(QString::fromUtf8(kMaterials[row].name)));
        materialGrid->setItem(row, 1, new QTableWidgetItem(QString::fromUtf8(kMaterials[row].roughness)));
    }
    FitColumns(materialGrid, {kMaterialWidth, kRoughnessWidth}, kRowHeight);
    // A fixed policy, together with the layout's SetFixedSize, keeps the window at the grid's
    // whole-table hint.
    materialGrid->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The filter lets Return and Enter in the grid choose the current row (see eventFilter).
    materialGrid->installEventFilter(this);
    connect(materialGrid, &QTableWidget::cellDoubleClicked, this, &RoughnessTable::chooseSelectedRow);
}

// The grid over the two buttons at the right; the window just holds them.
void RoughnessTable::layOut() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 10);
    layout->setSpacing(10);
    layout->addWidget(materialGrid);
    layout->addLayout(RightButtons({chooseButton, cancelButton}));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->activate();  // the size is known before the first showing places the window
}

// The button's position is relative to the editor, so it is added to the editor's frame corner;
// for example, a frame at (100, 50) and a button at (500, 300) that is 24 high give an anchor of
// (600, 374).
void RoughnessTable::placeBeside(const QWidget* editor, const QWidget* button) {
    const QRect editorFrame = editor->frameGeometry();
    anchor_ = QPoint(editorFrame.left() + button->x(), editorFrame.top() + button->y() + button->height());
    screen_ = editor->screen();
    moveToAnchor();
}

// The bottom-right corner goes to anchor_, then the window is clamped to the available area; with
// an anchor of (600, 374) and an outer size of 540x400, the top-left is (60, -26), which becomes
// (60, 0) on a screen starting at 0. std::max keeps each upper bound at or above the lower one, so
// a window larger than the screen sticks to the left or top edge.
void RoughnessTable::moveToAnchor() {
    // The frame's size is known once the window has been shown; before that the last one is the best guess.
    const QSize outer = size() + frameExtra_;
    QPoint topLeft(anchor_.x() - outer.width(), anchor_.y() - outer.height());
    if (screen_) {
        const QRect area = screen_->availableGeometry();
        topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())));
        topLeft.setY(std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())));
    }
    move(topLeft);
}

// frameExtra_ can only be measured after the base showEvent; it starts empty, so the first showing
// repositions the window once the real frame is known. The current cell is set only when none
// exists, so the row chosen last time stays selected.
void RoughnessTable::showEvent(QShowEvent* event) {
    SetHelpTopic("shag3");
    QDialog::showEvent(event);
    const QSize extra = frameGeometry().size() - size();
    if (extra != frameExtra_) {
        frameExtra_ = extra;
        moveToAnchor();
    }
    if (materialGrid->currentRow() < 0) materialGrid->setCurrentCell(0, 0);
    materialGrid->setFocus();
}

// Returning true consumes the key so the grid does not move on Enter; every other event goes to
// the base filter.
bool RoughnessTable::eventFilter(QObject* watched, QEvent* event) {
    if (watched == materialGrid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            chooseSelectedRow();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The button and a double click both arrive here and use the current row, not the clicked cell's
// arguments; with no current row (-1) the dialog stays open and chosen_ keeps its old value.
void RoughnessTable::chooseSelectedRow() {
    const int row = materialGrid->currentRow();
    if (row < 0) return;
    chosen_ = materialGrid->item(row, 1)->text().toDouble();
    accept();
}
