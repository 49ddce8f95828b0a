// SegmentEditor, the segment editor: nodes, supply and return pipe of one segment, with the roughness table.
#include "dialogs/segment_editor.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "common/field_navigation.h"
#include "common/help.h"
#include "common/number_edit.h"
#include "common/program_pipe_catalogue.h"
#include "dialogs/dialog_fields.h"
#include "dialogs/pipe_chooser.h"
#include "dialogs/roughness_table.h"
#include "model/table_guards.h"

namespace {

constexpr int kMargin = 14;  // left edge of the captions inside the frame
constexpr int kEditWidth = 110;
constexpr int kEditHeight = 22;
constexpr int kFirstRowTop = 12;
constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 30;

// One arrangement of the form: window height, button row, frame height and the rows shown, top to bottom.
struct SegmentLayout {
    int windowHeight;
    int buttonTop;
    int frameHeight;
    bool twoPipe;
    bool terminal;
};

const SegmentLayout kLayouts[] = {
    {330, 261, 249, false, true},
    {290, 220, 205, false, false},
    {479, 409, 393, true, true},
    {423, 353, 341, true, false},
};

}  // namespace

SegmentEditor::SegmentEditor(Scheme& scheme, std::function<int()> schemeKind, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      scheme_(scheme),
      schemeKind_(std::move(schemeKind)) {
    setObjectName("segmentEditor");
    setMode(EditMode::Add);
    frame = new QFrame(this);
    frame->setObjectName("frame");
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);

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
    createRows();

    roughnessTable_ = new RoughnessTable(this);
    pipeChooser_ = new PipeChooser(this);
    connect(sameReturnCheck, &QCheckBox::toggled, this, &SegmentEditor::syncReturnPipe);
    connect(terminalCheck, &QCheckBox::toggled, this, &SegmentEditor::syncReturnPipe);
    for (NumberEdit* supply :
         {supplyFlowEdit, supplyDiameterEdit, supplyLengthEdit, supplyResistanceEdit, supplyRoughnessEdit})
        connect(supply, &NumberEdit::valueEdited, this, &SegmentEditor::syncReturnPipe);
    connect(saveButton, &QPushButton::clicked, this, &SegmentEditor::acceptIfValid);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(roughnessButton, &QPushButton::clicked, this, &SegmentEditor::chooseRoughness);
    connect(supplyPipeButton, &QPushButton::clicked, this, [this] { choosePipe(true); });
    connect(returnPipeButton, &QPushButton::clicked, this, [this] { choosePipe(false); });
    for (NumberEdit* diameter : {supplyDiameterEdit, returnDiameterEdit}) {
        connect(diameter, &NumberEdit::keyPressedBefore, this, [this, diameter](int key, bool* consumed) {
            if (key != Qt::Key_F4) return;
            *consumed = true;
            choosePipe(diameter == supplyDiameterEdit);
        });
    }

    const QList<QWidget*> order = {
        inletNodeEdit,        outletNodeEdit,       sameReturnCheck,     supplyDiameterEdit,  returnDiameterEdit,
        supplyLengthEdit,     returnLengthEdit,     terminalCheck,       supplyFlowEdit,      returnFlowEdit,
        supplyResistanceEdit, returnResistanceEdit, supplyRoughnessEdit, returnRoughnessEdit, saveButton};
    // Every field carries the keys; "Записать" is only their last stop.
    AttachFieldNavigation(this, order, order.first(order.size() - 1));
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
    // Tab reaches each "Труба…" right after its diameter; Enter and the arrows keep to the fields.
    setTabOrder(supplyDiameterEdit, supplyPipeButton);
    setTabOrder(supplyPipeButton, returnDiameterEdit);
    setTabOrder(returnDiameterEdit, returnPipeButton);
    setTabOrder(returnPipeButton, supplyLengthEdit);
    // The roughness table is reached with Tab too, from the supply roughness beside it.
    setTabOrder(supplyRoughnessEdit, roughnessButton);
    InstallHelpKey(this);
    showFieldsForScheme();
}

SegmentEditor::Row SegmentEditor::numberRow(NumberEdit* edit, const QString& caption) {
    Row row;
    row.label = MakeLabel(this, caption);
    row.label->setBuddy(edit);
    row.field = edit;
    row.height = std::max(28, row.label->sizeHint().height() + 6);
    return row;
}

