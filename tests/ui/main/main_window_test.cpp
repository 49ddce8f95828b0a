// The main window driven offscreen: following the settings, closing with the save question, loading, calculating,
// deleting.
#include "main/main_window.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include "common/file_dialogs.h"
#include "common/help.h"
#include "common/number_edit.h"
#include "grids/scheme_grid.h"
#include "main/main_window_fixture.h"
#include "main/settings_page.h"
#include "model/scheme_ops.h"
#include "results/calc_text_viewer.h"

using namespace mainwindowtest;

namespace {

bool Shown(QWidget* w) {
    return !w->isHidden();
}

// The outcome the summary window showed: its title and its lines.
struct SummaryShown {
    QString title;
    QString lines;
};

void CaptureSummary(SummaryShown& shown) {
    WhenModalShows([&shown](QDialog* d) {
        shown.title = d->findChild<QLabel*>("title")->text();
        shown.lines = d->findChild<QTextEdit*>("lines")->toPlainText();
    });
}

}  // namespace

class MainWindowTest : public QObject {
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
        SetFileDialogAnswerer({});
        ScriptedMessages discard({}, 2);  // "Не сохранять" if the test left changes
        window_.reset();
        folder_.reset();
    }

    void refreshFollowsTheSettings_data() {
        QTest::addColumn<int>("vid");
        QTest::addColumn<int>("ispotreb");
        QTest::addColumn<bool>("heat");
        QTest::addColumn<int>("tiprasch");
        for (int vid : {0, 1})
            for (int ispotreb : {0, 1})
                for (bool heat : {false, true})
                    for (int tiprasch : {0, 1})
                        QTest::addRow("vid%d consumers%d heat%d method%d", vid, ispotreb, int(heat), tiprasch)
                            << vid << ispotreb << heat << tiprasch;
    }

    void refreshFollowsTheSettings() {
        QFETCH(int, vid);
        QFETCH(int, ispotreb);
        QFETCH(bool, heat);
        QFETCH(int, tiprasch);
        ScriptedMessages messages;
        QVERIFY(window_->firstShowing(folder_->copy("demo.tvr")));
        SettingsPage* s = window_->settingsPage();
        // Clicks as the user makes them; the settings start from the opposite choices.
        s->schemeKindChoice->setItemIndex(1 - vid, true);
        s->consumersChoice->setItemIndex(1 - ispotreb, true);
        s->returnMethodChoice->setItemIndex(tiprasch, true);
        s->heatCheck->setChecked(heat);
        emit s->heatCheck->clicked(heat);
        window_->scheme().modified = false;
        s->schemeKindChoice->setItemIndex(vid, true);
        s->consumersChoice->setItemIndex(ispotreb, true);

        QVERIFY(window_->scheme().modified);
        const bool twoPipe = vid == 1, consumers = ispotreb == 1;
        QCOMPARE(Shown(s->returnMethodChoice), twoPipe);
        QCOMPARE(Shown(s->inletHeadEdit), twoPipe && tiprasch == 1);
        QCOMPARE(Shown(s->heatCheck), consumers);
        QCOMPARE(Shown(s->supplyTemperatureEdit), consumers && heat);
        QCOMPARE(Shown(s->supplyTemperatureLabel), consumers && heat);
        QCOMPARE(Shown(s->returnTemperatureEdit), consumers && heat && twoPipe);
        QCOMPARE(Shown(s->returnTemperatureLabel), consumers && heat && twoPipe);
        QVERIFY(Shown(s->outletHeadEdit) && Shown(s->pumpNodeEdit));
        // The heat check box sits under the last visible control above it.
        const int above =
            twoPipe ? s->returnMethodChoice->geometry().bottom() : s->outletHeadLabel->geometry().bottom();
        QCOMPARE(s->heatCheck->y(), above + 1 + 15);

        QTabWidget* pages = window_->pages();
        QCOMPARE(pages->isTabVisible(int(MainWindow::Page::Consumers)), consumers);
        QCOMPARE(pages->isTabVisible(int(MainWindow::Page::ConsumerResults)), consumers);
        QVERIFY(pages->isTabVisible(int(MainWindow::Page::Segments)) &&
                pages->isTabVisible(int(MainWindow::Page::SegmentResults)));

        SchemeGrid* segments = window_->grid(GridKind::Segments);
        SchemeGrid* results = window_->grid(GridKind::SegmentResults);
        SchemeGrid* consumerResults = window_->grid(GridKind::ConsumerResults);
        QCOMPARE(segments->isFieldVisible("go1"), twoPipe);
        QCOMPARE(segments->isFieldVisible("ko"), twoPipe);
        QVERIFY(segments->isFieldVisible("gp1") && !segments->isFieldVisible("uz1"));
        QCOMPARE(results->isFieldVisible("go"), twoPipe);
        QCOMPARE(results->isFieldVisible("naporo22"), twoPipe);
        QCOMPARE(results->isFieldVisible("vp"), true);
        QCOMPARE(results->isFieldVisible("Abonent"), consumers);
        QCOMPARE(consumerResults->isFieldVisible("Qi"), heat);
        QVERIFY(consumerResults->isFieldVisible("prim1"));

        // The column sets survive the table being rebuilt by a calculation.
        SummaryShown summary;
        CaptureSummary(summary);
        window_->calculateCommand();
        QCOMPARE(results->isFieldVisible("go"), twoPipe);
        QCOMPARE(segments->isFieldVisible("go1"), twoPipe);
    }

    void closingAsksTheSaveQuestion_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("saved");
        QTest::newRow("Сохранить") << 1 << true << true;
        QTest::newRow("Не сохранять") << 2 << true << false;
        QTest::newRow("Отмена") << 3 << false << false;
        QTest::newRow("closed without an answer") << 0 << false << false;
    }

    void closingAsksTheSaveQuestion() {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(bool, saved);
        const QString path = folder_->copy("demo.tvr");
        {
            ScriptedMessages quiet;
            QVERIFY(window_->firstShowing(path));
        }
        window_->settingsPage()->outletHeadEdit->setValue(55.5);
        QTest::keyClick(window_->settingsPage()->outletHeadEdit, Qt::Key_5);  // a typed key marks the scheme
        QVERIFY(window_->scheme().modified);
        QFile::copy(path, folder_->path() + "/TEMP/_ot1.txt");

        ScriptedMessages messages({answer});
        QCOMPARE(window_->close(), closes);
        QCOMPARE(messages.calls().size(), size_t(1));
        QCOMPARE(messages.calls()[0].lines, QStringList{"   В схеме были сделаны изменения. Сохранить ? "});
        QCOMPARE(messages.calls()[0].buttons, QStringList({"   Сохранить   ", "   Не сохранять  ", "     Отмена    "}));
        QCOMPARE(QFileInfo::exists(folder_->path() + "/TEMP"), !closes);
        QCOMPARE(window_->isVisible(), !closes);

        Scheme reread;
        CalcSettings settings;
        QVERIFY(::LoadScheme(reread, path.toStdString(), settings, {}));
        QCOMPARE(settings.napor == window_->settingsPage()->outletHeadEdit->value(), saved);
    }

    void closingAnUnchangedSchemeAsksNothing() {
        ScriptedMessages messages;
        QVERIFY(window_->firstShowing(folder_->copy("demo.tvr")));
        QVERIFY(window_->close());
        QVERIFY(messages.calls().empty());
    }

    void loadingADamagedFileSaysSoAndHidesTheTabs() {
        ScriptedMessages messages;
        QVERIFY(window_->firstShowing(folder_->copy("demo.tvr")));
        QVERIFY(window_->pages()->isVisible());
        const QString damaged = folder_->copy("damaged.tvr");
        SetFileDialogAnswerer([damaged](const QString& caption) {
            return caption == "Загрузить гидравлическую схему" ? damaged : QString();
        });
        window_->loadSchemeCommand();
        QVERIFY(messages.anyTextContains("Схема отсутствует или повреждена !"));
        QCOMPARE(messages.calls().back().caption, QString("Ошибка"));
        QVERIFY(!window_->pages()->isVisible());
        QVERIFY(!window_->schemeOpen());

        // With no scheme open, saving only says so.
        const size_t before = messages.calls().size();
        QVERIFY(!window_->saveSchemeCommand());
        QVERIFY(messages.calls().size() == before + 1 &&
                messages.calls().back().lines.value(0).startsWith("Схема еще не создана"));
    }

    void calculationFillsTheResultGridsAndTheSummary() {
        ScriptedMessages messages;
        QVERIFY(window_->firstShowing(folder_->copy("demo.tvr")));
        SummaryShown summary;
        CaptureSummary(summary);
        window_->showPage(MainWindow::Page::SegmentResults);  // runs silently: the mark is set
        QVERIFY(summary.title.isEmpty());
        QVERIFY(!window_->scheme().recalcNeeded);
        QVERIFY(!window_->calcState().CalcTextFile.empty());

        window_->calculateCommand();
        QCOMPARE(summary.title, QString("Расчет произведен !"));
        QVERIFY(summary.lines.startsWith("Расчет завершен."));
        QCOMPARE(window_->currentPage(), MainWindow::Page::SegmentResults);

        MemTableModel* results = window_->grid(GridKind::SegmentResults)->tableModel();
        QVERIFY(results->rowCount() > 10);
        for (const char* field : {"gp", "vp", "rp", "dh", "naporp11", "poteri"}) {
            const QString text = results->index(0, results->columnOfField(field)).data().toString();
            QVERIFY2(!text.isEmpty() && text != "0", field);
        }
        MemTableModel* consumers = window_->grid(GridKind::ConsumerResults)->tableModel();
        QVERIFY(consumers->rowCount() > 0);
        QVERIFY(consumers->index(0, consumers->columnOfField("napor_r")).data().toDouble() > 0);
        QVERIFY(window_->scheme().modified);
    }

    // The calculation holds the tables: the keyboard going to the wait window and the summary and back must not
    // repaint the grid (which would read a table being calculated); releasing the tables repaints it.
    void gridsStayStillWhileTheCalculationHoldsThem() {
        ScriptedMessages messages;
        QVERIFY(window_->firstShowing(folder_->copy("demo.tvr")));
        window_->showPage(MainWindow::Page::SegmentResults);
        SchemeGrid* grid = window_->grid(GridKind::SegmentResults);
        grid->setFocus();
        QCoreApplication::processEvents();
        struct PaintCount : QObject {
            SchemeGrid* grid;
            int held = 0, free = 0;
            bool eventFilter(QObject* o, QEvent* e) override {
                auto* w = qobject_cast<QWidget*>(o);
                if (e->type() != QEvent::Paint || !w || (w != grid && !grid->isAncestorOf(w))) return false;
                ++(grid->tableModel()->table().ControlsDisabled() ? held : free);
                return false;
            }
        } paints;
        paints.grid = grid;
        qApp->installEventFilter(&paints);
        SummaryShown summary;
        CaptureSummary(summary);
        window_->calculateCommand();
        QCoreApplication::processEvents();
        qApp->removeEventFilter(&paints);
        QCOMPARE(summary.title, QString("Расчет произведен !"));
        QCOMPARE(paints.held, 0);
        QVERIFY(paints.free > 0);
    }

    void refusedCalculationReturnsToTheSegmentTab() {
        ScriptedMessages messages;
        QVERIFY(window_->firstShowing(folder_->copy("demo_no_outlet_head.tvr")));
        window_->showPage(MainWindow::Page::Pumps);
        window_->scheme().recalcNeeded = false;
        SummaryShown summary;
        CaptureSummary(summary);
        window_->calculateCommand();
        QCOMPARE(summary.title, QString("Расчет не произведен !"));
        QCOMPARE(window_->currentPage(), MainWindow::Page::Segments);
        QVERIFY(window_->calcState().CalcFailed);
    }

    void wizardButtonsWalkThePages() {
        ScriptedMessages messages;
        QVERIFY(window_->firstShowing(folder_->copy("demo.tvr")));
        window_->settingsPage()->consumersChoice->setItemIndex(0, true);  // without consumers
        auto click = [this](const char* name) {
            QTest::mouseClick(window_->findChild<QPushButton*>(name), Qt::LeftButton);
        };
        click("nextButton");
        QCOMPARE(window_->currentPage(), MainWindow::Page::Segments);
        click("segmentNext");
        QCOMPARE(window_->currentPage(), MainWindow::Page::Pumps);
        click("pumpBack");
        QCOMPARE(window_->currentPage(), MainWindow::Page::Segments);
        click("segmentNext");
        // On the pump page without consumers "Далее" calculates instead of opening the hidden tab.
        SummaryShown summary;
        CaptureSummary(summary);
        click("pumpNext");
        QCOMPARE(summary.title, QString("Расчет произведен !"));
        QCOMPARE(window_->currentPage(), MainWindow::Page::SegmentResults);
    }

    void deleteCommandsAskFirst_data() {
        QTest::addColumn<MainWindow::Page>("page");
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("answer");
        // Each question names what it deletes: the current record of the tab.
        const QString segment = "   Удалить участок 1-2 ?   ";
        const QString consumer = "   Удалить потребителя \"Школа №12\" (узел 9) ?   ";
        QTest::newRow("segment, deleted") << MainWindow::Page::Segments << segment << 1;
        QTest::newRow("segment, kept") << MainWindow::Page::Segments << segment << 2;
        QTest::newRow("pump, deleted") << MainWindow::Page::Pumps
                                       << "   Удалить дополнительное сопротивление в узле 10 (прямой трубопровод) ?   "
                                       << 1;
        QTest::newRow("consumer, deleted") << MainWindow::Page::Consumers << consumer << 1;
        QTest::newRow("consumer, kept") << MainWindow::Page::Consumers << consumer << 0;
    }

    void deleteCommandsAskFirst() {
        QFETCH(MainWindow::Page, page);
        QFETCH(QString, question);
        QFETCH(int, answer);
        {
            ScriptedMessages quiet;
            QVERIFY(window_->firstShowing(folder_->copy("demo.tvr")));
        }
        MemTable& table = page == MainWindow::Page::Segments ? window_->scheme().Shem
                          : page == MainWindow::Page::Pumps  ? window_->scheme().Nasos
                                                             : window_->scheme().Abonent;
        const int before = table.RecordCount();
        window_->scheme().modified = window_->scheme().recalcNeeded = false;
        window_->showPage(page);
        SchemeGrid* grid = window_->grid(page == MainWindow::Page::Segments ? GridKind::Segments
                                         : page == MainWindow::Page::Pumps  ? GridKind::Pumps
                                                                            : GridKind::Consumers);
        grid->setFocus();
        ScriptedMessages messages({answer});
        QCOMPARE(QApplication::focusWidget(), grid);
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(messages.calls().size(), size_t(1));
        QCOMPARE(messages.calls()[0].lines, QStringList{question});
        QCOMPARE(messages.calls()[0].caption, QString("Удаление"));
        QCOMPARE(messages.calls()[0].icon, MessageIcon::SignalLamp);
        const bool deleted = answer == 1;
        QCOMPARE(table.RecordCount(), before - (deleted ? 1 : 0));
        QCOMPARE(window_->scheme().modified, deleted);
        QCOMPARE(window_->scheme().recalcNeeded, deleted);
    }

    void editorButtonsShowOnlyWithTheirHooks() {
        ScriptedMessages messages;
        QVERIFY(window_->firstShowing(folder_->copy("demo.tvr")));
        auto* add = window_->findChild<QPushButton*>("segmentAdd");
        QVERIFY(add->isHidden());
        int added = 0;
        EditorHooks hooks;
        hooks.addSegment = [&added](MainWindow&) { ++added; };
        window_->setEditorHooks(hooks);
        QVERIFY(!add->isHidden());
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(added, 1);
        QVERIFY(window_->findChild<QPushButton*>("segmentChange")->isHidden());
    }

    void narrowWindowPutsTheSegmentCommandsARowHigher() {
        ScriptedMessages messages;
        QVERIFY(window_->firstShowing(folder_->copy("demo.tvr")));
        EditorHooks hooks;
        hooks.addSegment = hooks.changeSegment = hooks.groupChange = [](MainWindow&) {};
        window_->setEditorHooks(hooks);
        window_->showPage(MainWindow::Page::Segments);
        auto* add = window_->findChild<QPushButton*>("segmentAdd");
        auto* group = window_->findChild<QPushButton*>("groupChange");
        auto* next = window_->findChild<QPushButton*>("segmentNext");
        QTRY_COMPARE(add->y(), next->y());
        // The six buttons no longer fit one row: the four commands go one row up, the wizard buttons stay.
        window_->resize(window_->minimumSize());
        QTRY_VERIFY(add->geometry().bottom() < next->y());
        QCOMPARE(group->y(), add->y());
        QVERIFY(add->x() < group->x());
        window_->resize(1000, 700);
        QTRY_COMPARE(add->y(), next->y());
    }

    void keyTableRunsThePageCommands() {
        ScriptedMessages messages;
        QVERIFY(window_->firstShowing(folder_->copy("demo.tvr")));
        QStringList ran;
        EditorHooks hooks;
        hooks.addSegment = [&ran](MainWindow&) { ran << "addSegment"; };
        hooks.changeSegment = [&ran](MainWindow&) { ran << "changeSegment"; };
        hooks.changePump = [&ran](MainWindow&) { ran << "changePump"; };
        window_->setEditorHooks(hooks);

        window_->showPage(MainWindow::Page::Segments);
        SchemeGrid* segments = window_->grid(GridKind::Segments);
        segments->setFocus();
        QTest::keyClick(segments, Qt::Key_Insert);
        QTest::keyClick(segments, Qt::Key_F7);
        QTest::keyClick(segments, Qt::Key_Return);
        QTest::keyClick(segments, Qt::Key_F4);
        auto* next = window_->findChild<QPushButton*>("segmentNext");
        next->setFocus();
        QTest::keyClick(next, Qt::Key_Return);  // Enter changes a segment only from the grid
        QCOMPARE(ran, QStringList({"addSegment", "addSegment", "changeSegment", "changeSegment"}));

        ran.clear();
        window_->showPage(MainWindow::Page::Pumps);
        window_->grid(GridKind::Pumps)->setFocus();
        QTest::keyClick(window_->grid(GridKind::Pumps), Qt::Key_Return);
        QCOMPARE(ran, QStringList({"changePump"}));

        window_->showPage(MainWindow::Page::ConsumerResults);
        window_->grid(GridKind::ConsumerResults)->setFocus();
        QTest::keyClick(window_->grid(GridKind::ConsumerResults), Qt::Key_F1);
        QCOMPARE(CurrentHelpTopic(), QString("shag6"));
        window_->showPage(MainWindow::Page::Settings);
        window_->settingsPage()->outletHeadEdit->setFocus();
        QTest::keyClick(window_->settingsPage()->outletHeadEdit, Qt::Key_F1);
        QCOMPARE(CurrentHelpTopic(), QString("shag2"));
    }

    void reportIsMadeAndOpenedOrTheFailureSaid() {
        ScriptedMessages messages;
        QVERIFY(window_->firstShowing(folder_->copy("demo.tvr")));
        QString opened;
        window_->setDocumentOpener([&opened](const QString& path) {
            opened = path;
            return true;
        });
        window_->printReportCommand();
        QVERIFY(messages.calls().empty());
        QVERIFY(opened.startsWith(window_->tempFolder()) && opened.endsWith(".doc"));
        QVERIFY(QFileInfo(opened).size() > 0);

        QFile::remove(folder_->templatePath());
        opened.clear();
        window_->printReportCommand();
        QVERIFY(opened.isEmpty());
        QCOMPARE(messages.calls().size(), size_t(1));
        QCOMPARE(messages.calls()[0].lines, QStringList{"Не могу создать отчет !"});
    }

    void calculationTextOpensInTheViewer() {
        ScriptedMessages messages;
        QVERIFY(window_->firstShowing(folder_->copy("demo.tvr")));
        QString shown;
        WhenModalShows([&shown](QDialog* d) {
            if (auto* viewer = qobject_cast<CalcTextViewer*>(d)) {
                const CalcTextFile& text = viewer->text();
                shown = text.lines(0, text.lineCount()).join('\n');
            }
        });
        window_->printCalculationCommand();
        QVERIFY(shown.contains("Расчет:"));
        QVERIFY(shown.contains("Участок №1-2"));
    }

private:
    std::unique_ptr<FixtureFolder> folder_;
    std::unique_ptr<MainWindow> window_;
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
