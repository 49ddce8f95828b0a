// The main-line choice driven offscreen: error pages, the list with its marked and wrapped rows, choosing a stretch.
#include "graph/main_line_choice.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <numeric>

#include "common/help.h"
#include "graph/main_line_rows.h"
#include "profile/main_line_text.h"

namespace {

// A scheme whose segments carry the losses at the ends of the lines [1, 2, 3], [1, 2, 4] and [1, 5 ... 115].
struct ChoiceScheme {
    ChoiceScheme() {
        add(1, 2, 4);
        add(2, 3, 10);
        add(2, 4, 12);  // the most loaded end
        add(1, 5, 1);
        // The chain of segments from 5→6 up to 114→115 is 110 segments, each with loss 2.
        for (int n = 5; n < 115; ++n) add(n, n + 1, 2);
        // The lines are given directly rather than derived from the segments.
        lines = {{1, 2, 3}, {1, 2, 4}, longLine()};
    }
    void add(int inlet, int outlet, double lossFromSource) {
        scheme.segments.Append();
        scheme.segments.field(SegmentField::InletNode).setInteger(inlet);
        scheme.segments.field(SegmentField::OutletNode).setInteger(outlet);
        scheme.segments.field(SegmentField::LossFromSource).setFloat(lossFromSource);
        scheme.segments.Post();
    }
    // Node 1 followed by nodes 5 through 115 makes 1 + 111 = 112 nodes, the count later expected
    // in the first node list.
    static MainLine longLine() {
        MainLine line{1};
        for (int n = 5; n <= 115; ++n) line.push_back(n);
        return line;  // 112 nodes: shown shortened
    }
    Scheme scheme;
    std::vector<MainLine> lines;
};

// findChild matches by object name and returns null when no such button exists.
QPushButton* Button(QWidget* w, const char* name) {
    return w->findChild<QPushButton*>(name);
}

QStringList Items(QComboBox* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
    return items;
}

}  // namespace

class MainLineChoiceTest : public QObject {
    Q_OBJECT
private slots:
    // In the first case the scheme has no segments but lines are passed in. In the second the
    // scheme is complete but the line list is empty. Each case expects its own error text.
    void errorPages_data() {
        QTest::addColumn<bool>("emptyScheme");
        QTest::addColumn<bool>("noLines");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty scheme, lines left from another") << true << false
                                                               << "Ошибка!\nВы не ввели схему сети !\nНет участков для "
                                                                  "построения графика.";
        QTest::newRow("no calculation") << false << true
                                        << "Ошибка!\nВы не произвели расчет гидравлической сети !\nПеред "
                                           "построением графика нажмите кнопку \"Расчет\".";
    }
    void errorPages() {
        QFETCH(bool, emptyScheme);
        QFETCH(bool, noLines);
        QFETCH(QString, text);
        ChoiceScheme s;
        if (emptyScheme) {
            // Closing and reopening the segment table is how this test gets a scheme with no
            // segments.
            s.scheme.segments.Close();
            s.scheme.segments.Open();
        }
        const std::vector<MainLine> none;
        MainLineChoice choice(s.scheme, noLines ? none : s.lines, true);
        QCOMPARE(choice.currentPage(), MainLineChoice::Page::Error);
        QCOMPARE(choice.findChild<QLabel*>("errorText")->text(), text);
        choice.show();
        QVERIFY(QTest::qWaitForWindowExposed(&choice));
        QTest::keyClick(&choice, Qt::Key_Escape);
        QCOMPARE(choice.result(), int(QDialog::Rejected));
        // A rejected dialog must yield an empty stretch.
        QVERIFY(choice.stretch().empty());
    }

    void listMarksTheMostLoadedLineAndWrapsLongOnes() {
        ChoiceScheme s;
        MainLineChoice choice(s.scheme, s.lines, false);
        QCOMPARE(choice.windowTitle(), QString("Выбор магистрали"));
        QCOMPARE(choice.minimumSize(), QSize(440, 300));
        choice.resize(600, 420);
        choice.show();
        QVERIFY(QTest::qWaitForWindowExposed(&choice));
        QCOMPARE(CurrentHelpTopic(), QString("shag7"));
        QCOMPARE(choice.currentPage(), MainLineChoice::Page::Lines);
        QTableWidget* list = choice.lineList();
        QCOMPARE(list->rowCount(), 3);
        QCOMPARE(choice.mostLoadedLine(), 1);
        QCOMPARE(list->item(1, 0)->text(), QString("1-2-4 * Самая нагруженная магистраль *"));
        QVERIFY(list->item(2, 0)->text().contains("-54-...-67-"));  // the first 51 and the last 49 nodes
        // The column is 25 pixels narrower than the list.
        QCOMPARE(list->columnWidth(0), list->width() - 25);

        // Every row is as tall as its text lines, which fit the column.
        const int characters = MainLineRows::charactersPerLine(list->font(), list->columnWidth(0));
        for (int row = 0; row < 3; ++row) {
            const QStringList lines = list->item(row, 0)->data(MainLineRows::kRowLinesRole).toStringList();
            QVERIFY(!lines.isEmpty());
            for (const QString& line : lines) QVERIFY(line.size() <= characters);
            QCOMPARE(list->rowHeight(row), 20 * MainLineRowLines(s.lines[row], row == 1, characters));
        }
        QVERIFY(list->rowHeight(2) > 20);

        // Narrower, the long line takes more text lines.
        const int before = list->rowHeight(2);
        // Shrinking to the minimum width leaves fewer characters per line, so the 112-node line
        // needs more text lines. Relayout follows the resize event, hence the polling check.
        choice.resize(440, 420);
        QTRY_VERIFY(list->rowHeight(2) > before);

        // The chosen row is drawn sky blue, the others in the list's colour.
        list->setCurrentCell(1, 0);
        const QImage picture = list->viewport()->grab().toImage();
        const int right = list->columnWidth(0) - 4;
        QCOMPARE(picture.pixelColor(right, list->rowViewportPosition(1) + 3), kChosenRowColour);
        QVERIFY(picture.pixelColor(right, list->rowViewportPosition(0) + 3) != kChosenRowColour);
    }

