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
    QString choicePage;
    int lines = 0;
    int mostLoaded = -1;
    QString error;
    MainLine stretch;
    bool tablesHeld = false;
};

// Chooses line `line` from its first to its second node in the main-line choice, then closes the graph.
void ChooseAndClose(Seen& seen, MainWindow& window, int line) {
    WhenModalShows([&seen, &window, line](QDialog* d) {
        auto* choice = qobject_cast<MainLineChoice*>(d);
        if (!choice) return;
        seen.tablesHeld = window.scheme().Shem.ControlsDisabled() && window.scheme().Abonent.ControlsDisabled();
        seen.lines = choice->lineList()->rowCount();
        seen.mostLoaded = choice->mostLoadedLine();
        seen.error = choice->findChild<QLabel*>("errorText")->text();
        seen.choicePage =
            choice->findChild<QWidget*>("pages")->findChild<QWidget*>("errorPage")->isVisible() ? "error" : "lines";
        if (seen.lines == 0) return;
        choice->lineList()->setCurrentCell(line, 0);
        choice->showChosenLine();
        choice->lastNodeList()->setCurrentIndex(1);
        choice->build();
        WhenModalShows([&seen](QDialog* graph) {
            if (auto* g = qobject_cast<PiezometricGraph*>(graph)) seen.stretch = g->stretch();
        });
    });
}

}  // namespace

class PiezometerCommandTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        folder_ = std::make_unique<FixtureFolder>();
        window_ = std::make_unique<MainWindow>(folder_->path(), folder_->templatePath());
        window_->resize(1000, 700);
        window_->show();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }

    void cleanup() {
        StopWatchingModals();
        ScriptedMessages discard({}, 2);
        window_.reset();
        folder_.reset();
    }

    void choiceThenGraphThenTheSegmentGrid_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("segment results") << "segmentResultsPiezometer";
        QTest::newRow("consumer results") << "consumerResultsPiezometer";
    }
    void choiceThenGraphThenTheSegmentGrid() {
        QFETCH(QString, button);
        ScriptedMessages messages;
        QVERIFY(window_->firstShowing(folder_->copy("demo.tvr")));
        QVERIFY(window_->scheme().recalcNeeded);
        window_->showPage(button.startsWith("segment") ? MainWindow::Page::SegmentResults
                                                       : MainWindow::Page::ConsumerResults);
        QVERIFY(!window_->scheme().recalcNeeded);  // the result tab recalculated
        window_->scheme().modified = false;
        SchemeGrid* grid = window_->grid(GridKind::SegmentResults);
        grid->setCurrentIndex(grid->model()->index(3, 0));
        Seen seen;
        ChooseAndClose(seen, *window_, 1);
        QTest::mouseClick(window_->findChild<QPushButton*>(button), Qt::LeftButton);

        QCOMPARE(seen.choicePage, QString("lines"));
        QVERIFY(seen.tablesHeld);
        QCOMPARE(seen.lines, 19);
        QCOMPARE(seen.mostLoaded, 10);
        QCOMPARE(seen.stretch, (MainLine{1, 2}));
        QCOMPARE(window_->calcState().mainLines.size(), size_t(19));
        QVERIFY(!window_->scheme().Shem.ControlsDisabled());
        QCOMPARE(window_->currentPage(), MainWindow::Page::SegmentResults);
        QCOMPARE(window_->focusWidget(), grid);
        QCOMPARE(grid->currentIndex().row(), 3);
        QVERIFY(!window_->scheme().modified);  // the choice and the graph change nothing in the scheme
    }

    void failedCalculationShowsTheErrorPage() {
        ScriptedMessages messages;
        QVERIFY(window_->firstShowing(folder_->copy("demo_no_outlet_head.tvr")));
        Seen seen;
        // The recalculation comes first and fails: its summary, then the choice with nothing to choose from.
        WhenModalShows([&seen, this](QDialog*) { ChooseAndClose(seen, *window_, 0); });
        window_->piezometerCommand();
        QCOMPARE(seen.choicePage, QString("error"));
        QVERIFY(seen.error.contains("Вы не произвели расчет гидравлической сети !"));
        QVERIFY(seen.stretch.empty());
    }

    void emptySchemeShowsTheErrorPage() {
        ScriptedMessages messages;
        QVERIFY(window_->firstShowing(folder_->copy("demo.tvr")));
        window_->scheme().Shem.Close();
        window_->scheme().Shem.Open();
        window_->scheme().recalcNeeded = false;
        Seen seen;
        ChooseAndClose(seen, *window_, 0);
        window_->piezometerCommand();
        QCOMPARE(seen.choicePage, QString("error"));
        QVERIFY(seen.error.contains("Вы не ввели схему сети !"));
    }

private:
    std::unique_ptr<FixtureFolder> folder_;
    std::unique_ptr<MainWindow> window_;
};

QTEST_MAIN(PiezometerCommandTest)
#include "piezometer_command_test.moc"
