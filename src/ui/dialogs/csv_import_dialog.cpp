// CsvImportDialog: choosing the file, the preview of every row with its problems, importing, and the template.
#include "dialogs/csv_import_dialog.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>

#include "common/file_dialogs.h"
#include "common/help.h"
#include "dialogs/dialog_fields.h"
#include "model/atomic_file.h"
#include "small_windows/message_box.h"

namespace {

// Shared by the open dialog and the template dialog.
const QString kFilter = "Файлы CSV (*.csv *.txt);;Все файлы (*)";
constexpr int kProblemsWidth = 420;  // pixels; the whole text is the row's tooltip
// Upper limit in pixels for each of the file's columns in the preview.
constexpr int kCellWidth = 150;

QString FromStd(const std::string& s) {
    return QString::fromStdString(s);
}

// Folds line breaks and runs of blanks into single spaces, so each value stays on one table line:
// "Длина\n(м)" shows as "Длина (м)".
QString OneLine(const std::string& s) {
    return FromStd(s).simplified();
}

QString DialectText(const CsvDialect& d) {
    // Any separator other than ';' or ',' is described as a tab. For example ';', a decimal comma
    // and Windows-1251 give "Разделитель полей «;», десятичная запятая или точка, кодировка
    // Windows-1251."
    const QString separator = d.separator == ';' ? "«;»" : d.separator == ',' ? "«,»" : "табуляция";
    return "Разделитель полей " + separator +
           (d.decimalComma() ? ", десятичная запятая или точка" : ", десятичная точка") + ", кодировка " +
           (d.windows1251 ? "Windows-1251" : "UTF-8") + ".";
}

}  // namespace

