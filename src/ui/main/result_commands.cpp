// The commands of the result tabs: calculation with its on-screen host, report, calculation text, copying.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QTabWidget>

#include "common/desktop_document.h"
#include "common/file_dialogs.h"
#include "common/save_copy_as.h"
#include "common/window_input_hold.h"
#include "export/result_workbook.h"
#include "graph/main_line_choice.h"
#include "graph/piezometric_graph.h"
#include "grids/scheme_grid.h"
#include "main/main_window.h"
#include "model/atomic_file.h"
#include "model/table_guards.h"
#include "network/network_window.h"
#include "profile/graph_main_lines.h"
#include "regime/regime_limits_dialog.h"
#include "regime/regime_limits_reading.h"
#include "regime/regime_window.h"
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
    return document_.calculate(calcSettings(), host, showResults);
}

void MainWindow::calculateCommand() {
    runCalculation(true);
}

void MainWindow::piezometerCommand() {
    if (document_.recalcNeeded() && document_.isOpen() && !document_.calculating()) runCalculation(false);
    const CalcSettings settings = calcSettings();
    Scheme& scheme = document_.scheme();
    CalcState& state = document_.calcState();
    MainLine stretch;
    {
        // The main lines are built afresh with the grids held still; a failed calculation leaves none to offer.
        const TableScan heldSegments(scheme.segments), heldConsumers(scheme.consumers), heldPumps(scheme.devices);
        RebuildMainLines(scheme, settings, state);
        if (state.CalcFailed) state.mainLines.clear();
        MainLineChoice choice(scheme, state.mainLines, settings.withConsumers(), this);
        if (choice.exec() == QDialog::Accepted) stretch = choice.stretch();
    }
    if (!stretch.empty()) {
        PiezometricGraph graph(scheme, settings, state.mainLines, stretch, document_.programFolder(),
                               document_.tempFolder(), this);
        graph.setDocumentOpener([this](const QString& path) { return openDocument(path); });
        graph.setCalcState(&state);
        graph.exec();
    }
    showPage(Page::SegmentResults);
    grid(GridKind::SegmentResults)->setFocus();
}

// Results older than the input are calculated first, as the result tabs do; the command is refused, with the
// reasons, when the last calculation failed or was refused.
bool MainWindow::resultsReady(const QString& refusal, const QString& caption) {
    if (!document_.isOpen()) {
        showNoSchemeMessage();
        return false;
    }
    if (document_.recalcNeeded()) runCalculation(false);
    if (!document_.calcState().CalcFailed) return true;
    ShowMessageBox(QStringList{refusal} + RefusalReasons(document_.calcState().summary) +
                       QStringList{"Исправьте схему и нажмите \"Расчет\"."},
                   {"      Ок      "}, caption, MessageIcon::SignalLamp);
    return false;
}

// The report of the current results in TEMP; empty when it could not be made (the failure was said).
QString MainWindow::makeReport() {
    if (!resultsReady("Отчет не создан: последний расчет не произведен.", "Печать")) return {};
    const ReportOutcome report =
        PrintReport(document_.scheme(), calcSettings(), templatePath_.toStdString(), tempFolder().toStdString());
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

// Asks where the report made in TEMP goes and writes it there whole.
void MainWindow::saveReportFile(const QString& report) {
    const QFileInfo scheme(document_.path());
    SaveCopyAs(this, report, scheme.dir().filePath(scheme.completeBaseName() + ".doc"),
               {"Сохранить отчет как", "Документ RTF (*.doc);;Документ RTF (*.rtf)", "doc",
                "Не удалось записать отчет в файл"});
}

void MainWindow::printCalculationCommand() {
    runCalculation(false);
    const CalcState& state = document_.calcState();
    if (state.CalcFailed || state.CalcTextFile.empty()) return;
    CalcTextViewer viewer(this);
    viewer.loadFile(QString::fromStdString(state.CalcTextFile));
    viewer.exec();
}

void MainWindow::copyResultCells() {
    const GridKind kind = currentPage() == Page::ConsumerResults ? GridKind::ConsumerResults : GridKind::SegmentResults;
    QApplication::clipboard()->setText(grid(kind)->selectedCellsText());
}

void MainWindow::exportWorkbookCommand() {
    const QString caption = "Экспорт в Excel";
    if (!document_.resultsCurrent()) {
        ShowMessageBox(
            {"Книга Excel не создана: расчет не произведен.", "Нажмите \"Расчет\", а затем повторите экспорт."},
            {"   Ok   "}, caption, MessageIcon::SignalLamp);
        return;
    }
    const QFileInfo scheme(document_.path());
    const QString suggested = scheme.dir().filePath(scheme.completeBaseName() + ".xlsx");
    QString path = AskSaveFileName(this, caption, suggested, "Книга Excel (*.xlsx)");
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += ".xlsx";
    if (QFileInfo::exists(path) &&
        ShowMessageBox({"Файл " + path + " уже существует", "Перезаписать ?"}, {"  Перезаписать  ", "    Отмена    "},
                       caption, MessageIcon::InfoSign) != 1)
        return;
    // The sheet "Режим" checks the regime under the limits set.cfg holds.
    const RegimeLimits limits = ReadRegimeLimitsTelling(document_.settingsFile());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::string error =
        WriteResultWorkbook(path.toStdString(), document_.scheme(), calcSettings(), document_.calcState(), limits);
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

// Results older than the input are calculated first; the window starts from the heads the calculation found.
void MainWindow::networkCommand() {
    if (!document_.isOpen()) {
        showNoSchemeMessage();
        return;
    }
    if (document_.recalcNeeded() && !document_.calculating()) runCalculation(false);
    const CalcState& state = document_.calcState();
    if (!NetworkWindow::DesignHeadsFound(state)) {
        ShowMessageBox(QStringList{"Расчет сети невозможен: последний расчет не нашел напоры в узлах."} +
                           RefusalReasons(state.summary) + QStringList{"Исправьте схему и нажмите \"Расчет\"."},
                       {"      Ок      "}, "Кольцевая сеть / поверочный расчет", MessageIcon::SignalLamp);
        return;
    }
    NetworkWindow window(document_.scheme(), calcSettings(), state, document_.programFolder(), tempFolder(), this);
    window.setDocumentOpener([this](const QString& path) { return openDocument(path); });
    window.exec();
}

void MainWindow::regimeCheckCommand() {
    if (!resultsReady("Проверка режима невозможна: последний расчет не произведен.", "Проверка режима")) return;
    std::optional<RegimeTableModel::Target> chosen;
    {
        RegimeWindow window(document_.scheme(), calcSettings(), document_.calcState(), document_.settingsFile(), this);
        window.exec();
        chosen = window.chosen();
    }
    if (chosen) showResultRow(chosen->consumer, chosen->row);
}

void MainWindow::regimeLimitsCommand() {
    RegimeLimitsDialog dialog(document_.settingsFile(), this);
    dialog.exec();
}

void MainWindow::showResultRow(bool consumer, int row) {
    showPage(consumer ? Page::ConsumerResults : Page::SegmentResults);
    SchemeGrid* g = grid(consumer ? GridKind::ConsumerResults : GridKind::SegmentResults);
    MemTable& table = g->tableModel()->table();
    if (row >= 0 && row < table.RecordCount()) table.SetRecNo(row + 1);
    g->setFocus();
}

bool MainWindow::openDocument(const QString& path) {
    if (documentOpener_) return documentOpener_(path);
    return OpenWithDesktopApplication(path);
}
