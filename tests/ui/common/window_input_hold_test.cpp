// Holding a window's input back: keys, clicks and shortcuts of the held window are dropped, another window works on,
// and the window takes input again once the hold is over.
#include "common/window_input_hold.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

class WindowInputHoldTest : public QObject {
    Q_OBJECT
private slots:
    // One window is held, and its text field, button and window-level F9 shortcut must all ignore
    // input. A separate dialog must keep working.
    void heldWindowTakesNoInputOtherWindowsDo() {
        QWidget window;
        auto* edit = new QLineEdit(&window);
        auto* button = new QPushButton("Расчет", &window);
        button->move(0, 40);
        auto* command = new QAction(&window);
        command->setShortcut(QKeySequence(Qt::Key_F9));
        window.addAction(command);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Both spies exist before the hold, so the counts after it cover the held phase too and
        // must end at exactly 1.
        QSignalSpy clicked(button, &QPushButton::clicked), triggered(command, &QAction::triggered);

        QDialog other;
        auto* otherEdit = new QLineEdit(&other);
        {
            // The hold lasts to the end of this block; leaving the block ends it.
            const WindowInputHold hold(window);
            QTest::keyClicks(edit, "12");
            QTest::mouseClick(button, Qt::LeftButton);
            // F9 goes to the window itself, reaching the shortcut of the action added to it.
            QTest::keyClick(&window, Qt::Key_F9);
            QCOMPARE(edit->text(), QString());
            QCOMPARE(clicked.count(), 0);
            QCOMPARE(triggered.count(), 0);

            // other is a separate top-level dialog, not held, so typing into it works while the
            // hold is still in force.
            other.show();
            QTest::keyClicks(otherEdit, "34");
            QCOMPARE(otherEdit->text(), QString("34"));
            other.hide();
        }
        // Showing and hiding the other dialog moved activation away, so the test waits for the
        // window to be active again before sending input.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClicks(edit, "56");
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::keyClick(&window, Qt::Key_F9);
        QCOMPARE(edit->text(), QString("56"));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(triggered.count(), 1);
    }
};

QTEST_MAIN(WindowInputHoldTest)
#include "window_input_hold_test.moc"
