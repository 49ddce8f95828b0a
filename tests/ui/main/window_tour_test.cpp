// Every window of the program opened and closed with the keyboard alone and with the mouse alone, in the program
// as it starts: a window freed twice or used after it was freed shows here (and under the address checker).
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "grids/scheme_grid.h"
#include "main/main_window.h"
#include "main/main_window_fixture.h"
#include "main/startup.h"
#include "model/settings_file.h"

using namespace mainwindowtest;

namespace {

// Selects whether a trip is made with keys only or with clicks only. Every trip runs once with
// each.
enum class Hand { Keyboard, Mouse };

// Sends a key click, attaching the lowercase character for keys that carry no text on their own.
void Press(QWidget* w, int key, Qt::KeyboardModifiers modifiers = {}) {
    // Qt key codes for Cyrillic letters equal their Unicode points, 0x400 to 0x4FF. The text is
    // supplied here, lowercased, so a shortcut can match it: 0x041E is sent with text "о".
    if (key >= 0x400 && key < 0x500)  // a Cyrillic letter: Qt's test keys know no text for it
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key(key), QString(QChar(key)).toLower(), modifiers);
    else
        QTest::keyClick(w, Qt::Key(key), modifiers);
}

// Fails the test on a null button instead of clicking nothing.
void Click(QWidget* w) {
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton);
}

// Compares action texts with every '&' removed, so an item written "&Схема" matches "Схема".
// Returns null when no action matches.
QAction* MenuAction(const QWidget* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (QString(a->text()).remove('&') == text) return a;
    return nullptr;
}

// Clicks `title` in the menu bar and, when given, `item` in the menu it opens.
void ClickMenu(MainWindow* w, const QString& title, const QString& item = {}) {
    QMenuBar* bar = w->menuBar();
    QAction* top = MenuAction(bar, title);
    QVERIFY(top);
    // A click at the centre of the title's rectangle opens its menu. Without an item that click
    // alone is the action, as for "Выход".
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
    if (item.isEmpty()) return;
    QMenu* menu = top->menu();
    // The menu pops up asynchronously, so its item can only be clicked once it is visible.
    QTRY_VERIFY(menu->isVisible());
    QAction* a = MenuAction(menu, item);
    QVERIFY(a);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
}

// Gives `name` (a button of the main window) the focus and presses Enter, as a user who tabbed to it does.
void EnterOn(MainWindow* w, const char* name) {
    // The button is found by object name anywhere under the main window. A missing one fails the
    // test before any key is sent.
    auto* button = w->findChild<QPushButton*>(name);
    QVERIFY(button);
    button->setFocus();
    Press(button, Qt::Key_Return);
}

// The button `name` of `window`: Enter on it, as a user who tabbed to it does, or a click.
void PressOrClick(QWidget* window, const char* name, Hand hand) {
    auto* button = window->findChild<QPushButton*>(name);
    QVERIFY(button);
    // Click returns void, so returning its call ends the mouse branch.
    if (hand == Hand::Mouse) return Click(button);
    button->setFocus();
    Press(button, Qt::Key_Return);
}

// Returns the widget that holds the window's focus, or the window itself, so the key reaches what
// a user's key would reach.
QWidget* Focused(QWidget* window) {
    return window->focusWidget() ? window->focusWidget() : window;
}

// Looks first for a button whose object name is name, then for one whose visible text is name.
// This is how the help window's "Закрыть" is found.
QPushButton* ButtonNamed(QWidget* window, const QString& name) {
    if (auto* b = window->findChild<QPushButton*>(name)) return b;
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->text() == name) return b;
    return nullptr;
}

// Closes `window` with Esc, or by clicking its button `button`.
void CloseWith(QWidget* window, Hand hand, const QString& button, int key = Qt::Key_Escape) {
    // The keyboard hand sends key, Esc by default, to the focused widget. The message window
    // passes Return instead.
    if (hand == Hand::Keyboard)
        Press(Focused(window), key);
    else
        Click(ButtonNamed(window, button));
}

