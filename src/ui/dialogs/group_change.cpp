// GroupChange, the group change: chosen pipe parameters written to every segment marked in a list.
#include "dialogs/group_change.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <algorithm>
#include <cmath>

#include "common/field_navigation.h"
#include "common/help.h"
#include "common/number_edit.h"
#include "common/program_pipe_catalogue.h"
#include "dialogs/dialog_fields.h"
#include "dialogs/pipe_chooser.h"
#include "grids/mem_table_model.h"
#include "model/table_guards.h"
#include "small_windows/message_box.h"

namespace {

// One parameter row: its box caption, the field it writes, decimals, its line in the confirmation.
struct Parameter {
    // The name is also the stem of the row's object names, so tests and styles can find each check
    // box and field.
    const char* name;  // of the row's check box and field: name + "Check", name + "Edit"
    const char* caption;
    SegmentField field;
    // Passed to MakeNumberEdit as the number of decimals the row's field shows and accepts.
    int decimals;
    // True for the return-pipe rows; showFieldsForScheme hides these outside a two-pipe scheme,
    // and writeChosenParameters skips hidden rows even when their box is ticked.
    bool returnPipe;
    // Added to the confirmation question only when the row is ticked and visible.
    const char* confirmLine;
};

// The flows go into the entered flows: the flows the calculation uses are replaced by every calculation, so a flow
// written there would be lost without a word.
const Parameter kParameters[GroupChange::kRows] = {
    {"supplyFlow", "Расход воды по подающему трубопроводу на участке  (т/ч)", SegmentField::EnteredSupplyFlow, 3, false,
     "Расход воды по подающему трубопроводу на участке;"},
    {"returnFlow", "Расход воды по обратному трубопроводу на участке (т/ч)", SegmentField::EnteredReturnFlow, 3, true,
     "Расход воды по обратному трубопроводу на участке;"},
    {"supplyDiameter", "Внутренний диаметр подающего трубопровода на участке (м)", SegmentField::SupplyDiameter, 4,
     false, "Внутренний диаметр подающего трубопровода на участке;"},
    {"returnDiameter", "Внутренний диаметр обратного трубопровода на участке (м)", SegmentField::ReturnDiameter, 4,
     true, "Внутренний диаметр обратного трубопровода на участке;"},
    {"supplyResistance", "Сумма коэф.местных сопротивлений на участке по подающему трубопроводу на участке",
     SegmentField::SupplyLocalResistance, 3, false,
     "Сумма местных сопротивлений на участке по подающему трубопроводу на участке;"},
    {"returnResistance", "Сумма коэф.местных сопротивлений на участке по обратному трубопроводу на участке",
     SegmentField::ReturnLocalResistance, 3, true,
     "Сумма местных сопротивлений на участке по обратному трубопроводу на участке;"},
    {"supplyRoughness", "Абсолютная шероховатость подающего трубопровода на участке (мм)",
     SegmentField::SupplyRoughness, 3, false, "Абсолютная шероховатость подающего трубопровода на участке;"},
    {"returnRoughness", "Абсолютная шероховатость обратного трубопровода на участке (мм)",
     SegmentField::ReturnRoughness, 3, true, "Абсолютная шероховатость обратного трубопровода на участке;"},
};

// The segment list's fixed width, so the parameter side gets all the width the window gains or
// loses.
constexpr int kListWidth = 150;
// Used both as the model's column width and as the view's column 0 width, so the two cannot
// disagree.
constexpr int kMarkColumnWidth = 28;
constexpr int kEditDigits = 12;
// Indices into kParameters and must follow its order: 2 is supplyDiameter, 3 returnDiameter, 6
// supplyRoughness, 7 returnRoughness. The header's 1-based checkBox(row) and edit(row) count the
// same rows from 1.
constexpr int kSupplyDiameterRow = 2, kReturnDiameterRow = 3;  // 0-based
constexpr int kSupplyRoughnessRow = 6, kReturnRoughnessRow = 7;

}  // namespace

