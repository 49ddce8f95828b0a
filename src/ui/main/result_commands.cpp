// The commands of the result tabs: calculation with its on-screen host, report, calculation text, copying.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QTabWidget>

#include "calc/calculate_network.h"
#include "common/desktop_document.h"
#include "common/file_dialogs.h"
#include "export/result_workbook.h"
#include "graph/main_line_choice.h"
#include "graph/piezometric_graph.h"
#include "grids/scheme_grid.h"
#include "main/main_window.h"
#include "model/table_guards.h"
#include "profile/graph_main_lines.h"
#include "report/report.h"
#include "results/calc_text_viewer.h"
#include "results/summary_window.h"
#include "small_windows/message_box.h"
#include "small_windows/ui_wait_reporter.h"

namespace {

// What a calculation started from the main window shows: the wait window, the result tab, the summary.
class MainCalcHost : public CalcHost {
public:
    explicit MainCalcHost(MainWindow& window) : window_(window) {}

    bool ShowWaitWindow(int mode, const std::string& text) override { return wait_.ShowWaitWindow(mode, text); }
    bool ShowProgress(int mode, int position, int maximum, bool allowCancel, const std::string& text) override {
        return wait_.ShowProgress(mode, position, maximum, allowCancel, text);
    }
    void ShowSegmentResults() override { window_.showPage(MainWindow::Page::SegmentResults); }
    void ShowSummaryWindow(const CalcSummary& summary) override {
        SummaryWindow summaryWindow(&window_);
        summaryWindow.showSummary(summary);
        if (!summary.succeeded) window_.showPage(MainWindow::Page::Segments);
    }

private:
    MainWindow& window_;
    UiWaitReporter wait_;
};

}  // namespace

bool MainWindow::runCalculation(bool showResults) {
    MainCalcHost host(*this);
    const bool ok =
        ::CalculateNetwork(scheme_, calcSettings(), calcState_, host, tempFolder().toStdString(), showResults);
    scheme_.recalcNeeded = false;
    return ok;
}

void MainWindow::calculateCommand() {
    runCalculation(true);
}

void MainWindow::piezometerCommand() {
    if (scheme_.recalcNeeded && schemeOpen() && !calcState_.running) runCalculation(false);
    const CalcSettings settings = calcSettings();
    MainLine stretch;
    {
        // The main lines are built afresh with the grids held still; a failed calculation leaves none to offer.
        const TableScan heldSegments(scheme_.Shem), heldConsumers(scheme_.Abonent), heldPumps(scheme_.Nasos);
        RebuildMainLines(scheme_, settings, calcState_);
        if (calcState_.CalcFailed) calcState_.mainLines.clear();
        MainLineChoice choice(scheme_, calcState_.mainLines, settings.ispotreb == 1, this);
        if (choice.exec() == QDialog::Accepted) stretch = choice.stretch();
    }
    if (!stretch.empty()) {
        PiezometricGraph graph(scheme_, settings, calcState_.mainLines, stretch, programFolder_, tempFolder(), this);
        graph.setDocumentOpener([this](const QString& path) { return openDocument(path); });
        graph.exec();
    }
    showPage(Page::SegmentResults);
    grid(GridKind::SegmentResults)->setFocus();
}

void MainWindow::printReportCommand() {
    const ReportOutcome report =
        PrintReport(scheme_, calcSettings(), templatePath_.toStdString(), tempFolder().toStdString());
    if (!report.ok()) {
        // The report's own text marks its line breaks with "|".
        ShowMessageBox(QString(kReportFailedText).split('|', Qt::SkipEmptyParts), {"   Отмена   "}, "Ошибка",
                       MessageIcon::SignalLamp);
        return;
    }
    const QString path = QString::fromStdString(report.path);
    if (!openDocument(path)) {
        ShowMessageBox({"Не могу открыть отчет.", "Он записан в файл", path}, {"      Ок      "}, "Печать",
                       MessageIcon::SignalLamp);
    }
}

void MainWindow::printCalculationCommand() {
    runCalculation(false);
    if (calcState_.CalcFailed || calcState_.CalcTextFile.empty()) return;
    CalcTextViewer viewer(this);
    viewer.loadFile(QString::fromStdString(calcState_.CalcTextFile));
    viewer.exec();
}

void MainWindow::copyResultCells() {
    const GridKind kind = currentPage() == Page::ConsumerResults ? GridKind::ConsumerResults : GridKind::SegmentResults;
    QApplication::clipboard()->setText(grid(kind)->selectedCellsText());
}

bool MainWindow::resultsCurrent() const {
    return !calcState_.CalcFailed && !calcState_.CalcTextFile.empty() && !scheme_.recalcNeeded;
}

void MainWindow::exportWorkbookCommand() {
    const QString caption = "Экспорт в Excel";
    if (!resultsCurrent()) {
        ShowMessageBox(
            {"Книга Excel не создана: расчет не произведен.", "Нажмите \"Расчет\", а затем повторите экспорт."},
            {"   Ok   "}, caption, MessageIcon::SignalLamp);
        return;
    }
    const QFileInfo scheme(QString::fromStdString(scheme_.path));
    const QString suggested = scheme.dir().filePath(scheme.completeBaseName() + ".xlsx");
    QString path = AskSaveFileName(this, caption, suggested, "Книга Excel (*.xlsx)");
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += ".xlsx";
    if (QFileInfo::exists(path) &&
        ShowMessageBox({"Файл " + path + " уже существует", "Перезаписать ?"}, {"  Перезаписать  ", "    Отмена    "},
                       caption, MessageIcon::InfoSign) != 1)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::string error = WriteResultWorkbook(path.toStdString(), scheme_, calcSettings(), calcState_);
    QApplication::restoreOverrideCursor();
    if (!error.empty()) {
        ShowMessageBox({QString::fromStdString(error)}, {"   Ok   "}, caption, MessageIcon::SignalLamp);
        return;
    }
    const int answer = ShowMessageBox({"Результаты расчета записаны в книгу Excel", QDir::toNativeSeparators(path)},
                                      {"   Открыть   ", "   Ok   "}, caption, MessageIcon::InfoSign);
    if (answer == 1 && !openDocument(path))
        ShowMessageBox({"Не могу открыть книгу.", "Она записана в файл", path}, {"      Ок      "}, caption,
                       MessageIcon::SignalLamp);
}

bool MainWindow::openDocument(const QString& path) {
    if (documentOpener_) return documentOpener_(path);
    return OpenWithDesktopApplication(path);
}
