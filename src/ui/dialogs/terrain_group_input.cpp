// TerrainGroupInput, the group input of one terrain height for a range of nodes of the terrain-heights table.
#include "dialogs/terrain_group_input.h"

#include <QBoxLayout>
#include <QGridLayout>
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

namespace {

// Width given to each of the three fields through FitDigits in layOut, in digits.
constexpr int kFieldDigits = 11;

// A node bound as typed: its number, or `fallback` when the field is empty or holds no number.
int32_t NodeBound(const QLineEdit* edit, int32_t fallback) {
    // The fallback covers both an empty field and text ParseInteger rejects, so a blank first
    // field reads as 0 and a blank last field as the upper fallback given in applyToRange.
    int32_t value = 0;
    return ParseInteger(edit->text().trimmed().toStdString(), value) ? value : fallback;
}

}  // namespace

TerrainGroupInput::TerrainGroupInput(TerrainTable& nodes, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      nodes_(nodes) {
    setObjectName("terrainGroupInput");
    setWindowTitle("Групповой ввод высоты");
    heightEdit = MakeNumberEdit(this, "heightEdit", 0);
    heightEdit->setGrouped(true);  // a height in whole metres, format ",0;-,0"
    firstNodeEdit = new QLineEdit(this);
    firstNodeEdit->setObjectName("firstNodeEdit");
    lastNodeEdit = new QLineEdit(this);
    lastNodeEdit->setObjectName("lastNodeEdit");
    saveButton = MakeButton(this, "saveButton", "Записать");
    exitButton = MakeButton(this, "exitButton", "Выход");
    layOut(MakeLabel(this, "Ввести геодезическую высоту (м)", "heightLabel"),
           MakeLabel(this, "для всех узлов схемы", "allNodesLabel"),
           MakeLabel(this, "начиная с номера узла: ", "firstNodeLabel"),
           MakeLabel(this, "по номер узла:", "lastNodeLabel"));

    // Tab goes height, first node, last node, Записать, Выход.
    setTabOrder(heightEdit, firstNodeEdit);
    setTabOrder(firstNodeEdit, lastNodeEdit);
    setTabOrder(lastNodeEdit, saveButton);
    setTabOrder(saveButton, exitButton);
    // Only the two node fields are filtered; the height field is a NumberEdit and handles its own
    // input.
    firstNodeEdit->installEventFilter(this);
    lastNodeEdit->installEventFilter(this);
    AttachFieldNavigation(this, {heightEdit, firstNodeEdit, lastNodeEdit, saveButton, exitButton},
                          {heightEdit, firstNodeEdit, lastNodeEdit});
    // Записать applies the height and accepts; Выход rejects without touching the table. The
    // dialog is built once by its owner, so the fields keep their values between openings.
    connect(saveButton, &QPushButton::clicked, this, &TerrainGroupInput::applyToRange);
    connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
    InstallHelpKey(this);
}

// Two lines:  Ввести геодезическую высоту (м) [____] для всех узлов схемы
//             начиная с номера узла: [____]  по номер узла: [____]
// and the two buttons centred under them; the window just holds them.
void TerrainGroupInput::layOut(QLabel* heightCaption, QLabel* allNodesCaption, QLabel* firstCaption,
                               QLabel* lastCaption) {
    // Buddies let each caption's mnemonic move focus to its field.
    heightCaption->setBuddy(heightEdit);
    firstCaption->setBuddy(firstNodeEdit);
    lastCaption->setBuddy(lastNodeEdit);
    for (QWidget* field : std::initializer_list<QWidget*>{heightEdit, firstNodeEdit, lastNodeEdit})
        FitDigits(field, kFieldDigits);
    auto* lines = new QGridLayout;
    lines->setVerticalSpacing(14);
    lines->addWidget(heightCaption, 0, 0);
    lines->addWidget(heightEdit, 0, 1);
    // The trailing caption spans the last two columns of the first row, so it sits above both the
    // second caption and the last-node field.
    lines->addWidget(allNodesCaption, 0, 2, 1, 2);
    lines->addWidget(firstCaption, 1, 0);
    lines->addWidget(firstNodeEdit, 1, 1);
    lines->addWidget(lastCaption, 1, 2);
    lines->addWidget(lastNodeEdit, 1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 16, 12, 12);
    layout->addLayout(lines);
    layout->addSpacing(16);
    layout->addLayout(CentredButtons({saveButton, exitButton}));
    // The window takes the layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TerrainGroupInput::showEvent(QShowEvent* event) {
    SetHelpTopic("shag4");
    QDialog::showEvent(event);
    // Focus is set after the base show, so each opening starts in the height field.
    heightEdit->setFocus();
}

bool TerrainGroupInput::eventFilter(QObject* watched, QEvent* event) {
    if ((watched != firstNodeEdit && watched != lastNodeEdit) || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    // The node fields take the digits 0 to 9 and no other typed character, Backspace included.
    const auto* key = static_cast<QKeyEvent*>(event);
    // Returning false passes the event on, so Ctrl and Alt combinations still reach the field.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    // Returning true swallows the key.
    if (key->key() == Qt::Key_Backspace) return true;
    const QString text = key->text();
    // Keys with no printable text, such as arrows, Delete or Tab, pass through untouched.
    if (text.isEmpty() || !text.at(0).isPrint()) return false;
    // A key is swallowed when any character of its text is not a digit, so "5" passes and "a" or
    // "-" are dropped.
    return !std::all_of(text.begin(), text.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

void TerrainGroupInput::applyToRange() {
    // Either bound may be blank: first empty and last "5" covers nodes 0 to 5; both empty cover 0
    // to 999999999.
    const int32_t a = NodeBound(firstNodeEdit, 0);
    const int32_t b = NodeBound(lastNodeEdit, 999999999);
    // Bounds typed in reverse are swapped: first "7", last "3" gives low 3 and high 7.
    const int32_t low = std::min(a, b);
    const int32_t high = std::max(a, b);
    {
        // The scan guard lives only in this block, so it ends before accept() closes the dialog.
        TableScan scan(nodes_);
        for (nodes_.First(); !nodes_.Eof(); nodes_.Next()) {
            const int32_t node = nodes_.field(TerrainField::Node).asInteger();
            // Both bounds are inclusive; rows outside the range are left as they are.
            if (node < low || node > high) continue;
            nodes_.Edit();
            nodes_.field(TerrainField::Height).setFloat(heightEdit->value());
            // The Edited flag is what writeHeights later uses to pick the rows it writes back to
            // the segments.
            nodes_.field(TerrainField::Edited).setBoolean(true);
            nodes_.Post();
        }
    }
    accept();
}