    void choosingAStretch() {
        ChoiceScheme s;
        MainLineChoice choice(s.scheme, s.lines, true);
        choice.show();
        QVERIFY(QTest::qWaitForWindowExposed(&choice));
        // Choosing the long line must show its full text on the next page, not the shortened form,
        // and offer all 112 nodes with the first and last nodes preselected.
        choice.lineList()->setCurrentCell(2, 0);
        QTest::mouseClick(Button(&choice, "nextButton"), Qt::LeftButton);
        QCOMPARE(choice.currentPage(), MainLineChoice::Page::Stretch);
        QVERIFY(choice.findChild<QTextEdit*>("chosenLineText")->toPlainText().startsWith("1-5-6-7-"));
        QVERIFY(choice.findChild<QTextEdit*>("chosenLineText")->toPlainText().endsWith("-114-115"));
        QCOMPARE(Items(choice.firstNodeList()).size(), 112);
        QCOMPARE(choice.firstNodeList()->currentText(), QString("1"));
        QCOMPARE(choice.lastNodeList()->currentText(), QString("115"));
        QCOMPARE(QApplication::focusWidget(), choice.firstNodeList());

        // "Назад" and another line: the lists are filled anew.
        QTest::mouseClick(Button(&choice, "backButton"), Qt::LeftButton);
        QCOMPARE(choice.currentPage(), MainLineChoice::Page::Lines);
        choice.lineList()->setCurrentCell(0, 0);
        const QRect row = choice.lineList()->visualItemRect(choice.lineList()->item(0, 0));
        QTest::mouseClick(choice.lineList()->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(choice.lineList()->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(choice.currentPage(), MainLineChoice::Page::Stretch);
        QCOMPARE(Items(choice.firstNodeList()), (QStringList{"1", "2", "3"}));

        // The start after the end: the stretch in the line's own order, built with the keyboard alone.
        QTest::keyClick(choice.firstNodeList(), Qt::Key_End);
        QTest::keyClick(choice.firstNodeList(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), choice.lastNodeList());
        QTest::keyClick(choice.lastNodeList(), Qt::Key_Up);
        QTest::keyClick(choice.lastNodeList(), Qt::Key_Return);
        QCOMPARE(choice.result(), int(QDialog::Accepted));
        QCOMPARE(choice.stretch(), (MainLine{2, 3}));
    }

    void oneNodeStretchAndCancel() {
        ChoiceScheme s;
        MainLineChoice choice(s.scheme, s.lines, true);
        choice.show();
        QVERIFY(QTest::qWaitForWindowExposed(&choice));
        // Both short lines have node 2 at index 1, so the one-node stretch {2} does not depend on
        // which row Down selects.
        QTest::keyClick(choice.lineList(), Qt::Key_Down);
        QTest::keyClick(choice.lineList(), Qt::Key_Return);  // "Далее" from the keyboard
        QCOMPARE(choice.currentPage(), MainLineChoice::Page::Stretch);
        choice.firstNodeList()->setCurrentIndex(1);
        choice.lastNodeList()->setCurrentIndex(1);
        QTest::mouseClick(Button(&choice, "buildButton"), Qt::LeftButton);
        QCOMPARE(choice.stretch(), (MainLine{2}));

        // A second dialog is cancelled on the lines page, before any stretch is chosen.
        MainLineChoice cancelled(s.scheme, s.lines, true);
        cancelled.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cancelled));
        QTest::mouseClick(Button(&cancelled, "linesCancelButton"), Qt::LeftButton);
        QCOMPARE(cancelled.result(), int(QDialog::Rejected));
        QVERIFY(cancelled.stretch().empty());
    }
};

QTEST_MAIN(MainLineChoiceTest)
#include "main_line_choice_test.moc"
