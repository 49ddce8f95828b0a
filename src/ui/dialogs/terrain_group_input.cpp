// TRelefGrup, the group input of one terrain height for a range of nodes of the terrain-heights table.
#include "dialogs/terrain_group_input.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "calc/table_scan.h"
#include "common/help.h"
#include "common/number_edit.h"
#include "dialogs/dialog_fields.h"
#include "model/number_format.h"

namespace {

constexpr int kMargin = 12;
constexpr int kFieldHeight = 22;

// A node bound as typed: its number, or `fallback` when the field is empty or holds no number.
int32_t NodeBound(const QLineEdit* edit, int32_t fallback) {
    int32_t value = 0;
    return ParseInteger(edit->text().trimmed().toStdString(), value) ? value : fallback;
}

}  // namespace

TRelefGrup::TRelefGrup(MemTable& visota, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      visota_(visota) {
    setObjectName("RelefGrup");
    setWindowTitle("Групповой ввод высоты");
    QLabel* before = MakeLabel(this, "Ввести геодезическую высоту (м)", "Label1");
    CurrencyEdit1 = MakeNumberEdit(this, "CurrencyEdit1", 0);
    CurrencyEdit1->setGrouped(true);  // a height in whole metres, format ",0;-,0"
    QLabel* after = MakeLabel(this, "для всех узлов схемы", "Label2");
    QLabel* from = MakeLabel(this, "начиная с номера узла: ", "Label3");
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    QLabel* to = MakeLabel(this, "по номер узла:", "Label4");
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName("Edit2");
    BitBtn1 = MakeButton(this, "BitBtn1", "Записать");
    BitBtn2 = MakeButton(this, "BitBtn2", "Выход");
    before->setBuddy(CurrencyEdit1);
    from->setBuddy(Edit1);
    to->setBuddy(Edit2);

    // Two lines:  Ввести геодезическую высоту (м) [____] для всех узлов схемы
    //             начиная с номера узла: [____]  по номер узла: [____]
    const int captionWidth = std::max(before->sizeHint().width(), from->sizeHint().width());
    const int fieldLeft = kMargin + captionWidth + 8;
    before->setGeometry(kMargin, 16, captionWidth, kFieldHeight);
    CurrencyEdit1->setGeometry(fieldLeft, 16, 90, kFieldHeight);
    after->setGeometry(fieldLeft + 98, 16, after->sizeHint().width(), kFieldHeight);
    from->setGeometry(kMargin, 52, captionWidth, kFieldHeight);
    Edit1->setGeometry(fieldLeft, 52, 90, kFieldHeight);
    to->setGeometry(fieldLeft + 98, 52, to->sizeHint().width(), kFieldHeight);
    Edit2->setGeometry(to->geometry().right() + 8, 52, 90, kFieldHeight);
    const int width = std::max(after->geometry().right(), Edit2->geometry().right()) + kMargin + 1;
    BitBtn1->setGeometry(width / 2 - 8 - 110, 94, 110, 30);
    BitBtn2->setGeometry(width / 2 + 8, 94, 110, 30);
    setFixedSize(width, 94 + 30 + 12);

    setTabOrder(CurrencyEdit1, Edit1);
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    Edit1->installEventFilter(this);
    Edit2->installEventFilter(this);
    AttachFieldNavigation(this, {"CurrencyEdit1", "Edit1", "Edit2", "BitBtn1", "BitBtn2"},
                          {CurrencyEdit1, Edit1, Edit2});
    connect(BitBtn1, &QPushButton::clicked, this, &TRelefGrup::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    InstallHelpKey(this);
}

void TRelefGrup::showEvent(QShowEvent* event) {
    SetHelpTopic("shag4");
    QDialog::showEvent(event);
    CurrencyEdit1->setFocus();
}

bool TRelefGrup::eventFilter(QObject* watched, QEvent* event) {
    if ((watched != Edit1 && watched != Edit2) || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    // The node fields take the digits 0 to 9 and no other typed character, Backspace included.
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    if (key->key() == Qt::Key_Backspace) return true;
    const QString text = key->text();
    if (text.isEmpty() || !text.at(0).isPrint()) return false;
    return !std::all_of(text.begin(), text.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

void TRelefGrup::BitBtn1Click() {
    const int32_t a = NodeBound(Edit1, 0);
    const int32_t b = NodeBound(Edit2, 999999999);
    const int32_t low = std::min(a, b);
    const int32_t high = std::max(a, b);
    {
        TableScan scan(visota_);
        for (visota_.First(); !visota_.Eof(); visota_.Next()) {
            const int32_t node = visota_.FieldByName("uz").asInteger();
            if (node < low || node > high) continue;
            visota_.Edit();
            visota_.FieldByName("h").setFloat(CurrencyEdit1->value());
            visota_.FieldByName("edit").setBoolean(true);
            visota_.Post();
        }
    }
    accept();
}
