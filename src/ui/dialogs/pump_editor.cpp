// TNaso, the editor of a booster pump or an additional resistance at a node.
#include "dialogs/pump_editor.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "common/field_navigation.h"
#include "common/help.h"
#include "common/number_edit.h"
#include "dialogs/dialog_fields.h"

namespace {

constexpr int kMargin = 12;
constexpr int kFieldWidth = 110;
constexpr int kFieldHeight = 22;
constexpr int kChoiceHeight = 52;

const QString kPumpNodeCaption = "Номер узла подключения подкачивающего насоса";
const QString kResistanceNodeCaption = "Номер узла подключения дополн.сопротивления";
const QString kPumpHeadCaption = "Напор подкачивающего насоса (м)";
const QString kResistanceHeadCaption = "Величина дополнительного сопротивления (м)";
const QString kPumpPlaceCaption = " Место установки подкачивающего насоса ";
const QString kResistancePlaceCaption = " Место установки дополн.сопротивления ";

}  // namespace

ChoicePair::ChoicePair(const QString& name, const QString& first, const QString& second, QWidget* parent)
    : QGroupBox(parent), buttons_(new QButtonGroup(this)) {
    setObjectName(name);
    int i = 0;
    for (const QString& text : {first, second}) {
        auto* b = new QRadioButton(text, this);
        b->setObjectName(name + "Item" + QString::number(i));
        buttons_->addButton(b, i++);
    }
    buttons_->button(0)->setChecked(true);
    connect(buttons_, &QButtonGroup::idClicked, this, &ChoicePair::itemClicked);
}

int ChoicePair::itemIndex() const {
    return std::max(buttons_->checkedId(), 0);
}

void ChoicePair::setItemIndex(int index) {
    buttons_->button(index == 1 ? 1 : 0)->setChecked(true);
}

QRadioButton* ChoicePair::item(int index) const {
    return qobject_cast<QRadioButton*>(buttons_->button(index));
}

