// CsvImportDialog, "Импорт из CSV…" of the segment or the consumer tab: a spreadsheet's CSV file read and checked
// row by row in a preview, appended only when every row passes; a template of the table's columns can be saved.
#pragma once

#include <QDialog>

#include "design/csv_import.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class CsvImportDialog : public QDialog {
    Q_OBJECT
public:
    CsvImportDialog(Scheme& scheme, ImportTarget target, QWidget* parent = nullptr);

    // Shows the dialog for `settings` (as the settings tab shows them), starting in `folder`; returns the number of
    // records appended, 0 when nothing was imported.
    int run(const CalcSettings& settings, const QString& folder);

    // Reads and checks the file at `path` and shows every row with its problems ("Открыть файл…" after its dialog).
    void openFile(const QString& path);
    // Writes the template of the table's columns to `path` ("Сохранить шаблон…" after its dialog); false, after
    // saying so, when the file cannot be written.
    bool saveTemplate(const QString& path);
    const ImportPreview& preview() const { return preview_; }

    QLabel* fileLabel;
    QLabel* dialectLabel;
    QTableWidget* previewTable;
    QPlainTextEdit* problemList;  // every problem in full: "строка N, столбец «…»: reason"
    QLabel* summaryLabel;
    QPushButton* openButton;      // "Открыть файл…"
    QPushButton* templateButton;  // "Сохранить шаблон…"
    QPushButton* importButton;    // "Импортировать"
    QPushButton* cancelButton;    // "Отмена"

private:
    void createPreview();
    void createButtons();
    void layOut();
    void askForFile();
    void askForTemplate();
    void fillPreview();
    void showSummary();
    void importRows();

    Scheme& scheme_;
    ImportTarget target_;
    CalcSettings settings_;
    QString folder_;
    ImportPreview preview_;
    int imported_ = 0;
};
