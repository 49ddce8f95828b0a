// PipeChooser: the catalogue listed, filtered as the user types, and the chosen pipe handed back.
#include "dialogs/pipe_chooser.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "common/help.h"
#include "dialogs/dialog_fields.h"
#include "model/number_format.h"

namespace {

// The typed filter as it compares with the catalogue's texts: no "DN", no blanks, "." as decimal point, "×" for
// the letters people type between outer diameter and wall.
QString FilterKey(QString text) {
    // Lower case comes first, so "DN" and an upper-case "X" are also caught. Example: " DN 219,5 X
    // 6" becomes "219.5×6".
    text = text.trimmed().toLower();
    if (text.startsWith("dn")) text.remove(0, 2);
    text.remove(' ');
    text.replace(',', '.');
    for (const QString& times : {QStringLiteral("x"), QStringLiteral("х"), QStringLiteral("*")})
        text.replace(times, QStringLiteral("×"));
    return text;
}

}  // namespace

PipeChooser::PipeChooser(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("pipeChooser");
    QLabel* filterCaption = MakeLabel(this, "DN или наружный диаметр (мм):");
    filterEdit = new QLineEdit(this);
    filterEdit->setObjectName("filterEdit");
    // The clear button gives a one-click way back to the full list.
    filterEdit->setClearButtonEnabled(true);
    filterEdit->setToolTip("Например: 200, 219 или 219×6");
    filterCaption->setBuddy(filterEdit);
    pipeList = new QListWidget(this);
    pipeList->setObjectName("pipeList");
    pipeList->setSelectionMode(QAbstractItemView::SingleSelection);
    // As wide as the longest pipe's line, with the scroll bar beside it.
    pipeList->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    pipeList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pipeList->setMinimumHeight(300);
    countLabel = MakeLabel(this, {}, "countLabel");
    roughnessCheck = new QCheckBox(this);
    roughnessCheck->setObjectName("roughnessCheck");
    chooseButton = MakeButton(this, "chooseButton", "Выбрать");
    cancelButton = MakeButton(this, "cancelButton", "Отмена", false);
    // Enter in the filter presses "Выбрать", so typing a size and pressing Enter picks the
    // selected pipe.
    chooseButton->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filterCaption);
    layout->addWidget(filterEdit);
    layout->addWidget(pipeList, 1);
    layout->addWidget(countLabel);
    layout->addWidget(roughnessCheck);
    layout->addLayout(CentredButtons({chooseButton, cancelButton}));

    // textEdited comes only from the user's typing. A programmatic clear does not filter, which is
    // why choose() calls filterBy itself.
    connect(filterEdit, &QLineEdit::textEdited, this, &PipeChooser::filterBy);
    // Moving in the list keeps "Выбрать" and the roughness caption in step with the selected pipe.
    connect(pipeList, &QListWidget::currentRowChanged, this, &PipeChooser::showSelection);
    // A double click or Enter on a pipe chooses it, the same as "Выбрать".
    connect(pipeList, &QListWidget::itemActivated, this, &PipeChooser::acceptSelected);
    connect(chooseButton, &QPushButton::clicked, this, &PipeChooser::acceptSelected);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Lets eventFilter pass the arrow and page keys from the filter to the list.
    filterEdit->installEventFilter(this);
    InstallHelpKey(this);
}

bool PipeChooser::choose(const PipeCatalogue& catalogue, double diameter, const QString& title) {
    setWindowTitle(title);
    // The pipes are copied in catalogue order, one list row per pipe, so a list row is also an
    // index into pipes_.
    pipes_ = catalogue.pipes;
    pipeList->clear();
    int start = -1;
    for (size_t i = 0; i < pipes_.size(); ++i) {
        pipeList->addItem(QString::fromStdString(PipeLabel(pipes_[i])));
        // The start is the first pipe in catalogue order with the same inner diameter or a larger
        // one. For 0.2 against inner diameters 0.15, 0.207 and 0.259, it is index 1.
        if (start < 0 && (SameInnerDiameter(pipes_[i].inner, diameter) || pipes_[i].inner > diameter))
            start = static_cast<int>(i);
    }
    filterEdit->clear();
    filterBy({});
    // If no pipe is that wide, the last pipe is chosen. An empty catalogue gives -1, which leaves
    // nothing selected.
    selectPipe(start >= 0 ? start : static_cast<int>(pipes_.size()) - 1);
    filterEdit->setFocus();
    // Modal; true only when acceptSelected ran accept() with a selected pipe.
    return exec() == QDialog::Accepted;
}

bool PipeChooser::roughnessWanted() const {
    return roughnessCheck->isChecked();
}

int PipeChooser::selectedPipe() const {
    const int row = pipeList->currentRow();
    // The current row counts only if it is visible and selected, so a row hidden by the filter
    // never counts as chosen.
    return row >= 0 && !pipeList->item(row)->isHidden() && pipeList->item(row)->isSelected() ? row : -1;
}

void PipeChooser::filterBy(const QString& text) {
    const QString key = FilterKey(text);
    int first = -1, shown = 0;
    for (int i = 0; i < pipeList->count(); ++i) {
        // Indexed by list row, which holds because choose() adds exactly one row per pipe.
        const StandardPipe& p = pipes_[i];
        // Prefix match on the DN number or on the size text. The key "20" shows DN 20 and DN 200
        // alike, and an empty key shows every pipe.
        const bool match = key.isEmpty() || QString::number(p.dn).startsWith(key) ||
                           QString::fromStdString(PipeSizeText(p)).startsWith(key);
        pipeList->item(i)->setHidden(!match);
        if (!match) continue;
        ++shown;
        if (first < 0) first = i;
    }
    countLabel->setText(shown == 0 ? "Нет труб с таким DN или наружным диаметром"
                                   : "Труб в списке: " + QString::number(shown));
    // The selection is kept while its pipe is still shown; otherwise the first shown pipe is
    // selected, or none when nothing matches.
    if (selectedPipe() < 0) selectPipe(first);
    // Needed when the selection was kept, since selectPipe, which also calls this, was not run.
    showSelection();
}

void PipeChooser::selectPipe(int index) {
    // An out-of-range index, including -1, clears both the current row and the selection, so
    // selectedPipe returns -1 and "Выбрать" is disabled.
    if (index < 0 || index >= pipeList->count()) {
        pipeList->setCurrentRow(-1);
        pipeList->clearSelection();
    } else {
        pipeList->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        pipeList->scrollToItem(pipeList->item(index));
    }
    showSelection();
}

void PipeChooser::showSelection() {
    const int i = selectedPipe();
    chooseButton->setEnabled(i >= 0);
    // With no pipe selected, the caption leaves out the number.
    const double roughness = i >= 0 ? pipes_[i].roughness : 0;
    roughnessCheck->setText(i >= 0 ? "Записать также шероховатость трубы " +
                                         QString::fromStdString(FormatGeneral(roughness, 15)) + " мм"
                                   : "Записать также шероховатость трубы");
}

void PipeChooser::acceptSelected() {
    const int i = selectedPipe();
    // Guards Enter or a double click when the selected row is hidden or nothing is selected.
    if (i < 0) return;
    chosen_ = pipes_[i];
    accept();
}

bool PipeChooser::eventFilter(QObject* watched, QEvent* event) {
    if (watched != filterEdit || event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    // The arrows and page keys typed in the filter move through the list.
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // The same event goes to the list, so the current pipe moves while the focus stays in
            // the filter. Returning true keeps the key from the line edit.
            QApplication::sendEvent(pipeList, event);
            return true;
        default:
            return false;
    }
}