void CloseFileDialog(QWidget* window, Hand hand) {
    auto* box = window->findChild<QDialogButtonBox*>();
    // A dialog without a button box yields null, which the QVERIFY turns into a failure.
    QAbstractButton* cancel = box ? box->button(QDialogButtonBox::Cancel) : nullptr;
    QVERIFY(cancel);
    // Qt's own dialogs speak Russian.
    QCOMPARE(cancel->text().remove('&'), QString("Отмена"));
    if (hand == Hand::Keyboard)
        Press(Focused(window), Qt::Key_Escape);
    else
        Click(cancel);
}

// Describes one window: the page to start from, how to open and close it, and optionally a window
// opened from it.
struct Trip {
    const char* window;     // object name or class of the window
    MainWindow::Page page;  // where the user starts
    std::function<void(MainWindow*, Hand)> open;
    std::function<void(QWidget*, Hand)> close;
    // When set, openInner and closeInner must be set too. The inner window is closed before its
    // outer one.
    const char* inner = nullptr;  // a window opened from this one, closed before it
    std::function<void(QWidget*, Hand)> openInner = {};
    std::function<void(QWidget*, Hand)> closeInner = {};
};

// Pumps and Consumers map to their own grids; every other page maps to the segments grid.
SchemeGrid* GridOf(MainWindow* w, MainWindow::Page page) {
    return w->grid(page == MainWindow::Page::Pumps       ? GridKind::Pumps
                   : page == MainWindow::Page::Consumers ? GridKind::Consumers
                                                         : GridKind::Segments);
}

// A data-entry editor: Ins in its grid or its "Добавить" button; Esc or "Отмена".
Trip Editor(const char* window, MainWindow::Page page, const char* addButton) {
    // With the keyboard the grid gets the focus first, so Insert reaches the grid and not the
    // page.
    return {window, page,
            [page, addButton](MainWindow* w, Hand hand) {
                if (hand == Hand::Keyboard) {
                    GridOf(w, page)->setFocus();
                    Press(GridOf(w, page), Qt::Key_Insert);
                } else {
                    Click(w->findChild<QPushButton*>(addButton));
                }
            },
            [](QWidget* d, Hand hand) { CloseWith(d, hand, "cancelButton"); }};
}

