// The settings tab: its controls at their design places, the visibility rules and the values they hold.
#include "main/settings_page.h"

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

// ---- RadioGroup ----

RadioGroup::RadioGroup(const QString& name, const QString& caption, const QStringList& items, int columns,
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
    buttons_->button(0)->setChecked(true);
    connect(buttons_, &QButtonGroup::idClicked, this, &RadioGroup::itemClicked);
}

int RadioGroup::itemIndex() const {
    return std::max(buttons_->checkedId(), 0);
}

void RadioGroup::setItemIndex(int index, bool notify) {
    QAbstractButton* b = buttons_->button(std::clamp(index, 0, count() - 1));
    if (b) b->setChecked(true);
    if (notify) emit itemClicked(itemIndex());
}

QRadioButton* RadioGroup::item(int index) const {
    return qobject_cast<QRadioButton*>(buttons_->button(index));
}

int RadioGroup::count() const {
    return static_cast<int>(buttons_->buttons().size());
}

// ---- SettingsPage ----

SettingsPage::SettingsPage(QWidget* parent) : QWidget(parent) {
    RadioGroup1 = new RadioGroup("RadioGroup1", " Вид схемы ", {"однотрубная схема", "двухтрубная схема"}, 2, this);
    RadioGroup2 =
        new RadioGroup("RadioGroup2", " Произвести расчет ", {"без потребителей", "с потребителями"}, 2, this);
    RadioGroup3 = new RadioGroup(
        "RadioGroup3", "  Метод расчета обратного трубопровода  ",
        {"Рассчитать  входной напор сетевого насоса", "Задать входной напор сетевого насоса (м)"}, 1, this);
    auto makeEdit = [this](const char* name, int decimals, bool fixed, bool integer) {
        auto* e = new NumberEdit(this);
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
    CurrencyEdit2 = makeEdit("CurrencyEdit2", 0, false, true);
    CurrencyEdit1 = makeEdit("CurrencyEdit1", 3, true, false);
    CurrencyEdit3 = makeEdit("CurrencyEdit3", 3, true, false);
    CurrencyEdit4 = makeEdit("CurrencyEdit4", 0, false, true);
    CurrencyEdit5 = makeEdit("CurrencyEdit5", 0, false, true);
    auto makeLabel = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->adjustSize();
        return l;
    };
    Label1 = makeLabel("Label1", "Узел присоединения сетевого насоса ");
    Label2 = makeLabel("Label2", "Выходной напор сетевого насоса (м)");
    Label3 = makeLabel("Label3", "Температура воды в подающем трубопроводе (град.C)");
    Label4 = makeLabel("Label4", "Температура воды в обратном трубопроводе (град.С)");
    CheckBox1 = new QCheckBox("Вычислить количество теплоты получаемое потребителями", this);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox1->adjustSize();
    BitBtn20 = new QPushButton("Далее", this);
    BitBtn20->setObjectName("BitBtn20");
    BitBtn20->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    BitBtn20->resize(std::max(105, BitBtn20->sizeHint().width()), 33);

    for (RadioGroup* g : {RadioGroup1, RadioGroup2, RadioGroup3})
        connect(g, &RadioGroup::itemClicked, this, &SettingsPage::choiceChanged);
    connect(CheckBox1, &QCheckBox::clicked, this, &SettingsPage::choiceChanged);

    setTabOrder(RadioGroup1, RadioGroup2);
    setTabOrder(RadioGroup2, CurrencyEdit2);
    setTabOrder(CurrencyEdit2, CurrencyEdit1);
    setTabOrder(CurrencyEdit1, RadioGroup3);
    setTabOrder(RadioGroup3, CurrencyEdit3);
    setTabOrder(CurrencyEdit3, CheckBox1);
    setTabOrder(CheckBox1, CurrencyEdit4);
    setTabOrder(CurrencyEdit4, CurrencyEdit5);
    setTabOrder(CurrencyEdit5, BitBtn20);
    placeFixedControls();
    setValues(CalcSettings{});
}

