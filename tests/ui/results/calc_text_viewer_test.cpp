// The calculation text viewer: reading the file in place, the heading index and its jumps, Esc, copying, and a
// text of tens of megabytes.
#include "results/calc_text_viewer.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "base/text_codec.h"
#include "common/help.h"
#include "results/calc_text_view.h"
#include "small_windows/message_box.h"
#include "small_windows/progress_window.h"

namespace {

// This heading is longer than 50 characters, so its entry in the index is cut to the first 50.
const QString kLongConsumer = "Расчет потребителя Жилой дом по улице Новой Гвардейской дивизии, 15";

// A calculation text in miniature: headings at lines 4, 8, 12, 17 and 22, then filler enough to scroll.
QStringList CalcTextLines() {
    QStringList lines{"",
                      "              Расчет:",
                      "              =======",
                      "",
                      "Участок №1-2",
                      "-----------------",
                      "Расход воды по подающему трубопроводу gp=10.000 (м3/ч)",
                      "",
                      "Участок №2-3",
                      "-----------------",
                      "Расход воды по подающему трубопроводу gp=5.000 (м3/ч)",
                      "",
                      "Участок №3-4",
                      "-----------------",
                      "Средняя скорость воды в подающем трубопроводе на участке",
                      " vp=4*Gp/(3.6*Pi*dp^2)*ro)=0.884 (м/c)",
                      "",
                      "Рассчет напоров во всех узлах схемы",
                      "-----------------------------------",
                      "- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -",
                      "Напоры во всех узлах схемы рассчитаны.",
                      "",
                      kLongConsumer,
                      "--------------------------------"};
    // The 120 filler lines bring the total to 144, which is longer than a page, so paging and
    // Ctrl+End have room to move. The final CR LF adds a 145th, empty line.
    for (int i = 0; i < 120; ++i) lines.append(QString("Строка пояснений %1").arg(i));
    return lines;
}

// Writes `lines` as the calculation does: Windows-1251, each line ended by CR LF.
void WriteCalcText(const QString& path, const QStringList& lines) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Every line, the last one included, ends in CR LF, so the loaded text always ends with an
    // empty line.
    for (const QString& line : lines) file.write(QByteArray::fromStdString(Utf8ToCp1251(line.toStdString() + "\r\n")));
}

// Members are built in declaration order, so the viewer exists before its text view and heading
// index are looked up. The constructor writes _ot1.txt, loads it, shows the viewer and waits until
// it is active.
struct Fixture {
    QTemporaryDir dir;
    CalcTextViewer viewer;
    CalcTextView* view = viewer.textView();
    QTableView* grid = viewer.findChild<QTableView*>("headingIndex");

    explicit Fixture(const QStringList& lines = CalcTextLines()) {
        const QString path = dir.filePath("_ot1.txt");
        WriteCalcText(path, lines);
        viewer.loadFile(path);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowActive(&viewer));
    }
    // Puts the caret at column 0 of `line`.
    void putCaretOnLine(int line) { view->setCaret({line, 0}); }
    QString currentHeading() const { return viewer.text().headingText(viewer.currentHeading()); }
};

}  // namespace

class CalcTextViewerTest : public QObject {
    Q_OBJECT
private slots:
    // Clears the message box answerer so that a lambda set by one test, which captures its locals,
    // is not called after that test ends.
    void cleanup() { SetMessageBoxAnswerer({}); }