TNaso::TNaso(Scheme& scheme, std::function<int()> schemeKind, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      scheme_(scheme),
      schemeKind_(std::move(schemeKind)) {
    setObjectName("Naso");
    setWindowTitle("Добавление нового насоса");
    RadioGroup2 = new ChoicePair("RadioGroup2", "Подкачивающий насос", "Дополнительное сопротивление", this);
    Label1 = MakeLabel(this, kPumpNodeCaption, "Label1");
    CurrencyEdit1 = MakeNumberEdit(this, "CurrencyEdit1", 0);
    Label2 = MakeLabel(this, kPumpHeadCaption, "Label2");
    CurrencyEdit2 = MakeNumberEdit(this, "CurrencyEdit2", 3);
    RadioGroup1 = new ChoicePair("RadioGroup1", "Прямой трубопровод", "Обратный трубопровод", this);
    BitBtn1 = MakeButton(this, "BitBtn1", "Записать");
    BitBtn2 = MakeButton(this, "BitBtn2", "Отмена", false);
    Label1->setBuddy(CurrencyEdit1);
    Label2->setBuddy(CurrencyEdit2);

    // Captions of both kinds fit the caption column; the choices split the width in two columns.
    const int captionWidth = std::max({TextWidth(Label1, kPumpNodeCaption), TextWidth(Label1, kResistanceNodeCaption),
                                       TextWidth(Label2, kPumpHeadCaption), TextWidth(Label2, kResistanceHeadCaption)});
    const int fieldLeft = kMargin + captionWidth + 16;
    const int width = std::max(fieldLeft + kFieldWidth + kMargin, 2 * RadioGroup2->item(1)->sizeHint().width() + 60);
    const int half = (width - 2 * kMargin) / 2;
    for (int i = 0; i < 2; ++i) {
        RadioGroup2->item(i)->adjustSize();
        RadioGroup2->item(i)->move(12 + i * half, 10);
        RadioGroup1->item(i)->adjustSize();
        RadioGroup1->item(i)->move(12 + i * half, 24);
    }
    RadioGroup2->setGeometry(kMargin, 8, width - 2 * kMargin, kChoiceHeight - 10);
    Label1->setGeometry(kMargin, 64, captionWidth, kFieldHeight);
    CurrencyEdit1->setGeometry(fieldLeft, 64, kFieldWidth, kFieldHeight);
    Label2->setGeometry(kMargin, 94, captionWidth, kFieldHeight);
    CurrencyEdit2->setGeometry(fieldLeft, 94, kFieldWidth, kFieldHeight);
    RadioGroup1->setGeometry(kMargin, 126, width - 2 * kMargin, kChoiceHeight);
    setFixedWidth(width);

    setTabOrder(CurrencyEdit1, CurrencyEdit2);
    setTabOrder(CurrencyEdit2, BitBtn1);
    AttachFieldNavigation(this, {"CurrencyEdit1", "CurrencyEdit2", "BitBtn1"}, {CurrencyEdit1, CurrencyEdit2});
    connect(RadioGroup2, &ChoicePair::itemClicked, this, &TNaso::RadioGroup2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TNaso::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    InstallHelpKey(this);
    VidimostPolei();
}

void TNaso::showEvent(QShowEvent* event) {
    SetHelpTopic("shag4");
    ObnulPolei();
    VidimostPolei();
    QDialog::showEvent(event);
    CurrencyEdit1->setFocus();
    CurrencyEdit1->selectAll();
}

void TNaso::ObnulPolei() {
    MemTable& nasos = scheme_.Nasos;
    if (IsAddMode(this) || nasos.RecordCount() == 0) {
        CurrencyEdit1->setValue(0);
        CurrencyEdit2->setValue(0);
        RadioGroup1->setItemIndex(0);
        RadioGroup2->setItemIndex(0);
    } else {
        CurrencyEdit1->setValue(nasos.FieldByName("uz").asInteger());
        CurrencyEdit2->setValue(nasos.FieldByName("napor").asFloat());
        RadioGroup1->setItemIndex(nasos.FieldByName("mesto").asInteger() == 1 ? 1 : 0);
        RadioGroup2->setItemIndex(nasos.FieldByName("tip").asInteger() == 1 ? 1 : 0);
    }
    RadioGroup2Click();
}

void TNaso::RadioGroup2Click() {
    const bool pump = RadioGroup2->itemIndex() == 0;
    Label1->setText(pump ? kPumpNodeCaption : kResistanceNodeCaption);
    Label2->setText(pump ? kPumpHeadCaption : kResistanceHeadCaption);
    RadioGroup1->setTitle(pump ? kPumpPlaceCaption : kResistancePlaceCaption);
}

void TNaso::VidimostPolei() {
    const bool twoPipe = schemeKind_() == 1;
    RadioGroup1->setVisible(twoPipe);
    const int buttonTop = (twoPipe ? RadioGroup1->geometry().bottom() : CurrencyEdit2->geometry().bottom()) + 16;
    BitBtn1->setGeometry(width() / 2 - 8 - 110, buttonTop, 110, 30);
    BitBtn2->setGeometry(width() / 2 + 8, buttonTop, 110, 30);
    setFixedHeight(buttonTop + 30 + 12);
}

PumpEntry TNaso::entry() const {
    return {WholePart(CurrencyEdit1->value()), CurrencyEdit2->value(), RadioGroup1->itemIndex(),
            RadioGroup2->itemIndex()};
}

void TNaso::BitBtn1Click() {
    // The same words for a pump and for an additional resistance.
    if (WarnAndFocus(CurrencyEdit1->value() <= 0, "Вы забыли ввести номер узла подключения подкачивающего насоса !",
                     CurrencyEdit1))
        return;
    if (WarnAndFocus(CurrencyEdit2->value() <= 0, "Вы забыли ввести напор подкачивающего насоса !", CurrencyEdit2))
        return;
    accept();
}