// Built once on first call. The list order gives each trip the index used in the row names and
// fetched by the test.
const QList<Trip>& Trips() {
    using Page = MainWindow::Page;
    static const QList<Trip> trips = {
        {"aboutBox", Page::Settings,
         [](MainWindow* w, Hand hand) {
             if (hand == Hand::Keyboard)
                 Press(w, 0x041E, Qt::AltModifier);  // Alt+О
             else
                 ClickMenu(w, "О программе");
         },
         [](QWidget* d, Hand hand) { CloseWith(d, hand, "okButton"); }},
        {"helpWindow", Page::Settings,
         [](MainWindow* w, Hand hand) {
             if (hand == Hand::Keyboard)
                 Press(Focused(w), Qt::Key_F1);
             else
                 ClickMenu(w, "Помощь");
         },
         [](QWidget* d, Hand hand) { CloseWith(d, hand, "Закрыть"); }},
        {"QFileDialog", Page::Settings,
         [](MainWindow* w, Hand hand) {
             if (hand == Hand::Keyboard)
                 Press(Focused(w), Qt::Key_O, Qt::ControlModifier);
             else
                 ClickMenu(w, "Схема", "Загрузить");
         },
         CloseFileDialog},
        {"QFileDialog", Page::Segments,
         [](MainWindow* w, Hand hand) {
             if (hand == Hand::Keyboard)
                 Press(Focused(w), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
             else
                 ClickMenu(w, "Схема", "Сохранить как...");
         },
         CloseFileDialog},
        {"messageWindow", Page::Pumps,
         [](MainWindow* w, Hand hand) {
             if (hand == Hand::Keyboard)
                 Press(Focused(w), Qt::Key_S, Qt::ControlModifier);
             else
                 ClickMenu(w, "Схема", "Сохранить");
         },
         [](QWidget* d, Hand hand) { CloseWith(d, hand, "button1", Qt::Key_Return); }},
        {"summaryWindow", Page::SegmentResults,
         [](MainWindow* w, Hand hand) {
             if (hand == Hand::Keyboard)
                 Press(Focused(w), Qt::Key_F9);
             else
                 Click(w->findChild<QPushButton*>("segmentResultsCalculate"));
         },
         [](QWidget* d, Hand hand) { CloseWith(d, hand, "okButton"); }},
        {"calcTextViewer", Page::ConsumerResults,
         [](MainWindow* w, Hand hand) {
             if (hand == Hand::Keyboard)
                 EnterOn(w, "consumerResultsPrintCalculation");
             else
                 Click(w->findChild<QPushButton*>("consumerResultsPrintCalculation"));
         },
         [](QWidget* d, Hand hand) { CloseWith(d, hand, "closeButton"); }},
        {"mainLineChoice", Page::SegmentResults,
         [](MainWindow* w, Hand hand) { PressOrClick(w, "segmentResultsPiezometer", hand); },
         [](QWidget* d, Hand hand) { CloseWith(d, hand, "linesCancelButton"); }},
        {"piezometricGraph", Page::ConsumerResults,
         [](MainWindow* w, Hand hand) {
             // The most loaded main line, whole: "Далее", then "Построить".
             WhenWindowShows("mainLineChoice", [hand](QWidget* choice) {
                 PressOrClick(choice, "nextButton", hand);
                 PressOrClick(choice, "buildButton", hand);
             });
             PressOrClick(w, "consumerResultsPiezometer", hand);
         },
         [](QWidget* d, Hand hand) { CloseWith(d, hand, "exitButton"); }},
        Editor("segmentEditor", Page::Segments, "segmentAdd"),
        {"segmentEditor", Page::Segments, Editor("", Page::Segments, "segmentAdd").open,
         [](QWidget* d, Hand hand) { CloseWith(d, hand, "cancelButton"); }, "roughnessTable",
         [](QWidget* d, Hand hand) {
             // roughnessButton is looked up without a check, so it must exist in the segment
             // editor.
             auto* button = d->findChild<QPushButton*>("roughnessButton");
             if (hand == Hand::Mouse) return Click(button);
             button->setFocus();
             Press(button, Qt::Key_Return);
         },
         [](QWidget* d, Hand hand) { CloseWith(d, hand, "cancelButton"); }},
        {"segmentEditor", Page::Segments, Editor("", Page::Segments, "segmentAdd").open,
         [](QWidget* d, Hand hand) { CloseWith(d, hand, "cancelButton"); }, "pipeChooser",
         [](QWidget* d, Hand hand) { PressOrClick(d, "supplyPipeButton", hand); },
         [](QWidget* d, Hand hand) { CloseWith(d, hand, "cancelButton"); }},
        {"diameterSelection", Page::Segments,
         [](MainWindow* w, Hand hand) { PressOrClick(w, "selectDiameters", hand); },
         [](QWidget* d, Hand hand) { CloseWith(d, hand, "cancelButton"); }},
        {"consumerImport", Page::Consumers, [](MainWindow* w, Hand hand) { PressOrClick(w, "consumerImport", hand); },
         [](QWidget* d, Hand hand) { CloseWith(d, hand, "cancelButton"); }, "QFileDialog",
         [](QWidget* d, Hand hand) { PressOrClick(d, "openButton", hand); }, CloseFileDialog},
        {"QFileDialog", Page::SegmentResults,
         [](MainWindow* w, Hand hand) { PressOrClick(w, "segmentResultsExport", hand); }, CloseFileDialog},
        {"QFileDialog", Page::ConsumerResults,
         [](MainWindow* w, Hand hand) { PressOrClick(w, "consumerResultsSaveReport", hand); }, CloseFileDialog},
        Editor("pumpEditor", Page::Pumps, "pumpAdd"),
        Editor("consumerEditor", Page::Consumers, "consumerAdd"),
        {"groupChange", Page::Segments,
         [](MainWindow* w, Hand hand) {
             if (hand == Hand::Keyboard)
                 EnterOn(w, "groupChange");
             else
                 Click(w->findChild<QPushButton*>("groupChange"));
         },
         [](QWidget* d, Hand hand) { CloseWith(d, hand, "cancelButton"); }},
        {"terrainHeights", Page::Pumps,
         [](MainWindow* w, Hand hand) {
             if (hand == Hand::Keyboard)
                 EnterOn(w, "terrainButton");
             else
                 Click(w->findChild<QPushButton*>("terrainButton"));
         },
         [](QWidget* d, Hand hand) { CloseWith(d, hand, "exitButton"); }, "terrainGroupInput",
         [](QWidget* d, Hand hand) {
             // Like roughnessButton, groupInputButton is looked up without a null check.
             auto* button = d->findChild<QPushButton*>("groupInputButton");
             if (hand == Hand::Mouse) return Click(button);
             button->setFocus();
             Press(button, Qt::Key_Return);
         },
         [](QWidget* d, Hand hand) { CloseWith(d, hand, "exitButton"); }},
        {"mainWindow",
         Page::Settings,
         [](MainWindow* w, Hand hand) {
             if (hand == Hand::Keyboard)
                 Press(w, 0x0412, Qt::AltModifier);  // Alt+В, "Выход"
             else
                 ClickMenu(w, "Выход");
         },
         {}},
    };
    return trips;
}

}  // namespace

