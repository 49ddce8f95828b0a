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
    void init() { QVERIFY(main_.show()); }

    void cleanup() { main_.close(); }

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
        QVERIFY(main_.window->firstShowing(main_.folder->copy("demo.tvr")));
        SettingsPage* s = main_.window->settingsPage();
        // Clicks as the user makes them; the settings start from the opposite choices.
        s->schemeKindChoice->setItemIndex(1 - vid, true);
        s->consumersChoice->setItemIndex(1 - ispotreb, true);
        s->returnMethodChoice->setItemIndex(tiprasch, true);
        s->heatCheck->setChecked(heat);
        emit s->heatCheck->clicked(heat);
        main_.window->scheme().modified = false;
        s->schemeKindChoice->setItemIndex(vid, true);
        s->consumersChoice->setItemIndex(ispotreb, true);

        QVERIFY(main_.window->scheme().modified);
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

        QTabWidget* pages = main_.window->pages();
        QCOMPARE(pages->isTabVisible(int(MainWindow::Page::Consumers)), consumers);
        QCOMPARE(pages->isTabVisible(int(MainWindow::Page::ConsumerResults)), consumers);
        QVERIFY(pages->isTabVisible(int(MainWindow::Page::Segments)) &&
                pages->isTabVisible(int(MainWindow::Page::SegmentResults)));

        SchemeGrid* segments = main_.window->grid(GridKind::Segments);
        SchemeGrid* results = main_.window->grid(GridKind::SegmentResults);
        SchemeGrid* consumerResults = main_.window->grid(GridKind::ConsumerResults);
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
        main_.window->calculateCommand();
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
        const QString path = main_.folder->copy("demo.tvr");
        {
            ScriptedMessages quiet;
            QVERIFY(main_.window->firstShowing(path));
        }
        main_.window->settingsPage()->outletHeadEdit->setValue(55.5);
        QTest::keyClick(main_.window->settingsPage()->outletHeadEdit, Qt::Key_5);  // a typed key marks the scheme
        QVERIFY(main_.window->scheme().modified);
        QFile::copy(path, main_.folder->path() + "/TEMP/_ot1.txt");

        ScriptedMessages messages({answer});
        QCOMPARE(main_.window->close(), closes);
        QCOMPARE(messages.calls().size(), size_t(1));
        QCOMPARE(messages.calls()[0].lines, QStringList{"   В схеме были сделаны изменения. Сохранить ? "});
        QCOMPARE(messages.calls()[0].buttons, QStringList({"   Сохранить   ", "   Не сохранять  ", "     Отмена    "}));
        QCOMPARE(QFileInfo::exists(main_.folder->path() + "/TEMP"), !closes);
        QCOMPARE(main_.window->isVisible(), !closes);

        Scheme reread;
        CalcSettings settings;
        QVERIFY(::LoadScheme(reread, path.toStdString(), settings, {}));
        QCOMPARE(settings.napor == main_.window->settingsPage()->outletHeadEdit->value(), saved);
    }

    void closingAnUnchangedSchemeAsksNothing() {
        ScriptedMessages messages;
        QVERIFY(main_.window->firstShowing(main_.folder->copy("demo.tvr")));
        QVERIFY(main_.window->close());
        QVERIFY(messages.calls().empty());
    }

    void loadingADamagedFileSaysSoAndHidesTheTabs() {
        ScriptedMessages messages;
        QVERIFY(main_.window->firstShowing(main_.folder->copy("demo.tvr")));
        QVERIFY(main_.window->pages()->isVisible());
        const QString damaged = main_.folder->copy("damaged.tvr");
        SetFileDialogAnswerer([damaged](const QString& caption) {
            return caption == "Загрузить гидравлическую схему" ? damaged : QString();
        });
        main_.window->loadSchemeCommand();
        QVERIFY(messages.anyTextContains("Схема отсутствует или повреждена !"));
        QCOMPARE(messages.calls().back().caption, QString("Ошибка"));
        QVERIFY(!main_.window->pages()->isVisible());
        QVERIFY(!main_.window->schemeOpen());

        // With no scheme open, saving only says so.
        const size_t before = messages.calls().size();
        QVERIFY(!main_.window->saveSchemeCommand());
        QVERIFY(messages.calls().size() == before + 1 &&
                messages.calls().back().lines.value(0).startsWith("Схема еще не создана"));
    }

    void calculationFillsTheResultGridsAndTheSummary() {
        ScriptedMessages messages;
        QVERIFY(main_.window->firstShowing(main_.folder->copy("demo.tvr")));
        SummaryShown summary;
        CaptureSummary(summary);
        main_.window->showPage(MainWindow::Page::SegmentResults);  // runs silently: the mark is set
        QVERIFY(summary.title.isEmpty());
        QVERIFY(!main_.window->scheme().recalcNeeded);
        QVERIFY(!main_.window->calcState().CalcTextFile.empty());

        main_.window->calculateCommand();
        QCOMPARE(summary.title, QString("Расчет произведен !"));
        QVERIFY(summary.lines.startsWith("Расчет завершен."));
        QCOMPARE(main_.window->currentPage(), MainWindow::Page::SegmentResults);

        MemTableModel* results = main_.window->grid(GridKind::SegmentResults)->tableModel();
        QVERIFY(results->rowCount() > 10);
        for (const char* field : {"gp", "vp", "rp", "dh", "naporp11", "poteri"}) {
            const QString text = results->index(0, results->columnOfField(field)).data().toString();
            QVERIFY2(!text.isEmpty() && text != "0", field);
        }
        MemTableModel* consumers = main_.window->grid(GridKind::ConsumerResults)->tableModel();
        QVERIFY(consumers->rowCount() > 0);
        QVERIFY(consumers->index(0, consumers->columnOfField("napor_r")).data().toDouble() > 0);
        QVERIFY(main_.window->scheme().modified);
    }

    // The calculation holds the tables: the keyboard going to the wait window and the summary and back must not
    // repaint the grid (which would read a table being calculated); releasing the tables repaints it.
    void gridsStayStillWhileTheCalculationHoldsThem() {
        ScriptedMessages messages;
        QVERIFY(main_.window->firstShowing(main_.folder->copy("demo.tvr")));
        main_.window->showPage(MainWindow::Page::SegmentResults);
        SchemeGrid* grid = main_.window->grid(GridKind::SegmentResults);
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
        main_.window->calculateCommand();
        QCoreApplication::processEvents();
        qApp->removeEventFilter(&paints);
        QCOMPARE(summary.title, QString("Расчет произведен !"));
        QCOMPARE(paints.held, 0);
        QVERIFY(paints.free > 0);
    }

    void refusedCalculationReturnsToTheSegmentTab() {
        ScriptedMessages messages;
        QVERIFY(main_.window->firstShowing(main_.folder->copy("demo_no_outlet_head.tvr")));
        main_.window->showPage(MainWindow::Page::Pumps);
        main_.window->scheme().recalcNeeded = false;
        SummaryShown summary;
        CaptureSummary(summary);
        main_.window->calculateCommand();
        QCOMPARE(summary.title, QString("Расчет не произведен !"));
        QCOMPARE(main_.window->currentPage(), MainWindow::Page::Segments);
        QVERIFY(main_.window->calcState().CalcFailed);
    }

    void wizardButtonsWalkThePages() {
        ScriptedMessages messages;
        QVERIFY(main_.window->firstShowing(main_.folder->copy("demo.tvr")));
        main_.window->settingsPage()->consumersChoice->setItemIndex(0, true);  // without consumers
        auto click = [this](const char* name) {
            QTest::mouseClick(main_.window->findChild<QPushButton*>(name), Qt::LeftButton);
        };
        click("nextButton");
        QCOMPARE(main_.window->currentPage(), MainWindow::Page::Segments);
        click("segmentNext");
        QCOMPARE(main_.window->currentPage(), MainWindow::Page::Pumps);
        click("pumpBack");
        QCOMPARE(main_.window->currentPage(), MainWindow::Page::Segments);
        click("segmentNext");
        // On the pump page without consumers "Далее" calculates instead of opening the hidden tab.
        SummaryShown summary;
        CaptureSummary(summary);
        click("pumpNext");
        QCOMPARE(summary.title, QString("Расчет произведен !"));
        QCOMPARE(main_.window->currentPage(), MainWindow::Page::SegmentResults);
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
            QVERIFY(main_.window->firstShowing(main_.folder->copy("demo.tvr")));
        }
        MemTable& table = page == MainWindow::Page::Segments ? main_.window->scheme().Shem
                          : page == MainWindow::Page::Pumps  ? main_.window->scheme().Nasos
                                                             : main_.window->scheme().Abonent;
        const int before = table.RecordCount();
        main_.window->scheme().modified = main_.window->scheme().recalcNeeded = false;
        main_.window->showPage(page);
        SchemeGrid* grid = main_.window->grid(page == MainWindow::Page::Segments ? GridKind::Segments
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
        QCOMPARE(main_.window->scheme().modified, deleted);
        QCOMPARE(main_.window->scheme().recalcNeeded, deleted);
    }

    void editorButtonsShowOnlyWithTheirHooks() {
        ScriptedMessages messages;
        QVERIFY(main_.window->firstShowing(main_.folder->copy("demo.tvr")));
        auto* add = main_.window->findChild<QPushButton*>("segmentAdd");
        QVERIFY(add->isHidden());
        int added = 0;
        EditorHooks hooks;
        hooks.addSegment = [&added](MainWindow&) { ++added; };
        main_.window->setEditorHooks(hooks);
        QVERIFY(!add->isHidden());
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(added, 1);
        QVERIFY(main_.window->findChild<QPushButton*>("segmentChange")->isHidden());
    }

    void narrowWindowPutsTheSegmentCommandsARowHigher() {
        ScriptedMessages messages;
        QVERIFY(main_.window->firstShowing(main_.folder->copy("demo.tvr")));
        EditorHooks hooks;
        hooks.addSegment = hooks.changeSegment = hooks.groupChange = [](MainWindow&) {};
        main_.window->setEditorHooks(hooks);
        main_.window->showPage(MainWindow::Page::Segments);
        auto* add = main_.window->findChild<QPushButton*>("segmentAdd");
        auto* group = main_.window->findChild<QPushButton*>("groupChange");
        auto* next = main_.window->findChild<QPushButton*>("segmentNext");
        QTRY_COMPARE(add->y(), next->y());
        // The six buttons no longer fit one row: the four commands go one row up, the wizard buttons stay.
        main_.window->resize(main_.window->minimumSize());
        QTRY_VERIFY(add->geometry().bottom() < next->y());
        QCOMPARE(group->y(), add->y());
        QVERIFY(add->x() < group->x());
        main_.window->resize(1000, 700);
        QTRY_COMPARE(add->y(), next->y());
    }

    void keyTableRunsThePageCommands() {
        ScriptedMessages messages;
        QVERIFY(main_.window->firstShowing(main_.folder->copy("demo.tvr")));
        QStringList ran;
        EditorHooks hooks;
        hooks.addSegment = [&ran](MainWindow&) { ran << "addSegment"; };
        hooks.changeSegment = [&ran](MainWindow&) { ran << "changeSegment"; };
        hooks.changePump = [&ran](MainWindow&) { ran << "changePump"; };
        main_.window->setEditorHooks(hooks);

        main_.window->showPage(MainWindow::Page::Segments);
        SchemeGrid* segments = main_.window->grid(GridKind::Segments);
        segments->setFocus();
        QTest::keyClick(segments, Qt::Key_Insert);
        QTest::keyClick(segments, Qt::Key_F7);
        QTest::keyClick(segments, Qt::Key_Return);
        QTest::keyClick(segments, Qt::Key_F4);
        auto* next = main_.window->findChild<QPushButton*>("segmentNext");
        next->setFocus();
        QTest::keyClick(next, Qt::Key_Return);  // Enter changes a segment only from the grid
        QCOMPARE(ran, QStringList({"addSegment", "addSegment", "changeSegment", "changeSegment"}));

        ran.clear();
        main_.window->showPage(MainWindow::Page::Pumps);
        main_.window->grid(GridKind::Pumps)->setFocus();
        QTest::keyClick(main_.window->grid(GridKind::Pumps), Qt::Key_Return);
        QCOMPARE(ran, QStringList({"changePump"}));

        main_.window->showPage(MainWindow::Page::ConsumerResults);
        main_.window->grid(GridKind::ConsumerResults)->setFocus();
        QTest::keyClick(main_.window->grid(GridKind::ConsumerResults), Qt::Key_F1);
        QCOMPARE(CurrentHelpTopic(), QString("shag6"));
        main_.window->showPage(MainWindow::Page::Settings);
        main_.window->settingsPage()->outletHeadEdit->setFocus();
        QTest::keyClick(main_.window->settingsPage()->outletHeadEdit, Qt::Key_F1);
        QCOMPARE(CurrentHelpTopic(), QString("shag2"));
    }

    void reportIsMadeAndOpenedOrTheFailureSaid() {
        ScriptedMessages messages;
        QVERIFY(main_.window->firstShowing(main_.folder->copy("demo.tvr")));
        QString opened;
        main_.window->setDocumentOpener([&opened](const QString& path) {
            opened = path;
            return true;
        });
        main_.window->printReportCommand();
        QVERIFY(messages.calls().empty());
        QVERIFY(opened.startsWith(main_.window->tempFolder()) && opened.endsWith(".doc"));
        QVERIFY(QFileInfo(opened).size() > 0);

        QFile::remove(main_.folder->templatePath());
        opened.clear();
        main_.window->printReportCommand();
        QVERIFY(opened.isEmpty());
        QCOMPARE(messages.calls().size(), size_t(1));
        QCOMPARE(messages.calls()[0].lines, QStringList{"Не могу создать отчет !"});
    }

    void calculationTextOpensInTheViewer() {
        ScriptedMessages messages;
        QVERIFY(main_.window->firstShowing(main_.folder->copy("demo.tvr")));
        QString shown;
        WhenModalShows([&shown](QDialog* d) {
            if (auto* viewer = qobject_cast<CalcTextViewer*>(d)) {
                const CalcTextFile& text = viewer->text();
                shown = text.lines(0, text.lineCount()).join('\n');
            }
        });
        main_.window->printCalculationCommand();
        QVERIFY(shown.contains("Расчет:"));
        QVERIFY(shown.contains("Участок №1-2"));
    }

private:
    ShownMainWindow main_;
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
