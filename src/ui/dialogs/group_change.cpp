// GroupChange, the group change: chosen pipe parameters written to every segment marked in a list.
#include "dialogs/group_change.h"

#include <QCheckBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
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
    const char* name;  // of the row's check box and field: name + "Check", name + "Edit"
    const char* caption;
    const char* field;
    int decimals;
    bool returnPipe;
    const char* confirmLine;
};

// The flows go into the entered flows gp1/go1: the calculated gp/go are replaced by every calculation, so a
// flow written there would be lost without a word.
const Parameter kParameters[GroupChange::kRows] = {
    {"supplyFlow", "Расход воды по подающему трубопроводу на участке  (т/ч)", "gp1", 3, false,
     "Расход воды по подающему трубопроводу на участке;"},
    {"returnFlow", "Расход воды по обратному трубопроводу на участке (т/ч)", "go1", 3, true,
     "Расход воды по обратному трубопроводу на участке;"},
    {"supplyDiameter", "Внутренний диаметр подающего трубопровода на участке (м)", "dp", 4, false,
     "Внутренний диаметр подающего трубопровода на участке;"},
    {"returnDiameter", "Внутренний диаметр обратного трубопровода на участке (м)", "do", 4, true,
     "Внутренний диаметр обратного трубопровода на участке;"},
    {"supplyResistance", "Сумма коэф.местных сопротивлений на участке по подающему трубопроводу на участке", "zp", 3,
     false, "Сумма местных сопротивлений на участке по подающему трубопроводу на участке;"},
    {"returnResistance", "Сумма коэф.местных сопротивлений на участке по обратному трубопроводу на участке", "zo", 3,
     true, "Сумма местных сопротивлений на участке по обратному трубопроводу на участке;"},
    {"supplyRoughness", "Абсолютная шероховатость подающего трубопровода на участке (мм)", "kp", 3, false,
     "Абсолютная шероховатость подающего трубопровода на участке;"},
    {"returnRoughness", "Абсолютная шероховатость обратного трубопровода на участке (мм)", "ko", 3, true,
     "Абсолютная шероховатость обратного трубопровода на участке;"},
};

// Tops of rows 1..8 in a two-pipe scheme; a one-pipe scheme shows rows 1, 3, 5, 7 at the first four tops.
constexpr int kRowTops[GroupChange::kRows] = {22, 46, 70, 94, 117, 141, 169, 193};
constexpr int kFrameTop = 16;
constexpr int kFrameHeightTwoPipe = 204;
constexpr int kFrameHeightOnePipe = 102;
constexpr int kRowHeight = 21;
constexpr int kEditWidth = 96;
constexpr int kListWidth = 150;
constexpr int kMarkColumnWidth = 28;
constexpr int kButtonHeight = 28;
constexpr int kSupplyDiameterRow = 2, kReturnDiameterRow = 3;  // 0-based
constexpr int kSupplyRoughnessRow = 6, kReturnRoughnessRow = 7;

}  // namespace

// ---- the mark column ----

int SegmentMarkDelegate::pictureLeft(int left, int right, int pictureWidth) {
    return static_cast<int>(std::lround((left + right - pictureWidth) / 2.0));
}

QPixmap SegmentMarkDelegate::markPicture(bool marked) {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 1.5, 12, 12));
    if (marked) {
        p.setPen(QPen(QColor(0, 128, 0), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(4, 7.5), QPointF(7, 11), QPointF(13.5, 2.5)}));
    }
    return picture;
}

void SegmentMarkDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (index.column() != 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->fillRect(option.rect, option.palette.base());
    const QPixmap picture = markPicture(index.data(Qt::EditRole).toBool());
    const int left = pictureLeft(option.rect.left(), option.rect.left() + option.rect.width(), picture.width());
    painter->drawPixmap(left, option.rect.top(), picture);
}

// ---- the dialog ----

