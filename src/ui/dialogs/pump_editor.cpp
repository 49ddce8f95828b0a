// PumpEditor, the editor of a booster pump or an additional resistance at a node.
#include "dialogs/pump_editor.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "common/field_navigation.h"
#include "common/help.h"
#include "common/number_edit.h"
#include "dialogs/dialog_fields.h"
#include "model/record_rules.h"

namespace {

// Both number fields get this fixed width, so they line up under one another.
constexpr int kFieldWidth = 110;

// The captions come in pairs, pump and resistance, and showCaptionsForKind switches between them.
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
    auto* row = new QHBoxLayout(this);
    int i = 0;
    for (const QString& text : {first, second}) {
        auto* b = new QRadioButton(text, this);
        b->setObjectName(name + "Item" + QString::number(i));
        // The button IDs are 0 and 1, in the order the texts are given; itemIndex and setItemIndex
        // use the same numbers.
        buttons_->addButton(b, i++);
        row->addWidget(b, 1);  // the two choices split the width
    }
    // The first choice starts out checked, so the pair always has one choice set.
    buttons_->button(0)->setChecked(true);
    // idClicked fires only on user clicks, not on setChecked, so setItemIndex never emits
    // itemClicked.
    connect(buttons_, &QButtonGroup::idClicked, this, &ChoicePair::itemClicked);
}

int ChoicePair::itemIndex() const {
    // checkedId is -1 when no button is checked; it is taken as 0.
    return std::max(buttons_->checkedId(), 0);
}

void ChoicePair::setItemIndex(int index) {
    // Any index other than 1 selects the first choice: 5 or -1 both give 0.
    buttons_->button(index == 1 ? 1 : 0)->setChecked(true);
}

QRadioButton* ChoicePair::item(int index) const {
    // Returns null for any index other than 0 or 1.
    return qobject_cast<QRadioButton*>(buttons_->button(index));
}

PumpEditor::PumpEditor(Scheme& scheme, std::function<SchemeKind()> schemeKind, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      scheme_(scheme),
      schemeKind_(std::move(schemeKind)) {
    setObjectName("pumpEditor");
    // Called before the widgets exist; it only sets the mode and the window title.
    setMode(EditMode::Add);
    kindChoice = new ChoicePair("kindChoice", "Подкачивающий насос", "Дополнительное сопротивление", this);
    nodeLabel = MakeLabel(this, kPumpNodeCaption, "nodeLabel");
    nodeEdit = MakeNumberEdit(this, "nodeEdit", 0);
    headLabel = MakeLabel(this, kPumpHeadCaption, "headLabel");
    headEdit = MakeNumberEdit(this, "headEdit", 3);
    placeChoice = new ChoicePair("placeChoice", "Прямой трубопровод", "Обратный трубопровод", this);
    saveButton = MakeButton(this, "saveButton", "Записать");
    cancelButton = MakeButton(this, "cancelButton", "Отмена", false);
    nodeLabel->setBuddy(nodeEdit);
    headLabel->setBuddy(headEdit);

    // The captions of both kinds fit the caption column, so that switching the kind moves nothing.
    nodeLabel->setMinimumWidth(
        std::max(TextWidth(nodeLabel, kPumpNodeCaption), TextWidth(nodeLabel, kResistanceNodeCaption)));
    headLabel->setMinimumWidth(
        std::max(TextWidth(headLabel, kPumpHeadCaption), TextWidth(headLabel, kResistanceHeadCaption)));
    nodeEdit->setFixedWidth(kFieldWidth);
    headEdit->setFixedWidth(kFieldWidth);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 12);
    layout->addWidget(kindChoice);
    layout->addLayout(FieldRows({{nodeLabel, nodeEdit}, {headLabel, headEdit}}));
    layout->addWidget(placeChoice);
    layout->addSpacing(8);
    layout->addLayout(CentredButtons({saveButton, cancelButton}));
    // The window takes the layout's size and shrinks or grows with it when placeChoice is shown or
    // hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(nodeEdit, headEdit);
    setTabOrder(headEdit, saveButton);
    AttachFieldNavigation(this, {nodeEdit, headEdit, saveButton}, {nodeEdit, headEdit});
    // Only a click changes the captions here; clearFields updates them itself after setting the
    // kind in code.
    connect(kindChoice, &ChoicePair::itemClicked, this, &PumpEditor::showCaptionsForKind);
    connect(saveButton, &QPushButton::clicked, this, &PumpEditor::acceptIfValid);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    InstallHelpKey(this);
    showFieldsForScheme();
}