void SegmentEditor::createRows() {
    nodeCaption_ = MakeLabel(this, "Участок сети :");
    QFont bold = nodeCaption_->font();
    bold.setBold(true);
    nodeCaption_->setFont(bold);
    inletCaption_ = MakeLabel(this, "Номер узла вход");
    rows_[Nodes] = numberRow(outletNodeEdit, "Номер узла выход");
    rows_[Nodes].height = 30;
    rows_[Same] = {nullptr, sameReturnCheck, 26};
    rows_[Dp] = numberRow(supplyDiameterEdit, "Внутренний диаметр подающего трубопровода на участке (м)");
    rows_[Do] = numberRow(returnDiameterEdit, "Внутренний диаметр обратного трубопровода на участке (м)");
    rows_[Lp] = numberRow(supplyLengthEdit, "Длина подающего трубопровода на участке (м)");
    rows_[Lo] = numberRow(returnLengthEdit, "Длина обратного трубопровода на участке (м)");
    rows_[Terminal] = {nullptr, terminalCheck, 26};
    rows_[Gp] = numberRow(supplyFlowEdit, "Расход воды по подающему трубопроводу на участке  (т/ч)");
    rows_[Go] = numberRow(returnFlowEdit, "Расход воды по обратному трубопроводу на участке (т/ч)");
    rows_[Zp] =
        numberRow(supplyResistanceEdit, "Сумма коэф. местных сопротивлений на \nучастке по подающему трубопроводу");
    rows_[Zo] =
        numberRow(returnResistanceEdit, "Сумма коэф.местных сопротивлений на \nучастке по обратному трубопроводу");
    rows_[Kp] = numberRow(supplyRoughnessEdit, "Абсолютная шероховатость подающего трубопровода на участке (мм)");
    rows_[Ko] = numberRow(returnRoughnessEdit, "Абсолютная шероховатость обратного трубопровода на участке (мм)");

    // The numeric fields stand in one column right of the widest caption; the node row fits its two
    // captions and the inlet field before that column.
    int captionWidth = 0;
    for (const Row& row : rows_)
        if (row.label && row.field != outletNodeEdit)
            captionWidth = std::max(captionWidth, row.label->sizeHint().width());
    const int nodeRowWidth = nodeCaption_->sizeHint().width() + inletCaption_->sizeHint().width() +
                             rows_[Nodes].label->sizeHint().width() + 90 + 40;
    editLeft_ = kMargin + std::max(captionWidth + 12, nodeRowWidth);
    for (const Row& row : rows_)
        if (row.label) row.label->resize(row.label->sizeHint());
    nodeCaption_->resize(nodeCaption_->sizeHint());
    inletCaption_->resize(inletCaption_->sizeHint());
}

void SegmentEditor::placeRow(RowId id, int top) {
    const Row& row = rows_[id];
    const int fieldTop = top + (row.height - kEditHeight) / 2;
    if (!row.label) {
        row.field->setGeometry(kMargin, fieldTop, editLeft_ + kEditWidth - kMargin, kEditHeight);
        return;
    }
    row.field->setGeometry(editLeft_, fieldTop, kEditWidth, kEditHeight);
    row.label->move(kMargin, top + (row.height - row.label->height()) / 2);
    if (id == Nodes) {
        // "Участок сети :"  Номер узла вход [____]  Номер узла выход [____]
        const int labelTop = row.label->y();
        row.label->move(editLeft_ - 8 - row.label->width(), labelTop);
        inletNodeEdit->setGeometry(row.label->x() - 12 - 90, fieldTop, 90, kEditHeight);
        inletCaption_->move(inletNodeEdit->x() - 8 - inletCaption_->width(), labelTop);
        nodeCaption_->move(kMargin, labelTop);
    }
    if (id == Kp) roughnessButton->setGeometry(editLeft_ + kEditWidth + 4, fieldTop, kEditHeight + 2, kEditHeight);
    if (id == Dp)
        supplyPipeButton->setGeometry(editLeft_ + kEditWidth + 4, fieldTop - 1, pipeButtonWidth(), kEditHeight + 2);
    if (id == Do)
        returnPipeButton->setGeometry(editLeft_ + kEditWidth + 4, fieldTop - 1, pipeButtonWidth(), kEditHeight + 2);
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
    inletNodeEdit->setFocus();
    inletNodeEdit->selectAll();
}

