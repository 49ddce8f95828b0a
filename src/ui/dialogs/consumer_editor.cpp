// TPotreb, the consumer editor: name, node, connection scheme, flow, resistance, mixing coefficient, height.
#include "dialogs/consumer_editor.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "calc/table_scan.h"
#include "common/field_navigation.h"
#include "common/help.h"
#include "common/number_edit.h"
#include "dialogs/dialog_fields.h"
#include "model/number_format.h"

namespace {

constexpr int kMargin = 12;
constexpr int kFieldWidth = 110;
constexpr int kFieldHeight = 22;
constexpr int kRowHeight = 30;

// The name as the table will hold it: trimmed and cut to the field's 80 characters.
std::string StoredName(const QString& typed) {
    return TrimBlanks(CutToWidth(TrimBlanks(typed.toStdString()), 80));
}

}  // namespace

TPotreb::TPotreb(Scheme& scheme, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      scheme_(scheme) {
    setObjectName("Potreb");
    setWindowTitle("Добавление нового потребителя");

    QLabel* nameCaption = MakeLabel(this, "Наименование потребителя:", "Label1");
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    nameCaption->setBuddy(Edit1);
    CurrencyEdit1 = MakeNumberEdit(this, "CurrencyEdit1", 0);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->addItems({"Непосредственное присоединение", "Элеваторное присоединение"});
    CurrencyEdit2 = MakeNumberEdit(this, "CurrencyEdit2", 3);
    CurrencyEdit3 = MakeNumberEdit(this, "CurrencyEdit3", 3);
    CurrencyEdit4 = MakeNumberEdit(this, "CurrencyEdit4", 3);
    CurrencyEdit5 = MakeNumberEdit(this, "CurrencyEdit5", 3);
    Label3 = MakeLabel(this, "Коэф. смешения", "Label3");

    const std::pair<QLabel*, QWidget*> rows[] = {
        {MakeLabel(this, "Потребитель подключен к узлу №"), CurrencyEdit1},
        {MakeLabel(this, "Схема присоединения потребителя"), ComboBox1},
        {MakeLabel(this, "Расход сетевой воды через устройство (т/час)"), CurrencyEdit2},
        {MakeLabel(this, "Сопротивление потребителя (м)"), CurrencyEdit3},
        {Label3, CurrencyEdit4},
        {MakeLabel(this, "Высота присоединяемого здания (м)"), CurrencyEdit5},
    };
    int captionWidth = 0;
    for (const auto& [label, field] : rows) captionWidth = std::max(captionWidth, label->sizeHint().width());
    const int comboWidth = std::max(kFieldWidth, ComboBox1->sizeHint().width());
    const int fieldLeft = kMargin + captionWidth + 16;
    const int width = fieldLeft + comboWidth + kMargin;

    nameCaption->setGeometry(kMargin, 10, width - 2 * kMargin, nameCaption->sizeHint().height());
    Edit1->setGeometry(kMargin, 30, width - 2 * kMargin, kFieldHeight + 2);
    int top = 64;
    for (const auto& [label, field] : rows) {
        label->setBuddy(field);
        label->setGeometry(kMargin, top + (kRowHeight - label->sizeHint().height()) / 2, captionWidth,
                           label->sizeHint().height());
        const int fieldWidth = field == ComboBox1 ? comboWidth : kFieldWidth;
        field->setGeometry(fieldLeft + comboWidth - fieldWidth, top + (kRowHeight - kFieldHeight) / 2, fieldWidth,
                           kFieldHeight);
        top += kRowHeight;
    }

    BitBtn1 = MakeButton(this, "BitBtn1", "Записать");
    BitBtn2 = MakeButton(this, "BitBtn2", "Отмена", false);
    const int buttonTop = top + 14;
    BitBtn1->setGeometry(width / 2 - 8 - 110, buttonTop, 110, 30);
    BitBtn2->setGeometry(width / 2 + 8, buttonTop, 110, 30);
    setFixedSize(width, buttonTop + 30 + 14);

    const QStringList order = {"Edit1",         "CurrencyEdit1", "ComboBox1", "CurrencyEdit2", "CurrencyEdit3",
                               "CurrencyEdit4", "CurrencyEdit5", "BitBtn1",   "BitBtn2"};
    for (qsizetype i = 1; i < order.size() - 1; ++i)
        setTabOrder(findChild<QWidget*>(order[i - 1]), findChild<QWidget*>(order[i]));
    AttachFieldNavigation(this, order,
                          {Edit1, CurrencyEdit1, ComboBox1, CurrencyEdit2, CurrencyEdit3, CurrencyEdit4, CurrencyEdit5,
                           BitBtn1, BitBtn2});
    // Installed after the navigation filter, so it sees the list's keys first.
    ComboBox1->installEventFilter(this);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TPotreb::ComboBox1Change);
    connect(BitBtn1, &QPushButton::clicked, this, &TPotreb::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    InstallHelpKey(this);
    ComboBox1Change();
}

void TPotreb::showEvent(QShowEvent* event) {
    SetHelpTopic("shag5");
    ObnulPolei();
    QDialog::showEvent(event);
    Edit1->setFocus();
    Edit1->selectAll();
}

void TPotreb::ObnulPolei() {
    MemTable& abonent = scheme_.Abonent;
    if (IsAddMode(this) || abonent.RecordCount() == 0) {
        Edit1->clear();
        for (NumberEdit* edit : {CurrencyEdit1, CurrencyEdit2, CurrencyEdit3, CurrencyEdit4, CurrencyEdit5})
            edit->setValue(0);
        ComboBox1->setCurrentIndex(0);
    } else {
        Edit1->setText(QString::fromStdString(TrimBlanks(abonent.FieldByName("potreb").asString())));
        CurrencyEdit1->setValue(abonent.FieldByName("uz").asInteger());
        ComboBox1->setCurrentIndex(abonent.FieldByName("priznak").asInteger() == 1 ? 1 : 0);
        CurrencyEdit2->setValue(abonent.FieldByName("gi").asFloat());
        CurrencyEdit3->setValue(abonent.FieldByName("ha").asFloat());
        CurrencyEdit4->setValue(abonent.FieldByName("ui").asFloat());
        CurrencyEdit5->setValue(abonent.FieldByName("visota").asFloat());
    }
    ComboBox1Change();
}

void TPotreb::ComboBox1Change() {
    const bool elevator = ComboBox1->currentIndex() != 0;
    Label3->setVisible(elevator);
    CurrencyEdit4->setVisible(elevator);
}

bool TPotreb::eventFilter(QObject* watched, QEvent* event) {
    if (watched != ComboBox1 || event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Space) {
        ComboBox1->setCurrentIndex((ComboBox1->currentIndex() + 1) % ComboBox1->count());
        return true;
    }
    // Typed characters would pick an item by its first letter: the list takes none of them.
    const QString text = key->text();
    return !text.isEmpty() && text.at(0).isPrint() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

ConsumerEntry TPotreb::entry() const {
    ConsumerEntry e;
    e.uz = WholePart(CurrencyEdit1->value());
    e.potreb = Edit1->text().toStdString();
    e.priznak = ComboBox1->currentIndex() == 1 ? 1 : 0;
    e.gi = CurrencyEdit2->value();
    e.ha = CurrencyEdit3->value();
    e.ui = CurrencyEdit4->value();
    e.visota = CurrencyEdit5->value();
    return e;
}

bool TPotreb::duplicateName() const {
    MemTable& abonent = scheme_.Abonent;
    const std::string name = StoredName(Edit1->text());
    const bool add = IsAddMode(this);
    const int ownPosition = abonent.RecNo();
    TableScan scan(abonent);
    for (abonent.First(); !abonent.Eof(); abonent.Next()) {
        if (TrimBlanks(abonent.FieldByName("potreb").asString()) != name) continue;
        if (add || abonent.RecNo() != ownPosition) return true;
    }
    return false;
}

bool TPotreb::fieldsRefused() {
    if (WarnAndFocus(duplicateName(), "Такой Потребитель уже существует !", nullptr)) return true;
    if (WarnAndFocus(StoredName(Edit1->text()).empty(), "Вы забыли ввести наименование потребителя !", nullptr))
        return true;
    if (WarnAndFocus(CurrencyEdit1->value() <= 0, "Вы забыли ввести номер узла, к которому подключен потребитель !",
                     nullptr))
        return true;
    return WarnAndFocus(CurrencyEdit2->value() <= 0, "Вы забыли ввести расход сетевой воды через устройство !",
                        nullptr);
}

void TPotreb::BitBtn1Click() {
    if (!fieldsRefused()) accept();
}
