// SegmentEditor, the segment editor: nodes, supply and return pipe of one segment, with the roughness table.
#include "dialogs/segment_editor.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionFrame>
#include <algorithm>
#include <vector>

#include "common/field_navigation.h"
#include "common/help.h"
#include "common/number_edit.h"
#include "common/program_pipe_catalogue.h"
#include "dialogs/dialog_fields.h"
#include "dialogs/pipe_chooser.h"
#include "dialogs/roughness_table.h"
#include "model/record_rules.h"

namespace {

// Pixel widths: numberRow gives kEditWidth to every field in the column, and the inlet node field
// inside the top line gets kNodeEditWidth.
constexpr int kEditWidth = 110;
constexpr int kNodeEditWidth = 90;

// The window's stated height for each arrangement of the form; larger fonts may make it taller.
struct StatedHeight {
    bool twoPipe;
    bool terminal;
    int height;
};

// showFieldsForScheme picks the entry matching the scheme kind and the terminal mark; all four
// combinations are listed, so its find_if always finds one. For example, a two-pipe, non-terminal
// form is never lower than 423.
const StatedHeight kStatedHeights[] = {
    {false, true, 330},
    {false, false, 290},
    {true, true, 479},
    {true, false, 423},
};

}  // namespace

// The order matters: fields are created before the rows that place them, and the closing
// showFieldsForScheme already calls schemeKind to size the window before the first showing.
SegmentEditor::SegmentEditor(Scheme& scheme, std::function<SchemeKind()> schemeKind, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      scheme_(scheme),
      schemeKind_(std::move(schemeKind)) {
    setObjectName("segmentEditor");
    setMode(EditMode::Add);
    createFields();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 12);
    layout->setSpacing(8);
    rowsLayout_ = createRows();
    layout->addLayout(rowsLayout_, 1);
    layout->addLayout(CentredButtons({saveButton, cancelButton}));

    // Both are children made once and reused for every choice, so the roughness table keeps its
    // last selected row between openings.
    roughnessTable_ = new RoughnessTable(this);
    pipeChooser_ = new PipeChooser(this);
    // Ticking the box locks and fills the return pipe, and the terminal mark changes which rows
    // are visible; both take effect through syncReturnPipe, which ends in showFieldsForScheme.
    connect(sameReturnCheck, &QCheckBox::toggled, this, &SegmentEditor::syncReturnPipe);
    connect(terminalCheck, &QCheckBox::toggled, this, &SegmentEditor::syncReturnPipe);
    // While the box is ticked, every edit of a supply value is copied to its return counterpart at
    // once.
    for (NumberEdit* supply :
         {supplyFlowEdit, supplyDiameterEdit, supplyLengthEdit, supplyResistanceEdit, supplyRoughnessEdit})
        connect(supply, &NumberEdit::valueEdited, this, &SegmentEditor::syncReturnPipe);
    connect(saveButton, &QPushButton::clicked, this, &SegmentEditor::acceptIfValid);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(roughnessButton, &QPushButton::clicked, this, &SegmentEditor::chooseRoughness);
    connect(supplyPipeButton, &QPushButton::clicked, this, [this] { choosePipe(true); });
    connect(returnPipeButton, &QPushButton::clicked, this, [this] { choosePipe(false); });
    for (NumberEdit* diameter : {supplyDiameterEdit, returnDiameterEdit}) {
        // F4 in either diameter field opens the catalogue for that pipe and is marked consumed so
        // the field never sees it; other keys pass on untouched.
        connect(diameter, &NumberEdit::keyPressedBefore, this, [this, diameter](int key, bool* consumed) {
            if (key != Qt::Key_F4) return;
            *consumed = true;
            choosePipe(diameter == supplyDiameterEdit);
        });
    }
    setTabOrders();
    InstallHelpKey(this);
    showFieldsForScheme();
}