GroupChange::GroupChange(Scheme& scheme, std::function<int()> schemeKind, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      scheme_(scheme),
      schemeKind_(std::move(schemeKind)) {
    setObjectName("groupChange");
    setWindowTitle("Групповое изменение характеристик участков");
    QLabel* heading = MakeLabel(this, "Изменить параметры для выбпранных участков:", "heading");
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->move(8, 0);
    heading->resize(heading->sizeHint());

    model_ = new MemTableModel(scheme_.Shem, {GridColumn{"flag", "", kMarkColumnWidth}, GridColumn{"n_uch", "Участок"}},
                               this);
    segmentList = new QTableView(this);
    segmentList->setObjectName("segmentList");
    segmentList->setModel(model_);
    segmentList->setItemDelegate(new SegmentMarkDelegate(segmentList));
    segmentList->setSelectionBehavior(QAbstractItemView::SelectRows);
    segmentList->setSelectionMode(QAbstractItemView::SingleSelection);
    segmentList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    segmentList->setTabKeyNavigation(false);
    segmentList->verticalHeader()->hide();
    segmentList->verticalHeader()->setDefaultSectionSize(18);
    segmentList->horizontalHeader()->setHighlightSections(false);
    segmentList->horizontalHeader()->setStretchLastSection(true);
    segmentList->setColumnWidth(0, kMarkColumnWidth);
    segmentList->installEventFilter(this);
    model_->bindView(segmentList);
    connect(segmentList, &QTableView::clicked, this, &GroupChange::toggleClickedMark);

    parameterFrame = new QFrame(this);
    parameterFrame->setObjectName("parameterFrame");
    parameterFrame->setFrameShape(QFrame::StyledPanel);
    parameterFrame->setFrameShadow(QFrame::Sunken);
    createParameterRows();

    markAllButton = MakeButton(this, "markAllButton", "Отметить все");
    markAllButton->setToolTip("Поставить отметку\nвсем участкам");
    unmarkAllButton = MakeButton(this, "unmarkAllButton", "Снять отметку у всех");
    unmarkAllButton->setToolTip("Снять отметку\nу всех участков");
    invertMarksButton = MakeButton(this, "invertMarksButton", "Инвертировать выделение");
    invertMarksButton->setToolTip("Инвертировать\nвыделение\nучастков");
    saveButton = MakeButton(this, "saveButton", "Записать");
    cancelButton = MakeButton(this, "cancelButton", "Отмена");
    connect(markAllButton, &QPushButton::clicked, this, [this] { setMarks(MarkAll::Set); });
    connect(unmarkAllButton, &QPushButton::clicked, this, [this] { setMarks(MarkAll::Clear); });
    connect(invertMarksButton, &QPushButton::clicked, this, [this] { setMarks(MarkAll::Invert); });
    supplyPipeButton = MakeButton(this, "supplyPipeButton", "Труба…");
    returnPipeButton = MakeButton(this, "returnPipeButton", "Труба…");
    for (QPushButton* b : {supplyPipeButton, returnPipeButton}) {
        b->setToolTip("Выбор стандартной трубы из каталога (F4 в поле диаметра)");
        b->setAutoDefault(false);  // Enter keeps going to "Записать"
    }
    pipeChooser_ = new PipeChooser(this);
    connect(supplyPipeButton, &QPushButton::clicked, this, [this] { choosePipe(true); });
    connect(returnPipeButton, &QPushButton::clicked, this, [this] { choosePipe(false); });
    for (int row : {kSupplyDiameterRow, kReturnDiameterRow}) {
        connect(edits_[row], &NumberEdit::keyPressedBefore, this, [this, row](int key, bool* consumed) {
            if (key != Qt::Key_F4) return;
            *consumed = true;
            choosePipe(row == kSupplyDiameterRow);
        });
    }
    setTabOrder(edits_[kSupplyDiameterRow], supplyPipeButton);
    setTabOrder(supplyPipeButton, checkBoxes_[kReturnDiameterRow]);
    setTabOrder(edits_[kReturnDiameterRow], returnPipeButton);
    setTabOrder(returnPipeButton, checkBoxes_[kReturnDiameterRow + 1]);
    connect(saveButton, &QPushButton::clicked, this, &GroupChange::writeChosenParameters);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // The frame holds the widest box caption and the fields; the marking buttons fit under it.
    int captionWidth = 0;
    for (QCheckBox* box : checkBoxes_) captionWidth = std::max(captionWidth, box->sizeHint().width());
    int markButtonsWidth = 0;
    for (QPushButton* b : {markAllButton, unmarkAllButton, invertMarksButton})
        markButtonsWidth += b->sizeHint().width() + 16;
    const int frameLeft = 8 + kListWidth + 8;
    const int frameWidth =
        std::max(8 + captionWidth + 12 + kEditWidth + 6 + pipeButtonWidth() + 8, markButtonsWidth + 16);
    parameterFrame->setGeometry(frameLeft, kFrameTop, frameWidth, kFrameHeightTwoPipe);
    for (int i = 0; i < kRows; ++i) {
        checkBoxes_[i]->resize(captionWidth, kRowHeight);
        edits_[i]->resize(kEditWidth, kRowHeight);
    }
    const int width = frameLeft + frameWidth + 8;
    const int height = kFrameTop + kFrameHeightTwoPipe + 8 + kButtonHeight + 24 + kButtonHeight + 10;
    segmentList->setGeometry(8, 20, kListWidth, height - 20 - 10);
    cancelButton->setGeometry(width - 8 - 110, height - 10 - kButtonHeight, 110, kButtonHeight);
    saveButton->setGeometry(cancelButton->x() - 8 - 110, cancelButton->y(), 110, kButtonHeight);
    setFixedSize(width, height);

    const QList<QWidget*> fields(std::begin(edits_), std::end(edits_));
    AttachFieldNavigation(this, fields + QList<QWidget*>{saveButton, cancelButton}, fields);
    InstallHelpKey(this);
    showFieldsForScheme();
}

void GroupChange::createParameterRows() {
    for (int i = 0; i < kRows; ++i) {
        const QString name = kParameters[i].name;
        checkBoxes_[i] = new QCheckBox(QString::fromUtf8(kParameters[i].caption), this);
        checkBoxes_[i]->setObjectName(name + "Check");
        edits_[i] = MakeNumberEdit(this, name + "Edit", kParameters[i].decimals);
        connect(checkBoxes_[i], &QCheckBox::toggled, this, &GroupChange::showFieldsForScheme);
    }
    for (int i = 0; i < kRows; ++i) {
        setTabOrder(checkBoxes_[i], edits_[i]);
        if (i + 1 < kRows) setTabOrder(edits_[i], checkBoxes_[i + 1]);
    }
}

void GroupChange::showEvent(QShowEvent* event) {
    SetHelpTopic("shag3");
    setMarks(MarkAll::Clear);
    clearFields();
    showFieldsForScheme();
    QDialog::showEvent(event);
    segmentList->setFocus();
}

void GroupChange::clearFields() {
    MemTable& shem = scheme_.Shem;
    for (int i = 0; i < kRows; ++i) {
        edits_[i]->setValue(shem.RecordCount() > 0 ? shem.FieldByName(kParameters[i].field).asFloat() : 0.0);
        checkBoxes_[i]->setChecked(false);
    }
}

void GroupChange::showFieldsForScheme() {
    const bool twoPipe = schemeKind_() == 1;
    int shownRow = 0;
    for (int i = 0; i < kRows; ++i) {
        edits_[i]->setEnabled(checkBoxes_[i]->isChecked());
        const bool visible = twoPipe || !kParameters[i].returnPipe;
        checkBoxes_[i]->setVisible(visible);
        edits_[i]->setVisible(visible);
        if (!visible) continue;
        const int top = kRowTops[twoPipe ? i : shownRow++];
        checkBoxes_[i]->move(parameterFrame->x() + 8, top);
        const int buttonLeft = parameterFrame->geometry().right() - 8 - pipeButtonWidth();
        edits_[i]->move(buttonLeft - 6 - kEditWidth, top);
        QPushButton* pipe = i == kSupplyDiameterRow   ? supplyPipeButton
                            : i == kReturnDiameterRow ? returnPipeButton
                                                      : nullptr;
        if (pipe) pipe->setGeometry(buttonLeft, top - 2, pipeButtonWidth(), kRowHeight + 4);
    }
    returnPipeButton->setVisible(twoPipe);
    parameterFrame->resize(parameterFrame->width(), twoPipe ? kFrameHeightTwoPipe : kFrameHeightOnePipe);
    int left = parameterFrame->x();
    for (QPushButton* b : {markAllButton, unmarkAllButton, invertMarksButton}) {
        b->setGeometry(left, parameterFrame->geometry().bottom() + 9, b->sizeHint().width() + 16, kButtonHeight);
        left += b->width() + 8;
    }
}

int GroupChange::pipeButtonWidth() const {
    return TextWidth(this, "Труба…") + 20;
}

void GroupChange::choosePipe(bool supply) {
    const int diameterRow = supply ? kSupplyDiameterRow : kReturnDiameterRow;
    if (checkBoxes_[diameterRow]->isHidden()) return;
    const PipeCatalogue* catalogue = UsablePipeCatalogue();
    if (!catalogue) return;
    const QString title = supply ? "Труба подающего трубопровода" : "Труба обратного трубопровода";
    if (!pipeChooser_->choose(*catalogue, edits_[diameterRow]->value(), title)) return;
    const StandardPipe& pipe = pipeChooser_->chosenPipe();
    edits_[diameterRow]->setValue(pipe.inner);
    checkBoxes_[diameterRow]->setChecked(true);
    if (pipeChooser_->roughnessWanted()) {
        const int roughnessRow = supply ? kSupplyRoughnessRow : kReturnRoughnessRow;
        edits_[roughnessRow]->setValue(pipe.roughness);
        checkBoxes_[roughnessRow]->setChecked(true);
    }
    edits_[diameterRow]->setFocus();
}

void GroupChange::toggleCurrentMark() {
    MemTable& shem = scheme_.Shem;
    if (shem.RecordCount() == 0) return;
    shem.Edit();
    Field flag = shem.FieldByName("flag");
    flag.setBoolean(!flag.asBoolean());
    shem.Post();
}

void GroupChange::toggleClickedMark(const QModelIndex& index) {
    MemTable& shem = scheme_.Shem;
    if (!index.isValid() || index.row() >= shem.RecordCount()) return;
    if (shem.RecNo() != index.row() + 1) shem.SetRecNo(index.row() + 1);
    toggleCurrentMark();
}

bool GroupChange::eventFilter(QObject* watched, QEvent* event) {
    const bool keyEvent = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (watched != segmentList || !keyEvent) return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool toggleKey = key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (!toggleKey) return false;
    // The mark turns over when the key comes up; its press must not reach the dialog's default button.
    if (event->type() == QEvent::KeyRelease && !key->isAutoRepeat()) toggleCurrentMark();
    return true;
}

void GroupChange::setMarks(MarkAll how) {
    MemTable& shem = scheme_.Shem;
    TableScan scan(shem);
    for (shem.First(); !shem.Eof(); shem.Next()) {
        shem.Edit();
        Field flag = shem.FieldByName("flag");
        flag.setBoolean(how == MarkAll::Set || (how == MarkAll::Invert && !flag.asBoolean()));
        shem.Post();
    }
}

int GroupChange::writeMarkedSegments(const QList<int>& rows) {
    MemTable& shem = scheme_.Shem;
    int count = 0;
    TableScan scan(shem);
    for (shem.First(); !shem.Eof(); shem.Next()) {
        if (!shem.FieldByName("flag").asBoolean()) continue;
        shem.Edit();
        for (int i : rows) shem.FieldByName(kParameters[i].field).setFloat(edits_[i]->value());
        shem.FieldByName("flag").setBoolean(false);
        shem.Post();
        ++count;
    }
    return count;
}

void GroupChange::writeChosenParameters() {
    QList<int> rows;
    QStringList question = {"Для выбранных участков будут записаны следующие параметры: "};
    for (int i = 0; i < kRows; ++i) {
        if (checkBoxes_[i]->isHidden() || !checkBoxes_[i]->isChecked()) continue;
        rows << i;
        question << QString::fromUtf8(kParameters[i].confirmLine);
    }
    if (rows.isEmpty()) {
        ShowMessageBox({"Не выбрано ни одного параметра - нечего записывать! "}, {"   Отмена   "}, "",
                       MessageIcon::InfoSign);
        return;
    }
    if (ShowMessageBox(question, {"  Записать  ", "  Отмена  "}, "", MessageIcon::InfoBubble) != 1) return;
    const int count = writeMarkedSegments(rows);
    ShowMessageBox({"Выбранные параметры записаны для " + QString::number(count) + " участков."}, {"   Ok   "}, "",
                   MessageIcon::InfoSign);
    if (count > 0) {
        scheme_.modified = true;
        // Changed pipes make the shown results stale.
        scheme_.recalcNeeded = true;
    }
    accept();
}
