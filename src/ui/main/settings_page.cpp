// The settings tab: its controls at their design places, the visibility rules and the values they hold.
#include "main/settings_page.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <algorithm>

#include "common/number_edit.h"

namespace {

constexpr int kGroupWidth = 369;
constexpr int kEditHeight = 22;
constexpr int kNumberEditWidth = 100;
constexpr int kTemperatureEditWidth = 48;
constexpr int kGap = 8;

QFont RadioFont(QFont base) {
    base.setItalic(true);
    base.setPixelSize(15);
    return base;
}

// Design places; an edit moves right when its label (or the radio item beside it) would run into it.
constexpr int kHeadEditLeft = 270;
constexpr int kTemperatureEditLeft = 292;

}  // namespace

// ---- ChoiceGroup ----

ChoiceGroup::ChoiceGroup(const QString& name, const QString& caption, const QStringList& items, int columns,
                         QWidget* parent)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this)) {
    setObjectName(name);
    setFont(RadioFont(font()));
    const int rowHeight = 24;
    const int top = fontMetrics().height() + 2;
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        b->setObjectName(name + "Item" + QString::number(i));
        b->setFont(font());
        const int col = i % columns, row = i / columns;
        b->move(10 + col * (kGroupWidth / columns), top + row * rowHeight + (columns > 1 ? 0 : 4));
        b->adjustSize();
        buttons_->addButton(b, i);
    }
    // Tab stops at the checked item only, as in any radio group; the arrows move between the items.
    connect(buttons_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        buttons_->button(id)->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus);
    });
    for (QAbstractButton* b : buttons_->buttons()) b->setFocusPolicy(Qt::ClickFocus);
    buttons_->button(0)->setChecked(true);
    connect(buttons_, &QButtonGroup::idClicked, this, &ChoiceGroup::itemClicked);
}

int ChoiceGroup::itemIndex() const {
    return std::max(buttons_->checkedId(), 0);
}

void ChoiceGroup::setItemIndex(int index, bool notify) {
    QAbstractButton* b = buttons_->button(std::clamp(index, 0, count() - 1));
    if (b) b->setChecked(true);
    if (notify) emit itemClicked(itemIndex());
}

QRadioButton* ChoiceGroup::item(int index) const {
    return qobject_cast<QRadioButton*>(buttons_->button(index));
}

int ChoiceGroup::count() const {
    return static_cast<int>(buttons_->buttons().size());
}

// ---- SettingsPage ----

SettingsPage::SettingsPage(QWidget* parent) : QWidget(parent), form_(new QWidget(this)) {
    schemeKindChoice =
        new ChoiceGroup("schemeKindChoice", " Вид схемы ", {"однотрубная схема", "двухтрубная схема"}, 2, form_);
    consumersChoice =
        new ChoiceGroup("consumersChoice", " Произвести расчет ", {"без потребителей", "с потребителями"}, 2, form_);
    returnMethodChoice = new ChoiceGroup(
        "returnMethodChoice", "  Метод расчета обратного трубопровода  ",
        {"Рассчитать  входной напор сетевого насоса", "Задать входной напор сетевого насоса (м)"}, 1, form_);
    auto makeEdit = [this](const char* name, int decimals, bool fixed, bool integer) {
        auto* e = new NumberEdit(form_);
        e->setObjectName(name);
        e->setDisplayDecimals(decimals, fixed);
        e->setIntegerOnly(integer);
        connect(e, &NumberEdit::keyPressedBefore, this, [this](int key, bool*) {
            const bool character = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Backspace ||
                                   (key >= Qt::Key_Space && key < Qt::Key_Escape);
            if (character) emit valueTyped();
        });
        return e;
    };
    pumpNodeEdit = makeEdit("pumpNodeEdit", 0, false, true);
    outletHeadEdit = makeEdit("outletHeadEdit", 3, true, false);
    inletHeadEdit = makeEdit("inletHeadEdit", 3, true, false);
    supplyTemperatureEdit = makeEdit("supplyTemperatureEdit", 0, false, true);
    returnTemperatureEdit = makeEdit("returnTemperatureEdit", 0, false, true);
    auto makeLabel = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, form_);
        l->setObjectName(name);
        l->adjustSize();
        return l;
    };
    pumpNodeLabel = makeLabel("pumpNodeLabel", "Узел присоединения сетевого насоса ");
    outletHeadLabel = makeLabel("outletHeadLabel", "Выходной напор сетевого насоса (м)");
    supplyTemperatureLabel = makeLabel("supplyTemperatureLabel", "Температура воды в подающем трубопроводе (град.C)");
    returnTemperatureLabel = makeLabel("returnTemperatureLabel", "Температура воды в обратном трубопроводе (град.С)");
    heatCheck = new QCheckBox("Вычислить количество теплоты получаемое потребителями", form_);
    heatCheck->setObjectName("heatCheck");
    heatCheck->adjustSize();
    nextButton = new QPushButton("Далее", this);
    nextButton->setObjectName("nextButton");
    nextButton->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    nextButton->setMinimumSize(std::max(105, nextButton->sizeHint().width()), 33);

    for (ChoiceGroup* g : {schemeKindChoice, consumersChoice, returnMethodChoice})
        connect(g, &ChoiceGroup::itemClicked, this, &SettingsPage::choiceChanged);
    connect(heatCheck, &QCheckBox::clicked, this, &SettingsPage::choiceChanged);

    // Tab in screen order, the items of each group where the group stands.
    QList<QWidget*> order;
    const auto addItems = [&order](ChoiceGroup* g) {
        for (int i = 0; i < g->count(); ++i) order << g->item(i);
    };
    addItems(schemeKindChoice);
    addItems(consumersChoice);
    order << pumpNodeEdit << outletHeadEdit;
    addItems(returnMethodChoice);
    order << inletHeadEdit << heatCheck << supplyTemperatureEdit << returnTemperatureEdit << nextButton;
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
    placeFixedControls();
    setValues(CalcSettings{});

    // The controls keep their places on the form; "Далее" stands at the page's bottom right.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 14, 14);
    layout->addWidget(form_, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(nextButton);
    layout->addLayout(row);
}