void SegmentEditor::createFields() {
    inletNodeEdit = MakeNumberEdit(this, "inletNodeEdit", 0);
    outletNodeEdit = MakeNumberEdit(this, "outletNodeEdit", 0);
    sameReturnCheck = new QCheckBox("Все параметры обратного трубопровода те же, что у подающего ", this);
    sameReturnCheck->setObjectName("sameReturnCheck");
    supplyDiameterEdit = MakeNumberEdit(this, "supplyDiameterEdit", 4);
    returnDiameterEdit = MakeNumberEdit(this, "returnDiameterEdit", 4);
    supplyLengthEdit = MakeNumberEdit(this, "supplyLengthEdit", 3);
    returnLengthEdit = MakeNumberEdit(this, "returnLengthEdit", 3);
    terminalCheck = new QCheckBox("Участок является конечным (последним в магистрали)", this);
    terminalCheck->setObjectName("terminalCheck");
    supplyFlowEdit = MakeNumberEdit(this, "supplyFlowEdit", 3);
    returnFlowEdit = MakeNumberEdit(this, "returnFlowEdit", 3);
    supplyResistanceEdit = MakeNumberEdit(this, "supplyResistanceEdit", 3);
    returnResistanceEdit = MakeNumberEdit(this, "returnResistanceEdit", 3);
    supplyRoughnessEdit = MakeNumberEdit(this, "supplyRoughnessEdit", 3);
    returnRoughnessEdit = MakeNumberEdit(this, "returnRoughnessEdit", 3);
    roughnessButton = MakeButton(this, "roughnessButton", "...");
    roughnessButton->setToolTip("Выбор шероховатости\nв зависимости от материала\nтрубопровода");
    supplyPipeButton = MakeButton(this, "supplyPipeButton", "Труба…");
    returnPipeButton = MakeButton(this, "returnPipeButton", "Труба…");
    for (QPushButton* b : {supplyPipeButton, returnPipeButton}) {
        b->setToolTip("Выбор стандартной трубы из каталога (F4 в поле диаметра)");
        b->setAutoDefault(false);  // Enter keeps going to "Записать"
    }
    saveButton = MakeButton(this, "saveButton", "Записать");
    cancelButton = MakeButton(this, "cancelButton", "Отмена", false);
}

// The buddy lets the caption's mnemonic focus the edit, and the fixed width keeps the column of
// fields even.
SegmentEditor::Row SegmentEditor::numberRow(NumberEdit* edit, const QString& caption, QWidget* button) {
    Row row{MakeLabel(this, caption), edit, button};
    row.label->setBuddy(edit);
    edit->setFixedWidth(kEditWidth);
    return row;
}

QGridLayout* SegmentEditor::createRows() {
    // "Участок сети :"  Номер узла вход [____]  Номер узла выход [____], the outlet node in the column of fields.
    nodeCaption_ = MakeLabel(this, "Участок сети :");
    QFont bold = nodeCaption_->font();
    bold.setBold(true);
    nodeCaption_->setFont(bold);
    inletCaption_ = MakeLabel(this, "Номер узла вход");
    inletCaption_->setBuddy(inletNodeEdit);
    inletNodeEdit->setFixedWidth(kNodeEditWidth);
    // The Nodes row's label is the outlet caption, which sits inside the top line's box layout,
    // while its field goes in column 1 like the others, so the outlet edit lines up with the
    // fields below.
    rows_[Nodes] = numberRow(outletNodeEdit, "Номер узла выход");
    // Check-box rows have no label; the loop in createRows spans their box over columns 0 and 1.
    rows_[Same] = {nullptr, sameReturnCheck, nullptr};
    rows_[Dp] =
        numberRow(supplyDiameterEdit, "Внутренний диаметр подающего трубопровода на участке (м)", supplyPipeButton);
    rows_[Do] =
        numberRow(returnDiameterEdit, "Внутренний диаметр обратного трубопровода на участке (м)", returnPipeButton);
    rows_[Lp] = numberRow(supplyLengthEdit, "Длина подающего трубопровода на участке (м)");
    rows_[Lo] = numberRow(returnLengthEdit, "Длина обратного трубопровода на участке (м)");
    rows_[Terminal] = {nullptr, terminalCheck, nullptr};
    rows_[Gp] = numberRow(supplyFlowEdit, "Расход воды по подающему трубопроводу на участке  (т/ч)");
    rows_[Go] = numberRow(returnFlowEdit, "Расход воды по обратному трубопроводу на участке (т/ч)");
    rows_[Zp] =
        numberRow(supplyResistanceEdit, "Сумма коэф. местных сопротивлений на \nучастке по подающему трубопроводу");
    rows_[Zo] =
        numberRow(returnResistanceEdit, "Сумма коэф.местных сопротивлений на \nучастке по обратному трубопроводу");
    rows_[Kp] = numberRow(supplyRoughnessEdit, "Абсолютная шероховатость подающего трубопровода на участке (мм)",
                          roughnessButton);
    rows_[Ko] = numberRow(returnRoughnessEdit, "Абсолютная шероховатость обратного трубопровода на участке (мм)");

    // Captions, fields and the buttons beside them in three columns; a hidden row takes no room.
    auto* grid = new QGridLayout;
    grid->setContentsMargins(10, 8, 10, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(0, 1);
    auto* nodes = new QHBoxLayout;
    nodes->addWidget(nodeCaption_);
    nodes->addStretch(1);
    nodes->addWidget(inletCaption_);
    nodes->addWidget(inletNodeEdit);
    nodes->addSpacing(12);
    nodes->addWidget(rows_[Nodes].label);
    grid->addLayout(nodes, Nodes, 0);
    grid->addWidget(outletNodeEdit, Nodes, 1);
    // The RowId value is also the grid row, so the enum's order is the form's top-to-bottom order;
    // Nodes is placed above by hand.
    for (int id = Same; id < RowCount; ++id) {
        const Row& row = rows_[id];
        if (!row.label) {
            grid->addWidget(row.field, id, 0, 1, 2);
            continue;
        }
        grid->addWidget(row.label, id, 0);
        grid->addWidget(row.field, id, 1);
        if (row.button) grid->addWidget(row.button, id, 2);
    }
    // The rows keep to the top of a taller window.
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), RowCount, 0);
    return grid;
}

