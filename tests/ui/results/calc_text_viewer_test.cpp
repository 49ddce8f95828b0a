// The calculation text viewer: reading the file, the heading index and its jumps, Esc, copying.
#include "results/calc_text_viewer.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include "common/help.h"
#include "model/text_codec.h"
#include "small_windows/message_box.h"

namespace {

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
    for (int i = 0; i < 120; ++i) lines.append(QString("Строка пояснений %1").arg(i));
    return lines;
}

struct Fixture {
    CalcTextViewer viewer;
    QPlainTextEdit* memo = viewer.findChild<QPlainTextEdit*>("text");
    QTableView* grid = viewer.findChild<QTableView*>("headingIndex");

    Fixture() {
        viewer.setCalcText(CalcTextLines().join('\n'));
        viewer.show();
        QVERIFY(QTest::qWaitForWindowActive(&viewer));
    }
    void putCaretOnLine(int line) { memo->setTextCursor(QTextCursor(memo->document()->findBlockByNumber(line))); }
    int firstVisibleLine() const { return memo->cursorForPosition(QPoint(1, 1)).blockNumber(); }
    QString currentHeading() { return QString::fromStdString(viewer.headings().FieldByName("heading").asString()); }
};

}  // namespace

class CalcTextViewerTest : public QObject {
    Q_OBJECT
private slots:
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
        auto* memo = viewer.findChild<QPlainTextEdit*>("text");
        QCOMPARE(memo->document()->findBlockByNumber(0).text(), QString("Участок №1-2"));
        QCOMPARE(memo->document()->findBlockByNumber(2).text(), QString("Расход"));
        QVERIFY(!viewer.loadFile(dir.filePath("missing.txt")));
        QVERIFY(memo->toPlainText().isEmpty());
    }

    void layoutAndHelpTopic() {
        SetHelpTopic("shag2");
        Fixture f;
        QCOMPARE(f.viewer.size(), QSize(627, 436));
        QCOMPARE(f.viewer.windowTitle(), QString("Текст гидравлического расчета  тепловой сети"));
        QCOMPARE(CurrentHelpTopic(), QString("shag6"));
        QVERIFY(!f.grid->isVisible());
        QCOMPARE(f.grid->geometry(), QRect(105, 96, 337, 334));
        QCOMPARE(f.grid->columnWidth(0), 312);
    }

    void headingIndex() {
        Fixture f;
        f.viewer.showNavigation();
        MemTable& index = f.viewer.headings();
        QCOMPARE(index.RecordCount(), 5);
        const QList<int> lines{4, 8, 12, 17, 22};
        int i = 0;
        for (index.First(); !index.Eof(); index.Next(), ++i) {
            QCOMPARE(index.FieldByName("line").asInteger(), lines[i]);
        }
        index.SetRecNo(5);
        QCOMPARE(f.currentHeading(), kLongConsumer.left(50));
        index.SetRecNo(4);
        QCOMPARE(f.currentHeading(), QString("Рассчет напоров во всех узлах схемы"));
        // A second press reuses the index.
        f.viewer.showNavigation();
        QCOMPARE(index.RecordCount(), 5);
    }

    void navigationSelectsTheHeadingAtTheCaret_data() {
        QTest::addColumn<int>("caretLine");
        QTest::addColumn<int>("row");
        QTest::newRow("above the first heading") << 1 << 1;
        QTest::newRow("on the first heading") << 4 << 1;
        QTest::newRow("inside the third segment") << 15 << 3;
        QTest::newRow("line before the third heading") << 11 << 2;
        QTest::newRow("on the third heading") << 12 << 3;
        QTest::newRow("far below the last heading") << 100 << 5;
    }
    void navigationSelectsTheHeadingAtTheCaret() {
        QFETCH(int, caretLine);
        QFETCH(int, row);
        Fixture f;
        f.putCaretOnLine(caretLine);
        QTest::mouseClick(f.viewer.findChild<QPushButton*>("navigationButton"), Qt::LeftButton);
        QVERIFY(f.grid->isVisible());
        QCOMPARE(f.viewer.focusWidget(), f.grid);
        QCOMPARE(f.viewer.headings().RecNo(), row);
        QCOMPARE(f.grid->currentIndex().row(), row - 1);
    }

    void enterOrDoubleClickJumpsToTheHeading() {
        Fixture f;
        f.putCaretOnLine(130);
        f.viewer.showNavigation();
        f.grid->setCurrentIndex(f.grid->model()->index(2, 0));
        QTest::keyClick(f.grid, Qt::Key_Return);
        QVERIFY(f.viewer.isVisible());
        QVERIFY(!f.grid->isVisible());
        QCOMPARE(f.viewer.focusWidget(), f.memo);
        QCOMPARE(f.memo->textCursor().blockNumber(), 12);
        QCOMPARE(f.firstVisibleLine(), 12);

        f.viewer.showNavigation();
        QCOMPARE(f.grid->currentIndex().row(), 2);
        const QRect cell = f.grid->visualRect(f.grid->model()->index(0, 0));
        // A real double click: the first click's press and release, then the double-click event.
        QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(f.grid->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(!f.grid->isVisible());
        QCOMPARE(f.memo->textCursor().blockNumber(), 4);
        QCOMPARE(f.firstVisibleLine(), 4);
    }

    void escHidesTheIndexThenCloses() {
        Fixture f;
        f.viewer.showNavigation();
        QTest::keyClick(f.grid, Qt::Key_Escape);
        QVERIFY(!f.grid->isVisible());
        QVERIFY(f.viewer.isVisible());
        QTest::keyClick(f.memo, Qt::Key_Escape);
        QVERIFY(!f.viewer.isVisible());
        QCOMPARE(f.viewer.result(), int(QDialog::Rejected));
        QVERIFY(f.memo->toPlainText().isEmpty());
        QVERIFY(!f.viewer.headings().IsOpen());
    }

    void mousePressInTheTextHidesTheIndex() {
        Fixture f;
        f.viewer.showNavigation();
        QTest::mousePress(f.memo->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(!f.grid->isVisible());
        QVERIFY(f.viewer.isVisible());
    }

    void closeButton() {
        Fixture f;
        QTest::mouseClick(f.viewer.findChild<QPushButton*>("closeButton"), Qt::LeftButton);
        QVERIFY(!f.viewer.isVisible());
    }

    void copiesTheWholeText() {
        Fixture f;
        MessageBoxCall seen;
        SetMessageBoxAnswerer([&seen](const MessageBoxCall& call) {
            seen = call;
            return 1;
        });
        QApplication::clipboard()->clear();
        QTest::mouseClick(f.viewer.findChild<QPushButton*>("copyButton"), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), CalcTextLines().join('\n'));
        QCOMPARE(seen.lines, QStringList{"Текст расчета успешно скопирован в буфер обмена !"});
        QCOMPARE(seen.buttons, QStringList{"   Ok   "});
        QCOMPARE(seen.caption, QString());
        QCOMPARE(seen.icon, MessageIcon::InfoSign);
    }
};

QTEST_MAIN(CalcTextViewerTest)
#include "calc_text_viewer_test.moc"
