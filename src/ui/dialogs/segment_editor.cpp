// TShema, the segment editor: nodes, supply and return pipe of one segment, with the roughness table.
#include "dialogs/segment_editor.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "calc/table_scan.h"
#include "common/field_navigation.h"
#include "common/help.h"
#include "common/number_edit.h"
#include "dialogs/dialog_fields.h"
#include "dialogs/roughness_table.h"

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

TShema::TShema(Scheme& scheme, std::function<int()> schemeKind, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      scheme_(scheme),
      schemeKind_(std::move(schemeKind)) {
    setObjectName("Shema");
    setWindowTitle("Добавление нового участка схемы");
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName("Bevel1");
    Bevel1->setFrameShape(QFrame::StyledPanel);
    Bevel1->setFrameShadow(QFrame::Sunken);

    CurrencyEdit1 = MakeNumberEdit(this, "CurrencyEdit1", 0);
    CurrencyEdit2 = MakeNumberEdit(this, "CurrencyEdit2", 0);
    CheckBox1 = new QCheckBox("Все параметры обратного трубопровода те же, что у подающего ", this);
    CheckBox1->setObjectName("CheckBox1");
    CurrencyEdit5 = MakeNumberEdit(this, "CurrencyEdit5", 4);
    CurrencyEdit6 = MakeNumberEdit(this, "CurrencyEdit6", 4);
    CurrencyEdit7 = MakeNumberEdit(this, "CurrencyEdit7", 3);
    CurrencyEdit8 = MakeNumberEdit(this, "CurrencyEdit8", 3);
    CheckBox2 = new QCheckBox("Участок является конечным (последним в магистрали)", this);
    CheckBox2->setObjectName("CheckBox2");
    CurrencyEdit3 = MakeNumberEdit(this, "CurrencyEdit3", 3);
    CurrencyEdit4 = MakeNumberEdit(this, "CurrencyEdit4", 3);
    CurrencyEdit9 = MakeNumberEdit(this, "CurrencyEdit9", 3);
    CurrencyEdit10 = MakeNumberEdit(this, "CurrencyEdit10", 3);
    CurrencyEdit11 = MakeNumberEdit(this, "CurrencyEdit11", 3);
    CurrencyEdit12 = MakeNumberEdit(this, "CurrencyEdit12", 3);
    BitBtn3 = MakeButton(this, "BitBtn3", "...", false);
    BitBtn3->setToolTip("Выбор шероховатости\nв зависимости от материала\nтрубопровода");
    BitBtn1 = MakeButton(this, "BitBtn1", "Записать");
    BitBtn2 = MakeButton(this, "BitBtn2", "Отмена", false);
    createRows();

    sher_ = new TSher(this);
    connect(CheckBox1, &QCheckBox::toggled, this, &TShema::CheckBox1Click);
    connect(CheckBox2, &QCheckBox::toggled, this, &TShema::CheckBox1Click);
    for (NumberEdit* supply : {CurrencyEdit3, CurrencyEdit5, CurrencyEdit7, CurrencyEdit9, CurrencyEdit11})
        connect(supply, &NumberEdit::valueEdited, this, &TShema::Uravnit);
    connect(BitBtn1, &QPushButton::clicked, this, &TShema::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn3, &QPushButton::clicked, this, &TShema::BitBtn3Click);

    const QStringList order = {"CurrencyEdit1", "CurrencyEdit2",  "CheckBox1",      "CurrencyEdit5",  "CurrencyEdit6",
                               "CurrencyEdit7", "CurrencyEdit8",  "CheckBox2",      "CurrencyEdit3",  "CurrencyEdit4",
                               "CurrencyEdit9", "CurrencyEdit10", "CurrencyEdit11", "CurrencyEdit12", "BitBtn1"};
    AttachFieldNavigation(
        this, order,
        {CurrencyEdit1, CurrencyEdit2, CheckBox1, CurrencyEdit5, CurrencyEdit6, CurrencyEdit7, CurrencyEdit8, CheckBox2,
         CurrencyEdit3, CurrencyEdit4, CurrencyEdit9, CurrencyEdit10, CurrencyEdit11, CurrencyEdit12});
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(findChild<QWidget*>(order[i - 1]), findChild<QWidget*>(order[i]));
    InstallHelpKey(this);
    VidimostPolei();
}

TShema::Row TShema::numberRow(NumberEdit* edit, const QString& caption) {
    Row row;
    row.label = MakeLabel(this, caption);
    row.label->setBuddy(edit);
    row.field = edit;
    row.height = std::max(28, row.label->sizeHint().height() + 6);
    return row;
}

void TShema::createRows() {
    nodeCaption_ = MakeLabel(this, "Участок сети :");
    QFont bold = nodeCaption_->font();
    bold.setBold(true);
    nodeCaption_->setFont(bold);
    inletCaption_ = MakeLabel(this, "Номер узла вход");
    rows_[Nodes] = numberRow(CurrencyEdit2, "Номер узла выход");
    rows_[Nodes].height = 30;
    rows_[Same] = {nullptr, CheckBox1, 26};
    rows_[Dp] = numberRow(CurrencyEdit5, "Внутренний диаметр подающего трубопровода на участке (м)");
    rows_[Do] = numberRow(CurrencyEdit6, "Внутренний диаметр обратного трубопровода на участке (м)");
    rows_[Lp] = numberRow(CurrencyEdit7, "Длина подающего трубопровода на участке (м)");
    rows_[Lo] = numberRow(CurrencyEdit8, "Длина обратного трубопровода на участке (м)");
    rows_[Terminal] = {nullptr, CheckBox2, 26};
    rows_[Gp] = numberRow(CurrencyEdit3, "Расход воды по подающему трубопроводу на участке  (т/ч)");
    rows_[Go] = numberRow(CurrencyEdit4, "Расход воды по обратному трубопроводу на участке (т/ч)");
    rows_[Zp] = numberRow(CurrencyEdit9, "Сумма коэф. местных сопротивлений на \nучастке по подающему трубопроводу");
    rows_[Zo] = numberRow(CurrencyEdit10, "Сумма коэф.местных сопротивлений на \nучастке по обратному трубопроводу");
    rows_[Kp] = numberRow(CurrencyEdit11, "Абсолютная шероховатость подающего трубопровода на участке (мм)");
    rows_[Ko] = numberRow(CurrencyEdit12, "Абсолютная шероховатость обратного трубопровода на участке (мм)");

    // The numeric fields stand in one column right of the widest caption; the node row fits its two
    // captions and the inlet field before that column.
    int captionWidth = 0;
    for (const Row& row : rows_)
        if (row.label && row.field != CurrencyEdit2)
            captionWidth = std::max(captionWidth, row.label->sizeHint().width());
    const int nodeRowWidth = nodeCaption_->sizeHint().width() + inletCaption_->sizeHint().width() +
                             rows_[Nodes].label->sizeHint().width() + 90 + 40;
    editLeft_ = kMargin + std::max(captionWidth + 12, nodeRowWidth);
    for (const Row& row : rows_)
        if (row.label) row.label->resize(row.label->sizeHint());
    nodeCaption_->resize(nodeCaption_->sizeHint());
    inletCaption_->resize(inletCaption_->sizeHint());
}

void TShema::placeRow(RowId id, int top) {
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
        CurrencyEdit1->setGeometry(row.label->x() - 12 - 90, fieldTop, 90, kEditHeight);
        inletCaption_->move(CurrencyEdit1->x() - 8 - inletCaption_->width(), labelTop);
        nodeCaption_->move(kMargin, labelTop);
    }
    if (id == Kp) BitBtn3->setGeometry(editLeft_ + kEditWidth + 4, fieldTop, kEditHeight + 2, kEditHeight);
}