void SegmentEditor::setTabOrders() {
    const QList<QWidget*> order = {
        inletNodeEdit,        outletNodeEdit,       sameReturnCheck,     supplyDiameterEdit,  returnDiameterEdit,
        supplyLengthEdit,     returnLengthEdit,     terminalCheck,       supplyFlowEdit,      returnFlowEdit,
        supplyResistanceEdit, returnResistanceEdit, supplyRoughnessEdit, returnRoughnessEdit, saveButton};
    // Every field carries the keys; "Записать" is only their last stop.
    AttachFieldNavigation(this, order, order.first(order.size() - 1));
    // First the plain chain through the fields and "Записать"; the calls after it each put their
    // second widget right after the first, so they must come after this loop.
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
    // Tab reaches each "Труба…" right after its diameter; Enter and the arrows keep to the fields.
    setTabOrder(supplyDiameterEdit, supplyPipeButton);
    setTabOrder(supplyPipeButton, returnDiameterEdit);
    setTabOrder(returnDiameterEdit, returnPipeButton);
    setTabOrder(returnPipeButton, supplyLengthEdit);
    // The roughness table is reached with Tab too, from the supply roughness beside it.
    setTabOrder(supplyRoughnessEdit, roughnessButton);
}

// The grid layout's geometry is valid only once the layout has run; paintEvent draws the frame
// around it.
QRect SegmentEditor::panel() const {
    return rowsLayout_->geometry();
}

// The frame is drawn after the base painting, on the dialog's own surface around the fields.
void SegmentEditor::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    QStyleOptionFrame option;
    option.initFrom(this);
    option.rect = panel();
    option.frameShape = QFrame::StyledPanel;
    option.lineWidth = 1;
    option.state |= QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_Frame, &option, &painter, this);
}

void SegmentEditor::setMode(EditMode mode) {
    mode_ = mode;
    setWindowTitle(mode == EditMode::Add ? "Добавление нового участка схемы" : "Изменение характеристик участка схемы");
}

void SegmentEditor::showEvent(QShowEvent* event) {
    SetHelpTopic("shag3");
    clearFields();
    showFieldsForScheme();
    QDialog::showEvent(event);
    // Focus goes to the inlet node with its text selected, so typing replaces it.
    inletNodeEdit->setFocus();
    inletNodeEdit->selectAll();
}

