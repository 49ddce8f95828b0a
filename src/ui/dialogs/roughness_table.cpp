// TSher, the table of pipe materials with their absolute roughness, opened beside the segment editor.
#include "dialogs/roughness_table.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <algorithm>
#include <iterator>

#include "common/help.h"

namespace {

struct Material {
    const char* name;
    const char* roughness;  // mm
};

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

constexpr int kMaterialWidth = 388;
constexpr int kRoughnessWidth = 132;
constexpr int kRowHeight = 20;

}  // namespace

TSher::TSher(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("Sher");
    setWindowTitle("Значения абсолютной шероховатости различных трубопроводов");

    StringGrid1 = new QTableWidget(static_cast<int>(std::size(kMaterials)), 2, this);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->setHorizontalHeaderLabels({QString(37, ' ') + "Материал", "Шероховатость(мм)"});
    StringGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->horizontalHeader()->setHighlightSections(false);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(kRowHeight);
    StringGrid1->setColumnWidth(0, kMaterialWidth);
    StringGrid1->setColumnWidth(1, kRoughnessWidth);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setTabKeyNavigation(false);
    for (int row = 0; row < StringGrid1->rowCount(); ++row) {
        StringGrid1->setItem(row, 0, new QTableWidgetItem(QString::fromUtf8(kMaterials[row].name)));
        StringGrid1->setItem(row, 1, new QTableWidgetItem(QString::fromUtf8(kMaterials[row].roughness)));
    }
    const int gridWidth = kMaterialWidth + kRoughnessWidth + 2 * StringGrid1->frameWidth();
    const int gridHeight = StringGrid1->horizontalHeader()->sizeHint().height() + StringGrid1->rowCount() * kRowHeight +
                           2 * StringGrid1->frameWidth();
    StringGrid1->setGeometry(8, 8, gridWidth, gridHeight);
    StringGrid1->installEventFilter(this);
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, &TSher::StringGrid1DblClick);

    BitBtn1 = new QPushButton("Выбрать", this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn2 = new QPushButton("Отмена", this);
    BitBtn2->setObjectName("BitBtn2");
    BitBtn2->setFocusPolicy(Qt::ClickFocus);
    const int buttonTop = 8 + gridHeight + 10;
    const int buttonWidth = 100;
    BitBtn2->setGeometry(8 + gridWidth - buttonWidth, buttonTop, buttonWidth, 28);
    BitBtn1->setGeometry(BitBtn2->x() - 8 - buttonWidth, buttonTop, buttonWidth, 28);
    connect(BitBtn1, &QPushButton::clicked, this, &TSher::StringGrid1DblClick);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(gridWidth + 16, buttonTop + 28 + 10);
    InstallHelpKey(this);
}

void TSher::placeBeside(const QWidget* editor, const QWidget* button) {
    const QRect editorFrame = editor->frameGeometry();
    anchor_ = QPoint(editorFrame.left() + button->x(), editorFrame.top() + button->y() + button->height());
    screen_ = editor->screen();
    moveToAnchor();
}

void TSher::moveToAnchor() {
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

void TSher::showEvent(QShowEvent* event) {
    SetHelpTopic("shag3");
    QDialog::showEvent(event);
    const QSize extra = frameGeometry().size() - size();
    if (extra != frameExtra_) {
        frameExtra_ = extra;
        moveToAnchor();
    }
    if (StringGrid1->currentRow() < 0) StringGrid1->setCurrentCell(0, 0);
    StringGrid1->setFocus();
}

bool TSher::eventFilter(QObject* watched, QEvent* event) {
    if (watched == StringGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            StringGrid1DblClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TSher::StringGrid1DblClick() {
    const int row = StringGrid1->currentRow();
    if (row < 0) return;
    chosen_ = StringGrid1->item(row, 1)->text().toDouble();
    accept();
}
