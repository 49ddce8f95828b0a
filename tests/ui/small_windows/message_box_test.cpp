// The message box: layout figures, pictures, button numbering, Esc and the answering hook.
#include "small_windows/message_box.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "small_windows/frame_animation.h"
#include "small_windows/message_window.h"

namespace {

QPushButton* Button(MessageWindow& box, int k) {
    return box.findChild<QPushButton*>(QString("button%1").arg(k));
}
QLabel* Label(MessageWindow& box) {
    return box.findChild<QLabel*>("text");
}

// Runs `action` on the message box as soon as it is shown by the next ShowMessageBox.
void OnNextBox(std::function<void(MessageWindow&)> action) {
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
    void cleanup() { SetMessageBoxAnswerer({}); }

    void workedExampleLayout() {
        MessageWindow box;
        box.setup({"", "   Удалить участок ?   ", ""}, {"   Удалить   ", "   Отмена   "}, "Удаление", MessageIcon::None,
                  10);
        QLabel* label = Label(box);
        QCOMPARE(label->pos(), QPoint(20, 10));
        QCOMPARE(Button(box, 1)->width(), 110);
        QCOMPARE(Button(box, 2)->width(), 102);
        QCOMPARE(Button(box, 1)->height(), 41);
        const int buttonTop = label->y() + label->height() + 10;
        QCOMPARE(Button(box, 1)->y(), buttonTop);
        QCOMPARE(Button(box, 2)->y(), buttonTop);
        const int rowWidth = 220;
        int width = label->width() + 20 + 0 + 20;
        if (width < rowWidth) width = rowWidth + 2 * 8;
        QCOMPARE(box.width(), width);
        QCOMPARE(box.height(), label->y() + label->height() + 8 + 41 + 8);
        QCOMPARE(Button(box, 1)->x(), (width - rowWidth) / 2);
        QCOMPARE(Button(box, 2)->x(), Button(box, 1)->x() + 118);
        QVERIFY(Button(box, 1)->isVisibleTo(&box));
        QVERIFY(!Button(box, 3)->isVisibleTo(&box));
        QCOMPARE(box.windowTitle(), QString("Удаление"));
        QCOMPARE(box.minimumSize(), box.maximumSize());
    }

    void labelLines() {
        MessageWindow box;
        box.setup({"", "Программа уже запущена !", ""}, {"   Отмена   "}, "Ошибка", MessageIcon::SignalLamp);
        QCOMPARE(Label(box)->text(), QString("\nПрограмма уже запущена !\n"));
        box.setup({"Одна строка"}, {"Ок"}, "", MessageIcon::None);
        QCOMPARE(Label(box)->text(), QString("Одна строка"));
    }

    void picturePlacement_data() {
        QTest::addColumn<MessageIcon>("icon");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("pictureWidth");
        QTest::newRow("warning triangle") << MessageIcon::WarningTriangle << "picture" << 64;
        QTest::newRow("information bubble") << MessageIcon::InfoBubble << "picture" << 64;
        QTest::newRow("empty picture keeps its place") << MessageIcon::Blank << "picture" << 64;
        QTest::newRow("turning information sign") << MessageIcon::InfoSign << "informationSign" << 24;
        QTest::newRow("blinking lamp") << MessageIcon::SignalLamp << "signalLamp" << 64;
        QTest::newRow("no picture") << MessageIcon::None << "" << 0;
    }
    void picturePlacement() {
        QFETCH(MessageIcon, icon);
        QFETCH(QString, control);
        QFETCH(int, pictureWidth);
        MessageWindow box;
        box.setup({"", "Текст сообщения", "второй строкой", ""}, {"   Ok   "}, "", icon);
        QLabel* label = Label(box);
        QCOMPARE(label->x(), pictureWidth + 20);
        const int rowWidth = 8 * 8 + 6;
        int width = label->width() + 20 + pictureWidth + 20;
        if (width < rowWidth) width = rowWidth + 16;
        QCOMPARE(box.width(), width);
        for (const char* name : {"picture", "informationSign", "signalLamp"}) {
            QWidget* w = box.findChild<QWidget*>(name);
            QCOMPARE(w->isVisibleTo(&box), control == name);
        }
        if (control.isEmpty()) return;
        QWidget* picture = box.findChild<QWidget*>(control);
        QCOMPARE(picture->x(), 10);
        const double top = label->y() + label->height() / 2 - picture->height() / 2.0;
        QCOMPARE(picture->y(), static_cast<int>(std::nearbyint(top)));
        if (icon == MessageIcon::SignalLamp) QCOMPARE(picture->size(), QSize(64, 35));
        if (icon == MessageIcon::InfoSign) QVERIFY(static_cast<FrameAnimation*>(picture)->isRunning());
    }

    void rowWiderThanTextIsCentred() {
        MessageWindow box;
        box.setup({"", "Да", ""}, {"   Сохранить   ", "   Не сохранять  ", "     Отмена    "}, "Внимание",
                  MessageIcon::None);
        const int rowWidth = (8 * 15 + 6) + (8 * 17 + 6) + (8 * 15 + 6) + 2 * 8;
        QCOMPARE(box.width(), rowWidth + 16);
        QCOMPARE(Button(box, 1)->x(), 8);
        QCOMPARE(Button(box, 3)->x() + Button(box, 3)->width(), box.width() - 8);
    }

    void emptyCaptionSlotIsCountedButHidden() {
        MessageWindow box;
        box.setup({"", "Текст сообщения, который длиннее ряда кнопок", ""}, {"A", "", "B"}, "", MessageIcon::None);
        QCOMPARE(Button(box, 2)->width(), 6);
        QVERIFY(!Button(box, 2)->isVisibleTo(&box));
        QVERIFY(Button(box, 3)->isVisibleTo(&box));
        const int rowWidth = 14 + 6 + 14 + 2 * 8;
        QCOMPARE(Button(box, 1)->x(), (box.width() - rowWidth) / 2);
        QCOMPARE(Button(box, 3)->x(), Button(box, 1)->x() + 14 + 8 + 6 + 8);
    }

    void atMostTenButtons() {
        MessageWindow box;
        box.setup({"", "Много", ""}, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}, "", MessageIcon::None);
        QCOMPARE(Button(box, 10)->text(), QString("10"));
        QVERIFY(Button(box, 10)->isVisibleTo(&box));
        QCOMPARE(box.findChildren<QPushButton*>().size(), 10);
    }