void TShema::showEvent(QShowEvent* event) {
    SetHelpTopic("shag3");
    ObnulPolei();
    VidimostPolei();
    QDialog::showEvent(event);
    CurrencyEdit1->setFocus();
    CurrencyEdit1->selectAll();
}

void TShema::ObnulPolei() {
    NumberEdit* const edits[] = {CurrencyEdit1, CurrencyEdit2,  CurrencyEdit3,  CurrencyEdit4,
                                 CurrencyEdit5, CurrencyEdit6,  CurrencyEdit7,  CurrencyEdit8,
                                 CurrencyEdit9, CurrencyEdit10, CurrencyEdit11, CurrencyEdit12};
    MemTable& shem = scheme_.Shem;
    if (IsAddMode(this) || shem.RecordCount() == 0) {
        for (NumberEdit* edit : edits) edit->setValue(0);
        CheckBox1->setChecked(false);
        CheckBox2->setChecked(false);
    } else {
        const char* const fields[] = {"uz1", "uz2", "gp1", "go1", "dp", "do", "lp", "lo", "zp", "zo", "kp", "ko"};
        for (size_t i = 0; i < std::size(edits); ++i) edits[i]->setValue(shem.FieldByName(fields[i]).asFloat());
        CheckBox2->setChecked(shem.FieldByName("konec").asBoolean());
        CheckBox1->setChecked(false);
        const bool same =
            CurrencyEdit4->value() == CurrencyEdit3->value() && CurrencyEdit6->value() == CurrencyEdit5->value() &&
            CurrencyEdit8->value() == CurrencyEdit7->value() && CurrencyEdit10->value() == CurrencyEdit9->value() &&
            CurrencyEdit12->value() == CurrencyEdit11->value();
        CheckBox1->setChecked(same);
    }
    Uravnit();
}

