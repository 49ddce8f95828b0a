// The message box: text, picture and the row of buttons as its sizing rules have them, button numbering, Esc and
// the answering hook.
#include "small_windows/message_box.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>

#include "small_windows/frame_animation.h"
#include "small_windows/message_window.h"

namespace {

// Buttons are numbered from 1 and found by the object name "button1", "button2" and so on, the
// same numbers ShowMessageBox returns.
QPushButton* Button(MessageWindow& box, int k) {
    return box.findChild<QPushButton*>(QString("button%1").arg(k));
}
QLabel* Label(MessageWindow& box) {
    return box.findChild<QLabel*>("text");
}

// Runs `action` on the message box as soon as it is shown by the next ShowMessageBox.
void OnNextBox(std::function<void(MessageWindow&)> action) {
    // A zero timer fires only once ShowMessageBox's modal loop is running, so at that point
    // activeModalWidget is the new box. A failed QVERIFY here only leaves the callback.
    QTimer::singleShot(0, [action] {
        auto* box = qobject_cast<MessageWindow*>(QApplication::activeModalWidget());
        QVERIFY(box);
        QVERIFY(QTest::qWaitForWindowActive(box));
        action(*box);
    });
}

}  // namespace

class MessageBoxTest : public QObject {
    Q_OBJECT
private slots:
    // The answering hook is global, so it is reset after each test; otherwise a hook set in one
    // test would answer the boxes of the next.
    void cleanup() { SetMessageBoxAnswerer({}); }

    void textAboveACentredRowOfButtons() {
        MessageWindow box;
        // The last argument is the font size F = 10, which makes G = 8.
        box.setup({"", "   Удалить участок ?   ", ""}, {"   Удалить   ", "   Отмена   "}, "Удаление", MessageIcon::None,
                  10);
        QLabel* label = Label(box);
        // A button is G = F - 2 px per character of its caption, plus 6, and 41 px high.
        QCOMPARE(Button(box, 1)->size(), QSize(8 * 13 + 6, 41));
        QCOMPARE(Button(box, 2)->size(), QSize(8 * 12 + 6, 41));
        QVERIFY(Button(box, 1)->y() > label->geometry().bottom());
        QCOMPARE(Button(box, 2)->y(), Button(box, 1)->y());
        // The gap between neighbouring buttons is G = 8 px.
        QCOMPARE(Button(box, 2)->x() - Button(box, 1)->geometry().right() - 1, 8);
        // The left margin of the first button equals the right margin of the last, so the row is
        // centred.
        QCOMPARE(Button(box, 1)->x(), box.width() - Button(box, 2)->geometry().right() - 1);
        QVERIFY(box.rect().contains(label->geometry()));
        QVERIFY(label->width() >= label->sizeHint().width());
        QVERIFY(box.rect().contains(Button(box, 2)->geometry()));
        QVERIFY(Button(box, 1)->isVisibleTo(&box));
        // A third button exists even with two captions, but stays hidden: unused slots are kept,
        // not deleted.
        QVERIFY(!Button(box, 3)->isVisibleTo(&box));
        QCOMPARE(box.windowTitle(), QString("Удаление"));
        // Equal minimum and maximum sizes mean the box cannot be resized.
        QCOMPARE(box.minimumSize(), box.maximumSize());
    }

    void labelLines() {
        MessageWindow box;
        box.setup({"", "Программа уже запущена !", ""}, {"   Отмена   "}, "Ошибка", MessageIcon::SignalLamp);
        // The lines are joined with "\n", so the empty first and last lines become a leading and a
        // trailing newline.
        QCOMPARE(Label(box)->text(), QString("\nПрограмма уже запущена !\n"));
        // A second setup on the same box replaces the text. Without the font argument the default
        // size applies.
        box.setup({"Одна строка"}, {"Ок"}, "", MessageIcon::None);
        QCOMPARE(Label(box)->text(), QString("Одна строка"));
    }

