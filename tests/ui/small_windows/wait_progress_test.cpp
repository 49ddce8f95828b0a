// The wait window and the progress window: showing, texts, layouts, and the Esc and cancel flags.
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "small_windows/frame_animation.h"
#include "small_windows/progress_window.h"
#include "small_windows/ui_wait_reporter.h"
#include "small_windows/wait_window.h"

class WaitProgressTest : public QObject {
    Q_OBJECT
private slots:
    // Both windows are process-wide instances that outlive each test, so they are hidden
    // afterwards; mode -1 hides the progress window.
    void cleanup() {
        WaitWindow::instance().hide();
        ShowProgress(-1, 0, 0, false, "");
    }

    void waitWindowShowsAndHides() {
        WaitWindow& window = WaitWindow::instance();
        // The wait window has a fixed 346 × 66 size, no frame, and stays above other windows.
        QCOMPARE(window.size(), QSize(346, 66));
        QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
        window.show("Произвожу расчет");
        QVERIFY(window.isVisible());
        QCOMPARE(window.text(), QString("Произвожу расчет"));
        // update replaces the text and returns true while no Esc has been pressed.
        QVERIFY(window.update("Расчет участка: 1-2"));
        QCOMPARE(window.text(), QString("Расчет участка: 1-2"));
        window.hide();
        QVERIFY(!window.isVisible());
    }

    void waitWindowEscFlag() {
        WaitWindow& window = WaitWindow::instance();
        window.show("Составляю список расчетов...");
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(window.isVisible());  // Esc never closes it
        // After an Esc every later update returns false; the flag does not reset itself after it
        // is read.
        QVERIFY(!window.update("Ищу расчет участка: 1-2"));
        QVERIFY(!window.update("Ищу расчет участка: 2-3"));
        // Showing again clears the flag; so does hiding.
        window.show("Снова");
        QVERIFY(window.update("Снова"));
        QTest::keyClick(&window, Qt::Key_Escape);
        window.hide();
        // update on the hidden window returns true and changes the text, but does not show the
        // window again.
        QVERIFY(window.update("Скрытое окно"));
        QVERIFY(!window.isVisible());
        QCOMPARE(window.text(), QString("Скрытое окно"));
    }

    void progressLayouts_data() {
        // Mode 1 shows the animation beside the gauge, mode 2 the gauge across the window, and
        // mode 3 the animation alone.
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("animation");
        QTest::addColumn<bool>("gauge");
        QTest::newRow("1: animation and gauge") << 1 << true << true;
        QTest::newRow("2: gauge across the width") << 2 << false << true;
        QTest::newRow("3: animation without gauge") << 3 << true << false;
    }
    void progressLayouts() {
        QFETCH(int, mode);
        QFETCH(bool, animation);
        QFETCH(bool, gauge);
        ProgressWindow& window = ProgressWindow::instance();
        // The arguments are read here as mode, position, maximum, whether the cancel button shows,
        // and text. ShowProgress returns true until a cancel is requested.
        QVERIFY(ShowProgress(mode, 0, 100, true, "Идет процесс. Подождите пожалуйста..."));
        QVERIFY(window.isVisible());
        QCOMPARE(window.size(), QSize(432, 106));
        auto* label = window.findChild<QLabel*>("text");
        auto* line = window.findChild<QFrame*>("line");
        auto* bar = window.findChild<QProgressBar*>("gauge");
        auto* cheetah = window.findChild<FrameAnimation*>("cheetah");
        QCOMPARE(label->text(), QString("Идет процесс. Подождите пожалуйста..."));
        QCOMPARE(bar->isVisible(), gauge);
        QCOMPARE(cheetah->isVisible(), animation);
        // The animation runs only in the layouts where it is shown.
        QCOMPARE(cheetah->isRunning(), animation);
        // The text, the line under it and the gauge under that, right of the animation or across the window.
        const auto at = [&window](QWidget* w) { return QRect(w->mapTo(&window, QPoint(0, 0)), w->size()); };
        // QTRY_VERIFY waits for the layout to settle after the window is shown.
        QTRY_VERIFY(at(line).top() > at(label).bottom());
        if (gauge) {
            QVERIFY(at(bar).top() > at(line).bottom());
            // The gauge starts where the line starts and is exactly as wide.
            QCOMPARE(at(bar).left(), at(line).left());
            QCOMPARE(at(bar).width(), at(line).width());
        }
        if (animation) {
            QVERIFY(at(label).left() > at(cheetah).right());
        } else {
            // Without the animation the text takes more than 90% of the window: 432 * 9 / 10 = 388
            // px.
            QVERIFY(at(label).width() > window.width() * 9 / 10);
        }
        // A mode above 3 keeps the layout.
        const QRect before = at(label);
        // Mode 4 changes the text but keeps the controls where the earlier mode put them.
        ShowProgress(4, 0, 100, true, "Тот же вид");
        QCOMPARE(at(label).left(), before.left());
        QCOMPARE(at(label).width(), before.width());
        QCOMPARE(cheetah->isVisible(), animation);
        QCOMPARE(bar->isVisible(), gauge);
    }

    void progressGaugeAndCancel() {
        ProgressWindow& window = ProgressWindow::instance();
        auto* bar = window.findChild<QProgressBar*>("gauge");
        auto* cancel = window.findChild<QPushButton*>("cancelButton");
        QVERIFY(ShowProgress(1, 0, 40, true, "Заполнение"));
        QVERIFY(cancel->isVisible());
        QCOMPARE(bar->maximum(), 40);
        // Mode 0 moves the gauge only: 10 of a maximum of 40 reads as 25%.
        QVERIFY(ShowProgress(0, 10, 0, true, ""));
        QCOMPARE(bar->value(), 10);
        QCOMPARE(bar->text(), QString("25%"));
        // Cancel leaves the window open; the request only shows up as false from the next
        // ShowProgress.
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(window.isVisible());
        QVERIFY(!ShowProgress(0, 11, 0, true, ""));

        // Esc requests the cancel as well; showing again clears it.
        QVERIFY(ShowProgress(1, 0, 40, true, "Заполнение"));
        QCOMPARE(bar->value(), 0);
        QVERIFY(ShowProgress(0, 1, 0, true, ""));
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!ShowProgress(0, 2, 0, true, ""));

