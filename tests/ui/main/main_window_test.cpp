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
#include <QTimer>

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

// Uses isHidden rather than isVisible, so a control counts as shown even while its page or tab is
// off screen, as long as it was not hidden itself.
bool Shown(QWidget* w) {
    return !w->isHidden();
}

// The outcome the summary window showed: its title and its lines.
struct SummaryShown {
    QString title;
    QString lines;
};

// The watch fills `shown` through a reference, so the SummaryShown must outlive the command that
// opens the dialog. The dialog is read through children named "title" and "lines" and then
// accepted. If no modal dialog appears, both fields stay empty, which the tests use to tell a
// silent calculation.
void CaptureSummary(SummaryShown& shown) {
    WhenModalShows([&shown](QDialog* d) {
        shown.title = d->findChild<QLabel*>("title")->text();
        shown.lines = d->findChild<QTextEdit*>("lines")->toPlainText();
    });
}

// While it lives, every modal dialog that shows is noted by its title and closed with "Отмена".
class OpenedDialogs : public QObject {
public:
    // Polls every 5 ms because a modal dialog's exec loop holds the test's own code; the timer
    // still fires inside that nested loop. Rejecting the dialog ends its loop and hides it, so
    // later ticks skip it and each opening is noted once.
    OpenedDialogs() {
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // A tick with no active modal widget, one that is not a QDialog, or one not yet
            // visible does nothing.
            if (!d || !d->isVisible()) return;
            titles << d->windowTitle();
            d->reject();
        });
        timer_.start(5);
    }
    // Titles in the order the dialogs opened; the tests compare the whole list, so an extra or
    // missing dialog fails them.
    QStringList titles;

private:
    // Owned by the object, so polling stops when an OpenedDialogs goes out of scope.
    QTimer timer_;
};

// The visible widgets among `widgets`, each wholly below the one before it: what a user reads from the top down.
bool StackedDownwards(const QList<QWidget*>& widgets, QWidget* page) {
    // Starts at -1 so the first visible widget passes even when its top is at 0.
    int bottom = -1;
    for (QWidget* w : widgets) {
        // Hidden widgets are skipped, so the check still holds when the controls below a hidden
        // one close up under it.
        if (w->isHidden()) continue;
        // Taken in page coordinates. QRect::bottom is top + height - 1, so a widget 20 high at y
        // 10 has bottom 29, and the next one must start at 30 or lower down; a one-pixel overlap
        // fails.
        const QRect r(w->mapTo(page, QPoint(0, 0)), w->size());
        if (r.top() <= bottom) return false;
        bottom = r.bottom();
    }
    return true;
}

}  // namespace