    // Each row gives the icon and the object name of the one control expected to show; an empty
    // name means that no picture control shows.
    void pictureLeftOfTheText_data() {
        QTest::addColumn<MessageIcon>("icon");
        QTest::addColumn<QString>("control");
        QTest::newRow("warning triangle") << MessageIcon::WarningTriangle << "picture";
        QTest::newRow("information bubble") << MessageIcon::InfoBubble << "picture";
        // A Blank icon still shows the "picture" control, so the text sits where it would sit
        // beside a picture.
        QTest::newRow("empty picture keeps its place") << MessageIcon::Blank << "picture";
        QTest::newRow("turning information sign") << MessageIcon::InfoSign << "informationSign";
        QTest::newRow("blinking lamp") << MessageIcon::SignalLamp << "signalLamp";
        QTest::newRow("no picture") << MessageIcon::None << "";
    }
    void pictureLeftOfTheText() {
        QFETCH(MessageIcon, icon);
        QFETCH(QString, control);
        MessageWindow box;
        // A box used before keeps nothing of the earlier message's picture.
        box.setup({"", "Прежнее", ""}, {"   Ok   "}, "", MessageIcon::SignalLamp);
        box.setup({"", "Текст сообщения", "второй строкой", ""}, {"   Ok   "}, "", icon);
        QLabel* label = Label(box);
        // Exactly the expected one of the three picture controls is visible, and with None all
        // three are hidden.
        for (const char* name : {"picture", "informationSign", "signalLamp"}) {
            QWidget* w = box.findChild<QWidget*>(name);
            QCOMPARE(w->isVisibleTo(&box), control == name);
        }
        QVERIFY(box.rect().contains(label->geometry()));
        if (control.isEmpty()) return;
        QWidget* picture = box.findChild<QWidget*>(control);
        QVERIFY(picture->x() > 0);
        QVERIFY(picture->geometry().right() < label->x());
        // The picture's vertical centre lies within 1 px of the text's, for a text of two lines.
        QVERIFY(std::abs(picture->geometry().center().y() - label->geometry().center().y()) <= 1);
        QVERIFY(box.rect().contains(picture->geometry()));
        // The lamp is 64 × 35, the turning sign 24 × 24, and the other pictures 64 × 64.
        QCOMPARE(picture->size(), icon == MessageIcon::SignalLamp ? QSize(64, 35)
                                  : icon == MessageIcon::InfoSign ? QSize(24, 24)
                                                                  : QSize(64, 64));
        // The information sign is a FrameAnimation, and it runs as soon as the box is set up.
        if (icon == MessageIcon::InfoSign) QVERIFY(static_cast<FrameAnimation*>(picture)->isRunning());
    }

    // No font size is given, and the widths below use G = 8, as with F = 10.
    void rowWiderThanTextSetsTheWidth() {
        MessageWindow box;
        box.setup({"", "Да", ""}, {"   Сохранить   ", "   Не сохранять  ", "     Отмена    "}, "Внимание",
                  MessageIcon::None);
        // The row and G = 8 px on either side of it.
        const int rowWidth = (8 * 15 + 6) + (8 * 17 + 6) + (8 * 15 + 6) + 2 * 8;
        QCOMPARE(box.width(), rowWidth + 16);
        QCOMPARE(Button(box, 1)->x(), box.width() - Button(box, 3)->geometry().right() - 1);
    }

    void emptyCaptionSlotIsCountedButHidden() {
        MessageWindow box;
        // The text is longer than the row, so here the text, not the buttons, sets the width.
        box.setup({"", "Текст сообщения, который длиннее ряда кнопок", ""}, {"A", "", "B"}, "", MessageIcon::None);
        // An empty caption still gets a button of 0 × 8 + 6 = 6 px, which is kept hidden.
        QCOMPARE(Button(box, 2)->width(), 6);
        QVERIFY(!Button(box, 2)->isVisibleTo(&box));
        QVERIFY(Button(box, 3)->isVisibleTo(&box));
        // The hidden button keeps its 6 px and the gaps on either side.
        QCOMPARE(Button(box, 3)->x() - Button(box, 1)->geometry().right() - 1, 8 + 6 + 8);
        QCOMPARE(Button(box, 1)->x(), box.width() - Button(box, 3)->geometry().right() - 1);
    }