void SettingsPage::placeFixedControls() {
    const int labelsRight = std::max(pumpNodeLabel->width(), outletHeadLabel->width()) + 8 + kGap;
    const int headLeft = std::max(kHeadEditLeft, labelsRight);
    const int inletItemRight = returnMethodChoice->item(1)->geometry().right() + 4 + kGap;
    const int inletLeft = std::max(headLeft, inletItemRight);
    const int groupWidth = std::max(kGroupWidth, inletLeft + kNumberEditWidth + kGap - 4);
    // The design places (tops 8, 56, 104, 132, 160) hold for the design's font; a taller font pushes the
    // controls below down by what the groups above grew.
    const int twoColumnHeight = std::max(41, schemeKindChoice->item(0)->geometry().bottom() + 6);
    const int methodHeight = std::max(93, returnMethodChoice->item(1)->geometry().bottom() + 12);
    schemeKindChoice->setGeometry(4, 8, groupWidth, twoColumnHeight);
    consumersChoice->setGeometry(4, schemeKindChoice->geometry().bottom() + 8, groupWidth, twoColumnHeight);
    const int pumpNodeTop = consumersChoice->geometry().bottom() + 8;
    pumpNodeEdit->setGeometry(headLeft, pumpNodeTop, kNumberEditWidth, kEditHeight);
    outletHeadEdit->setGeometry(headLeft, pumpNodeTop + 28, kNumberEditWidth, kEditHeight);
    pumpNodeLabel->move(8, pumpNodeEdit->y() + (kEditHeight - pumpNodeLabel->height()) / 2);
    outletHeadLabel->move(8, outletHeadEdit->y() + (kEditHeight - outletHeadLabel->height()) / 2);
    returnMethodChoice->setGeometry(4, outletHeadEdit->y() + 28, groupWidth, methodHeight);
    // The inlet head sits beside the second choice of the method group.
    const QRect second = returnMethodChoice->item(1)->geometry();
    inletHeadEdit->setGeometry(inletLeft, returnMethodChoice->y() + second.center().y() - kEditHeight / 2,
                               kNumberEditWidth, kEditHeight);
    placeHeatControls();
}

void SettingsPage::placeHeatControls() {
    const int tempLeft = std::max(
        kTemperatureEditLeft, std::max(supplyTemperatureLabel->width(), returnTemperatureLabel->width()) + 8 + kGap);
    const int checkTop = !returnMethodChoice->isHidden() ? returnMethodChoice->geometry().bottom() + 1 + 15
                                                         : outletHeadLabel->geometry().bottom() + 1 + 15;
    heatCheck->move(4, checkTop);
    supplyTemperatureLabel->move(8, heatCheck->geometry().bottom() + 1 + 10);
    supplyTemperatureEdit->setGeometry(tempLeft, supplyTemperatureLabel->y() - 4, kTemperatureEditWidth, kEditHeight);
    returnTemperatureLabel->move(8, supplyTemperatureLabel->y() + 24);
    returnTemperatureEdit->setGeometry(tempLeft, returnTemperatureLabel->y() - 4, kTemperatureEditWidth, kEditHeight);
    // The form holds every control wherever the visibility rules put it.
    QRect extent;
    for (QWidget* control : form_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) extent |= control->geometry();
    form_->setMinimumSize(extent.right() + 1, extent.bottom() + 1);
}

CalcSettings SettingsPage::values() const {
    CalcSettings s;
    s.napor = outletHeadEdit->value();
    s.uznasos = pumpNodeEdit->value();
    s.naporvh = inletHeadEdit->value();
    s.t_voda = supplyTemperatureEdit->value();
    s.t_voda2 = returnTemperatureEdit->value();
    s.vid = schemeKindChoice->itemIndex();
    s.ispotreb = consumersChoice->itemIndex();
    s.tiprasch = returnMethodChoice->itemIndex();
    s.flagteplo = heatCheck->isChecked();
    return s;
}

void SettingsPage::setValues(const CalcSettings& s) {
    outletHeadEdit->setValue(s.napor);
    pumpNodeEdit->setValue(s.uznasos);
    inletHeadEdit->setValue(s.naporvh);
    supplyTemperatureEdit->setValue(s.t_voda);
    returnTemperatureEdit->setValue(s.t_voda2);
    schemeKindChoice->setItemIndex(s.vid);
    consumersChoice->setItemIndex(s.ispotreb);
    returnMethodChoice->setItemIndex(s.tiprasch);
    heatCheck->setChecked(s.flagteplo);
}

void SettingsPage::applyVisibility() {
    const bool twoPipe = schemeKindChoice->itemIndex() == 1;
    const bool consumers = consumersChoice->itemIndex() == 1;
    returnMethodChoice->setVisible(twoPipe);
    inletHeadEdit->setVisible(twoPipe && returnMethodChoice->itemIndex() == 1);
    heatCheck->setVisible(consumers);
    const bool heat = consumers && heatCheck->isChecked();
    supplyTemperatureLabel->setVisible(heat);
    supplyTemperatureEdit->setVisible(heat);
    returnTemperatureLabel->setVisible(heat && twoPipe);
    returnTemperatureEdit->setVisible(heat && twoPipe);
    placeHeatControls();
}
