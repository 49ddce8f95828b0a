// The "Пьезометр" command of the result tabs: the main lines built again, the choice, the graph, and back to the grid.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "graph/main_line_choice.h"
#include "graph/piezometric_graph.h"
#include "grids/scheme_grid.h"
#include "main/main_window.h"
#include "main/main_window_fixture.h"

using namespace mainwindowtest;

namespace {

// What the command's windows showed.
struct Seen {
    // Stays empty if no main-line choice was shown; otherwise it holds "error" or "lines",
    // depending on which page of the choice was visible when it opened.
    QString choicePage;
    int lines = 0;
    // Starts at -1 so a test can tell whether the choice ever reported a most-loaded line.
    int mostLoaded = -1;
    QString error;
    // Stays empty unless a PiezometricGraph dialog shows; the failed-calculation test relies on
    // this.
    MainLine stretch;
    // True only if both the segment and the consumer tables had their controls disabled while the
    // choice was open.
    bool tablesHeld = false;
};

// Chooses line `line` from its first to its second node in the main-line choice, then closes the graph.
void ChooseAndClose(Seen& seen, MainWindow& window, int line) {
    WhenModalShows([&seen, &window, line](QDialog* d) {
        auto* choice = qobject_cast<MainLineChoice*>(d);
        if (!choice) return;
        // Read while the choice is open: the command is expected to hold both tables' controls off
        // for as long as its windows are up.
        seen.tablesHeld = window.scheme().segments.ControlsDisabled() && window.scheme().consumers.ControlsDisabled();
        seen.lines = choice->lineList()->rowCount();
        seen.mostLoaded = choice->mostLoadedLine();
        seen.error = choice->findChild<QLabel*>("errorText")->text();
        seen.choicePage =
            choice->findChild<QWidget*>("pages")->findChild<QWidget*>("errorPage")->isVisible() ? "error" : "lines";
        // With no lines to pick, only the error page is shown; returning here skips build(), so
        // `stretch` stays empty.
        if (seen.lines == 0) return;
        choice->lineList()->setCurrentCell(line, 0);
        choice->showChosenLine();
        choice->lastNodeList()->setCurrentIndex(1);
        choice->build();
        // Registered from inside the choice's handler, so it meets the graph that opens after the
        // choice rather than the choice itself.
        WhenModalShows([&seen](QDialog* graph) {
            if (auto* g = qobject_cast<PiezometricGraph*>(graph)) seen.stretch = g->stretch();
        });
    });
}

}  // namespace

class PiezometerCommandTest : public QObject {
    Q_OBJECT
private slots:
    // Each test starts with the fixture's main window shown and fails at once if it cannot be
    // shown.
    void init() { QVERIFY(main_.show()); }

    void cleanup() { main_.close(); }

    // Each row names the objectName of the "Пьезометр" button on one result tab, so the same test
    // body runs for both tabs.
    void choiceThenGraphThenTheSegmentGrid_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("segment results") << "segmentResultsPiezometer";
        QTest::newRow("consumer results") << "consumerResultsPiezometer";
    }
    void choiceThenGraphThenTheSegmentGrid() {
        QFETCH(QString, button);
        ScriptedMessages messages;
        QVERIFY(main_.window->firstShowing(main_.folder->copy("demo.tvr")));
        // A freshly loaded scheme still needs recalculation; showing a result page is what clears
        // the flag.
        QVERIFY(main_.window->scheme().recalcNeeded);
        main_.window->showPage(button.startsWith("segment") ? MainWindow::Page::SegmentResults
                                                            : MainWindow::Page::ConsumerResults);
        QVERIFY(!main_.window->scheme().recalcNeeded);  // the result tab recalculated
        // Cleared here so the last check can tell whether the choice or the graph marked the
        // scheme as modified.
        main_.window->scheme().modified = false;
        SchemeGrid* grid = main_.window->grid(GridKind::SegmentResults);
        // Row 3 of the segment result grid is made current; after the command the test expects the
        // same row and the focus on this grid.
        grid->setCurrentIndex(grid->model()->index(3, 0));
        Seen seen;
        // The handler must be armed before the click, because the choice opens modally inside the
        // click.
        ChooseAndClose(seen, *main_.window, 1);
        QTest::mouseClick(main_.window->findChild<QPushButton*>(button), Qt::LeftButton);

        QCOMPARE(seen.choicePage, QString("lines"));
        QVERIFY(seen.tablesHeld);
        QCOMPARE(seen.lines, 19);
        QCOMPARE(seen.mostLoaded, 10);
        QCOMPARE(seen.stretch, (MainLine{1, 2}));
        QCOMPARE(main_.window->calcState().mainLines.size(), size_t(19));
        // Once the windows close, the controls the command turned off are expected to be back on.
        QVERIFY(!main_.window->scheme().segments.ControlsDisabled());
        // The button on the consumer result tab also returns to the segment result page.
        QCOMPARE(main_.window->currentPage(), MainWindow::Page::SegmentResults);
        QCOMPARE(main_.window->focusWidget(), grid);
        QCOMPARE(grid->currentIndex().row(), 3);
        QVERIFY(!main_.window->scheme().modified);  // the choice and the graph change nothing in the scheme
    }

    void failedCalculationShowsTheErrorPage() {
        ScriptedMessages messages;
        QVERIFY(main_.window->firstShowing(main_.folder->copy("demo_no_outlet_head.tvr")));
        Seen seen;
        // The recalculation comes first and fails: its summary, then the choice with nothing to choose from.
        WhenModalShows([&seen, this](QDialog*) { ChooseAndClose(seen, *main_.window, 0); });
        main_.window->piezometerCommand();
        QCOMPARE(seen.choicePage, QString("error"));
        QVERIFY(seen.error.contains("Вы не произвели расчет гидравлической сети !"));
        // The error page returns from the handler before build(), so no graph is shown and no
        // stretch is recorded.
        QVERIFY(seen.stretch.empty());
    }

    void emptySchemeShowsTheErrorPage() {
        ScriptedMessages messages;
        QVERIFY(main_.window->firstShowing(main_.folder->copy("demo.tvr")));
        // Closing and reopening the segment table leaves it with no records.
        main_.window->scheme().segments.Close();
        main_.window->scheme().segments.Open();
        // With no recalculation pending, one handler is armed, on the expectation that the choice
        // is the first modal to show.
        main_.window->scheme().recalcNeeded = false;
        Seen seen;
        ChooseAndClose(seen, *main_.window, 0);
        main_.window->piezometerCommand();
        QCOMPARE(seen.choicePage, QString("error"));
        QVERIFY(seen.error.contains("Вы не ввели схему сети !"));
    }

private:
    ShownMainWindow main_;
};

QTEST_MAIN(PiezometerCommandTest)
#include "piezometer_command_test.moc"