void SegmentEditor::clearFields() {
    NumberEdit* const edits[] = {inletNodeEdit,        outletNodeEdit,       supplyFlowEdit,      returnFlowEdit,
                                 supplyDiameterEdit,   returnDiameterEdit,   supplyLengthEdit,    returnLengthEdit,
                                 supplyResistanceEdit, returnResistanceEdit, supplyRoughnessEdit, returnRoughnessEdit};
    MemTable& shem = scheme_.Shem;
    if (mode_ == EditMode::Add || shem.RecordCount() == 0) {
        for (NumberEdit* edit : edits) edit->setValue(0);
        sameReturnCheck->setChecked(false);
        terminalCheck->setChecked(false);
    } else {
        const char* const fields[] = {"uz1", "uz2", "gp1", "go1", "dp", "do", "lp", "lo", "zp", "zo", "kp", "ko"};
        for (size_t i = 0; i < std::size(edits); ++i) edits[i]->setValue(shem.FieldByName(fields[i]).asFloat());
        terminalCheck->setChecked(shem.FieldByName("konec").asBoolean());
        sameReturnCheck->setChecked(false);
        const bool same = returnFlowEdit->value() == supplyFlowEdit->value() &&
                          returnDiameterEdit->value() == supplyDiameterEdit->value() &&
                          returnLengthEdit->value() == supplyLengthEdit->value() &&
                          returnResistanceEdit->value() == supplyResistanceEdit->value() &&
                          returnRoughnessEdit->value() == supplyRoughnessEdit->value();
        sameReturnCheck->setChecked(same);
    }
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
        if (same) ret->setValue(supply->value());
        ret->setEnabled(!same);
    }
    showFieldsForScheme();
}

void SegmentEditor::showFieldsForScheme() {
    const bool twoPipe = schemeKind_() == 1;
    const bool terminal = terminalCheck->isChecked();
    const SegmentLayout* layout = std::find_if(std::begin(kLayouts), std::end(kLayouts), [&](const SegmentLayout& l) {
        return l.twoPipe == twoPipe && l.terminal == terminal;
    });
    std::vector<RowId> shown = {Nodes, Dp, Lp, Terminal, Gp, Zp, Kp};
    if (twoPipe) shown = {Nodes, Same, Dp, Do, Lp, Lo, Terminal, Gp, Go, Zp, Zo, Kp, Ko};
    if (!terminal) std::erase_if(shown, [](RowId id) { return id == Gp || id == Go; });

    for (int id = 0; id < RowCount; ++id) {
        const bool visible = std::find(shown.begin(), shown.end(), id) != shown.end();
        rows_[id].field->setVisible(visible);
        if (rows_[id].label) rows_[id].label->setVisible(visible);
    }
    returnPipeButton->setVisible(twoPipe);
    returnPipeButton->setEnabled(returnDiameterEdit->isEnabled());
    int top = kFirstRowTop;
    for (RowId id : shown) {
        placeRow(id, top);
        top += rows_[id].height;
    }

    const int width = editLeft_ + kEditWidth + 4 + pipeButtonWidth() + kMargin;
    frame->setGeometry(4, 4, width - 8, layout->frameHeight);
    saveButton->setGeometry(width / 2 - 8 - kButtonWidth, layout->buttonTop, kButtonWidth, kButtonHeight);
    cancelButton->setGeometry(width / 2 + 8, layout->buttonTop, kButtonWidth, kButtonHeight);
    setFixedSize(width, layout->windowHeight);
}

SegmentEntry SegmentEditor::entry() const {
    SegmentEntry e;
    e.uz1 = WholePart(inletNodeEdit->value());
    e.uz2 = WholePart(outletNodeEdit->value());
    e.gp1 = supplyFlowEdit->value();
    e.go1 = returnFlowEdit->value();
    e.dp = supplyDiameterEdit->value();
    e.do_ = returnDiameterEdit->value();
    e.lp = supplyLengthEdit->value();
    e.lo = returnLengthEdit->value();
    e.zp = supplyResistanceEdit->value();
    e.zo = returnResistanceEdit->value();
    e.kp = supplyRoughnessEdit->value();
    e.ko = returnRoughnessEdit->value();
    e.konec = terminalCheck->isChecked();
    return e;
}

