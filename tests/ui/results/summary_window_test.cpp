// The "Результаты расчета" window: coloured lines, title and pictures by outcome, closing keys, help topic.
#include "results/summary_window.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

#include "common/help.h"

namespace {

// The two flags passed to AddLine decide each line's colour: the lines added with true are the
// ones successfulCalculation expects in red (255, 0, 0), and those added with false in black.
CalcSummary SuccessfulSummary() {
    CalcSummary s;
    s.succeeded = true;
    s.title = "Расчет произведен !";
    s.AddLine("Расчет завершен.", false);
    // An empty line gives the text edit an empty block, so Lines must cope with a block that holds
    // no text fragment.
    s.AddLine("", false);
    s.AddLine("Внимание ! ", true);
    s.AddLine("1-2,3-4 !", true);
    s.AddLine("Рассчитанные расходы, скорости, напоры и потери на участках схемы", false);
    return s;
}

// The only flagged line comes first, so refusedCalculation expects its first line in red; the
// trailing empty line makes the count 2.
CalcSummary RefusedSummary() {
    CalcSummary s;
    s.succeeded = false;
    s.title = "Расчет не произведен !";
    s.AddLine("Вы забыли ввести Выходной напор сетевого насоса !", true);
    s.AddLine("", false);
    return s;
}

// Text and colour of every line of the message list.
QList<QPair<QString, QColor>> Lines(QTextEdit* memo) {
    // Each QTextBlock of the edit's document is one line, so walking the blocks from begin() until
    // the first invalid one yields the lines in order.
    QList<QPair<QString, QColor>> lines;
    for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next()) {
        // An empty block has begin() equal to end() and no fragment to read a format from, so it
        // counts as black. Only the first fragment's colour is read, so a line made of several
        // colours reports the colour it starts with.
        QColor colour = Qt::black;
        if (b.begin() != b.end()) colour = b.begin().fragment().charFormat().foreground().color();
        lines.append({b.text(), colour});
    }
    return lines;
}

}  // namespace

class SummaryWindowTest : public QObject {
    Q_OBJECT
private slots:
    // The exact size, 562 × 329, is only compared after the window is exposed, so any sizing done
    // on showing is already applied.
    void layout() {
        SummaryWindow window;
        window.fill(SuccessfulSummary());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.size(), QSize(562, 329));
        QCOMPARE(window.windowTitle(), QString("Результаты расчета"));
        // Title, then the lines, then the button, from the top; the button in the middle.
        const auto rect = [&window](const char* name) {
            // Each control's top-left is mapped into window coordinates, so controls in different
            // nested layouts can be compared in one frame.
            QWidget* w = window.findChild<QWidget*>(name);
            return QRect(w->mapTo(&window, QPoint(0, 0)), w->size());
        };
        QVERIFY(rect("title").bottom() < rect("lines").top());
        QVERIFY(rect("lines").bottom() < rect("okButton").top());
        // A tolerance of 2 px allows for an odd width that cannot split evenly, e.g. 562 / 2 = 281
        // against a button centre of 280.
        QVERIFY(std::abs(rect("okButton").center().x() - window.width() / 2) <= 2);
        // Integer arithmetic: 562 * 9 / 10 = 505, so the list must be at least 506 px wide.
        QVERIFY(rect("lines").width() > window.width() * 9 / 10);
        QCOMPARE(window.findChild<QPushButton*>("okButton")->text(), QString("Ок"));
    }

    // The window is never shown here: fill alone sets the text, the colours and the pictures, so
    // visibility is read with isVisibleTo rather than isVisible.
    void successfulCalculation() {
        SummaryWindow window;
        window.fill(SuccessfulSummary());
        const auto lines = Lines(window.findChild<QTextEdit*>("lines"));
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[0].first, QString("Расчет завершен."));
        QCOMPARE(lines[0].second, QColor(Qt::black));
        QCOMPARE(lines[1].first, QString());
        QCOMPARE(lines[2].first, QString("Внимание ! "));
        QCOMPARE(lines[2].second, QColor(255, 0, 0));
        QCOMPARE(lines[3].second, QColor(255, 0, 0));
        QCOMPARE(lines[4].second, QColor(Qt::black));
        auto* title = window.findChild<QLabel*>("title");
        QCOMPARE(title->text(), QString("Расчет произведен !"));
        // A successful outcome paints the title blue (0, 0, 255); a refused one paints it red.
        QCOMPARE(title->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QVERIFY(window.findChild<QLabel*>("successPicture")->isVisibleTo(&window));
        QVERIFY(!window.findChild<QLabel*>("failurePicture")->isVisibleTo(&window));
    }

    void refusedCalculation() {
        SummaryWindow window;
        // The window is filled and shown with the successful summary first, so the later fill must
        // replace everything: 5 lines become 2, the title and the pictures swap.
        window.fill(SuccessfulSummary());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.fill(RefusedSummary());
        const auto lines = Lines(window.findChild<QTextEdit*>("lines"));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].first, QString("Вы забыли ввести Выходной напор сетевого насоса !"));
        QCOMPARE(lines[0].second, QColor(255, 0, 0));
        auto* title = window.findChild<QLabel*>("title");
        QCOMPARE(title->text(), QString("Расчет не произведен !"));
        QCOMPARE(title->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        // The title is never cut: it is at least as wide as its text.
        QTRY_VERIFY(title->width() >= title->sizeHint().width());
        QVERIFY(!window.findChild<QLabel*>("successPicture")->isVisibleTo(&window));
        QVERIFY(window.findChild<QLabel*>("failurePicture")->isVisibleTo(&window));
    }

    // showSummary returns only once the window is closed, so the key press and the click are
    // queued with a zero timer and run inside its event loop. The help topic is checked in that
    // same callback, while the window is on screen.
    void closesWithEscOrOkAndSetsTheHelpTopic() {
        SummaryWindow window;
        SetHelpTopic("shag3");
        QTimer::singleShot(0, [&window] {
            QCOMPARE(CurrentHelpTopic(), QString("shag6"));
            QTest::keyClick(&window, Qt::Key_Escape);
        });
        window.showSummary(SuccessfulSummary());
        // Esc closed the window, so showSummary returned and the window is no longer visible.
        QVERIFY(!window.isVisible());
        QTimer::singleShot(
            0, [&window] { QTest::mouseClick(window.findChild<QPushButton*>("okButton"), Qt::LeftButton); });
        window.showSummary(RefusedSummary());
        QVERIFY(!window.isVisible());
    }
};

QTEST_MAIN(SummaryWindowTest)
#include "summary_window_test.moc"