CsvImportDialog::CsvImportDialog(Scheme& scheme, ImportTarget target, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      scheme_(scheme),
      target_(target) {
    // One class serves both tables; the target chooses only the object name and the title here,
    // and the file reading further on.
    const bool segments = target == ImportTarget::Segments;
    setObjectName(segments ? "segmentImport" : "consumerImport");
    setWindowTitle(segments ? "Импорт участков из CSV" : "Импорт потребителей из CSV");
    // layOut places widgets that both create functions made, so it has to run last.
    createPreview();
    createButtons();
    layOut();
    InstallHelpKey(this);
}

void CsvImportDialog::createPreview() {
    fileLabel = MakeLabel(this, {}, "fileLabel");
    fileLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    dialectLabel = MakeLabel(this, {}, "dialectLabel");
    previewTable = new QTableWidget(this);
    previewTable->setObjectName("previewTable");
    previewTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    previewTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    previewTable->setTabKeyNavigation(false);
    previewTable->verticalHeader()->hide();
    // Rows are one font line high plus 6 px, so more of the file fits in view.
    previewTable->verticalHeader()->setDefaultSectionSize(previewTable->fontMetrics().height() + 6);
    previewTable->setWordWrap(false);
    previewTable->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    previewTable->horizontalHeader()->setTextElideMode(Qt::ElideRight);
    problemList = new QPlainTextEdit(this);
    problemList->setObjectName("problemList");
    problemList->setReadOnly(true);
    problemList->setLineWrapMode(QPlainTextEdit::NoWrap);
    // About six lines tall plus 10 px of margin at most; longer lists scroll.
    problemList->setMaximumHeight(problemList->fontMetrics().lineSpacing() * 6 + 10);
    summaryLabel = MakeLabel(this, {}, "summaryLabel");
    summaryLabel->setWordWrap(true);
    summaryLabel->setTextFormat(Qt::PlainText);
}

void CsvImportDialog::createButtons() {
    openButton = MakeButton(this, "openButton", "Открыть файл…");
    templateButton = MakeButton(this, "templateButton", "Сохранить шаблон…");
    templateButton->setToolTip(
        "Файл CSV с заголовками столбцов таблицы,\nкоторый можно заполнить в электронной таблице");
    importButton = MakeButton(this, "importButton", "Импортировать");
    cancelButton = MakeButton(this, "cancelButton", "Отмена");
    connect(openButton, &QPushButton::clicked, this, &CsvImportDialog::askForFile);
    connect(templateButton, &QPushButton::clicked, this, &CsvImportDialog::askForTemplate);
    connect(importButton, &QPushButton::clicked, this, &CsvImportDialog::importRows);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// The file line (open, its name, the template), the dialect, the preview, the problems, the summary, the buttons;
// Tab goes through them in that order.
void CsvImportDialog::layOut() {
    auto* files = new QHBoxLayout;
    files->addWidget(openButton);
    files->addWidget(fileLabel, 1);
    files->addWidget(templateButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(files);
    layout->addWidget(dialectLabel);
    layout->addWidget(previewTable, 1);
    layout->addWidget(problemList);
    layout->addWidget(summaryLabel);
    layout->addLayout(CentredButtons({importButton, cancelButton}));
    // The labels take no focus, so they are left out of the chain.
    const QList<QWidget*> order = {openButton, templateButton, previewTable, problemList, importButton, cancelButton};
    for (int i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
    setMinimumSize(760, 460);
    resize(980, 600);
}

// The dialog object is kept and shown again, so each run clears the last run's file, preview and
// count. A preview with no path makes fillPreview and showSummary show the empty start state.
int CsvImportDialog::run(const CalcSettings& settings, const QString& folder) {
    settings_ = settings;
    folder_ = folder;
    imported_ = 0;
    preview_ = {};
    preview_.target = target_;
    fileLabel->setText("Файл не выбран");
    fillPreview();
    showSummary();
    openButton->setDefault(true);
    openButton->setFocus();
    // Blocks until the dialog closes; imported_ changes only when importRows accepts.
    exec();
    return imported_;
}

void CsvImportDialog::askForFile() {
    const QString path = AskOpenFileName(this, "Импорт из CSV", folder_, kFilter);
    if (!path.isEmpty()) openFile(path);
}

void CsvImportDialog::openFile(const QString& path) {
    // Remembered, so that the next open dialog and the template dialog start in the same folder.
    folder_ = QFileInfo(path).absolutePath();
    preview_ = PrepareImport(path.toStdString(), target_, scheme_, settings_);
    fileLabel->setText(QDir::toNativeSeparators(path));
    fillPreview();
    showSummary();
    // Enter imports only when every row passed; otherwise the focus goes to the preview, where the
    // red rows can be read.
    importButton->setDefault(preview_.ok());
    (preview_.ok() ? static_cast<QWidget*>(importButton) : previewTable)->setFocus();
}

void CsvImportDialog::fillPreview() {
    // "Строка", "Замечания", then the file's columns: the problems stay in view however wide the file is.
    const int columns = static_cast<int>(preview_.headings.size());
    previewTable->clear();
    // Two fixed columns come before the file's own: a file with 5 headings gives 7 columns.
    previewTable->setColumnCount(columns + 2);
    QStringList headings = {"Строка", "Замечания"};
    for (const std::string& h : preview_.headings) headings << OneLine(h);
    previewTable->setHorizontalHeaderLabels(headings);
    for (int c = 0; c < columns; ++c) {
        // Header items for every column exist once setHorizontalHeaderLabels has run, so this
        // pointer is valid.
        QTableWidgetItem* header = previewTable->horizontalHeaderItem(c + 2);
        header->setToolTip(headings[c + 2]);
        // An empty columnOf greys nothing; an entry of 0 or more keeps the heading's normal look.
        if (preview_.columnOf.empty() || preview_.columnOf[c] >= 0) continue;
        // A column the import leaves out (a result, or one without a heading) is shown greyed.
        header->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
        header->setToolTip(headings[c + 2] + "\nЭтот столбец не загружается");
    }
    // Each preview row gets one table row, in the file's order.
    previewTable->setRowCount(static_cast<int>(preview_.rows.size()));
    for (int r = 0; r < previewTable->rowCount(); ++r) {
        const ImportRow& row = preview_.rows[r];
        QStringList problems;
        for (const ImportProblem& p : row.problems)
            problems << (p.column.empty() ? FromStd(p.reason) : "«" + FromStd(p.column) + "»: " + FromStd(p.reason));
        QStringList cells = {QString::number(row.line), problems.join("; ")};
        for (int c = 0; c < columns; ++c)
            cells << (c < static_cast<int>(row.cells.size()) ? OneLine(row.cells[c]) : "");
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Selectable but not editable, which matches the table's lack of edit triggers.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            // Every cell of a row with problems turns red and carries the whole list of its
            // problems, one per line, as a tooltip.
            if (!row.problems.empty()) {
                item->setForeground(Qt::red);
                item->setToolTip(problems.join("\n"));
            }
            previewTable->setItem(r, c, item);
        }
    }
    // Columns first take their content's width and are then capped: a column narrower than its cap
    // keeps its own width.
    previewTable->resizeColumnsToContents();
    previewTable->setColumnWidth(1, std::min(previewTable->columnWidth(1), kProblemsWidth));
    for (int c = 2; c < previewTable->columnCount(); ++c)
        previewTable->setColumnWidth(c, std::min(previewTable->columnWidth(c), kCellWidth));
    // The dialect line stays blank until a file with headings has been read.
    dialectLabel->setText(preview_.headings.empty() ? QString() : DialectText(preview_.dialect));
}

void CsvImportDialog::showSummary() {
    const bool segments = target_ == ImportTarget::Segments;
    QString text;
    bool bad = true;
    // Four cases: no file yet (guidance), a file-level error, rows with problems, and a clean
    // file; only the first and the last are shown without red.
    if (preview_.path.empty()) {
        bad = false;
        text =
            "Откройте файл CSV, записанный электронной таблицей: с разделителями «;» и десятичной запятой "
            "(Windows-1251) или с разделителями «,» и десятичной точкой (UTF-8). Столбцы узнаются по заголовкам "
            "таблицы программы, по подписям полей окна " +
            QString(segments ? "участка" : "потребителя") +
            " или по коротким именам полей. Заготовку файла с заголовками дает кнопка «Сохранить шаблон…».";
    } else if (!preview_.error.empty()) {
        text = FromStd(preview_.error);
    } else if (preview_.problemCount() > 0) {
        int badRows = 0;
        // Rows are counted, not problems: a row with three problems counts once. For example 10
        // rows, 2 of them bad, gives "Строк в файле: 10, с ошибками: 2".
        for (const ImportRow& row : preview_.rows) badRows += row.problems.empty() ? 0 : 1;
        text = "Строк в файле: " + QString::number(preview_.rows.size()) + ", с ошибками: " + QString::number(badRows) +
               " (выделены красным). Исправьте файл и откройте его снова: пока есть ошибки, ничего не загружается.";
    } else {
        bad = false;
        text = "Строк в файле: " + QString::number(preview_.rows.size()) + ", ошибок нет. «Импортировать» добавит " +
               (segments ? "участки" : "потребителей") + " в схему.";
    }
    summaryLabel->setText(text);
    // bad starts true, so the error branch and the problems branch stay red without setting it.
    summaryLabel->setStyleSheet(bad ? "color: red;" : QString());
    QStringList lines;
    for (const std::string& line : ImportProblemLines(preview_)) lines << FromStd(line);
    problemList->setPlainText(lines.join('\n'));
    // The problem list is hidden when ImportProblemLines gives no lines, which leaves more room
    // for the preview.
    problemList->setVisible(!lines.isEmpty());
    // The same ok() that allows the import in importRows, so the button cannot start an import
    // that would be refused.
    importButton->setEnabled(preview_.ok());
}

void CsvImportDialog::importRows() {
    if (!preview_.ok()) return;
    // The count ApplyImport returns is what run gives back; accept ends the exec call in run.
    imported_ = ApplyImport(scheme_, preview_);
    accept();
}

void CsvImportDialog::askForTemplate() {
    const QString caption = "Шаблон CSV";
    const QString name = target_ == ImportTarget::Segments ? "участки.csv" : "потребители.csv";
    // Suggests a name for the target's table in the current folder.
    const QString path = AskSaveFileName(this, caption, QDir(folder_).filePath(name), kFilter);
    if (path.isEmpty()) return;
    // For a file that exists, the template is written only when the message box returns 1.
    if (QFileInfo::exists(path) &&
        ShowMessageBox({"Файл " + path + " уже существует", "Перезаписать ?"}, {"  Перезаписать  ", "    Отмена    "},
                       caption, MessageIcon::InfoSign) != 1)
        return;
    saveTemplate(path);
}

bool CsvImportDialog::saveTemplate(const QString& path) {
    // The template text depends on settings_, the settings that run was given.
    if (WriteFileAtomically(path.toStdString(), ImportTemplate(target_, settings_))) return true;
    ShowMessageBox({"Не удалось записать файл", path}, {"   Ok   "}, "Шаблон CSV", MessageIcon::SignalLamp);
    return false;
}
