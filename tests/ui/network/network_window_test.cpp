// "Кольцевая сеть / поверочный расчет…": the command of the result tabs, the window driven as a user drives it on the
// ring demo (both modes, the grids, the coloured shares, the exports, the graph with the network's heads), its
// refusals, and the ring hint of the segment tab.
#include "network/network_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include "calc/calculate_network.h"
#include "common/file_dialogs.h"
#include "common/number_edit.h"
#include "graph/main_line_choice.h"
#include "graph/piezometric_graph.h"
#include "grids/scheme_grid.h"
#include "main/main_window.h"
#include "main/main_window_fixture.h"
#include "model/scheme_ops.h"
#include "network/network_table_model.h"
#include "network/ring_hint.h"

using namespace mainwindowtest;

namespace {

// A scheme of the fixture folder, loaded and calculated as the main window would.
struct Calculated {
    Scheme scheme;
    CalcSettings settings;
    CalcState state;

    // Holds the result of LoadScheme, because a constructor cannot fail a test; each test checks
    // it with QVERIFY before using the scheme.
    bool loaded = false;

    // Copies the named fixture into the folder, loads it, and then runs the network calculation
    // with a TEMP subfolder of that folder as its working path, so every test starts from a
    // calculated state as the main window would leave it.
    Calculated(const FixtureFolder& folder, const QString& name, bool withConsumers = true) {
        loaded = static_cast<bool>(LoadScheme(scheme, folder.copy(name).toStdString(), settings, ""));
        // This is set after loading, so the mode read from the file cannot overwrite it; with
        // false the calculation runs without consumers.
        if (!withConsumers) settings.consumersMode = ConsumersMode::Without;
        CalcHost host;
        // The TEMP folder is created before CalculateNetwork is given its path.
        QDir(folder.path()).mkpath("TEMP");
        CalculateNetwork(scheme, settings, state, host, QDir(folder.path()).filePath("TEMP").toStdString(), false);
    }
};

// Scans the horizontal header texts in order and returns the first exact match, embedded line
// break included, or -1 when none matches; checks such as "design > 0" reject that -1.
int ColumnOf(QTableView* grid, const QString& heading) {
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (grid->model()->headerData(c, Qt::Horizontal).toString() == heading) return c;
    return -1;
}

}  // namespace