        // Mode -1 hides the window and returns true; the animation stops and is left on frame 2.
        QVERIFY(ShowProgress(-1, 0, 0, false, ""));
        QVERIFY(!window.isVisible());
        auto* cheetah = window.findChild<FrameAnimation*>("cheetah");
        QVERIFY(!cheetah->isRunning());
        QCOMPARE(cheetah->frame(), 2);
        QVERIFY(ShowProgress(0, 5, 0, false, ""));  // hiding cleared the flag
    }

    void progressWithoutCancelButton() {
        ProgressWindow& window = ProgressWindow::instance();
        ShowProgress(2, 0, 10, false, "Без отмены");
        QVERIFY(!window.findChild<QPushButton*>("cancelButton")->isVisible());
        // Values beyond the gauge's range stop at its ends.
        ShowProgress(0, 25, 0, false, "");
        QCOMPARE(window.findChild<QProgressBar*>("gauge")->value(), 10);
    }

    // A window outside a running modal dialog takes no input: under a dialog the two windows belong to it.
    void usableUnderAModalDialog() {
        // exec blocks until the dialog is rejected, so the whole scenario runs from a zero timer
        // inside the dialog's event loop.
        QDialog dialog;
        dialog.setObjectName("RunningDialog");
        auto ownerName = [](QWidget& w) { return w.parentWidget() ? w.parentWidget()->objectName() : QString(); };
        bool answer = true;
        QString progressOwner, waitOwner;
        QTimer::singleShot(0, [&] {
            ShowProgress(1, 0, 10, true, "Заполнение таблицы");
            progressOwner = ownerName(ProgressWindow::instance());
            // The cancel click must reach the progress window while the dialog is modal; answer
            // becomes false only if it did.
            QTest::mouseClick(ProgressWindow::instance().findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
            answer = ShowProgress(0, 1, 10, true, "");
            ShowProgress(-1, 0, 0, false, "");
            WaitWindow::instance().show("Составляю список расчетов...");
            waitOwner = ownerName(WaitWindow::instance());
            WaitWindow::instance().hide();
            dialog.reject();
        });
        dialog.exec();
        // Both windows were parented to the running dialog, named "RunningDialog".
        QCOMPARE(progressOwner, QString("RunningDialog"));
        QCOMPARE(waitOwner, QString("RunningDialog"));
        QVERIFY(!answer);
        // Without a dialog the windows stand on their own again.
        WaitWindow::instance().show("Снова");
        // Once the dialog is gone, each window is shown again with no parent.
        QVERIFY(!WaitWindow::instance().parentWidget());
        ShowProgress(1, 0, 10, true, "Снова");
        QVERIFY(!ProgressWindow::instance().parentWidget());
    }

    void longTextsFitTheirLabels() {
        const QString text = "Идет процесс. Подождите пожалуйста...";
        WaitWindow::instance().show(text);
        ShowProgress(1, 0, 10, true, text);
        for (QWidget* window :
             {static_cast<QWidget*>(&WaitWindow::instance()), static_cast<QWidget*>(&ProgressWindow::instance())}) {
            auto* label = window->findChild<QLabel*>("text");
            QVERIFY(label);
            QCOMPARE(label->text(), text);
            // The label is at least as wide as the text's pixel advance, so the text is shown
            // whole rather than cut.
            QVERIFY(label->fontMetrics().horizontalAdvance(text) <= label->width());
        }
    }

    // The calls go through the WaitReporter base reference, so what is checked is how
    // UiWaitReporter's overrides forward them.
    void reporterForwardsToTheWindows() {
        UiWaitReporter reporter;
        WaitReporter& core = reporter;
        // Mode 1 shows the wait window with the text; mode 0 only updates it and returns false
        // after an Esc.
        QVERIFY(core.ShowWaitWindow(1, "Расчет участка: 1-2"));
        QCOMPARE(WaitWindow::instance().text(), QString("Расчет участка: 1-2"));
        QTest::keyClick(&WaitWindow::instance(), Qt::Key_Escape);
        QVERIFY(!core.ShowWaitWindow(0, "Расчет участка: 2-3"));
        // Mode -1 hides the window and returns true.
        QVERIFY(core.ShowWaitWindow(-1, ""));
        QVERIFY(!WaitWindow::instance().isVisible());
        // Other negative modes do nothing.
        QVERIFY(core.ShowWaitWindow(1, "Текст"));
        QVERIFY(core.ShowWaitWindow(-2, "Другой"));
        QVERIFY(WaitWindow::instance().isVisible());
        QCOMPARE(WaitWindow::instance().text(), QString("Текст"));
        QVERIFY(core.ShowWaitWindow(-1, ""));
        // ShowProgress on the reporter reaches the progress window, Esc included.
        QVERIFY(core.ShowProgress(3, 0, 5, true, "Заполнение таблицы"));
        QCOMPARE(ProgressWindow::instance().findChild<QLabel*>("text")->text(), QString("Заполнение таблицы"));
        QTest::keyClick(&ProgressWindow::instance(), Qt::Key_Escape);
        QVERIFY(!core.ShowProgress(0, 1, 5, true, ""));
    }
};

QTEST_MAIN(WaitProgressTest)
#include "wait_progress_test.moc"
