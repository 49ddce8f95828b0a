// ConsumerEditor, the consumer editor: name, node, connection scheme, flow, resistance, mixing coefficient, height.
#include "dialogs/consumer_editor.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "common/field_navigation.h"
#include "common/help.h"
#include "common/number_edit.h"
#include "dialogs/dialog_fields.h"
#include "model/number_format.h"
#include "model/table_guards.h"
#include "model/text_codec.h"

namespace {

constexpr int kFieldWidth = 110;

// The name as the table will hold it: trimmed and cut to the field's 80 characters.
std::string StoredName(const QString& typed) {
    return std::string(TrimBlanks(CutToWidth(TrimBlanks(typed.toStdString()), 80)));
}

}  // namespace

ConsumerEditor::ConsumerEditor(Scheme& scheme, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      scheme_(scheme) {
    setObjectName("consumerEditor");
    setMode(EditMode::Add);

    QLabel* nameCaption = MakeLabel(this, "Наименование потребителя:", "nameLabel");
    nameEdit = new QLineEdit(this);
    nameEdit->setObjectName("nameEdit");
    nameCaption->setBuddy(nameEdit);
    nodeEdit = MakeNumberEdit(this, "nodeEdit", 0);
    connectionList = new QComboBox(this);
    connectionList->setObjectName("connectionList");
    connectionList->addItems({"Непосредственное присоединение", "Элеваторное присоединение"});
    flowEdit = MakeNumberEdit(this, "flowEdit", 3);
    resistanceEdit = MakeNumberEdit(this, "resistanceEdit", 3);
    mixingEdit = MakeNumberEdit(this, "mixingEdit", 3);
    buildingHeightEdit = MakeNumberEdit(this, "buildingHeightEdit", 3);
    mixingLabel = MakeLabel(this, "Коэф. смешения", "mixingLabel");

    for (QWidget* field : {nodeEdit, flowEdit, resistanceEdit, mixingEdit, buildingHeightEdit})
        field->setFixedWidth(kFieldWidth);
    saveButton = MakeButton(this, "saveButton", "Записать");
    cancelButton = MakeButton(this, "cancelButton", "Отмена", false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 14);
    layout->addWidget(nameCaption);
    layout->addWidget(nameEdit);
    layout->addSpacing(8);
    layout->addLayout(FieldRows({
        {MakeLabel(this, "Потребитель подключен к узлу №"), nodeEdit},
        {MakeLabel(this, "Схема присоединения потребителя"), connectionList},
        {MakeLabel(this, "Расход сетевой воды через устройство (т/час)"), flowEdit},
        {MakeLabel(this, "Сопротивление потребителя (м)"), resistanceEdit},
        {mixingLabel, mixingEdit},
        {MakeLabel(this, "Высота присоединяемого здания (м)"), buildingHeightEdit},
    }));
    layout->addSpacing(14);
    layout->addLayout(CentredButtons({saveButton, cancelButton}));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const QList<QWidget*> order = {nameEdit,   nodeEdit,           connectionList, flowEdit,    resistanceEdit,
                                   mixingEdit, buildingHeightEdit, saveButton,     cancelButton};
    for (qsizetype i = 1; i < order.size() - 1; ++i) setTabOrder(order[i - 1], order[i]);
    AttachFieldNavigation(this, order, order);
    // Installed after the navigation filter, so it sees the list's keys first.
    connectionList->installEventFilter(this);
    connect(connectionList, &QComboBox::currentIndexChanged, this, &ConsumerEditor::showMixingRow);
    connect(saveButton, &QPushButton::clicked, this, &ConsumerEditor::acceptIfValid);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    InstallHelpKey(this);
    showMixingRow();
}

void ConsumerEditor::setMode(EditMode mode) {
    mode_ = mode;
    setWindowTitle(mode == EditMode::Add ? "Добавление нового потребителя" : "Изменение потребителя");
}

void ConsumerEditor::showEvent(QShowEvent* event) {
    SetHelpTopic("shag5");
    clearFields();
    QDialog::showEvent(event);
    nameEdit->setFocus();
    nameEdit->selectAll();
}

void ConsumerEditor::clearFields() {
    MemTable& abonent = scheme_.Abonent;
    if (mode_ == EditMode::Add || abonent.RecordCount() == 0) {
        nameEdit->clear();
        for (NumberEdit* edit : {nodeEdit, flowEdit, resistanceEdit, mixingEdit, buildingHeightEdit}) edit->setValue(0);
        connectionList->setCurrentIndex(0);
    } else {
        nameEdit->setText(QString::fromStdString(std::string(TrimBlanks(abonent.FieldByName("potreb").asString()))));
        nodeEdit->setValue(abonent.FieldByName("uz").asInteger());
        connectionList->setCurrentIndex(abonent.FieldByName("priznak").asInteger() == 1 ? 1 : 0);
        flowEdit->setValue(abonent.FieldByName("gi").asFloat());
        resistanceEdit->setValue(abonent.FieldByName("ha").asFloat());
        mixingEdit->setValue(abonent.FieldByName("ui").asFloat());
        buildingHeightEdit->setValue(abonent.FieldByName("visota").asFloat());
    }
    showMixingRow();
}

void ConsumerEditor::showMixingRow() {
    const bool elevator = connectionList->currentIndex() != 0;
    mixingLabel->setVisible(elevator);
    mixingEdit->setVisible(elevator);
}

bool ConsumerEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched != connectionList || event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Space) {
        connectionList->setCurrentIndex((connectionList->currentIndex() + 1) % connectionList->count());
        return true;
    }
    // Typed characters would pick an item by its first letter: the list takes none of them.
    const QString text = key->text();
    return !text.isEmpty() && text.at(0).isPrint() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

ConsumerEntry ConsumerEditor::entry() const {
    ConsumerEntry e;
    e.uz = WholePart(nodeEdit->value());
    e.potreb = nameEdit->text().toStdString();
    e.priznak = connectionList->currentIndex() == 1 ? 1 : 0;
    e.gi = flowEdit->value();
    e.ha = resistanceEdit->value();
    e.ui = mixingEdit->value();
    e.visota = buildingHeightEdit->value();
    return e;
}

bool ConsumerEditor::duplicateName() const {
    MemTable& abonent = scheme_.Abonent;
    const std::string name = StoredName(nameEdit->text());
    const bool add = mode_ == EditMode::Add;
    const int ownPosition = abonent.RecNo();
    TableScan scan(abonent);
    for (abonent.First(); !abonent.Eof(); abonent.Next()) {
        if (TrimBlanks(abonent.FieldByName("potreb").asString()) != name) continue;
        if (add || abonent.RecNo() != ownPosition) return true;
    }
    return false;
}

bool ConsumerEditor::fieldsRefused() {
    if (WarnAndFocus(duplicateName(), "Такой Потребитель уже существует !", nullptr)) return true;
    if (WarnAndFocus(StoredName(nameEdit->text()).empty(), "Вы забыли ввести наименование потребителя !", nullptr))
        return true;
    if (WarnAndFocus(nodeEdit->value() <= 0, "Вы забыли ввести номер узла, к которому подключен потребитель !",
                     nullptr))
        return true;
    return WarnAndFocus(flowEdit->value() <= 0, "Вы забыли ввести расход сетевой воды через устройство !", nullptr);
}

void ConsumerEditor::acceptIfValid() {
    if (!fieldsRefused()) accept();
}