// Qt Test runs each private slot as a test, calling init before it and cleanup after it.
class NetworkWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Each test gets a fresh fixture folder, so the TEMP files and exports of one test never meet
    // another.
    void init() { folder_ = std::make_unique<FixtureFolder>(); }
    // The window is closed first, and the dialog answerer and modal watchers are cleared next;
    // their lambdas capture locals of the finished test and must not answer dialogs of the next
    // one. The folder goes last.
    void cleanup() {
        if (main_.window) main_.close();
        SetFileDialogAnswerer({});
        StopWatchingModals();
        folder_.reset();
    }

    void ringDemoSolvedInBothModes() {
        Calculated c(*folder_, "ring_demo.tvr");
        QVERIFY(c.loaded);
        // The calculation must have found heads at the nodes; the main window refuses the command
        // otherwise, as refusedWhenTheCalculationFoundNoHeads shows.
        QVERIFY(NetworkWindow::DesignHeadsFound(c.state));
        NetworkWindow window(c.scheme, c.settings, c.state, folder_->path(), folder_->path());
        window.show();
        QVERIFY(window.checkRadio->isChecked());  // a calculation with consumers starts at the checking calculation
        // No solution exists yet, so there is nothing to export; the button becomes enabled once
        // the ring calculation has solved.
        QVERIFY(!window.workbookButton->isEnabled());

        QTest::mouseClick(window.ringRadio, Qt::LeftButton);
        QVERIFY(!window.inletEdit->isEnabled());  // the inlet head is found as the design calculation finds it
        QVERIFY(!window.roundBox->isEnabled());
        QTest::mouseClick(window.solveButton, Qt::LeftButton);
        // On failure the status text is printed, and it carries the calculation's reason.
        QVERIFY2(window.solution().solved(), qPrintable(window.statusLabel->text()));
        QVERIFY(window.statusLabel->text().startsWith("Расчет кольцевой сети: итераций "));
        QVERIFY(window.statusLabel->text().contains("Входной напор сетевого насоса"));
        QTableView* segments = window.grid(NetworkWindow::Grid::Segments);
        QCOMPARE(segments->model()->rowCount(), c.scheme.segments.RecordCount());
        // A ring calculation brings the segment tab forward.
        QCOMPARE(window.resultTabs->currentWidget(), segments);
        // Design values beside the network's, the design's in grey.
        const int design = ColumnOf(segments, "Расход под., т/ч\nрасчет");
        // Requiring more than zero also rejects -1 (heading not found) and the first column.
        QVERIFY(design > 0);
        // The network's value sits right after the design value, in the next column.
        QCOMPARE(ColumnOf(segments, "Расход под., т/ч\nсеть"), design + 1);
        QCOMPARE(segments->model()->index(0, design).data(Qt::ForegroundRole).value<QColor>(), kDesignColour);
        QVERIFY(window.workbookButton->isEnabled());

        // The checking calculation, with the devices rounded to 0.5 mm and a lower outlet head: some consumers fall
        // short, in red, and the note says how many.
        QTest::mouseClick(window.checkRadio, Qt::LeftButton);
        QVERIFY(window.inletEdit->isEnabled());
        // Rounding enables the step field, whose starting value is 0.5 mm.
        QTest::mouseClick(window.roundBox, Qt::LeftButton);
        QVERIFY(window.stepEdit->isEnabled());
        QCOMPARE(window.stepEdit->value(), 0.5);
        // Typed keys reach the field only in the active window; selectAll makes "35" replace the
        // head instead of adding to it.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.outletEdit->setFocus();
        window.outletEdit->selectAll();
        QTest::keyClicks(window.outletEdit, "35");
        QTest::keyClick(window.outletEdit, Qt::Key_Return);  // Enter solves
        QVERIFY2(window.solution().solved(), qPrintable(window.statusLabel->text()));
        QVERIFY(window.statusLabel->text().startsWith("Поверочный расчет: итераций "));
        QTableView* consumers = window.grid(NetworkWindow::Grid::Consumers);
        // The checking calculation brings the consumer tab forward.
        QCOMPARE(window.resultTabs->currentWidget(), consumers);
        QCOMPARE(consumers->model()->rowCount(), c.scheme.consumers.RecordCount());
        const int share = ColumnOf(consumers, "Доля расчетного\nрасхода, %");
        QVERIFY(share > 0);
        int red = 0;
        for (int r = 0; r < consumers->model()->rowCount(); ++r) {
            const QModelIndex cell = consumers->model()->index(r, share);
            const QColor colour = cell.data(Qt::ForegroundRole).value<QColor>();
            QVERIFY2(colour == kShortColour || colour == kNearColour || colour == kOverColour,
                     qPrintable(cell.data().toString()));
            // The sort role gives the raw number, so the threshold is exact: a share of 94.9 must
            // be red, and one of 95.0 must not.
            const bool short95 = cell.data(NetworkTableModel::kSortRole).toDouble() < 95;
            QCOMPARE(colour == kShortColour, short95);
            red += short95 ? 1 : 0;
        }
        // With the outlet head lowered to 35 m, at least one consumer falls short.
        QVERIFY(red > 0);
        QVERIFY(window.notesLabel->isVisible());
        QVERIFY(window.notesLabel->text().startsWith("Меньше 95 % расчетного расхода получают "));

        // A click on a heading sorts by it; the numbers as numbers.
        const int actual = ColumnOf(consumers, "Расход\nв сети, т/ч");
        // Clicks 5 px inside the left edge of that column's section, in the header viewport's
        // coordinates.
        QTest::mouseClick(consumers->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(consumers->horizontalHeader()->sectionViewportPosition(actual) + 5, 5));
        QList<double> flows;
        for (int r = 0; r < consumers->model()->rowCount(); ++r)
            flows << consumers->model()->index(r, actual).data(NetworkTableModel::kSortRole).toDouble();
        // Either direction passes, because the order of a first click is not assumed.
        QVERIFY(std::is_sorted(flows.begin(), flows.end()) ||
                std::is_sorted(flows.begin(), flows.end(), std::greater<double>()));
        // Unequal ends show the column was not uniform, which would make the sorted check hold
        // trivially.
        QVERIFY(flows.front() != flows.back());

        // "Напоры расчета" brings the design heads back.
        QTest::mouseClick(window.designHeadsButton, Qt::LeftButton);
        // The outlet head goes back to the value the calculation used.
        QCOMPARE(window.outletEdit->value(), c.settings.outletHead);
    }

    void exportsWriteTheWorkbookAndTheThreeCsvFiles() {
        Calculated c(*folder_, "ring_demo.tvr");
        QVERIFY(c.loaded);
        NetworkWindow window(c.scheme, c.settings, c.state, folder_->path(), folder_->path());
        window.show();
        // solve() is called directly, with the mode the window starts in.
        window.solve();
        QVERIFY(window.solution().solved());
        const QDir dir(folder_->path());
        // The answer depends on the dialog caption. The workbook name has no extension and the
        // file checked below is "кольца.xlsx"; the CSV name "кольца.csv" leads to three files
        // named by suffix.
        SetFileDialogAnswerer([&dir](const QString& caption) {
            return dir.filePath(caption == "Экспорт в Excel" ? "кольца" : "кольца.csv");
        });
        QStringList opened;
        // Records the paths instead of opening them; returning true reports that the opening
        // succeeded.
        window.setDocumentOpener([&opened](const QString& path) {
            opened << path;
            return true;
        });
        {
            // Each call of the window's message box is answered with button 1, and the calls are
            // recorded.
            ScriptedMessages messages({1});  // "Открыть"
            QTest::mouseClick(window.workbookButton, Qt::LeftButton);
            QCOMPARE(messages.calls().size(), size_t{1});
            QCOMPARE(messages.calls()[0].lines.value(0), QString("Результаты расчета сети записаны в книгу Excel"));
        }
        QFile workbook(dir.filePath("кольца.xlsx"));
        QVERIFY(workbook.open(QIODevice::ReadOnly));
        // An .xlsx workbook is a ZIP archive, and a ZIP archive starts with "PK".
        QCOMPARE(workbook.read(2), QByteArray("PK"));
        // The opener ran once, on the workbook, because the user chose to open it.
        QCOMPARE(opened, QStringList{dir.filePath("кольца.xlsx")});
        {
            ScriptedMessages messages({1});
            QTest::mouseClick(window.csvButton, Qt::LeftButton);
            QCOMPARE(messages.calls().size(), size_t{1});
            QCOMPARE(messages.calls()[0].lines.value(0), QString("Результаты расчета сети записаны в файлы CSV:"));
        }
        // The segment file is checked only up to supply_flow; the other two files must begin with
        // their whole header line.
        const std::pair<QString, QByteArray> files[] = {
            {"кольца-участки.csv", "segment,uz1,uz2,supply_flow,"},
            {"кольца-потребители.csv", "consumer,node,design_flow,actual_flow,ratio,available_head\n"},
            {"кольца-узлы.csv", "node,supply_head,return_head,terrain\n"},
        };
        for (const auto& [name, start] : files) {
            QFile file(dir.filePath(name));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
            QVERIFY2(file.readAll().startsWith(start), qPrintable(name));
        }
        // Written again only when the user agrees.
        ScriptedMessages refused({2});  // "Отмена"
        window.exportCsv();
        QCOMPARE(refused.calls()[0].lines.value(0), QString("Файлы уже существуют:"));
        QCOMPARE(refused.calls().size(), size_t{1});
    }

    void checkingWithoutConsumersIsRefusedWithItsReason() {
        Calculated c(*folder_, "ring_demo.tvr", false);
        QVERIFY(c.loaded);
        NetworkWindow window(c.scheme, c.settings, c.state, folder_->path(), folder_->path());
        window.show();
        // A calculation without consumers makes the window start in ring mode, not in checking
        // mode as at the first test.
        QVERIFY(window.ringRadio->isChecked());
        QTest::mouseClick(window.checkRadio, Qt::LeftButton);
        QTest::mouseClick(window.solveButton, Qt::LeftButton);
        QCOMPARE(window.solution().outcome, NetworkOutcome::Refused);
        QCOMPARE(window.statusLabel->text(),
                 QString("Поверочный расчет: Поверочный расчет выполняется только для расчета с потребителями !"));
        QVERIFY(window.statusLabel->styleSheet().contains("red"));
        // After a refusal the grids stay empty.
        QCOMPARE(window.grid(NetworkWindow::Grid::Segments)->model()->rowCount(), 0);
        // Graph and exports need a solution, so all three buttons stay disabled.
        for (QPushButton* b : {window.piezometerButton, window.workbookButton, window.csvButton})
            QVERIFY(!b->isEnabled());
    }

    void piezometerDrawsTheNetworksHeads() {
        Calculated c(*folder_, "ring_demo.tvr");
        QVERIFY(c.loaded);
        NetworkWindow window(c.scheme, c.settings, c.state, folder_->path(), folder_->path());
        window.show();
        QTest::mouseClick(window.ringRadio, Qt::LeftButton);
        window.solve();
        QVERIFY(window.solution().solved());
        PiezometricProfile drawn;
        QString title;
        // The first modal is the main line choice: it picks the first line and the last end node
        // in the list. The handler for the graph must be registered before build(), because
        // build() shows the graph.
        WhenModalShows([&drawn, &title](QDialog* d) {
            auto* choice = qobject_cast<MainLineChoice*>(d);
            // Modals of any other type are left alone.
            if (!choice) return;
            choice->lineList()->setCurrentCell(0, 0);
            choice->showChosenLine();
            choice->lastNodeList()->setCurrentIndex(choice->lastNodeList()->count() - 1);
            WhenModalShows([&drawn, &title](QDialog* graph) {
                if (auto* g = qobject_cast<PiezometricGraph*>(graph)) {
                    drawn = g->profile();
                    title = g->windowTitle();
                }
            });
            choice->build();
        });
        QTest::mouseClick(window.piezometerButton, Qt::LeftButton);
        QCOMPARE(title, QString("Пьезометр — Расчет кольцевой сети"));
        QVERIFY(drawn.points.size() >= 2);
        // Each drawn point is matched by node number to the window's solution, and its heads must
        // be the network's.
        for (const ProfilePoint& p : drawn.points) {
            const auto node = std::find_if(window.solution().nodes.begin(), window.solution().nodes.end(),
                                           [&p](const NodeHeads& n) { return n.node == p.node; });
            QVERIFY(node != window.solution().nodes.end());
            QCOMPARE(p.supplyIn, static_cast<double>(node->supplyHead));
            QCOMPARE(p.returnIn, static_cast<double>(node->returnHead));
        }
    }

    void theResultTabsOpenItAfterAFreshCalculation() {
        ShownMainWindow& main = main_;
        QVERIFY(main.show());
        // Loads a fresh copy of the ring demo into the shown main window.
        QVERIFY(main.window->firstShowing(main.folder->copy("ring_demo.tvr")));
        // Both result grids carry the command as an action named after the grid.
        for (const QString prefix : {"segmentResults", "consumerResults"}) {
            SchemeGrid* grid =
                main.window->grid(prefix == "segmentResults" ? GridKind::SegmentResults : GridKind::ConsumerResults);
            QAction* action = grid->findChild<QAction*>(prefix + "NetworkAction");
            QVERIFY(action);
            QCOMPARE(action->text(), QString("Кольцевая сеть / поверочный расчет…"));
        }
        // Marking the document stale makes the command calculate before it opens the window.
        main.window->document().setRecalcNeeded();
        QString opened;
        int segments = -1;
        // The network window is modal, so it is solved and read from inside the handler while it
        // is shown.
        WhenModalShows([&opened, &segments](QDialog* d) {
            auto* window = qobject_cast<NetworkWindow*>(d);
            if (!window) return;
            opened = window->windowTitle();
            window->solve();
            segments = window->grid(NetworkWindow::Grid::Segments)->model()->rowCount();
        });
        QTest::mouseClick(main.window->findChild<QPushButton*>("segmentResultsNetwork"), Qt::LeftButton);
        QCOMPARE(opened, QString("Кольцевая сеть / поверочный расчет"));
        QVERIFY(!main.window->document().recalcNeeded());  // calculated first, as "Печать" does
        QCOMPARE(segments, main.window->scheme().segments.RecordCount());
    }

    void refusedWhenTheCalculationFoundNoHeads() {
        ShownMainWindow& main = main_;
        QVERIFY(main.show());
        // Without scripted answers, the messages are only recorded.
        ScriptedMessages messages;
        QVERIFY(main.window->firstShowing(main.folder->copy("demo_no_outlet_head.tvr")));
        WhenModalShows([](QDialog*) {});  // the summary of the failed calculation
        // The command is called directly, with no button click.
        main.window->networkCommand();
        QVERIFY(messages.anyTextContains("Расчет сети невозможен: последний расчет не нашел напоры в узлах."));
    }

    void theSegmentTabNamesTheRings() {
        ShownMainWindow& main = main_;
        QVERIFY(main.show());
        QVERIFY(main.window->firstShowing(main.folder->copy("ring_demo.tvr")));
        main.window->showPage(MainWindow::Page::Segments);
        auto* hint = main.window->findChild<RingHint*>("ringHint");
        QVERIFY(hint);
        // The hint is shown asynchronously; QTRY_VERIFY polls until it holds or times out.
        QTRY_VERIFY(hint->isVisible());
        QVERIFY2(hint->text().startsWith("В схеме 2 кольца (замыкающие участки "), qPrintable(hint->text()));

        // The jumper deleted: one ring is left.
        SegmentTable& segments = main.window->scheme().segments;
        // Leaves the table cursor on the segment from node 4 to node 7, the segment the delete
        // button then removes.
        for (segments.First(); !segments.Eof(); segments.Next())
            if (segments.field(SegmentField::InletNode).asInteger() == 4 &&
                segments.field(SegmentField::OutletNode).asInteger() == 7)
                break;
        // Eof here would mean that the 4–7 segment is missing from the fixture.
        QVERIFY(!segments.Eof());
        // Confirms the deletion question.
        ScriptedMessages yes({1});
        QTest::mouseClick(main.window->findChild<QPushButton*>("segmentDelete"), Qt::LeftButton);
        QTRY_VERIFY2(hint->text().startsWith("В схеме 1 кольцо (замыкающий участок "), qPrintable(hint->text()));

        // A scheme without rings: no hint.
        ScriptedMessages dontSave({2});
        QVERIFY(main.window->loadScheme(main.folder->copy("demo.tvr"), true));
        QTRY_VERIFY(!hint->isVisible());
    }

private:
    // Held by pointer so that init and cleanup can make and drop a folder around each test.
    std::unique_ptr<FixtureFolder> folder_;
    // Only the main window tests show it; cleanup closes it only when a window exists.
    ShownMainWindow main_;
};

// Creates the application object and runs every slot of the test class.
QTEST_MAIN(NetworkWindowTest)
#include "network_window_test.moc"