// The mode takes effect on the fields only at the next showing, through clearFields.
void PumpEditor::setMode(EditMode mode) {
    mode_ = mode;
    setWindowTitle(mode == EditMode::Add ? "Добавление нового насоса" : "Изменение характеристик насоса");
}

void PumpEditor::showEvent(QShowEvent* event) {
    SetHelpTopic("shag4");
    clearFields();
    showFieldsForScheme();
    QDialog::showEvent(event);
    nodeEdit->setFocus();
    // The whole node number is selected, so the first keystroke replaces it.
    nodeEdit->selectAll();
}

void PumpEditor::clearFields() {
    DeviceTable& devices = scheme_.devices;
    // In Add mode, or with no devices to copy from, the fields start at 0 with the pump on the
    // supply pipe.
    if (mode_ == EditMode::Add || devices.RecordCount() == 0) {
        nodeEdit->setValue(0);
        headEdit->setValue(0);
        placeChoice->setItemIndex(0);
        kindChoice->setItemIndex(0);
    } else {
        nodeEdit->setValue(devices.field(DeviceField::Node).asInteger());
        headEdit->setValue(devices.field(DeviceField::Head).asFloat());
        // Any stored place other than Return shows as the supply pipe, and any kind other than
        // ExtraResistance shows as the pump.
        const bool returnPipe = DevicePlaceOf(devices.field(DeviceField::Place).asInteger()) == DevicePlace::Return;
        placeChoice->setItemIndex(returnPipe ? 1 : 0);
        const DeviceKind kind = DeviceKindOf(devices.field(DeviceField::Kind).asInteger());
        kindChoice->setItemIndex(kind == DeviceKind::ExtraResistance ? 1 : 0);
    }
    // Needed because setItemIndex does not emit itemClicked.
    showCaptionsForKind();
}

void PumpEditor::showCaptionsForKind() {
    const bool pump = kindChoice->itemIndex() == 0;
    nodeLabel->setText(pump ? kPumpNodeCaption : kResistanceNodeCaption);
    headLabel->setText(pump ? kPumpHeadCaption : kResistanceHeadCaption);
    placeChoice->setTitle(pump ? kPumpPlaceCaption : kResistancePlaceCaption);
}

void PumpEditor::showFieldsForScheme() {
    // The place is chosen only in a two-pipe scheme.
    placeChoice->setVisible(schemeKind_() == SchemeKind::TwoPipe);
    layout()->activate();  // the window closes up under the fields at once
}

EnteredDevice PumpEditor::entry() const {
    EnteredDevice e;
    // The node is taken through WholePart of the field's value.
    e.node = WholePart(nodeEdit->value());
    e.head = headEdit->value();
    // Read even while placeChoice is hidden, so it carries whatever clearFields set.
    e.place = placeChoice->itemIndex() == 1 ? DevicePlace::Return : DevicePlace::Supply;
    e.kind = kindChoice->itemIndex() == 1 ? DeviceKind::ExtraResistance : DeviceKind::BoosterPump;
    return e;
}

// Fields with no edit give null, so WarnAndFocus gets no widget for them.
QWidget* PumpEditor::editOf(DeviceField field) const {
    return field == DeviceField::Node ? nodeEdit : field == DeviceField::Head ? headEdit : nullptr;
}

void PumpEditor::acceptIfValid() {
    // Only the first problem is reported; the dialog stays open until DeviceProblems finds none.
    const std::vector<DeviceProblem> problems = DeviceProblems(entry());
    if (problems.empty()) {
        // accept() only closes the dialog; nothing here writes the device table.
        accept();
        return;
    }
    WarnAndFocus(true, QString::fromStdString(problems.front().message), editOf(problems.front().field));
}