void SegmentEditor::clearFields() {
    using F = SegmentField;
    const std::pair<NumberEdit*, F> fields[] = {
        {inletNodeEdit, F::InletNode},
        {outletNodeEdit, F::OutletNode},
        {supplyFlowEdit, F::EnteredSupplyFlow},
        {returnFlowEdit, F::EnteredReturnFlow},
        {supplyDiameterEdit, F::SupplyDiameter},
        {returnDiameterEdit, F::ReturnDiameter},
        {supplyLengthEdit, F::SupplyLength},
        {returnLengthEdit, F::ReturnLength},
        {supplyResistanceEdit, F::SupplyLocalResistance},
        {returnResistanceEdit, F::ReturnLocalResistance},
        {supplyRoughnessEdit, F::SupplyRoughness},
        {returnRoughnessEdit, F::ReturnRoughness},
    };
    SegmentTable& segments = scheme_.segments;
    sameReturnCheck->setChecked(false);
    // Change mode with an empty table falls back to zeros as in add mode, so no field is read from
    // a table that has no records.
    if (mode_ == EditMode::Add || segments.RecordCount() == 0) {
        for (const auto& [edit, field] : fields) edit->setValue(0);
        terminalCheck->setChecked(false);
    } else {
        // Every field, node numbers included, is read with asFloat; entry() turns node numbers
        // back into whole numbers with WholePart.
        for (const auto& [edit, field] : fields) edit->setValue(segments.field(field).asFloat());
        terminalCheck->setChecked(segments.field(F::Terminal).asBoolean());
        // The box is ticked only when all five pairs are exactly equal; for example, a return
        // diameter of 0.1 against a supply diameter of 0.125 leaves the return fields unlocked.
        const bool same = returnFlowEdit->value() == supplyFlowEdit->value() &&
                          returnDiameterEdit->value() == supplyDiameterEdit->value() &&
                          returnLengthEdit->value() == supplyLengthEdit->value() &&
                          returnResistanceEdit->value() == supplyResistanceEdit->value() &&
                          returnRoughnessEdit->value() == supplyRoughnessEdit->value();
        sameReturnCheck->setChecked(same);
    }
    // This runs after the box is set, so the return fields' locked state and the visible rows
    // match the loaded record.
    syncReturnPipe();
}

void SegmentEditor::syncReturnPipe() {
    const std::pair<NumberEdit*, NumberEdit*> pairs[] = {{supplyFlowEdit, returnFlowEdit},
                                                         {supplyDiameterEdit, returnDiameterEdit},
                                                         {supplyLengthEdit, returnLengthEdit},
                                                         {supplyResistanceEdit, returnResistanceEdit},
                                                         {supplyRoughnessEdit, returnRoughnessEdit}};
    const bool same = sameReturnCheck->isChecked();
    for (const auto& [supply, ret] : pairs) {
        // Values are copied only while the box is ticked; unticking keeps the copied values and
        // only unlocks the fields.
        if (same) ret->setValue(supply->value());
        ret->setEnabled(!same);
    }
    // This is called last so that toggling the terminal mark also resizes the window.
    showFieldsForScheme();
}

void SegmentEditor::showFieldsForScheme() {
    const bool twoPipe = schemeKind_() == SchemeKind::TwoPipe;
    const bool terminal = terminalCheck->isChecked();
    // The one-pipe rows; a two-pipe scheme replaces the list, and a non-terminal segment drops
    // both flow rows, so a two-pipe, non-terminal form shows 11 of the 13 rows.
    std::vector<RowId> shown = {Nodes, Dp, Lp, Terminal, Gp, Zp, Kp};
    if (twoPipe) shown = {Nodes, Same, Dp, Do, Lp, Lo, Terminal, Gp, Go, Zp, Zo, Kp, Ko};
    if (!terminal) std::erase_if(shown, [](RowId id) { return id == Gp || id == Go; });
    for (int id = 0; id < RowCount; ++id) {
        const bool visible = std::find(shown.begin(), shown.end(), id) != shown.end();
        for (QWidget* w : {static_cast<QWidget*>(rows_[id].label), rows_[id].field, rows_[id].button})
            if (w) w->setVisible(visible);
    }
    // The return pipe's catalogue button follows its diameter field, so it is disabled while the
    // box locks the return pipe.
    returnPipeButton->setEnabled(returnDiameterEdit->isEnabled());

    // The window fits its rows, and is never lower than its stated height.
    const StatedHeight* stated =
        std::find_if(std::begin(kStatedHeights), std::end(kStatedHeights),
                     [&](const StatedHeight& s) { return s.twoPipe == twoPipe && s.terminal == terminal; });
    // Both layouts are invalidated so that totalSizeHint is worked out again from the rows just
    // shown or hidden; a fitting size of 600x380 for a two-pipe, non-terminal form becomes
    // 600x423.
    rowsLayout_->invalidate();
    layout()->invalidate();
    const QSize fitting = layout()->totalSizeHint();
    setFixedSize(fitting.width(), std::max(fitting.height(), stated->height));
}