void TShema::Uravnit() {
    const std::pair<NumberEdit*, NumberEdit*> pairs[] = {{CurrencyEdit3, CurrencyEdit4},
                                                         {CurrencyEdit5, CurrencyEdit6},
                                                         {CurrencyEdit7, CurrencyEdit8},
                                                         {CurrencyEdit9, CurrencyEdit10},
                                                         {CurrencyEdit11, CurrencyEdit12}};
    const bool same = CheckBox1->isChecked();
    for (const auto& [supply, ret] : pairs) {
        if (same) ret->setValue(supply->value());
        ret->setEnabled(!same);
    }
    VidimostPolei();
}

void TShema::CheckBox1Click() {
    Uravnit();
}

void TShema::VidimostPolei() {
    const bool twoPipe = schemeKind_() == 1;
    const bool terminal = CheckBox2->isChecked();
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
    int top = kFirstRowTop;
    for (RowId id : shown) {
        placeRow(id, top);
        top += rows_[id].height;
    }

    const int width = editLeft_ + kEditWidth + 4 + kEditHeight + 2 + kMargin;
    Bevel1->setGeometry(4, 4, width - 8, layout->frameHeight);
    BitBtn1->setGeometry(width / 2 - 8 - kButtonWidth, layout->buttonTop, kButtonWidth, kButtonHeight);
    BitBtn2->setGeometry(width / 2 + 8, layout->buttonTop, kButtonWidth, kButtonHeight);
    setFixedSize(width, layout->windowHeight);
}

SegmentEntry TShema::entry() const {
    SegmentEntry e;
    e.uz1 = WholePart(CurrencyEdit1->value());
    e.uz2 = WholePart(CurrencyEdit2->value());
    e.gp1 = CurrencyEdit3->value();
    e.go1 = CurrencyEdit4->value();
    e.dp = CurrencyEdit5->value();
    e.do_ = CurrencyEdit6->value();
    e.lp = CurrencyEdit7->value();
    e.lo = CurrencyEdit8->value();
    e.zp = CurrencyEdit9->value();
    e.zo = CurrencyEdit10->value();
    e.kp = CurrencyEdit11->value();
    e.ko = CurrencyEdit12->value();
    e.konec = CheckBox2->isChecked();
    return e;
}

bool TShema::duplicateSegment() const {
    MemTable& shem = scheme_.Shem;
    const int32_t a = WholePart(CurrencyEdit1->value());
    const int32_t b = WholePart(CurrencyEdit2->value());
    const bool add = IsAddMode(this);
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

bool TShema::fieldsRefused() {
    if (WarnAndFocus(duplicateSegment(), "Участок с этим номером уже существует !", nullptr)) return true;
    if (WarnAndFocus(CurrencyEdit1->value() <= 0, "Вы забыли ввести номер узла вход !", CurrencyEdit1)) return true;
    if (WarnAndFocus(CurrencyEdit2->value() <= 0, "Вы забыли ввести номер узла выход !", CurrencyEdit2)) return true;
    if (WarnAndFocus(WholePart(CurrencyEdit1->value()) == WholePart(CurrencyEdit2->value()),
                     "Номер узла-вход и узла-выход на участке не должны совпадать !", CurrencyEdit1))
        return true;
    if (WarnAndFocus(CurrencyEdit5->value() <= 0, "Вы забыли ввести диаметр подающего трубопровода !", CurrencyEdit5))
        return true;
    if (WarnAndFocus(CurrencyEdit7->value() <= 0, "Вы забыли ввести длину подающего трубопровода на участке !",
                     CurrencyEdit7))
        return true;
    const bool terminal = CheckBox2->isChecked();
    if (WarnAndFocus(CurrencyEdit3->value() <= 0 && terminal,
                     "Вы забыли ввести расход воды по подающему трубопроводу !", CurrencyEdit3))
        return true;
    if (schemeKind_() != 1) return false;
    if (WarnAndFocus(CurrencyEdit6->value() <= 0, "Вы забыли ввести диаметр обратного трубопровода !", CurrencyEdit6))
        return true;
    if (WarnAndFocus(CurrencyEdit8->value() <= 0, "Вы забыли ввести длину обратного трубопровода на участке !",
                     CurrencyEdit8))
        return true;
    return WarnAndFocus(CurrencyEdit4->value() <= 0 && terminal,
                        "Вы забыли ввести расход воды по обратному трубопроводу !", CurrencyEdit4);
}

void TShema::BitBtn1Click() {
    if (!fieldsRefused()) accept();
}

void TShema::BitBtn3Click() {
    sher_->placeBeside(this, BitBtn3);
    if (sher_->exec() != QDialog::Accepted) return;
    CurrencyEdit11->setValue(sher_->chosenRoughness());
    CurrencyEdit12->setValue(CurrencyEdit11->value());
}