// QtTest calls init before and cleanup after every test function and every data row. Each case
// therefore starts from a freshly shown main window on a fresh folder, and nothing carries over
// between cases.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(main_.show()); }

    void cleanup() { main_.close(); }

    // Sixteen rows, one for every combination of the four choices.
    void refreshFollowsTheSettings_data() {
        QTest::addColumn<bool>("twoPipe");
        QTest::addColumn<bool>("consumers");
        QTest::addColumn<bool>("heat");
        QTest::addColumn<bool>("givenInletHead");
        for (bool twoPipe : {false, true})
            for (bool consumers : {false, true})
                for (bool heat : {false, true})
                    for (bool given : {false, true})
                        QTest::addRow("%s, %s consumers, heat %d, inlet head %s", twoPipe ? "two-pipe" : "one-pipe",
                                      consumers ? "with" : "without", int(heat), given ? "given" : "computed")
                            << twoPipe << consumers << heat << given;
    }

    void refreshFollowsTheSettings() {
        QFETCH(bool, twoPipe);
        QFETCH(bool, consumers);
        QFETCH(bool, heat);
        QFETCH(bool, givenInletHead);
        ScriptedMessages messages;
        // The demo is loaded from a copy, so edits never touch the fixture itself.
        QVERIFY(main_.window->firstShowing(main_.folder->copy("demo.tvr")));
        SettingsPage* s = main_.window->settingsPage();
        // Clicks as the user makes them (the items: one-pipe, two-pipe; without, with consumers; computed, given
        // inlet head); the settings start from the opposite choices.
        s->schemeKindChoice->setItemIndex(twoPipe ? 0 : 1, true);
        // Index 0 is the first item (one-pipe, or without consumers), so these clicks choose the
        // opposite of the row's wanted value.
        s->consumersChoice->setItemIndex(consumers ? 0 : 1, true);
        s->returnMethodChoice->setItemIndex(givenInletHead ? 1 : 0, true);
        // setChecked emits toggled but not clicked. The next line emits clicked so the handler a
        // user's click would run runs here too.
        s->heatCheck->setChecked(heat);
        emit s->heatCheck->clicked(heat);
        // Cleared after the opposite choices are made, so the check that follows proves it is the
        // final two clicks that mark the scheme changed.
        main_.window->scheme().modified = false;
        // The second pair of clicks switches to the wanted choices, so each one is a real change
        // of item.
        s->schemeKindChoice->setItemIndex(twoPipe ? 1 : 0, true);
        s->consumersChoice->setItemIndex(consumers ? 1 : 0, true);

        QVERIFY(main_.window->scheme().modified);
        const CalcSettings settings = main_.window->calcSettings();
        QCOMPARE(settings.twoPipe(), twoPipe);
        QCOMPARE(settings.withConsumers(), consumers);
        QCOMPARE(settings.inletHeadGiven(), givenInletHead);
        QCOMPARE(settings.heatWanted, heat);
        // Expected visibility follows the rules of the settings page. For the row "one-pipe, with
        // consumers, heat 1": the heat check and the supply temperature are shown, while the
        // return method, the inlet head and the return temperature are hidden.
        QCOMPARE(Shown(s->returnMethodChoice), twoPipe);
        QCOMPARE(Shown(s->inletHeadEdit), twoPipe && givenInletHead);
        QCOMPARE(Shown(s->heatCheck), consumers);
        QCOMPARE(Shown(s->supplyTemperatureEdit), consumers && heat);
        QCOMPARE(Shown(s->supplyTemperatureLabel), consumers && heat);
        QCOMPARE(Shown(s->returnTemperatureEdit), consumers && heat && twoPipe);
        QCOMPARE(Shown(s->returnTemperatureLabel), consumers && heat && twoPipe);
        QVERIFY(Shown(s->outletHeadEdit) && Shown(s->pumpNodeEdit));
        // The visible controls stand one under the other, closed up under a hidden one, inside the page.
        QTest::qWait(10);  // the layout pass
        // Hidden controls stay in this list on purpose; StackedDownwards skips them.
        QVERIFY(
            StackedDownwards({s->schemeKindChoice, s->consumersChoice, s->pumpNodeEdit, s->outletHeadEdit,
                              s->returnMethodChoice, s->heatCheck, s->supplyTemperatureEdit, s->returnTemperatureEdit},
                             s));
        // Every visible child must lie wholly inside the page; on failure the message names the
        // child by its object name.
        for (QWidget* w : s->findChildren<QWidget*>())
            if (w->isVisible())
                QVERIFY2(s->rect().contains(QRect(w->mapTo(s, QPoint(0, 0)), w->size())), qPrintable(w->objectName()));
        // The control just above the heat check: the return method choice in two-pipe, the outlet
        // head edit otherwise, because the return method is hidden in one-pipe. The cast gives
        // both branches of the conditional one type.
        const QWidget* above = twoPipe ? static_cast<QWidget*>(s->returnMethodChoice) : s->outletHeadEdit;
        if (consumers)
            QVERIFY(s->heatCheck->mapTo(s, QPoint(0, 0)).y() > above->mapTo(s, QPoint(0, above->height())).y());

        QTabWidget* pages = main_.window->pages();
        // Tab indices come from the Page values, so this relies on the enum order matching the tab
        // order.
        QCOMPARE(pages->isTabVisible(int(MainWindow::Page::Consumers)), consumers);
        QCOMPARE(pages->isTabVisible(int(MainWindow::Page::ConsumerResults)), consumers);
        QVERIFY(pages->isTabVisible(int(MainWindow::Page::Segments)) &&
                pages->isTabVisible(int(MainWindow::Page::SegmentResults)));

        SchemeGrid* segments = main_.window->grid(GridKind::Segments);
        SchemeGrid* results = main_.window->grid(GridKind::SegmentResults);
        SchemeGrid* consumerResults = main_.window->grid(GridKind::ConsumerResults);
        using F = SegmentField;
        QCOMPARE(segments->isFieldVisible(F::EnteredReturnFlow), twoPipe);
        QCOMPARE(segments->isFieldVisible(F::ReturnRoughness), twoPipe);
        // The inlet node column is hidden in every combination.
        QVERIFY(segments->isFieldVisible(F::EnteredSupplyFlow) && !segments->isFieldVisible(F::InletNode));
        QCOMPARE(results->isFieldVisible(F::ReturnFlow), twoPipe);
        QCOMPARE(results->isFieldVisible(F::ReturnHeadOutletAfter), twoPipe);
        QCOMPARE(results->isFieldVisible(F::SupplyVelocity), true);
        QCOMPARE(results->isFieldVisible(F::ConsumerResistance), consumers);
        QCOMPARE(consumerResults->isFieldVisible(ConsumerField::Heat), heat);
        QVERIFY(consumerResults->isFieldVisible(ConsumerField::OutcomeText));

        // The column sets survive the table being rebuilt by a calculation.
        SummaryShown summary;
        // The calculation opens the summary as a modal dialog; without this watch the dialog would
        // wait in its loop and the test would hang.
        CaptureSummary(summary);
        main_.window->calculateCommand();
        // Checked again after the calculation rebuilt the tables, to prove the column sets are
        // reapplied.
        QCOMPARE(results->isFieldVisible(F::ReturnFlow), twoPipe);
        QCOMPARE(segments->isFieldVisible(F::EnteredReturnFlow), twoPipe);
    }

    // Answers 1 to 3 are the buttons in the order the question lists them; 0 is the row named
    // "closed without an answer", and it keeps the window open.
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
        // setValue alone does not mark the scheme; the typed key does. The later comparison
        // therefore uses the edit's current value rather than 55.5.
        QTest::keyClick(main_.window->settingsPage()->outletHeadEdit, Qt::Key_5);  // a typed key marks the scheme
        QVERIFY(main_.window->scheme().modified);
        // Puts a file into TEMP, so the check below shows that closing removes TEMP together with
        // its contents, and that a refused close leaves it.
        QFile::copy(path, main_.folder->path() + "/TEMP/_ot1.txt");

        ScriptedMessages messages({answer});
        // close() returns false when the close is refused, which is the case for "Отмена" and for
        // a box closed without an answer.
        QCOMPARE(main_.window->close(), closes);
        QCOMPARE(messages.calls().size(), size_t(1));
        QCOMPARE(messages.calls()[0].lines, QStringList{"   В схеме были сделаны изменения. Сохранить ? "});
        QCOMPARE(messages.calls()[0].buttons, QStringList({"   Сохранить   ", "   Не сохранять  ", "     Отмена    "}));
        QCOMPARE(QFileInfo::exists(main_.folder->path() + "/TEMP"), !closes);
        QCOMPARE(main_.window->isVisible(), !closes);

        Scheme reread;
        CalcSettings settings;
        // The scheme is reread from disk. Its outlet head matches the edited value only when
        // "Сохранить" wrote the file.
        QVERIFY(::LoadScheme(reread, path.toStdString(), settings, {}));
        QCOMPARE(settings.outletHead == main_.window->settingsPage()->outletHeadEdit->value(), saved);
    }

    void closingAnUnchangedSchemeAsksNothing() {
        ScriptedMessages messages;
        QVERIFY(main_.window->firstShowing(main_.folder->copy("demo.tvr")));
        QVERIFY(main_.window->close());
        QVERIFY(messages.calls().empty());
    }

    // Over an open scheme, a damaged file leaves that scheme open; started with one, the window stays empty.
    void loadingADamagedFileSaysSoAndKeepsWhatWasOpen() {
        {
            ScriptedMessages messages;
            const QString demo = main_.folder->copy("demo.tvr");
            QVERIFY(main_.window->firstShowing(demo));
            QVERIFY(main_.window->pages()->isVisible());
            const QString damaged = main_.folder->copy("damaged.tvr");
            // Only the load dialog gets the damaged file; every other caption gets an empty
            // string.
            SetFileDialogAnswerer([damaged](const QString& caption) {
                return caption == "Загрузить гидравлическую схему" ? damaged : QString();
            });
            main_.window->loadSchemeCommand();
            QVERIFY(messages.anyTextContains("Схема отсутствует или повреждена !"));
            QCOMPARE(messages.calls().back().caption, QString("Ошибка"));
            QVERIFY(main_.window->pages()->isVisible());
            // The scheme path is still the demo's, so the failed load replaced nothing.
            QCOMPARE(QString::fromStdString(main_.window->scheme().path), demo);
        }
        // Closing and showing again gives a new window with nothing open, which is needed for the
        // "started with a damaged file" half.
        main_.close();
        QVERIFY(main_.show());
        ScriptedMessages messages;
        QVERIFY(main_.window->firstShowing(main_.folder->copy("damaged.tvr")));
        QVERIFY(messages.anyTextContains("Схема отсутствует или повреждена !"));
        QVERIFY(!main_.window->pages()->isVisible());
        QVERIFY(!main_.window->document().isOpen());

        // With no scheme open, saving only says so.
        const size_t before = messages.calls().size();
        // Returns false and adds exactly one message, whose first line starts with the "not
        // created" text.
        QVERIFY(!main_.window->saveSchemeCommand());
        QVERIFY(messages.calls().size() == before + 1 &&
                messages.calls().back().lines.value(0).startsWith("Схема еще не создана"));
    }

    void calculationFillsTheResultGridsAndTheSummary() {
        ScriptedMessages messages;
        QVERIFY(main_.window->firstShowing(main_.folder->copy("demo.tvr")));
        SummaryShown summary;
        CaptureSummary(summary);
        // Opening the results page calculates without showing a summary, which is why the captured
        // title stays empty.
        main_.window->showPage(MainWindow::Page::SegmentResults);  // runs silently: the mark is set
        QVERIFY(summary.title.isEmpty());
        QVERIFY(!main_.window->scheme().recalcNeeded);
        // After that run, recalcNeeded is cleared and the calculation text file name is set.
        QVERIFY(!main_.window->calcState().CalcTextFile.empty());

        main_.window->calculateCommand();
        QCOMPARE(summary.title, QString("Расчет произведен !"));
        QVERIFY(summary.lines.startsWith("Расчет завершен."));
        // An explicit calculation shows the summary and leaves the results page current.
        QCOMPARE(main_.window->currentPage(), MainWindow::Page::SegmentResults);

        MemTableModel* results = main_.window->grid(GridKind::SegmentResults)->tableModel();
        QVERIFY(results->rowCount() > 10);
        using F = SegmentField;
        // Each of these fields in the first result row must be neither empty nor "0"; on failure
        // the message gives the field's stored name.
        for (F field : {F::SupplyFlow, F::SupplyVelocity, F::SupplySpecificLoss, F::TotalLoss, F::SupplyHeadInletBefore,
                        F::LossFromSource}) {
            const QString text = results->index(0, results->columnOf(field)).data().toString();
            QVERIFY2(!text.isEmpty() && text != "0", StoredName(field).data());
        }
        MemTableModel* consumers = main_.window->grid(GridKind::ConsumerResults)->tableModel();
        QVERIFY(consumers->rowCount() > 0);
        QVERIFY(consumers->index(0, consumers->columnOf(ConsumerField::AvailableHead)).data().toDouble() > 0);
        // A calculation writes results into the scheme, so it counts as a change.
        QVERIFY(main_.window->scheme().modified);
    }

    // The calculation holds the tables: the keyboard going to the wait window and the summary and back must not
    // repaint the grid (which would read a table being calculated); releasing the tables repaints it.
    void gridsStayStillWhileTheCalculationHoldsThem() {
        ScriptedMessages messages;
        QVERIFY(main_.window->firstShowing(main_.folder->copy("demo.tvr")));
        main_.window->showPage(MainWindow::Page::SegmentResults);
        SchemeGrid* grid = main_.window->grid(GridKind::SegmentResults);
        // The grid gets the keyboard first, and pending events are processed so that earlier
        // paints are not counted.
        grid->setFocus();
        QCoreApplication::processEvents();
        // Counts paint events of the grid and of every widget inside it, such as its viewport.
        // Each paint goes to `held` or `free` depending on whether the table reports
        // ControlsDisabled at that moment.
        struct PaintCount : QObject {
            SchemeGrid* grid;
            int held = 0, free = 0;
            bool eventFilter(QObject* o, QEvent* e) override {
                auto* w = qobject_cast<QWidget*>(o);
                if (e->type() != QEvent::Paint || !w || (w != grid && !grid->isAncestorOf(w))) return false;
                // The conditional picks which counter to increment. The filter returns false, so
                // the paint itself still goes ahead.
                ++(grid->tableModel()->table().ControlsDisabled() ? held : free);
                return false;
            }
        } paints;
        paints.grid = grid;
        // Installed on the application, so it sees the events of every object, the grid's children
        // included.
        qApp->installEventFilter(&paints);
        SummaryShown summary;
        CaptureSummary(summary);
        main_.window->calculateCommand();
        // Lets the repaint queued by releasing the tables run; `free` above zero proves it
        // happened.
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
        // Cleared after switching to the pump page, before the calculation command runs.
        main_.window->scheme().recalcNeeded = false;
        SummaryShown summary;
        CaptureSummary(summary);
        main_.window->calculateCommand();
        QCOMPARE(summary.title, QString("Расчет не произведен !"));
        QCOMPARE(main_.window->currentPage(), MainWindow::Page::Segments);
        // A refused calculation leaves CalcFailed set and moves to the segment tab, whichever tab
        // was current before.
        QVERIFY(main_.window->calcState().CalcFailed);
    }

    void wizardButtonsWalkThePages() {
        ScriptedMessages messages;
        QVERIFY(main_.window->firstShowing(main_.folder->copy("demo.tvr")));
        // Item 0 is "without consumers", which hides the consumer tabs.
        main_.window->settingsPage()->consumersChoice->setItemIndex(0, true);  // without consumers
        // Buttons are found by object name; QTest gets a null widget if a name does not match.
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
        // Answer 0, the box closed without a button, keeps the record just as "Не сохранять"-style
        // refusals do.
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
        Scheme& scheme = main_.window->scheme();
        // The page's own table is taken as a reference, so RecordCount later reflects the
        // deletion. Casting to MemTable gives the nested conditional one type.
        const MemTable& table = page == MainWindow::Page::Segments ? static_cast<const MemTable&>(scheme.segments)
                                : page == MainWindow::Page::Pumps  ? static_cast<const MemTable&>(scheme.devices)
                                                                   : static_cast<const MemTable&>(scheme.consumers);
        const int before = table.RecordCount();
        // Both marks are cleared, so the checks below show that only a confirmed deletion sets
        // them.
        main_.window->scheme().modified = main_.window->scheme().recalcNeeded = false;
        main_.window->showPage(page);
        SchemeGrid* grid = main_.window->grid(page == MainWindow::Page::Segments ? GridKind::Segments
                                              : page == MainWindow::Page::Pumps  ? GridKind::Pumps
                                                                                 : GridKind::Consumers);
        grid->setFocus();
        // Created after the loading scope, so the delete question is the only call counted.
        ScriptedMessages messages({answer});
        // The Delete key goes to the focused widget, so the grid must hold the focus for the
        // command to run.
        QCOMPARE(QApplication::focusWidget(), grid);
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(messages.calls().size(), size_t(1));
        QCOMPARE(messages.calls()[0].lines, QStringList{question});
        QCOMPARE(messages.calls()[0].caption, QString("Удаление"));
        QCOMPARE(messages.calls()[0].icon, MessageIcon::SignalLamp);
        const bool deleted = answer == 1;
        // The count drops by one only for answer 1.
        QCOMPARE(table.RecordCount(), before - (deleted ? 1 : 0));
        QCOMPARE(main_.window->scheme().modified, deleted);
        QCOMPARE(main_.window->scheme().recalcNeeded, deleted);
    }

    void recordButtonsOpenTheirDialogs() {
        ScriptedMessages messages;
        QVERIFY(main_.window->firstShowing(main_.folder->copy("demo.tvr")));
        const struct {
            MainWindow::Page page;
            const char* button;
            QString title;
        } commands[] = {
            {MainWindow::Page::Segments, "segmentAdd", "Добавление нового участка схемы"},
            {MainWindow::Page::Segments, "segmentChange", "Изменение характеристик участка схемы"},
            {MainWindow::Page::Segments, "groupChange", "Групповое изменение характеристик участков"},
            {MainWindow::Page::Pumps, "pumpAdd", "Добавление нового насоса"},
            {MainWindow::Page::Pumps, "pumpChange", "Изменение характеристик насоса"},
            {MainWindow::Page::Pumps, "terrainButton", "Ввод рельефа местности"},
            {MainWindow::Page::Consumers, "consumerAdd", "Добавление нового потребителя"},
            {MainWindow::Page::Consumers, "consumerChange", "Изменение потребителя"},
        };
        // Kept to show that cancelled dialogs add no segment.
        const int segments = main_.window->scheme().segments.RecordCount();
        for (const auto& c : commands) {
            main_.window->showPage(c.page);
            auto* button = main_.window->findChild<QPushButton*>(c.button);
            QVERIFY2(button && button->isVisible(), c.button);
            // A new watcher for each button, so `titles` holds only that button's dialog, and the
            // watcher's timer stops at the end of the iteration.
            OpenedDialogs opened;
            QTest::mouseClick(button, Qt::LeftButton);
            // QTRY_COMPARE retries until the dialog has opened and been cancelled, or until its
            // timeout expires.
            QTRY_COMPARE(opened.titles, QStringList{c.title});
        }
        // Each closed with "Отмена": nothing written.
        QCOMPARE(main_.window->scheme().segments.RecordCount(), segments);
        // Every dialog was cancelled, so the scheme stays unchanged.
        QVERIFY(!main_.window->scheme().modified);
    }

    void narrowWindowPutsTheSegmentCommandsARowHigher() {
        ScriptedMessages messages;
        QVERIFY(main_.window->firstShowing(main_.folder->copy("demo.tvr")));
        main_.window->showPage(MainWindow::Page::Segments);
        auto* box = main_.window->findChild<QWidget*>("segmentBox");
        auto* add = main_.window->findChild<QPushButton*>("segmentAdd");
        auto* group = main_.window->findChild<QPushButton*>("groupChange");
        auto* next = main_.window->findChild<QPushButton*>("segmentNext");
        // Every button whole inside the box, none squeezed below its own width.
        const auto allWhole = [box] {
            for (QPushButton* b : box->findChildren<QPushButton*>()) {
                const QRect r(b->mapTo(box, QPoint(0, 0)), b->size());
                if (b->isVisible() && (!box->rect().contains(r) || b->width() < b->minimumSizeHint().width()))
                    return false;
            }
            return true;
        };
        main_.window->resize(1600, 900);
        // At 1600 wide the commands and the wizard buttons share one row.
        QTRY_COMPARE(add->y(), next->y());
        QVERIFY(allWhole());
        // The eight buttons no longer fit one row on a 1024 x 768 screen: the commands go one row up, the wizard
        // buttons stay.
        main_.window->resize(1024, 700);
        // At 1024 wide the command buttons end above "Далее". "Групповое" stays on the same row as
        // "Добавить", to its right.
        QTRY_VERIFY(add->geometry().bottom() < next->y());
        QCOMPARE(group->y(), add->y());
        QVERIFY(add->x() < group->x());
        QVERIFY(allWhole());
        // At the window's minimum size the two rows still hold.
        main_.window->resize(main_.window->minimumSize());
        QTRY_VERIFY(add->geometry().bottom() < next->y());
        // Widening again brings the buttons back onto one row, so the move works both ways.
        main_.window->resize(1600, 900);
        QTRY_COMPARE(add->y(), next->y());
    }

    void keysRunThePageCommands() {
        ScriptedMessages messages;
        QVERIFY(main_.window->firstShowing(main_.folder->copy("demo.tvr")));
        const QString addSegment = "Добавление нового участка схемы";
        const QString changeSegment = "Изменение характеристик участка схемы";

        // A key as the user presses it once the window is back from the dialog the key before opened (the desktop
        // gives it the keyboard again; the test platform leaves that to the program).
        const auto press = [this](QWidget* w, Qt::Key key) {
            // Under the offscreen platform nothing hands the keyboard back after a dialog closes.
            // The window is therefore activated, and the test waits until it is the focus window
            // before pressing the key.
            main_.window->activateWindow();
            QTRY_VERIFY(QGuiApplication::focusWindow() == main_.window->windowHandle());
            w->setFocus();
            QTest::keyClick(w, key);
        };
        main_.window->showPage(MainWindow::Page::Segments);
        SchemeGrid* segments = main_.window->grid(GridKind::Segments);
        auto* next = main_.window->findChild<QPushButton*>("segmentNext");
        {
            OpenedDialogs opened;
            // Ins and F7 open the add dialog; Enter and F4 in the grid open the change dialog.
            // This gives the first four titles.
            for (Qt::Key key : {Qt::Key_Insert, Qt::Key_F7, Qt::Key_Return, Qt::Key_F4}) press(segments, key);
            press(next, Qt::Key_F4);      // F4 from anywhere on the tab
            // Enter on the "Далее" button presses it and goes to the pump page instead of opening
            // a dialog.
            press(next, Qt::Key_Return);  // Enter changes a segment only from the grid
            QCOMPARE(opened.titles, QStringList({addSegment, addSegment, changeSegment, changeSegment, changeSegment}));
        }
        QCOMPARE(main_.window->currentPage(), MainWindow::Page::Pumps);  // the Enter on "Далее"

        {
            OpenedDialogs opened;
            // In the pump grid, Enter opens the pump's change dialog.
            press(main_.window->grid(GridKind::Pumps), Qt::Key_Return);
            QCOMPARE(opened.titles, QStringList({"Изменение характеристик насоса"}));
        }
        {
            // The keys of a tab are not those of the others: on the settings tab Ins opens nothing.
            OpenedDialogs opened;
            main_.window->showPage(MainWindow::Page::Settings);
            press(main_.window->settingsPage()->outletHeadEdit, Qt::Key_Insert);
            // With nothing expected to open, this wait gives the 5 ms watcher several ticks to
            // catch a dialog that might still come.
            QTest::qWait(20);
            QVERIFY(opened.titles.isEmpty());
        }

        main_.window->showPage(MainWindow::Page::ConsumerResults);
        // F1 opens the help topic of the current tab, and each tab has its own.
        press(main_.window->grid(GridKind::ConsumerResults), Qt::Key_F1);
        QCOMPARE(CurrentHelpTopic(), QString("shag6"));
        main_.window->showPage(MainWindow::Page::Settings);
        press(main_.window->settingsPage()->outletHeadEdit, Qt::Key_F1);
        QCOMPARE(CurrentHelpTopic(), QString("shag2"));
    }

    void reportIsMadeAndOpenedOrTheFailureSaid() {
        ScriptedMessages messages;
        QVERIFY(main_.window->firstShowing(main_.folder->copy("demo.tvr")));
        QString opened;
        // Replaces the desktop opener, so the report is not handed to another program; it records
        // the path and reports success.
        main_.window->setDocumentOpener([&opened](const QString& path) {
            opened = path;
            return true;
        });
        main_.window->printReportCommand();
        QVERIFY(messages.calls().empty());
        // The report is written into the temp folder as a non-empty .doc file.
        QVERIFY(opened.startsWith(main_.window->tempFolder()) && opened.endsWith(".doc"));
        QVERIFY(QFileInfo(opened).size() > 0);

        // Without the template the report cannot be made. The opener is never called, and exactly
        // one message says so.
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
        // Reads only a CalcTextViewer and joins all its lines with newlines; any other modal
        // dialog is accepted unread.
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
    // One fixture for all slots; init shows it and cleanup closes it around each case.
    ShownMainWindow main_;
};

// QTEST_MAIN creates the application and runs every private slot in order. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