// Registers Hand as a metatype, which QTest needs to hold it in a data column and to QFETCH it.
Q_DECLARE_METATYPE(Hand)

class WindowTourTest : public QObject {
    Q_OBJECT
private slots:
    // Every row starts the program with its demo anew and closes it afterwards, so no window from
    // one row lingers into the next.
    void init() { QVERIFY(program_.start()); }
    void cleanup() { program_.close(); }

    void everyWindowOpensAndCloses_data() {
        QTest::addColumn<int>("trip");
        QTest::addColumn<Hand>("hand");
        // Each trip gives two rows, for example "0 aboutBox, keyboard" and "0 aboutBox, mouse".
        // The index in the name ties a failing row to its entry in Trips.
        for (int i = 0; i < Trips().size(); ++i) {
            const Trip& t = Trips()[i];
            const QString name = QString(t.window) + (t.inner ? QString(" and ") + t.inner : QString());
            QTest::addRow("%d %s, keyboard", i, qPrintable(name)) << i << Hand::Keyboard;
            QTest::addRow("%d %s, mouse", i, qPrintable(name)) << i << Hand::Mouse;
        }
    }

    void everyWindowOpensAndCloses() {
        QFETCH(int, trip);
        QFETCH(Hand, hand);
        const Trip& t = Trips()[trip];
        // Focus on the current page lets keyboard shortcuts reach the main window as they would
        // after a real start.
        program_.window->showPage(t.page);
        program_.window->pages()->currentWidget()->setFocus();
        // A QPointer turns null once its window is freed, so a freed window counts as closed
        // instead of being dereferenced.
        QPointer<QWidget> outer, inner;  // null once a window is freed
        bool outerShown = false, innerShown = false;
        // The handlers are set up before open, since a modal window opened by open may keep open
        // from returning until something closes it.
        if (t.close) {
            // A window that fills itself first (the terrain heights) is used once its commands are on.
            const auto ready = [](QWidget* w) {
                // Windows without an exitButton count as ready at once. The terrain heights window
                // waits until its exit is enabled.
                auto* exit = w->findChild<QPushButton*>("exitButton");
                return !exit || exit->isEnabled();
            };
            WhenWindowShows(
                t.window,
                [&](QWidget* w) {
                    outer = w;
                    outerShown = true;
                    if (t.inner) {
                        // The inner handler is installed before openInner so that it is already
                        // waiting when the inner window appears.
                        WhenWindowShows(t.inner, [&](QWidget* i) {
                            inner = i;
                            innerShown = true;
                            t.closeInner(i, hand);
                        });
                        t.openInner(w, hand);
                        // The inner window must have appeared and then be freed or hidden before
                        // the outer one is closed.
                        QTRY_VERIFY(innerShown && (!inner || !inner->isVisible()));
                    }
                    t.close(w, hand);
                },
                ready);
        }
        t.open(program_.window, hand);
        // Only the exit trip has no close function. It passes once the main window has hidden.
        if (!t.close) {  // the main window itself
            QTRY_VERIFY(!program_.window->isVisible());
            return;
        }
        QTRY_VERIFY(outerShown);
        // The outer window may be freed (null pointer) or merely hidden; both count as closed.
        QTRY_VERIFY(!outer || !outer->isVisible());
        QVERIFY(!t.inner || innerShown);
        QVERIFY(program_.window->isVisible());
        // Waits until no modal window remains, so a dialog that stayed open fails here instead of
        // blocking the next row.
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    }

private:
    ProgramWithDemo program_;
};

QTEST_MAIN(WindowTourTest)
#include "window_tour_test.moc"