    void readsTheWindows1251File() {
        QTemporaryDir dir;
        const QString path = dir.filePath("_ot1.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(Utf8ToCp1251("Участок №1-2\r\n-----------------\r\nРасход\r\n")));
        file.close();
        CalcTextViewer viewer;
        QVERIFY(viewer.loadFile(path));
        const CalcTextFile& text = viewer.text();
        // Three line breaks give four lines, and the last of them is empty.
        QCOMPARE(text.lineCount(), 4);  // the line after the last line break counts, empty
        QCOMPARE(text.line(0), QString("Участок №1-2"));
        QCOMPARE(text.line(2), QString("Расход"));
        QCOMPARE(text.line(3), QString());
        QVERIFY(!viewer.loadFile(dir.filePath("missing.txt")));
        // A failed load replaces the earlier text with a single empty line.
        QCOMPARE(viewer.text().lineCount(), 1);
        QCOMPARE(viewer.text().line(0), QString());
    }

    // Lines end with LF or CR LF; the last line needs no break; an empty file is one empty line.
    void linesOfEveryEnding_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << QByteArray() << QStringList{""};
        QTest::newRow("no break at the end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
        QTest::newRow("LF only") << QByteArray("a\nb\n") << QStringList{"a", "b", ""};
        QTest::newRow("CR inside a line stays") << QByteArray("a\rb\r\n") << QStringList{"a\rb", ""};
        // Windows-1251 has no character at byte 0x98, so it is read as U+FFFD.
        QTest::newRow("byte 0x98 undefined") << QByteArray("\x98\r\n") << QStringList{QString(QChar(0xFFFD)), ""};
    }
    // Opens the file directly, without a viewer. Asking for 1000 lines returns only those that
    // exist. Reading from the default (start) position to the end gives the lines joined by LF, so
    // "a\r\nb" becomes "a\nb".
    void linesOfEveryEnding() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QTemporaryDir dir;
        QFile file(dir.filePath("t.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        CalcTextFile text;
        QVERIFY(text.open(file.fileName()));
        QCOMPARE(text.lineCount(), lines.size());
        QCOMPARE(text.lines(0, 1000), lines);
        QByteArray all;
        QVERIFY(text.readText({}, text.end(), all));
        QCOMPARE(QString::fromUtf8(all), lines.join('\n'));
    }

    void layoutAndHelpTopic() {
        // The viewer sets its own help topic when it is shown, replacing the topic set here.
        SetHelpTopic("shag2");
        Fixture f;
        QCOMPARE(f.viewer.size(), QSize(627, 436));
        QCOMPARE(f.viewer.windowTitle(), QString("Текст гидравлического расчета  тепловой сети"));
        QCOMPARE(CurrentHelpTopic(), QString("shag6"));
        // The heading index stays hidden until navigation is asked for.
        QVERIFY(!f.grid->isVisible());
        QCOMPARE(f.grid->size(), QSize(337, 334));
        QCOMPARE(f.grid->columnWidth(0), 312);
        QCOMPARE(f.viewer.focusWidget(), f.view);
    }

    void headingIndex() {
        Fixture f;
        const CalcTextFile& text = f.viewer.text();
        QCOMPARE(text.headingCount(), 5);
        const QList<int> lines{4, 8, 12, 17, 22};
        for (int i = 0; i < 5; ++i) QCOMPARE(text.headingLine(i), lines[i]);
        QCOMPARE(text.headingText(4), kLongConsumer.left(50));
        QCOMPARE(text.headingText(3), QString("Рассчет напоров во всех узлах схемы"));
        f.viewer.showNavigation();
        QCOMPARE(f.grid->model()->rowCount(), 5);
        QCOMPARE(f.grid->model()->index(0, 0).data().toString(), QString("Участок №1-2"));
        // A second press shows the same index.
        f.viewer.showNavigation();
        QCOMPARE(f.grid->model()->rowCount(), 5);
    }

    void navigationSelectsTheHeadingAtTheCaret_data() {
        QTest::addColumn<int>("caretLine");
        QTest::addColumn<int>("row");
        QTest::newRow("above the first heading") << 1 << 0;
        QTest::newRow("on the first heading") << 4 << 0;
        QTest::newRow("inside the third segment") << 15 << 2;
        QTest::newRow("line before the third heading") << 11 << 1;
        QTest::newRow("on the third heading") << 12 << 2;
        QTest::newRow("far below the last heading") << 100 << 4;
    }
    void navigationSelectsTheHeadingAtTheCaret() {
        QFETCH(int, caretLine);
        QFETCH(int, row);
        Fixture f;
        f.putCaretOnLine(caretLine);
        // The navigation button shows the index, gives it the focus and selects the heading at the
        // caret.
        QTest::mouseClick(f.viewer.findChild<QPushButton*>("navigationButton"), Qt::LeftButton);
        QVERIFY(f.grid->isVisible());
        // The index lies over the text, whole inside the window.
        QVERIFY(f.viewer.rect().contains(f.grid->geometry()));
        QVERIFY(f.grid->geometry().intersects(f.view->geometry()));
        QCOMPARE(f.viewer.focusWidget(), f.grid);
        QCOMPARE(f.viewer.currentHeading(), row);
        QCOMPARE(f.grid->currentIndex().row(), row);
    }

    void enterOrDoubleClickJumpsToTheHeading() {
        Fixture f;
        f.putCaretOnLine(130);
        f.viewer.showNavigation();
        f.grid->setCurrentIndex(f.grid->model()->index(2, 0));
        // Enter jumps to the heading, making it both the caret line and the first visible line,
        // hides the index and gives the focus back to the text.
        QTest::keyClick(f.grid, Qt::Key_Return);
        QVERIFY(f.viewer.isVisible());
        QVERIFY(!f.grid->isVisible());
        QCOMPARE(f.viewer.focusWidget(), f.view);
        QCOMPARE(f.view->caret().line, 12);
        QCOMPARE(f.view->firstVisibleLine(), 12);

        f.viewer.showNavigation();
        QCOMPARE(f.grid->currentIndex().row(), 2);
        const QRect cell = f.grid->visualRect(f.grid->model()->index(0, 0));
        // A real double click: the first click's press and release, then the double-click event.
        QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(f.grid->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(!f.grid->isVisible());
        QCOMPARE(f.view->caret().line, 4);
        QCOMPARE(f.view->firstVisibleLine(), 4);
    }

    void escHidesTheIndexThenCloses() {
        Fixture f;
        f.viewer.showNavigation();
        // The first Esc only hides the index; the second, sent to the text, closes the viewer as
        // rejected.
        QTest::keyClick(f.grid, Qt::Key_Escape);
        QVERIFY(!f.grid->isVisible());
        QVERIFY(f.viewer.isVisible());
        QCOMPARE(f.viewer.focusWidget(), f.view);
        QTest::keyClick(f.view, Qt::Key_Escape);
        QVERIFY(!f.viewer.isVisible());
        QCOMPARE(f.viewer.result(), int(QDialog::Rejected));
        // Closing the viewer empties the text to one line and clears the index model.
        QCOMPARE(f.viewer.text().lineCount(), 1);
        QCOMPARE(f.grid->model()->rowCount(), 0);
    }

    void mousePressInTheTextHidesTheIndex() {
        Fixture f;
        f.viewer.showNavigation();
        // A press in the text hides the index but leaves the viewer open.
        QTest::mousePress(f.view->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(!f.grid->isVisible());
        QVERIFY(f.viewer.isVisible());
    }

    void closeButton() {
        Fixture f;
        QTest::mouseClick(f.viewer.findChild<QPushButton*>("closeButton"), Qt::LeftButton);
        QVERIFY(!f.viewer.isVisible());
    }

    // The keys of a read-only text box: the caret moves, Shift selects, Ctrl+C copies the selection.
    void caretKeysAndSelection() {
        Fixture f;
        QTest::keyClick(f.view, Qt::Key_Down);
        QTest::keyClick(f.view, Qt::Key_Down);
        QTest::keyClick(f.view, Qt::Key_Down);
        QTest::keyClick(f.view, Qt::Key_Down);
        QCOMPARE(f.view->caret().line, 4);
        // Shift+End, Shift+Down and Shift+Home select from (4,0) to (5,0), which is the heading
        // line with its line break.
        QTest::keyClick(f.view, Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClick(f.view, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(f.view, Qt::Key_Home, Qt::ShiftModifier);
        QVERIFY(f.view->hasSelection());
        QApplication::clipboard()->clear();
        QTest::keyClick(f.view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QString("Участок №1-2\n"));
        // Page Down moves the caret and the view together; Ctrl+End goes to the last line.
        QTest::keyClick(f.view, Qt::Key_PageDown);
        QVERIFY(f.view->firstVisibleLine() > 0);
        // Page Down without Shift drops the selection.
        QVERIFY(!f.view->hasSelection());
        QTest::keyClick(f.view, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(f.view->caret().line, f.viewer.text().lineCount() - 1);
        // At the end, the last page ends exactly on the last line, so the view is not scrolled
        // past the text.
        QCOMPARE(f.view->firstVisibleLine() + f.view->pageLines(), f.viewer.text().lineCount());
    }

    void mouseSelectsText() {
        Fixture f;
        const QPoint lineFour(4 + 2, 4 + 4 * f.view->fontMetrics().lineSpacing() + 3);
        QTest::mousePress(f.view->viewport(), Qt::LeftButton, {}, lineFour);
        QCOMPARE(f.view->caret(), (CalcTextFile::Position{4, 0}));
        QTest::mouseDClick(f.view->viewport(), Qt::LeftButton, {}, lineFour);
        QCOMPARE(f.view->selectionStart(), (CalcTextFile::Position{4, 0}));
        // The double click selects the whole word under the point, columns 0 to 7.
        QCOMPARE(f.view->selectionEnd(), (CalcTextFile::Position{4, 7}));  // the word "Участок"
    }

    void copiesTheWholeText() {
        Fixture f;
        MessageBoxCall seen;
        // Records the message box call and answers it with the first button.
        SetMessageBoxAnswerer([&seen](const MessageBoxCall& call) {
            seen = call;
            return 1;
        });
        QApplication::clipboard()->clear();
        QTest::mouseClick(f.viewer.findChild<QPushButton*>("copyButton"), Qt::LeftButton);
        // The file's last line break leaves an empty last line, as the text box showed it.
        QCOMPARE(QApplication::clipboard()->text(), CalcTextLines().join('\n') + "\n");
        QCOMPARE(seen.lines, QStringList{"Текст расчета успешно скопирован в буфер обмена !"});
        QCOMPARE(seen.buttons, QStringList{"   Ok   "});
        QCOMPARE(seen.caption, QString());
        QCOMPARE(seen.icon, MessageIcon::InfoSign);
        // The copy leaves the whole text selected.
        QVERIFY(f.view->hasSelection());
    }

    // A calculation text of about 50 MB: read in place, its lines, headings and jumps at once, copied with the
    // progress window, whose Esc stops the copy.
    void largeText() {
        QStringList lines;
        const int blocks = 120000;
        for (int k = 1; k <= blocks; ++k) {
            lines << QString("Участок №%1-%2").arg(k).arg(k + 1) << "-----------------";
            for (int m = 0; m < 6; ++m)
                lines << QString("Пояснение %1.%2: потери напора на участке dh=%3 (м)")
                             .arg(k)
                             .arg(m)
                             .arg(k * 0.001, 0, 'f', 3);
        }
        Fixture f(lines);
        const CalcTextFile& text = f.viewer.text();
        QVERIFY2(text.size() > 45'000'000, QByteArray::number(text.size()));
        // The file's final CR LF adds one empty line.
        QCOMPARE(text.lineCount(), lines.size() + 1);
        const int middle = lines.size() / 2 + 3;
        QCOMPARE(text.line(0), lines.first());
        QCOMPARE(text.line(middle), lines[middle]);
        QCOMPARE(text.line(lines.size() - 1), lines.last());
        QCOMPARE(text.headingCount(), blocks);

        // "Навигация" at a caret in the middle, then a jump to a heading further on.
        f.putCaretOnLine(middle);
        f.viewer.showNavigation();
        QCOMPARE(f.viewer.currentHeading(), middle / 8);
        f.grid->setCurrentIndex(f.grid->model()->index(70000, 0));
        QTest::keyClick(f.grid, Qt::Key_Return);
        QCOMPARE(f.view->firstVisibleLine(), 70000 * 8);
        QCOMPARE(f.view->caret().line, 70000 * 8);
        QCOMPARE(text.line(f.view->firstVisibleLine()), QString("Участок №70001-70002"));

        // Esc in the progress window stops the copy: nothing is copied and nothing said.
        int messages = 0;
        // Counts the message boxes; each one is answered with the running count.
        SetMessageBoxAnswerer([&messages](const MessageBoxCall&) { return ++messages; });
        QApplication::clipboard()->setText("before");
        // The timer has a zero interval, so it fires from the event loop running during the copy.
        // It waits until the progress window is visible, sends it Esc, then stops itself.
        QTimer escape;
        escape.setInterval(0);
        QObject::connect(&escape, &QTimer::timeout, [&escape] {
            if (!ProgressWindow::instance().isVisible()) return;
            QTest::keyClick(&ProgressWindow::instance(), Qt::Key_Escape);
            escape.stop();
        });
        escape.start();
        f.viewer.copyToClipboard();
        // The stopped copy leaves the earlier clipboard text in place, shows no message and hides
        // the progress window.
        QCOMPARE(QApplication::clipboard()->text(), QString("before"));
        QCOMPARE(messages, 0);
        QVERIFY(!ProgressWindow::instance().isVisible());

        // This time no timer interrupts, so the copy finishes and reports with one message.
        f.viewer.copyToClipboard();
        QCOMPARE(messages, 1);
        const QByteArray copied = QApplication::clipboard()->mimeData()->data("text/plain");
        QVERIFY(copied.startsWith(lines.first().toUtf8() + "\n-----------------\n"));
        QVERIFY(copied.endsWith(lines.last().toUtf8() + "\n"));
        // Each of the 960000 lines is followed by an LF, and the empty last line adds no more
        // characters.
        QCOMPARE(copied.count('\n'), lines.size());
    }
};

QTEST_MAIN(CalcTextViewerTest)
#include "calc_text_viewer_test.moc"