void SettingsPage::placeFixedControls() {
    const int labelsRight = std::max(Label1->width(), Label2->width()) + 8 + kGap;
    const int headLeft = std::max(kHeadEditLeft, labelsRight);
    const int inletItemRight = RadioGroup3->item(1)->geometry().right() + 4 + kGap;
    const int inletLeft = std::max(headLeft, inletItemRight);
    const int groupWidth = std::max(kGroupWidth, inletLeft + kNumberEditWidth + kGap - 4);
    // The design places (tops 8, 56, 104, 132, 160) hold for the design's font; a taller font pushes the
    // controls below down by what the groups above grew.
    const int twoColumnHeight = std::max(41, RadioGroup1->item(0)->geometry().bottom() + 6);
    const int methodHeight = std::max(93, RadioGroup3->item(1)->geometry().bottom() + 12);
    RadioGroup1->setGeometry(4, 8, groupWidth, twoColumnHeight);
    RadioGroup2->setGeometry(4, RadioGroup1->geometry().bottom() + 8, groupWidth, twoColumnHeight);
    const int pumpNodeTop = RadioGroup2->geometry().bottom() + 8;
    CurrencyEdit2->setGeometry(headLeft, pumpNodeTop, kNumberEditWidth, kEditHeight);
    CurrencyEdit1->setGeometry(headLeft, pumpNodeTop + 28, kNumberEditWidth, kEditHeight);
    Label1->move(8, CurrencyEdit2->y() + (kEditHeight - Label1->height()) / 2);
    Label2->move(8, CurrencyEdit1->y() + (kEditHeight - Label2->height()) / 2);
    RadioGroup3->setGeometry(4, CurrencyEdit1->y() + 28, groupWidth, methodHeight);
    // The inlet head sits beside the second choice of the method group.
    const QRect second = RadioGroup3->item(1)->geometry();
    CurrencyEdit3->setGeometry(inletLeft, RadioGroup3->y() + second.center().y() - kEditHeight / 2, kNumberEditWidth,
                               kEditHeight);
    layoutControls(346, headLeft + kNumberEditWidth);
}

void SettingsPage::layoutControls(int buttonTop, int rightEdge) {
    const int tempLeft = std::max(kTemperatureEditLeft, std::max(Label3->width(), Label4->width()) + 8 + kGap);
    const int checkTop = RadioGroup3->isVisibleTo(this) ? RadioGroup3->geometry().bottom() + 1 + 15
                                                        : Label2->geometry().bottom() + 1 + 15;
    CheckBox1->move(4, checkTop);
    Label3->move(8, CheckBox1->geometry().bottom() + 1 + 10);
    CurrencyEdit4->setGeometry(tempLeft, Label3->y() - 4, kTemperatureEditWidth, kEditHeight);
    Label4->move(8, Label3->y() + 24);
    CurrencyEdit5->setGeometry(tempLeft, Label4->y() - 4, kTemperatureEditWidth, kEditHeight);
    BitBtn20->move(rightEdge - BitBtn20->width(), buttonTop);
}

CalcSettings SettingsPage::values() const {
    CalcSettings s;
    s.napor = CurrencyEdit1->value();
    s.uznasos = CurrencyEdit2->value();
    s.naporvh = CurrencyEdit3->value();
    s.t_voda = CurrencyEdit4->value();
    s.t_voda2 = CurrencyEdit5->value();
    s.vid = RadioGroup1->itemIndex();
    s.ispotreb = RadioGroup2->itemIndex();
    s.tiprasch = RadioGroup3->itemIndex();
    s.flagteplo = CheckBox1->isChecked();
    return s;
}

void SettingsPage::setValues(const CalcSettings& s) {
    CurrencyEdit1->setValue(s.napor);
    CurrencyEdit2->setValue(s.uznasos);
    CurrencyEdit3->setValue(s.naporvh);
    CurrencyEdit4->setValue(s.t_voda);
    CurrencyEdit5->setValue(s.t_voda2);
    RadioGroup1->setItemIndex(s.vid);
    RadioGroup2->setItemIndex(s.ispotreb);
    RadioGroup3->setItemIndex(s.tiprasch);
    CheckBox1->setChecked(s.flagteplo);
}

void SettingsPage::applyVisibility() {
    const bool twoPipe = RadioGroup1->itemIndex() == 1;
    const bool consumers = RadioGroup2->itemIndex() == 1;
    RadioGroup3->setVisible(twoPipe);
    CurrencyEdit3->setVisible(twoPipe && RadioGroup3->itemIndex() == 1);
    CheckBox1->setVisible(consumers);
    const bool heat = consumers && CheckBox1->isChecked();
    Label3->setVisible(heat);
    CurrencyEdit4->setVisible(heat);
    Label4->setVisible(heat && twoPipe);
    CurrencyEdit5->setVisible(heat && twoPipe);
}