// ---- the mark column ----

int SegmentMarkDelegate::pictureLeft(int left, int right, int pictureWidth) {
    // Centres by halving the free room and rounding half away from zero; for a cell 0..28 and a
    // 16-wide picture, (0+28-16)/2 = 6; for 0..27, 5.5 rounds to 6.
    return static_cast<int>(std::lround((left + right - pictureWidth) / 2.0));
}

QPixmap SegmentMarkDelegate::markPicture(bool marked) {
    // The picture starts transparent, so only the box and tick cover the cell's background.
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    // The half-pixel offset puts the 1-pixel antialiased outline on whole pixels; the box runs
    // from 1.5 to 13.5 in each direction.
    p.drawRect(QRectF(1.5, 1.5, 12, 12));
    if (marked) {
        p.setPen(QPen(QColor(0, 128, 0), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The tick's last point reaches the box's top right corner at x 13.5, so it slightly
        // overlaps the outline.
        p.drawPolyline(QPolygonF({QPointF(4, 7.5), QPointF(7, 11), QPointF(13.5, 2.5)}));
    }
    return picture;
}

void SegmentMarkDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // Only the mark column is drawn by hand; the label column keeps the standard look, with
    // selection highlight.
    if (index.column() != 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The cell is filled with the base colour, not the highlight colour, so the mark cell looks
    // the same whether or not its row is selected.
    painter->fillRect(option.rect, option.palette.base());
    // The mark is read through EditRole and taken as a bool, so a cell with no value shows an
    // empty box.
    const QPixmap picture = markPicture(index.data(Qt::EditRole).toBool());
    // The right edge passed is left + width, the exclusive edge that pictureLeft expects.
    const int left = pictureLeft(option.rect.left(), option.rect.left() + option.rect.width(), picture.width());
    // The picture sits at the cell's top edge rather than being centred vertically. With rows 18
    // high and the 16-high picture, 2 pixels are left below it.
    painter->drawPixmap(left, option.rect.top(), picture);
}

// ---- the dialog ----

GroupChange::GroupChange(Scheme& scheme, std::function<SchemeKind()> schemeKind, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      scheme_(scheme),
      schemeKind_(std::move(schemeKind)) {
    setObjectName("groupChange");
    setWindowTitle("Групповое изменение характеристик участков");
    // The order of these calls matters. The pipe buttons are put in parameterFrame, so
    // createParameterRows must come first. connectPipeChoice needs the edits and buttons.
    // showFieldsForScheme calls fitToScreen, which uses layout(), and that is only set by layOut.
    createSegmentList();
    createParameterRows();
    createButtons();
    connectPipeChoice();
    layOut();
    setTabOrderOnScreen();
    const QList<QWidget*> fields(std::begin(edits_), std::end(edits_));
    // The eight parameter fields and the two buttons make up the first list given to
    // AttachFieldNavigation; the fields alone make up the second.
    AttachFieldNavigation(this, fields + QList<QWidget*>{saveButton, cancelButton}, fields);
    InstallHelpKey(this);
    showFieldsForScheme();
}

void GroupChange::createSegmentList() {
    // The model is built directly on scheme_.segments, so a mark changed through the table shows
    // in the list and the reverse.
    model_ = new MemTableModel(scheme_.segments,
                               {GridColumn{StoredFieldName(SegmentField::Mark), "", kMarkColumnWidth},
                                GridColumn{StoredFieldName(SegmentField::Label), "Участок"}},
                               this);
    segmentList = new QTableView(this);
    segmentList->setObjectName("segmentList");
    segmentList->setModel(model_);
    segmentList->setItemDelegate(new SegmentMarkDelegate(segmentList));
    segmentList->setSelectionBehavior(QAbstractItemView::SelectRows);
    segmentList->setSelectionMode(QAbstractItemView::SingleSelection);
    // No editor ever opens in the list; marks change only through toggleClickedMark and the
    // Space/Enter handling in eventFilter.
    segmentList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list instead of moving between its two cells, so the dialog-wide order from
    // setTabOrderOnScreen applies.
    segmentList->setTabKeyNavigation(false);
    segmentList->verticalHeader()->hide();
    segmentList->verticalHeader()->setDefaultSectionSize(18);
    segmentList->horizontalHeader()->setHighlightSections(false);
    segmentList->horizontalHeader()->setStretchLastSection(true);
    segmentList->setColumnWidth(0, kMarkColumnWidth);
    segmentList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // the label column takes what is left
    segmentList->setFixedWidth(kListWidth);  // the layout makes it as high as the rows beside it
    // Lets eventFilter catch Space, Return and Enter before the view or the dialog's default
    // button gets them.
    segmentList->installEventFilter(this);
    model_->bindView(segmentList);
    // A click on either column toggles the mark of that row.
    connect(segmentList, &QTableView::clicked, this, &GroupChange::toggleClickedMark);
}

void GroupChange::createParameterRows() {
    parameterFrame = new QFrame(this);
    parameterFrame->setObjectName("parameterFrame");
    parameterFrame->setFrameShape(QFrame::StyledPanel);
    parameterFrame->setFrameShadow(QFrame::Sunken);
    // Each row gets a check box, a caption tied to that box, and a number field with the row's
    // decimals.
    for (int i = 0; i < kRows; ++i) {
        const QString name = kParameters[i].name;
        checkBoxes_[i] = new QCheckBox(parameterFrame);
        checkBoxes_[i]->setObjectName(name + "Check");
        captions_[i] = new CheckCaption(checkBoxes_[i], QString::fromUtf8(kParameters[i].caption), parameterFrame);
        edits_[i] = MakeNumberEdit(parameterFrame, name + "Edit", kParameters[i].decimals);
        FitDigits(edits_[i], kEditDigits);
        // Ticking or unticking any box runs showFieldsForScheme again, which enables the row's
        // field only while its box is ticked.
        connect(checkBoxes_[i], &QCheckBox::toggled, this, &GroupChange::showFieldsForScheme);
    }
}

void GroupChange::createButtons() {
    markAllButton = MakeButton(this, "markAllButton", "Отметить все");
    markAllButton->setToolTip("Поставить отметку\nвсем участкам");
    unmarkAllButton = MakeButton(this, "unmarkAllButton", "Снять отметку у всех");
    unmarkAllButton->setToolTip("Снять отметку\nу всех участков");
    invertMarksButton = MakeButton(this, "invertMarksButton", "Инвертировать выделение");
    invertMarksButton->setToolTip("Инвертировать\nвыделение\nучастков");
    saveButton = MakeButton(this, "saveButton", "Записать");
    cancelButton = MakeButton(this, "cancelButton", "Отмена");
    // Each button goes through setMarks, which edits every record of the table, not just the
    // visible rows.
    connect(markAllButton, &QPushButton::clicked, this, [this] { setMarks(MarkAll::Set); });
    connect(unmarkAllButton, &QPushButton::clicked, this, [this] { setMarks(MarkAll::Clear); });
    connect(invertMarksButton, &QPushButton::clicked, this, [this] { setMarks(MarkAll::Invert); });
    connect(saveButton, &QPushButton::clicked, this, &GroupChange::writeChosenParameters);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // These two are children of parameterFrame because layOut puts them in its grid, in the column
    // after the diameter fields.
    supplyPipeButton = MakeButton(parameterFrame, "supplyPipeButton", "Труба…");
    returnPipeButton = MakeButton(parameterFrame, "returnPipeButton", "Труба…");
    for (QPushButton* b : {supplyPipeButton, returnPipeButton}) {
        b->setToolTip("Выбор стандартной трубы из каталога (F4 в поле диаметра)");
        b->setAutoDefault(false);  // Enter keeps going to "Записать"
    }
}

void GroupChange::connectPipeChoice() {
    pipeChooser_ = new PipeChooser(this);
    // Both the buttons and F4 go through choosePipe; true means the supply diameter, false means
    // the return diameter.
    connect(supplyPipeButton, &QPushButton::clicked, this, [this] { choosePipe(true); });
    connect(returnPipeButton, &QPushButton::clicked, this, [this] { choosePipe(false); });
    for (int row : {kSupplyDiameterRow, kReturnDiameterRow}) {
        connect(edits_[row], &NumberEdit::keyPressedBefore, this, [this, row](int key, bool* consumed) {
            // Keys other than F4 leave *consumed untouched, so the field handles them as usual.
            if (key != Qt::Key_F4) return;
            *consumed = true;
            // The row is captured by value for each of the two diameter rows, so the comparison
            // tells which pipe the lambda serves.
            choosePipe(row == kSupplyDiameterRow);
        });
    }
}

QHBoxLayout* GroupChange::markButtonRow() {
    auto* row = new QHBoxLayout;
    for (QPushButton* b : {markAllButton, unmarkAllButton, invertMarksButton}) row->addWidget(b);
    // The stretch keeps the three marking buttons packed to the left.
    row->addStretch(1);
    return row;
}

// The heading over the list of segments at the left; at the right the framed parameter rows (box, caption, field,
// and "Труба…" beside the diameters), the marking buttons under them and "Записать", "Отмена" at the bottom.
void GroupChange::layOut() {
    auto* rows = new QGridLayout(parameterFrame);
    // Only the caption column stretches. When fitToScreen gives the window less width than the
    // rows want, the captions wrap.
    rows->setColumnStretch(1, 1);
    for (int i = 0; i < kRows; ++i) {
        rows->addWidget(checkBoxes_[i], i, 0, Qt::AlignTop);
        rows->addWidget(captions_[i], i, 1);
        rows->addWidget(edits_[i], i, 2, Qt::AlignTop);
    }
    // Column 3 holds only these two buttons, in the rows of the two diameters.
    rows->addWidget(supplyPipeButton, kSupplyDiameterRow, 3, Qt::AlignTop);
    rows->addWidget(returnPipeButton, kReturnDiameterRow, 3, Qt::AlignTop);

    auto* right = new QVBoxLayout;
    right->addWidget(parameterFrame);
    right->addLayout(markButtonRow());
    // This stretch pushes "Записать" and "Отмена" to the bottom when the list makes the window
    // taller than the right side needs.
    right->addStretch(1);
    right->addLayout(RightButtons({saveButton, cancelButton}));
    auto* sides = new QHBoxLayout;
    sides->addWidget(segmentList);
    // Stretch 1 on the right side alone keeps the list at its fixed width.
    sides->addLayout(right, 1);

    QLabel* heading = MakeLabel(this, "Изменить параметры для выбпранных участков:", "heading");
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(sides, 1);
}

void GroupChange::setTabOrderOnScreen() {
    QList<QWidget*> order = {segmentList};
    for (int i = 0; i < kRows; ++i) {
        // Order on screen: the box, then the field. The matching "Труба…" button comes right after
        // each diameter field.
        order << checkBoxes_[i] << edits_[i];
        if (i == kSupplyDiameterRow) order << supplyPipeButton;
        if (i == kReturnDiameterRow) order << returnPipeButton;
    }
    order << markAllButton << unmarkAllButton << invertMarksButton << saveButton << cancelButton;
    // Each neighbouring pair is linked, so n widgets need n-1 calls; hidden rows are skipped by Qt
    // when tabbing.
    for (int i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
}

void GroupChange::showEvent(QShowEvent* event) {
    SetHelpTopic("shag3");
    // Each showing starts with no segment marked. This writes through Edit/Post to every record,
    // even if the dialog is then cancelled.
    setMarks(MarkAll::Clear);
    clearFields();
    // The scheme kind is asked again, since it may have changed since the last showing.
    showFieldsForScheme();
    QDialog::showEvent(event);
    segmentList->setFocus();
}

void GroupChange::clearFields() {
    SegmentTable& segments = scheme_.segments;
    for (int i = 0; i < kRows; ++i) {
        // The values come from the current segment, the record the main window's list is on. With
        // no segments, every field shows 0.
        edits_[i]->setValue(segments.RecordCount() > 0 ? segments.field(kParameters[i].field).asFloat() : 0.0);
        // Unticking a ticked box emits toggled, which runs showFieldsForScheme once more for that
        // box.
        checkBoxes_[i]->setChecked(false);
    }
}

void GroupChange::showFieldsForScheme() {
    const bool twoPipe = schemeKind_() == SchemeKind::TwoPipe;
    for (int i = 0; i < kRows; ++i) {
        // A field can be typed into only while its box is ticked; this holds whether or not the
        // row is visible.
        edits_[i]->setEnabled(checkBoxes_[i]->isChecked());
        const bool visible = twoPipe || !kParameters[i].returnPipe;
        for (QWidget* w : std::initializer_list<QWidget*>{checkBoxes_[i], captions_[i], edits_[i]})
            w->setVisible(visible);
    }
    // supplyPipeButton always stays visible, since the supply rows are never hidden.
    returnPipeButton->setVisible(twoPipe);
    fitToScreen();
}

void GroupChange::fitToScreen() {
    // The layout is activated first so that its sizes count only the rows now visible.
    layout()->activate();
    // The difference is the width of the window frame, taken off the screen's width so the whole
    // window fits on screen.
    const int frameWidth = frameGeometry().width() - width();
    const int room = screen()->availableGeometry().width() - frameWidth;
    // The width is the preferred width capped by the room, but never below the minimum. For
    // example, preferred 900, room 700 and minimum 500 gives 700; with a minimum of 800 it gives
    // 800, even though that is wider than the room.
    const int width = std::max(layout()->totalMinimumSize().width(), std::min(layout()->totalSizeHint().width(), room));
    const bool wraps = layout()->hasHeightForWidth();
    // With wrapping captions, the height is the one that chosen width needs; otherwise it is the
    // preferred height. A fixed size also stops the user from resizing the window.
    setFixedSize(width, wraps ? layout()->totalHeightForWidth(width) : layout()->totalSizeHint().height());
}

void GroupChange::choosePipe(bool supply) {
    const int diameterRow = supply ? kSupplyDiameterRow : kReturnDiameterRow;
    // In a scheme that is not two-pipe, the return rows are hidden, so F4 or a button for them
    // does nothing.
    if (checkBoxes_[diameterRow]->isHidden()) return;
    const PipeCatalogue* catalogue = UsablePipeCatalogue();
    // Without a usable catalogue, nothing opens and the fields stay as they are.
    if (!catalogue) return;
    const QString title = supply ? "Труба подающего трубопровода" : "Труба обратного трубопровода";
    // The field's current value seeds the chooser's starting pipe; a cancel leaves all fields and
    // boxes unchanged.
    if (!pipeChooser_->choose(*catalogue, edits_[diameterRow]->value(), title)) return;
    const StandardPipe& pipe = pipeChooser_->chosenPipe();
    edits_[diameterRow]->setValue(pipe.inner);
    // Ticking the box also enables the field, through the toggled connection, so the value just
    // set is the one that will be written.
    checkBoxes_[diameterRow]->setChecked(true);
    // Roughness is copied only when the chooser's check box was ticked, and it goes into the
    // roughness row of the same pipe.
    if (pipeChooser_->roughnessWanted()) {
        const int roughnessRow = supply ? kSupplyRoughnessRow : kReturnRoughnessRow;
        edits_[roughnessRow]->setValue(pipe.roughness);
        checkBoxes_[roughnessRow]->setChecked(true);
    }
    edits_[diameterRow]->setFocus();
}

void GroupChange::toggleCurrentMark() {
    SegmentTable& segments = scheme_.segments;
    // With no records, there is no current segment to toggle, so this returns before Edit.
    if (segments.RecordCount() == 0) return;
    segments.Edit();
    Field mark = segments.field(SegmentField::Mark);
    // The mark is flipped in place on the current record and stored by Post.
    mark.setBoolean(!mark.asBoolean());
    segments.Post();
}

void GroupChange::toggleClickedMark(const QModelIndex& index) {
    SegmentTable& segments = scheme_.segments;
    // Rows past the record count are ignored, so an invalid or stale index never moves the table.
    if (!index.isValid() || index.row() >= segments.RecordCount()) return;
    // View rows count from 0 and record numbers from 1: row 0 is record 1. Moving the record also
    // moves the main window's current segment, and toggleCurrentMark then acts on the clicked
    // segment.
    if (segments.RecNo() != index.row() + 1) segments.SetRecNo(index.row() + 1);
    toggleCurrentMark();
}

bool GroupChange::eventFilter(QObject* watched, QEvent* event) {
    const bool keyEvent = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (watched != segmentList || !keyEvent) return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool toggleKey = key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Other keys, such as the arrows, go on to the list, so moving the current row still works.
    if (!toggleKey) return false;
    // The mark turns over when the key comes up; its press must not reach the dialog's default button.
    if (event->type() == QEvent::KeyRelease && !key->isAutoRepeat()) toggleCurrentMark();
    return true;
}

void GroupChange::setMarks(MarkAll how) {
    SegmentTable& segments = scheme_.segments;
    TableScan scan(segments);
    for (segments.First(); !segments.Eof(); segments.Next()) {
        segments.Edit();
        Field mark = segments.field(SegmentField::Mark);
        // Set gives true, Clear gives false, and Invert gives the opposite of the stored mark.
        mark.setBoolean(how == MarkAll::Set || (how == MarkAll::Invert && !mark.asBoolean()));
        segments.Post();
    }
}

int GroupChange::writeMarkedSegments(const QList<int>& rows) {
    SegmentTable& segments = scheme_.segments;
    int count = 0;
    TableScan scan(segments);
    for (segments.First(); !segments.Eof(); segments.Next()) {
        // Records not marked are left untouched.
        if (!segments.field(SegmentField::Mark).asBoolean()) continue;
        segments.Edit();
        // Each chosen row's field value goes into the segment in one edit, together with clearing
        // the mark.
        for (int i : rows) segments.field(kParameters[i].field).setFloat(edits_[i]->value());
        // The mark is cleared so that the segments written are no longer marked when the dialog
        // next opens.
        segments.field(SegmentField::Mark).setBoolean(false);
        segments.Post();
        ++count;
    }
    return count;
}

void GroupChange::writeChosenParameters() {
    QList<int> rows;
    QStringList question = {"Для выбранных участков будут записаны следующие параметры: "};
    for (int i = 0; i < kRows; ++i) {
        // A ticked box on a hidden return row is left out of both the writing and the question.
        if (checkBoxes_[i]->isHidden() || !checkBoxes_[i]->isChecked()) continue;
        rows << i;
        question << QString::fromUtf8(kParameters[i].confirmLine);
    }
    // With nothing ticked, only a message is shown and the dialog stays open.
    if (rows.isEmpty()) {
        ShowMessageBox({"Не выбрано ни одного параметра - нечего записывать! "}, {"   Отмена   "}, "",
                       MessageIcon::InfoSign);
        return;
    }
    // Any answer other than 1 leaves the dialog open with nothing written.
    if (ShowMessageBox(question, {"  Записать  ", "  Отмена  "}, "", MessageIcon::InfoBubble) != 1) return;
    // The count covers only the segments marked in the list; it can be 0 when none are marked.
    const int count = writeMarkedSegments(rows);
    ShowMessageBox({"Выбранные параметры записаны для " + QString::number(count) + " участков."}, {"   Ok   "}, "",
                   MessageIcon::InfoSign);
    // The scheme is flagged only when at least one segment changed. The dialog closes either way.
    if (count > 0) {
        scheme_.modified = true;
        // Changed pipes make the shown results stale.
        scheme_.recalcNeeded = true;
    }
    accept();
}