    void fontSizeDrivesWidths() {
        MessageWindow box;
        box.setup({"", "Текст", ""}, {"   Ok   "}, "", MessageIcon::None, 14);
        QCOMPARE(Button(box, 1)->width(), 12 * 8 + 6);
        QCOMPARE(Label(box)->pos(), QPoint(20, 14));
        QCOMPARE(Button(box, 1)->font().pointSize(), 14);
    }

    void pressedButtonNumbers() {
        OnNextBox([](MessageWindow& box) {
            QVERIFY(Button(box, 1)->hasFocus());
            QTest::mouseClick(Button(box, 3), Qt::LeftButton);
        });
        QCOMPARE(ShowMessageBox({"Выберите"}, {"A", "", "B"}, "", MessageIcon::InfoSign), 3);

        OnNextBox([](MessageWindow& box) { QTest::keyClick(&box, Qt::Key_Escape); });
        QCOMPARE(ShowMessageBox({"Текст"}, {"   Да   ", "   Нет   "}, "", MessageIcon::SignalLamp), 0);

        OnNextBox([](MessageWindow& box) { box.close(); });
        QCOMPARE(ShowMessageBox({"Текст"}, {"   Да   ", "   Нет   "}, "", MessageIcon::SignalLamp), 0);
    }

    void keyboardPressesFocusedButton() {
        OnNextBox([](MessageWindow& box) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(Button(box, 2)->hasFocus());
            QTest::keyClick(Button(box, 2), Qt::Key_Return);
        });
        QCOMPARE(ShowMessageBox({"Текст"}, {"   Сохранить   ", "   Не сохранять"}, "", MessageIcon::InfoSign), 2);
        OnNextBox([](MessageWindow& box) { QTest::keyClick(Button(box, 1), Qt::Key_Space); });
        QCOMPARE(ShowMessageBox({"Текст"}, {"   Сохранить   ", "   Не сохранять"}, "", MessageIcon::InfoSign), 1);
    }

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