    void atMostTenButtons() {
        MessageWindow box;
        // Eleven captions are given, but only the first ten get buttons; the eleventh is dropped.
        box.setup({"", "Много", ""}, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}, "", MessageIcon::None);
        QCOMPARE(Button(box, 10)->text(), QString("10"));
        QVERIFY(Button(box, 10)->isVisibleTo(&box));
        QCOMPARE(box.findChildren<QPushButton*>().size(), 10);
    }

    void fontSizeDrivesWidths() {
        MessageWindow box;
        // F = 14 gives G = 12: "   Ok   " has 8 characters, so the button is 8 × 12 + 6 = 102 px.
        box.setup({"", "Текст", ""}, {"   Ok   "}, "", MessageIcon::None, 14);
        QCOMPARE(Button(box, 1)->width(), 12 * 8 + 6);
        QCOMPARE(Label(box)->font().pointSize(), 14);
        QCOMPARE(Button(box, 1)->font().pointSize(), 14);
    }

    // ShowMessageBox returns the number of the pressed button. Button 1 has the focus when the box
    // opens, and button 3 still counts as 3 after the hidden second slot.
    void pressedButtonNumbers() {
        OnNextBox([](MessageWindow& box) {
            QVERIFY(Button(box, 1)->hasFocus());
            QTest::mouseClick(Button(box, 3), Qt::LeftButton);
        });
        QCOMPARE(ShowMessageBox({"Выберите"}, {"A", "", "B"}, "", MessageIcon::InfoSign), 3);

        // Esc and closing the window both return 0, a number that no button has.
        OnNextBox([](MessageWindow& box) { QTest::keyClick(&box, Qt::Key_Escape); });
        QCOMPARE(ShowMessageBox({"Текст"}, {"   Да   ", "   Нет   "}, "", MessageIcon::SignalLamp), 0);

        OnNextBox([](MessageWindow& box) { box.close(); });
        QCOMPARE(ShowMessageBox({"Текст"}, {"   Да   ", "   Нет   "}, "", MessageIcon::SignalLamp), 0);
    }

    void keyboardPressesFocusedButton() {
        OnNextBox([](MessageWindow& box) {
            // Tab moves the focus from button 1 to button 2. Return, and in the next case Space,
            // press whichever button has the focus.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(Button(box, 2)->hasFocus());
            QTest::keyClick(Button(box, 2), Qt::Key_Return);
        });
        QCOMPARE(ShowMessageBox({"Текст"}, {"   Сохранить   ", "   Не сохранять"}, "", MessageIcon::InfoSign), 2);
        OnNextBox([](MessageWindow& box) { QTest::keyClick(Button(box, 1), Qt::Key_Space); });
        QCOMPARE(ShowMessageBox({"Текст"}, {"   Сохранить   ", "   Не сохранять"}, "", MessageIcon::InfoSign), 1);
    }

    // With a hook set, ShowMessageBox opens no window. It hands the hook its lines, buttons,
    // caption and icon, and returns the hook's number.
    void answererReplacesTheWindow() {
        MessageBoxCall seen;
        SetMessageBoxAnswerer([&seen](const MessageBoxCall& call) {
            seen = call;
            return 2;
        });
        QCOMPARE(ShowMessageBox({"Удалить ?"}, {"   Удалить   ", "   Отмена   "}, "Удаление", MessageIcon::SignalLamp),
                 2);
        QCOMPARE(seen.lines, QStringList{"Удалить ?"});
        QCOMPARE(seen.buttons, QStringList({"   Удалить   ", "   Отмена   "}));
        QCOMPARE(seen.caption, QString("Удаление"));
        QCOMPARE(seen.icon, MessageIcon::SignalLamp);
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(MessageBoxTest)
#include "message_box_test.moc"
