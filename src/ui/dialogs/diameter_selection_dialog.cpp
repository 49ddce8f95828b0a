// DiameterSelectionDialog: limits and scope, the preview of every pipe's choice, and applying it.
#include "dialogs/diameter_selection_dialog.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <algorithm>

#include "common/field_navigation.h"
#include "common/help.h"
#include "common/number_edit.h"
#include "dialogs/dialog_fields.h"
#include "model/number_format.h"
#include "small_windows/message_box.h"

namespace {

const QString kCaption = "Подбор диаметров";

QString Number(double value, int decimals) {
    return QString::fromStdString(FormatNumber(decimals, 0, value));
}

// A pipe as the preview names it: the catalogue pipe, or its inner diameter when the catalogue has none like it.
QString PipeText(const PipeCatalogue& catalogue, double inner) {
    // A diameter that matches a catalogue pipe shows as its DN and size text. Otherwise a positive
    // diameter shows as dвн with four places, and zero or less shows as "-".
    if (const StandardPipe* pipe = catalogue.pipeOfDiameter(inner))
        return "DN " + QString::number(pipe->dn) + " — " + QString::fromStdString(PipeSizeText(*pipe));
    return inner > 0 ? "dвн = " + Number(inner, 4) + " м" : "-";
}

QTableWidgetItem* Cell(const QString& text, bool number = false) {
    auto* item = new QTableWidgetItem(text);
    // The flags leave out Qt::ItemIsEditable, so cells can be selected but never edited. Numeric
    // cells are right-aligned.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (number) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

}  // namespace

// The widgets are created first and laid out, then connected. The connections and the field
// navigation need every member pointer to be set already. The maximise hint lets the preview be
// enlarged.
DiameterSelectionDialog::DiameterSelectionDialog(Scheme& scheme, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      scheme_(scheme) {
    setObjectName("diameterSelection");
    setWindowTitle(kCaption);
    QGroupBox* limitsBox = createLimits();
    QGroupBox* scopeBox = createScope();
    createPreview();
    applyButton = MakeButton(this, "applyButton", "Применить");
    cancelButton = MakeButton(this, "cancelButton", "Отмена");
    layOut(limitsBox, scopeBox);

    // Every edited limit refreshes the preview at once, so the table shows what "Применить" would
    // write.
    for (NumberEdit* edit : {maxLossMainEdit, maxLossBranchEdit, maxVelocityEdit})
        connect(edit, &NumberEdit::valueEdited, this, &DiameterSelectionDialog::refreshPreview);
    // Both radios sit in one exclusive group, so checking either one toggles allSegmentsRadio.
    // This single connection catches every change of scope.
    connect(allSegmentsRadio, &QRadioButton::toggled, this, &DiameterSelectionDialog::refreshPreview);
    connect(applyButton, &QPushButton::clicked, this, &DiameterSelectionDialog::applyChoice);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    const QList<QWidget*> fields = {maxLossMainEdit, maxLossBranchEdit, maxVelocityEdit};
    // Navigation runs through the three limits and then to "Применить". Only the limit fields are
    // given as the second list.
    AttachFieldNavigation(this, fields + QList<QWidget*>{applyButton}, fields);
    InstallHelpKey(this);
}

QGroupBox* DiameterSelectionDialog::createLimits() {
    maxLossMainEdit = MakeNumberEdit(this, "maxLossMainEdit", 3, false);
    maxLossBranchEdit = MakeNumberEdit(this, "maxLossBranchEdit", 3, false);
    maxVelocityEdit = MakeNumberEdit(this, "maxVelocityEdit", 3, false);
    auto* limitsBox = new QGroupBox(" Ограничения ", this);
    // The captions wrap where a large font leaves no room for them beside the choice of segments.
    limitsBox->setLayout(FieldRows({
        {new WrappingLabel("Удельные потери напора на магистрали, не более (мм/м)", limitsBox), maxLossMainEdit},
        {new WrappingLabel("Удельные потери напора на ответвлениях, не более (мм/м)", limitsBox), maxLossBranchEdit},
        {new WrappingLabel("Средняя скорость воды, не более (м/с)", limitsBox), maxVelocityEdit},
    }));
    return limitsBox;
}

QGroupBox* DiameterSelectionDialog::createScope() {
    auto* scopeBox = new QGroupBox(" Участки ", this);
    allSegmentsRadio = new QRadioButton("все участки схемы", scopeBox);
    allSegmentsRadio->setObjectName("allSegmentsRadio");
    selectedSegmentsRadio = new QRadioButton(scopeBox);
    selectedSegmentsRadio->setObjectName("selectedSegmentsRadio");
    auto* scope = new QVBoxLayout(scopeBox);
    scope->addWidget(allSegmentsRadio);
    scope->addWidget(selectedSegmentsRadio);
    scope->addStretch(1);
    // A QButtonGroup is exclusive by default, so exactly one radio is checked. Parenting the group
    // to the dialog keeps it alive as long as the radios.
    auto* scopeGroup = new QButtonGroup(this);
    scopeGroup->addButton(allSegmentsRadio);
    scopeGroup->addButton(selectedSegmentsRadio);
    return scopeBox;
}

void DiameterSelectionDialog::createPreview() {
    // The table is sized by the Column enum, so the header labels below must stay in enum order.
    previewTable = new QTableWidget(0, ColumnCount, this);
    previewTable->setObjectName("previewTable");
    previewTable->setHorizontalHeaderLabels({"Участок", "Трубопровод", "Расход (т/ч)", "Сейчас", "Предлагается",
                                             "dвн (м)", "Скорость (м/с)", "Уд. потери (мм/м)", "Предел (мм/м)"});
    previewTable->verticalHeader()->hide();
    previewTable->verticalHeader()->setDefaultSectionSize(previewTable->fontMetrics().height() + 6);
    previewTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    previewTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab leaves the table instead of moving between cells, so keyboard travel stays on the fields
    // and buttons.
    previewTable->setTabKeyNavigation(false);
    previewTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    summaryLabel = MakeLabel(this, {}, "summaryLabel");
    summaryLabel->setWordWrap(true);
    // Plain text, so a refusal message is shown literally and never read as markup.
    summaryLabel->setTextFormat(Qt::PlainText);
}

// The limits and the choice of segments side by side, the preview under them, the summary and the buttons.
void DiameterSelectionDialog::layOut(QGroupBox* limitsBox, QGroupBox* scopeBox) {
    auto* top = new QHBoxLayout;
    // The limits take the spare width; the scope box keeps its natural width.
    top->addWidget(limitsBox, 1);
    top->addWidget(scopeBox);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(previewTable, 1);
    layout->addWidget(summaryLabel);
    layout->addLayout(CentredButtons({applyButton, cancelButton}));
    setMinimumSize(760, 480);
}

// The dialog can be run again and again. Each call resets the per-run members, applied_ to 0 among
// them, so a previous run's result never leaks. Only the catalogue's address is kept, so the
// catalogue must outlive the exec().
int DiameterSelectionDialog::run(const CalcSettings& settings, const QString& settingsFile,
                                 const std::vector<int>& selectedRows, const PipeCatalogue& catalogue) {
    settings_ = settings;
    settingsFile_ = settingsFile;
    selectedRows_ = selectedRows;
    catalogue_ = &catalogue;
    applied_ = 0;
    // The limits are read from the settings file on every run, so the limits saved by the last
    // "Применить" are offered again.
    const SelectionLimits limits = ReadSelectionLimits(settingsFile.toStdString());
    maxLossMainEdit->setValue(limits.maxLossMain);
    maxLossBranchEdit->setValue(limits.maxLossBranch);
    maxVelocityEdit->setValue(limits.maxVelocity);
    // Several rows selected in the grid are what the user means to size; a single row is just the cursor.
    const bool several = selectedRows.size() > 1;
    // The count in the caption is the number of rows passed, even when it is one. With no rows the
    // option is disabled.
    selectedSegmentsRadio->setText("выделенные в таблице участки (" + QString::number(selectedRows.size()) + ")");
    selectedSegmentsRadio->setEnabled(!selectedRows.empty());
    {
        // allSegmentsRadio is the only connected radio, and blocking it stops the check below from
        // refreshing the preview. refreshPreview then runs once explicitly. Rows {3} check all
        // segments; rows {2, 5} check the selected ones.
        const QSignalBlocker blocker(allSegmentsRadio);
        (several ? selectedSegmentsRadio : allSegmentsRadio)->setChecked(true);
    }
    refreshPreview();
    // Wide enough for the preview's columns, within the screen.
    const QRect screen = this->screen()->availableGeometry();
    // On a 1366 × 768 available area this gives min(1180, 1326) = 1180 by min(640, 708) = 640. On
    // a screen 1024 wide the width is 984.
    resize(std::min(1180, screen.width() - 40), std::min(640, screen.height() - 60));
    maxLossMainEdit->setFocus();
    // exec() returns after applyChoice accepts or "Отмена" rejects. applied_ stays 0 unless
    // applyChoice got as far as ApplyDiameters.
    exec();
    return applied_;
}

SelectionLimits DiameterSelectionDialog::limits() const {
    return {maxLossMainEdit->value(), maxLossBranchEdit->value(), maxVelocityEdit->value()};
}

void DiameterSelectionDialog::refreshPreview() {
    // Edits are connected from construction on, so this guards calls made before the first run()
    // sets a catalogue.
    if (!catalogue_) return;
    // An empty refusal means the limits are accepted. Any other text empties the selection, which
    // clears the table, shows the text in red and disables "Применить".
    const std::string refusal = CheckSelectionLimits(limits());
    if (refusal.empty()) {
        // An empty row list stands for all segments. The selected rows are passed only while their
        // radio is checked.
        const std::vector<int> rows = selectedSegmentsRadio->isChecked() ? selectedRows_ : std::vector<int>{};
        selection_ = SelectDiameters(scheme_, settings_, *catalogue_, limits(), rows);
    } else {
        selection_ = {};
    }
    fillPreview();
    summaryLabel->setText(refusal.empty() ? summaryText() : QString::fromStdString(refusal));
    summaryLabel->setStyleSheet(refusal.empty() ? QString() : "color: red;");
    // "Применить" is enabled only when the limits pass and at least one segment's pipe would
    // change.
    applyButton->setEnabled(refusal.empty() && selection_.changedSegments(*catalogue_) > 0);
}

void DiameterSelectionDialog::fillPreview() {
    // Dropping to zero rows first discards every old item before the new rows are filled.
    previewTable->setRowCount(0);
    previewTable->setRowCount(static_cast<int>(selection_.pipes.size()));
    for (int r = 0; r < previewTable->rowCount(); ++r) {
        const PipeChoice& c = selection_.pipes[r];
        // A `proposed` below 0 is treated as a pipe without flow. Its proposal reads as unchanged,
        // and its velocity and loss show as "-".
        const bool flow = c.proposed >= 0;
        const QString cells[ColumnCount] = {
            QString::fromStdString(c.segment),
            QString(c.side == PipeSide::Supply ? "подающий" : "обратный") + (c.trunk ? ", магистраль" : ""),
            Number(c.flow, 3),
            PipeText(*catalogue_, c.present),
            flow ? PipeText(*catalogue_, c.proposedDiameter(*catalogue_)) : "без расхода: не меняется",
            Number(c.proposedDiameter(*catalogue_), 4),
            flow ? Number(c.velocity, 3) : "-",
            flow ? Number(c.specificLoss, 3) : "-",
            Number(c.maxLoss, 3),
        };
        QFont font = previewTable->font();
        // The cells of a pipe whose choice changes are bold.
        font.setBold(c.changes(*catalogue_));
        for (int col = 0; col < ColumnCount; ++col) {
            const bool number = col == FlowColumn || col == DiameterColumn || col == VelocityColumn ||
                                col == LossColumn || col == LimitColumn;
            QTableWidgetItem* item = Cell(cells[col], number);
            item->setFont(font);
            // Red wins over grey: a pipe that no catalogue pipe fits is red even when it also has
            // no flow.
            if (!c.fits) {
                item->setForeground(Qt::red);
                item->setToolTip("Ни одна труба каталога не укладывается в ограничения: предложена наибольшая");
            } else if (!flow) {
                item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
            }
            previewTable->setItem(r, col, item);
        }
    }
}

QString DiameterSelectionDialog::summaryText() const {
    QStringList trunk;
    for (int32_t node : selection_.trunk) trunk << QString::number(node);
    // Trunk nodes are joined with hyphens; nodes 1, 4 and 7 give "1-4-7". A trunk of one node or
    // none adds nothing.
    QString text = selection_.trunk.size() > 1
                       ? "Магистраль: " + trunk.join('-') + " (" + Number(selection_.trunkLength, 0) +
                             " м по подающему трубопроводу). "
                       : QString();
    int unfit = 0;
    for (const PipeChoice& c : selection_.pipes) unfit += c.fits ? 0 : 1;
    const int changed = selection_.changedSegments(*catalogue_);
    text += changed > 0 ? "Трубы изменятся на участках: " + QString::number(changed) + "."
                        : "Подобранные трубы совпадают с нынешними: менять нечего.";
    if (unfit > 0)
        text += " Трубопроводов, для которых ни одна труба каталога не укладывается в ограничения: " +
                QString::number(unfit) + " (выделены красным, предложена наибольшая).";
    return text;
}

void DiameterSelectionDialog::applyChoice() {
    // Does nothing before run() or while "Применить" is disabled.
    if (!catalogue_ || !applyButton->isEnabled()) return;
    refreshPreview();  // the limits as they stand, even if a field is still being typed in
    // The fresh preview may have disabled "Применить", for instance when the limits as typed are
    // refused. In that case nothing is written.
    if (!applyButton->isEnabled()) return;
    // Failing to save the limits is only reported; the diameters are still applied.
    if (!WriteSelectionLimits(settingsFile_.toStdString(), limits()))
        ShowMessageBox({"Ограничения подбора не удалось запомнить в файле настроек", settingsFile_}, {"   Ok   "},
                       kCaption, MessageIcon::SignalLamp);
    // This count is what run() returns once exec() ends.
    applied_ = ApplyDiameters(scheme_, selection_, *catalogue_);
    ShowMessageBox({"Подобранные диаметры записаны для " + QString::number(applied_) + " участков.",
                    "Выполните расчет, чтобы получить напоры и потери с новыми трубами."},
                   {"   Ok   "}, kCaption, MessageIcon::InfoSign);
    accept();
}
