// ConsumerEditor, the consumer editor: name, node, connection scheme, flow, resistance, mixing coefficient, height.
#include "dialogs/consumer_editor.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "base/text_codec.h"
#include "common/field_navigation.h"
#include "common/help.h"
#include "common/number_edit.h"
#include "dialogs/dialog_fields.h"
#include "model/record_rules.h"

namespace {

// Width in pixels shared by every numeric field, so that they line up in one column.
constexpr int kFieldWidth = 110;

}  // namespace

// Builds every widget once; each showing then refills the fields from the mode and the table
// through showEvent.
ConsumerEditor::ConsumerEditor(Scheme& scheme, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      scheme_(scheme) {
    setObjectName("consumerEditor");
    // Gives the dialog the add-mode caption, so it has a title before any caller chooses a mode.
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

    // The connection list is left out and keeps its own width, which its long item texts need.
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
    // The dialog takes its layout's size and cannot be resized by the user; hiding or showing the
    // mixing row makes it shrink or grow to fit.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const QList<QWidget*> order = {nameEdit,   nodeEdit,           connectionList, flowEdit,    resistanceEdit,
                                   mixingEdit, buildingHeightEdit, saveButton,     cancelButton};
    // Links each widget to the next, from the name field down to the save button.
    for (qsizetype i = 1; i < order.size() - 1; ++i) setTabOrder(order[i - 1], order[i]);
    AttachFieldNavigation(this, order, order);
    // Installed after the navigation filter, so it sees the list's keys first.
    connectionList->installEventFilter(this);
    // Switching the connection scheme shows or hides the mixing row at once, not only on the next
    // showing.
    connect(connectionList, &QComboBox::currentIndexChanged, this, &ConsumerEditor::showMixingRow);
    connect(saveButton, &QPushButton::clicked, this, &ConsumerEditor::acceptIfValid);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    InstallHelpKey(this);
    // Index 0, the direct scheme, is current at the start, so the mixing row starts hidden.
    showMixingRow();
}

void ConsumerEditor::setMode(EditMode mode) {
    mode_ = mode;
    setWindowTitle(mode == EditMode::Add ? "Добавление нового потребителя" : "Изменение потребителя");
}

// The help topic is set on every showing, so the help key opens this dialog's page while it is
// open.
void ConsumerEditor::showEvent(QShowEvent* event) {
    SetHelpTopic("shag5");
    // Refilled on every showing, so the fields follow the mode set just before and the record
    // current at that moment; edits from a cancelled showing are dropped.
    clearFields();
    QDialog::showEvent(event);
    nameEdit->setFocus();
    nameEdit->selectAll();
}

void ConsumerEditor::clearFields() {
    using F = ConsumerField;
    ConsumerTable& consumers = scheme_.consumers;
    // Change mode on an empty table falls back to blank fields instead of reading a record that is
    // not there.
    if (mode_ == EditMode::Add || consumers.RecordCount() == 0) {
        nameEdit->clear();
        for (NumberEdit* edit : {nodeEdit, flowEdit, resistanceEdit, mixingEdit, buildingHeightEdit}) edit->setValue(0);
        connectionList->setCurrentIndex(0);
    } else {
        // The values come from the table's current record, the one that change mode edits.
        nameEdit->setText(QString::fromStdString(std::string(TrimBlanks(consumers.field(F::Name).asString()))));
        nodeEdit->setValue(consumers.field(F::Node).asInteger());
        // Only the elevator code selects item 1; any other result of ConnectionOf shows the direct
        // item.
        const bool elevator = ConnectionOf(consumers.field(F::Connection).asInteger()) == Connection::Elevator;
        connectionList->setCurrentIndex(elevator ? 1 : 0);
        flowEdit->setValue(consumers.field(F::Flow).asFloat());
        resistanceEdit->setValue(consumers.field(F::Resistance).asFloat());
        mixingEdit->setValue(consumers.field(F::MixingRatio).asFloat());
        buildingHeightEdit->setValue(consumers.field(F::BuildingHeight).asFloat());
    }
    showMixingRow();
}

void ConsumerEditor::showMixingRow() {
    // Every index except 0 counts as the elevator; the list holds two items.
    const bool elevator = connectionList->currentIndex() != 0;
    mixingLabel->setVisible(elevator);
    mixingEdit->setVisible(elevator);
}

bool ConsumerEditor::eventFilter(QObject* watched, QEvent* event) {
    // Events of other objects, and events of other types, go to QDialog's own filtering.
    if (watched != connectionList || event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Space) {
        // Space steps through the schemes and wraps: with two items, 0 goes to 1, and 1 goes to (1
        // + 1) % 2 = 0.
        connectionList->setCurrentIndex((connectionList->currentIndex() + 1) % connectionList->count());
        return true;
    }
    // Typed characters would pick an item by its first letter: the list takes none of them.
    const QString text = key->text();
    // Keys whose text is empty or unprintable, and chords with Ctrl or Alt, return false and reach
    // the list as usual.
    return !text.isEmpty() && text.at(0).isPrint() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

EnteredConsumer ConsumerEditor::entry() const {
    EnteredConsumer e;
    e.node = WholePart(nodeEdit->value());
    e.name = nameEdit->text().toStdString();
    // Matches the order in which the items were added: item 1 is the elevator, and everything else
    // is direct.
    e.connection = connectionList->currentIndex() == 1 ? Connection::Elevator : Connection::Direct;
    e.flow = flowEdit->value();
    e.resistance = resistanceEdit->value();
    e.mixingRatio = mixingEdit->value();
    e.buildingHeight = buildingHeightEdit->value();
    return e;
}

void ConsumerEditor::acceptIfValid() {
    const EnteredConsumer e = entry();
    // RecNo() - 1 turns the current record number into a row index for the name check; add mode
    // passes -1, since the new record has no row yet.
    const int ownRow = mode_ == EditMode::Add ? -1 : scheme_.consumers.RecNo() - 1;
    const Clash clash = Clash::InScheme(ConsumerNameExists(scheme_.consumers, e.name, ownRow));
    const std::vector<ConsumerProblem> problems = ConsumerProblems(e, clash);
    // The dialog only closes with Accepted here; whoever opened it reads entry() and writes the
    // table.
    if (problems.empty()) {
        accept();
        return;
    }
    // The consumer's warnings leave the focus where it is.
    WarnAndFocus(true, QString::fromStdString(problems.front().message), nullptr);
}