EnteredSegment SegmentEditor::entry() const {
    EnteredSegment e;
    // Node numbers are held as floating values in the edits; only their whole part goes into the
    // record.
    e.inletNode = WholePart(inletNodeEdit->value());
    e.outletNode = WholePart(outletNodeEdit->value());
    e.supplyFlow = supplyFlowEdit->value();
    e.returnFlow = returnFlowEdit->value();
    e.supplyDiameter = supplyDiameterEdit->value();
    e.returnDiameter = returnDiameterEdit->value();
    e.supplyLength = supplyLengthEdit->value();
    e.returnLength = returnLengthEdit->value();
    e.supplyLocalResistance = supplyResistanceEdit->value();
    e.returnLocalResistance = returnResistanceEdit->value();
    e.supplyRoughness = supplyRoughnessEdit->value();
    e.returnRoughness = returnRoughnessEdit->value();
    e.terminal = terminalCheck->isChecked();
    return e;
}

// Only the node, diameter, length and flow fields map to an edit; for any other field,
// acceptIfValid passes nullptr to WarnAndFocus.
NumberEdit* SegmentEditor::editOf(SegmentField field) const {
    using F = SegmentField;
    switch (field) {
        case F::InletNode:
            return inletNodeEdit;
        case F::OutletNode:
            return outletNodeEdit;
        case F::SupplyDiameter:
            return supplyDiameterEdit;
        case F::ReturnDiameter:
            return returnDiameterEdit;
        case F::SupplyLength:
            return supplyLengthEdit;
        case F::ReturnLength:
            return returnLengthEdit;
        case F::EnteredSupplyFlow:
            return supplyFlowEdit;
        case F::EnteredReturnFlow:
            return returnFlowEdit;
        default:
            return nullptr;
    }
}

void SegmentEditor::acceptIfValid() {
    const EnteredSegment e = entry();
    // In change mode the current record's RecNo less one is passed to the node check, and in add
    // mode -1 is passed.
    const int ownRow = mode_ == EditMode::Add ? -1 : scheme_.segments.RecNo() - 1;
    const Clash clash = Clash::InScheme(SegmentBetweenExists(scheme_.segments, e.inletNode, e.outletNode, ownRow));
    const std::vector<SegmentProblem> problems = SegmentProblems(e, schemeKind_(), clash);
    // On success the dialog only accepts; the caller reads entry() and writes the table.
    if (problems.empty()) {
        accept();
        return;
    }
    // Only the first problem is reported, and a clash gives no field to focus.
    const SegmentProblem& first = problems.front();
    WarnAndFocus(true, QString::fromStdString(first.message), first.clash ? nullptr : editOf(first.field));
}

// The table is placed anew each time because the editor may have moved since the last choice.
void SegmentEditor::chooseRoughness() {
    roughnessTable_->placeBeside(this, roughnessButton);
    if (roughnessTable_->exec() != QDialog::Accepted) return;
    supplyRoughnessEdit->setValue(roughnessTable_->chosenRoughness());
    // The chosen roughness goes to the return pipe as well, whether or not the box locks it.
    returnRoughnessEdit->setValue(supplyRoughnessEdit->value());
}

void SegmentEditor::choosePipe(bool supply) {
    NumberEdit* diameter = supply ? supplyDiameterEdit : returnDiameterEdit;
    NumberEdit* roughness = supply ? supplyRoughnessEdit : returnRoughnessEdit;
    // A locked or hidden diameter field takes no catalogue pipe, whether the request came from its
    // button or from F4.
    if (!diameter->isEnabled() || !diameter->isVisible()) return;
    const PipeCatalogue* catalogue = UsablePipeCatalogue();
    // Without a usable catalogue nothing happens and no message is shown.
    if (!catalogue) return;
    const QString title = supply ? "Труба подающего трубопровода" : "Труба обратного трубопровода";
    // The chooser starts from the field's current diameter; if it is cancelled, no field changes.
    if (!pipeChooser_->choose(*catalogue, diameter->value(), title)) return;
    diameter->setValue(pipeChooser_->chosenPipe().inner);
    if (pipeChooser_->roughnessWanted()) roughness->setValue(pipeChooser_->chosenPipe().roughness);
    syncReturnPipe();  // a return pipe like the supply pipe follows it
    // Focus returns to the diameter field that received the pipe.
    diameter->setFocus();
}
