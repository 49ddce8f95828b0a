// The commands of the result tabs: calculation with its on-screen host, report, calculation text, copying.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTabWidget>

#include "calc/calculate_network.h"
#include "common/desktop_document.h"
#include "common/file_dialogs.h"
#include "common/window_input_hold.h"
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

// The reasons of a refused calculation that the report's refusal repeats; the summary window lists them all.
constexpr int kReasonsShown = 6;

// What a calculation started from the main window shows: the wait window, the summary and, for a calculation the
// user asked for, the segment results tab. A calculation made on the way to other results keeps the tab.
class MainCalcHost : public CalcHost {
public:
    MainCalcHost(MainWindow& window, bool showResults) : window_(window), showResults_(showResults) {}

    bool ShowWaitWindow(int mode, const std::string& text) override { return wait_.ShowWaitWindow(mode, text); }
    bool ShowProgress(int mode, int position, int maximum, bool allowCancel, const std::string& text) override {
        return wait_.ShowProgress(mode, position, maximum, allowCancel, text);
    }
    void ShowSegmentResults() override {
        if (showResults_) window_.showPage(MainWindow::Page::SegmentResults);
    }
    void ShowSummaryWindow(const CalcSummary& summary) override {
        SummaryWindow summaryWindow(&window_);
        summaryWindow.showSummary(summary);
        if (!summary.succeeded) window_.showPage(MainWindow::Page::Segments);
    }

private:
    MainWindow& window_;
    bool showResults_;
    UiWaitReporter wait_;
};

// The red lines of the last summary, the first few of them.
QStringList RefusalReasons(const CalcSummary& summary) {
    QStringList reasons;
    for (const SummaryLine& line : summary.lines) {
        if (!line.red) continue;
        if (reasons.size() == kReasonsShown) {
            reasons << "...";
            break;
        }
        reasons << QString::fromStdString(line.text);
    }
    return reasons;
}

}  // namespace

bool MainWindow::runCalculation(bool showResults) {
    MainCalcHost host(*this, showResults);
    const WindowInputHold inputHeld(*this);  // the tables stay as the calculation reads them
    const bool ok =
        ::CalculateNetwork(scheme_, calcSettings(), calcState_, host, tempFolder().toStdString(), showResults);
    scheme_.recalcNeeded = false;
    updateTitle();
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

// Results older than the input are calculated first, as the result tabs do; the report is refused, with the
// reasons, when the last calculation failed or was refused.
bool MainWindow::resultsReadyForReport() {
    if (!schemeOpen()) {
        showNoSchemeMessage();
        return false;
    }
    if (scheme_.recalcNeeded) runCalculation(false);
    if (!calcState_.CalcFailed) return true;
    ShowMessageBox(QStringList{"Отчет не создан: последний расчет не произведен."} +
                       RefusalReasons(calcState_.summary) + QStringList{"Исправьте схему и нажмите \"Расчет\"."},
                   {"      Ок      "}, "Печать", MessageIcon::SignalLamp);
    return false;
}

// The report of the current results in TEMP; empty when it could not be made (the failure was said).
QString MainWindow::makeReport() {
    if (!resultsReadyForReport()) return {};
    const ReportOutcome report =
        PrintReport(scheme_, calcSettings(), templatePath_.toStdString(), tempFolder().toStdString());
    if (report.ok()) return QString::fromStdString(report.path);
    // The report's own text marks its line breaks with "|".
    ShowMessageBox(QString(kReportFailedText).split('|', Qt::SkipEmptyParts), {"   Отмена   "}, "Ошибка",
                   MessageIcon::SignalLamp);
    return {};
}

void MainWindow::printReportCommand() {
    const QString path = makeReport();
    if (path.isEmpty() || openDocument(path)) return;
    // The file in TEMP goes when the program closes: the user keeps a copy where they want it.
    const int answer =
        ShowMessageBox({"Не найдена программа, которая открывает отчет (документ RTF).",
                        "Сохраните отчет в файл и откройте его текстовым процессором."},
                       {"   Сохранить отчет как...   ", "   Отмена   "}, "Печать", MessageIcon::SignalLamp);
    if (answer == 1) saveReportFile(path);
}

void MainWindow::saveReportAsCommand() {
    const QString path = makeReport();
    if (!path.isEmpty()) saveReportFile(path);
}

// Asks where the report made in TEMP goes and writes it there whole (a failed write leaves an existing file as it
// was).
void MainWindow::saveReportFile(const QString& report) {
    const QString schemeName = QFileInfo(QString::fromStdString(scheme_.path)).completeBaseName();
    const QString start = QFileInfo(QString::fromStdString(scheme_.path)).dir().filePath(schemeName + ".doc");
    const QString chosen =
        AskSaveFileName(this, "Сохранить отчет как", start, "Документ RTF (*.doc);;Документ RTF (*.rtf)").trimmed();
    if (chosen.isEmpty()) return;
    const QString path = QFileInfo(chosen).suffix().isEmpty() ? chosen + ".doc" : chosen;
    if (QFileInfo::exists(path)) {
        const int answer = ShowMessageBox({"Файл " + path + " уже существует", "Перезаписать ?"},
                                          {"  Перезаписать  ", "    Отмена    "}, "Запись", MessageIcon::InfoSign);
        if (answer != 1) return;
    }
    QFile source(report);
    QSaveFile target(path);
    const bool written = source.open(QIODevice::ReadOnly) && target.open(QIODevice::WriteOnly) &&
                         target.write(source.readAll()) == source.size() && target.commit();
    if (!written) {
        ShowMessageBox({"Не удалось записать отчет в файл", path}, {"      Ок      "}, "Ошибка",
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
