// Habits of a desktop program in the program as it starts: Enter presses the focused button, the keys of the menu,
// Tab through the settings tab, the tab captions and the dialogs on a 1024 x 768 screen, the help window's place.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "common/help.h"
#include "common/number_edit.h"
#include "grids/scheme_grid.h"
#include "main/main_window.h"
#include "main/main_window_fixture.h"
#include "main/settings_page.h"
#include "main/startup.h"
#include "model/settings_file.h"
#include "results/help_window.h"

using namespace mainwindowtest;

namespace {

// The area a window may take on a 1024 x 768 screen: the caption bar and a panel take the rest.
const QSize kSmallScreenWindow(1024, 700);

void PressEnter(QWidget* button) {
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
}

}  // namespace

class DesktopHabitsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(program_.start()); }
    void cleanup() { program_.close(); }

    void enterPressesTheWizardButtons() {
        ScriptedMessages messages;
        PressEnter(program_.window->settingsPage()->nextButton);
        QCOMPARE(program_.window->currentPage(), MainWindow::Page::Segments);
        PressEnter(program_.window->findChild<QPushButton*>("segmentNext"));
        QCOMPARE(program_.window->currentPage(), MainWindow::Page::Pumps);
        // On the pump tab Enter changes a pump, except on a button: there it is the button's.
        bool editorOpened = false;
        WhenWindowShows("pumpEditor", [&editorOpened](QWidget* w) {
            editorOpened = true;
            w->close();
        });
        PressEnter(program_.window->findChild<QPushButton*>("pumpBack"));
        QCOMPARE(program_.window->currentPage(), MainWindow::Page::Segments);
        QTest::qWait(30);
        QVERIFY(!editorOpened);
    }

    // Buttons of the dialogs and windows that do not press themselves on Enter as dialog buttons do.
    void enterPressesButtonsInEveryWindow_data() {
        QTest::addColumn<MainWindow::Page>("page");
        QTest::addColumn<QString>("opener");  // the main window's button that opens the window
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("button");
        QTest::newRow("terrain heights, Выход") << MainWindow::Page::Pumps << "terrainButton"
                                                << "terrainHeights"
                                                << "exitButton";
        QTest::newRow("calculation text, Закрыть")
            << MainWindow::Page::SegmentResults << "segmentResultsPrintCalculation"
            << "calcTextViewer"
            << "closeButton";
        QTest::newRow("summary, Ок") << MainWindow::Page::SegmentResults << "segmentResultsCalculate"
                                     << "summaryWindow"
                                     << "okButton";
        QTest::newRow("message box, Ок") << MainWindow::Page::Settings << ""
                                         << "messageWindow"
                                         << "button1";
    }

    void enterPressesButtonsInEveryWindow() {
        QFETCH(MainWindow::Page, page);
        QFETCH(QString, opener);
        QFETCH(QString, window);
        QFETCH(QString, button);
        program_.window->showPage(page);
        // Most of these windows live on the stack of the command that opens them: gone once they close.
        bool seen = false;
        QPointer<QWidget> shown;
        // The terrain heights window keeps its buttons off while it fills its list.
        const auto ready = [button](QWidget* w) {
            auto* b = w->findChild<QPushButton*>(button);
            return b && b->isEnabled();
        };
        WhenWindowShows(
            window,
            [&seen, &shown, button](QWidget* w) {
                seen = true;
                shown = w;
                PressEnter(w->findChild<QPushButton*>(button));
            },
            ready);
        if (opener.isEmpty())
            program_.window->saveSchemeCommand();  // its success message
        else
            QTest::mouseClick(program_.window->findChild<QPushButton*>(opener), Qt::LeftButton);
        QTRY_VERIFY(seen);
        QTRY_VERIFY(!shown || !shown->isVisible());
    }

    void menuKeys() {
        const std::pair<const char*, QKeySequence> keys[] = {
            {"newSchemeAction", QKeySequence("Ctrl+N")},   {"loadSchemeAction", QKeySequence("Ctrl+O")},
            {"saveSchemeAction", QKeySequence("Ctrl+S")},  {"saveSchemeAsAction", QKeySequence("Ctrl+Shift+S")},
            {"calculateAction", QKeySequence(Qt::Key_F9)},
        };
        QMenu* menu = program_.window->menuBar()->findChild<QMenu*>("menuScheme");
        for (const auto& [name, sequence] : keys) {
            auto* action = menu->findChild<QAction*>(name);
            QVERIFY2(action && menu->actions().contains(action), name);
            QCOMPARE(action->shortcut(), sequence);  // the menu shows it beside the item
        }
        // F9 calculates from any tab, as the result tabs' button does.
        QString title;
        WhenWindowShows("summaryWindow", [&title](QWidget* w) {
            title = w->findChild<QLabel*>("title")->text();
            w->close();
        });
        program_.window->settingsPage()->outletHeadEdit->setFocus();
        QTest::keyClick(program_.window->settingsPage()->outletHeadEdit, Qt::Key_F9);
        QCOMPARE(title, QString("Расчет произведен !"));
        QCOMPARE(program_.window->currentPage(), MainWindow::Page::SegmentResults);
    }

    void tabFollowsTheSettingsTabInScreenOrder() {
        SettingsPage* s = program_.window->settingsPage();
        ScriptedMessages messages;
        s->schemeKindChoice->setItemIndex(1, true);
        s->consumersChoice->setItemIndex(1, true);
        s->returnMethodChoice->setItemIndex(1, true);
        s->heatCheck->setChecked(true);
        emit s->heatCheck->clicked(true);
        program_.window->showPage(MainWindow::Page::Settings);
        // A window wide enough for the tab bar to need no scroll arrows (they would take a Tab stop).
        program_.window->showNormal();
        program_.window->resize(1600, 940);
        QTabBar* bar = program_.window->pages()->tabBar();
        bar->setFocus();
        QStringList visited;
        for (int i = 0; i < 11; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* f = QApplication::focusWidget();
            visited << (f == bar ? QString("tabBar") : f->objectName());
        }
        QCOMPARE(visited, QStringList({"schemeKindChoiceItem1", "consumersChoiceItem1", "pumpNodeEdit",
                                       "outletHeadEdit", "returnMethodChoiceItem1", "inletHeadEdit", "heatCheck",
                                       "supplyTemperatureEdit", "returnTemperatureEdit", "nextButton", "tabBar"}));
    }

    void captionsAreReadableOnASmallScreen_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("oneLine");
        QTest::newRow("1600 x 1000") << QSize(1600, 940) << true;
        QTest::newRow("1024 x 768") << kSmallScreenWindow << false;
    }

    void captionsAreReadableOnASmallScreen() {
        QFETCH(QSize, size);
        QFETCH(bool, oneLine);
        program_.window->showNormal();
        program_.window->resize(size);
        QTabWidget* pages = program_.window->pages();
        QTabBar* bar = pages->tabBar();
        QTRY_COMPARE(program_.window->size(), size);
        QTest::qWait(20);
        const QStringList captions = {"1. Настройки расчета",        "2. Участки схемы сети",
                                      "3. Подкачивающие насосы",     "4. Потребители",
                                      "Расчетная таблица - УЧАСТКИ", "Расчетная таблица - ПОТРЕБИТЕЛИ"};
        int right = 0;
        for (int i = 0; i < pages->count(); ++i) {
            QVERIFY(pages->isTabVisible(i));
            QCOMPARE(QString(bar->tabText(i)).replace('\n', ' '), captions[i]);
            QCOMPARE(!bar->tabText(i).contains('\n'), oneLine || i < 4);
            // Each caption whole inside its tab, every tab inside the bar: no scroll arrows.
            const QRect tab = bar->tabRect(i);
            const QSize text = bar->fontMetrics().size(0, bar->tabText(i));
            QVERIFY2(tab.width() >= text.width() && tab.height() >= text.height(), qPrintable(captions[i]));
            right = std::max(right, tab.right());
        }
        QVERIFY(bar->tabRect(0).left() >= 0);
        QVERIFY2(right < bar->width(), qPrintable(QString("%1 of %2").arg(right).arg(bar->width())));
    }

    // Every dialog fits a 1024 x 768 screen with its buttons inside it.
    void dialogsFitASmallScreen_data() {
        QTest::addColumn<MainWindow::Page>("page");
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("window");
        QTest::newRow("segment editor") << MainWindow::Page::Segments << "segmentAdd"
                                        << "segmentEditor";
        QTest::newRow("group change") << MainWindow::Page::Segments << "groupChange"
                                      << "groupChange";
        QTest::newRow("pump editor") << MainWindow::Page::Pumps << "pumpAdd"
                                     << "pumpEditor";
        QTest::newRow("terrain heights") << MainWindow::Page::Pumps << "terrainButton"
                                         << "terrainHeights";
        QTest::newRow("consumer editor") << MainWindow::Page::Consumers << "consumerAdd"
                                         << "consumerEditor";
        QTest::newRow("summary") << MainWindow::Page::SegmentResults << "segmentResultsCalculate"
                                 << "summaryWindow";
        QTest::newRow("calculation text") << MainWindow::Page::SegmentResults << "segmentResultsPrintCalculation"
                                          << "calcTextViewer";
        QTest::newRow("main line choice") << MainWindow::Page::SegmentResults << "segmentResultsPiezometer"
                                          << "mainLineChoice";
    }

    void dialogsFitASmallScreen() {
        QFETCH(MainWindow::Page, page);
        QFETCH(QString, opener);
        QFETCH(QString, window);
        program_.window->showPage(page);
        QSize size;
        QStringList outside;
        // The terrain heights window takes no closing while it fills its list (slow on a busy machine).
        const auto ready = [](QWidget* w) {
            auto* exit = w->findChild<QPushButton*>("exitButton");
            return !exit || exit->isEnabled();
        };
        WhenWindowShows(
            window,
            [&](QWidget* w) {
                size = w->frameGeometry().size();
                for (QPushButton* b : w->findChildren<QPushButton*>()) {
                    if (!b->isVisibleTo(w)) continue;
                    const QRect inWindow(b->mapTo(w, QPoint(0, 0)), b->size());
                    if (!w->rect().contains(inWindow)) outside << b->objectName();
                }
                w->close();
            },
            ready);
        QTest::mouseClick(program_.window->findChild<QPushButton*>(opener), Qt::LeftButton);
        QTRY_VERIFY(size.isValid());
        QVERIFY2(size.width() <= kSmallScreenWindow.width() && size.height() <= kSmallScreenWindow.height(),
                 qPrintable(QString("%1 x %2").arg(size.width()).arg(size.height())));
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(", ")));
    }

    void helpOpensCentredOverTheMainWindow() {
        const QRect screen = program_.window->screen()->availableGeometry();
        program_.window->showNormal();
        // Off the screen's middle, with room for the help window around its own middle.
        const QRect placed(screen.x() + 30, screen.y() + 20, screen.width() - 40, screen.height() - 40);
        program_.window->setGeometry(placed);
        QTRY_COMPARE(program_.window->geometry(), placed);
        program_.window->settingsPage()->outletHeadEdit->setFocus();
        QTest::keyClick(program_.window->settingsPage()->outletHeadEdit, Qt::Key_F1);
        HelpWindow* help = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* h = qobject_cast<HelpWindow*>(w); h && h->isVisible()) help = h;
        QVERIFY(help);
        QVERIFY(screen.contains(help->frameGeometry()));
        const QPoint offset = help->frameGeometry().center() - program_.window->frameGeometry().center();
        // Within the rounding of odd sizes and the frame.
        QVERIFY2(std::abs(offset.x()) <= 2 && std::abs(offset.y()) <= 2,
                 qPrintable(QString("%1, %2").arg(offset.x()).arg(offset.y())));
        help->close();
    }

private:
    ProgramWithDemo program_;
};

QTEST_MAIN(DesktopHabitsTest)
#include "desktop_habits_test.moc"