bool SegmentEditor::duplicateSegment() const {
    MemTable& shem = scheme_.Shem;
    const int32_t a = WholePart(inletNodeEdit->value());
    const int32_t b = WholePart(outletNodeEdit->value());
    const bool add = mode_ == EditMode::Add;
    const int ownPosition = shem.RecNo();
    TableScan scan(shem);
    for (shem.First(); !shem.Eof(); shem.Next()) {
        const int32_t uz1 = shem.FieldByName("uz1").asInteger();
        const int32_t uz2 = shem.FieldByName("uz2").asInteger();
        const bool joins = (uz1 == a && uz2 == b) || (uz1 == b && uz2 == a);
        if (joins && (add || shem.RecNo() != ownPosition)) return true;
    }
    return false;
}

bool SegmentEditor::fieldsRefused() {
    if (WarnAndFocus(duplicateSegment(), "Участок с этим номером уже существует !", nullptr)) return true;
    if (WarnAndFocus(inletNodeEdit->value() <= 0, "Вы забыли ввести номер узла вход !", inletNodeEdit)) return true;
    if (WarnAndFocus(outletNodeEdit->value() <= 0, "Вы забыли ввести номер узла выход !", outletNodeEdit)) return true;
    if (WarnAndFocus(WholePart(inletNodeEdit->value()) == WholePart(outletNodeEdit->value()),
                     "Номер узла-вход и узла-выход на участке не должны совпадать !", inletNodeEdit))
        return true;
    if (WarnAndFocus(supplyDiameterEdit->value() <= 0, "Вы забыли ввести диаметр подающего трубопровода !",
                     supplyDiameterEdit))
        return true;
    if (WarnAndFocus(supplyLengthEdit->value() <= 0, "Вы забыли ввести длину подающего трубопровода на участке !",
                     supplyLengthEdit))
        return true;
    const bool terminal = terminalCheck->isChecked();
    if (WarnAndFocus(supplyFlowEdit->value() <= 0 && terminal,
                     "Вы забыли ввести расход воды по подающему трубопроводу !", supplyFlowEdit))
        return true;
    if (schemeKind_() != 1) return false;
    if (WarnAndFocus(returnDiameterEdit->value() <= 0, "Вы забыли ввести диаметр обратного трубопровода !",
                     returnDiameterEdit))
        return true;
    if (WarnAndFocus(returnLengthEdit->value() <= 0, "Вы забыли ввести длину обратного трубопровода на участке !",
                     returnLengthEdit))
        return true;
    return WarnAndFocus(returnFlowEdit->value() <= 0 && terminal,
                        "Вы забыли ввести расход воды по обратному трубопроводу !", returnFlowEdit);
}

void SegmentEditor::acceptIfValid() {
    if (!fieldsRefused()) accept();
}

void SegmentEditor::chooseRoughness() {
    roughnessTable_->placeBeside(this, roughnessButton);
    if (roughnessTable_->exec() != QDialog::Accepted) return;
    supplyRoughnessEdit->setValue(roughnessTable_->chosenRoughness());
    returnRoughnessEdit->setValue(supplyRoughnessEdit->value());
}

int SegmentEditor::pipeButtonWidth() const {
    return TextWidth(supplyPipeButton, supplyPipeButton->text()) + 20;
}

void SegmentEditor::choosePipe(bool supply) {
    NumberEdit* diameter = supply ? supplyDiameterEdit : returnDiameterEdit;
    NumberEdit* roughness = supply ? supplyRoughnessEdit : returnRoughnessEdit;
    if (!diameter->isEnabled() || !diameter->isVisible()) return;
    const PipeCatalogue* catalogue = UsablePipeCatalogue();
    if (!catalogue) return;
    const QString title = supply ? "Труба подающего трубопровода" : "Труба обратного трубопровода";
    if (!pipeChooser_->choose(*catalogue, diameter->value(), title)) return;
    diameter->setValue(pipeChooser_->chosenPipe().inner);
    if (pipeChooser_->roughnessWanted()) roughness->setValue(pipeChooser_->chosenPipe().roughness);
    syncReturnPipe();  // a return pipe like the supply pipe follows it
    diameter->setFocus();
}
