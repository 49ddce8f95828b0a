// Terrain heights: one row per node, edits and group input marked, written to every segment end on closing.
#include "dialogs/terrain_heights.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <tuple>

#include "common/number_edit.h"
#include "dialogs/dialog_fixture.h"
#include "dialogs/dialog_layout_check.h"
#include "dialogs/terrain_group_input.h"

using dialogtest::AddSegment;

namespace {

// Records what the window shows and cancels the filling at a chosen segment.
class RecordingReporter : public WaitReporter {
public:
    // ShowProgress reports a cancel by returning false for an update call whose position equals
    // this value. The default -1 lets the filling run to its end unless a position of -1 is
    // reported.
    int cancelAt = -1;                    // the progress position at which the user cancels
    std::function<void(int)> atPosition;  // what the user does while the window lets events run
    // The position is not kept, only mode, maximum, cancel flag and text. The tests read the first
    // entry, which opens the window, and the last entry, whose mode -1 hides it.
    std::vector<std::tuple<int, int, bool, std::string>> progress;  // mode, maximum, cancel button, text
    std::vector<std::pair<int, std::string>> waits;

    // Every call is logged and answered with true. The tests expect the first entry to open the
    // window in mode 1 and the last entry to close it in mode -1.
    bool ShowWaitWindow(int mode, const std::string& text) override {
        waits.emplace_back(mode, text);
        return true;
    }
    // Only mode 0 calls are updates. atPosition runs on those before the answer is given, so a
    // test can act on the dialog while the filling is still in progress.
    bool ShowProgress(int mode, int position, int maximum, bool allowCancel, const std::string& text) override {
        progress.emplace_back(mode, maximum, allowCancel, text);
        if (mode == 0 && atPosition) atPosition(position);
        return !(mode == 0 && position == cancelAt);
    }
};

// Segments with their end heights; node 2 ends three segments with heights that disagree, node 4 two, and the
// highest node 9 two as well.
struct Terrain {
    Scheme scheme;
    RecordingReporter reporter;
    // The dialog is declared after scheme and reporter, and members are initialized in declaration
    // order, so both already exist when they are passed to its constructor.
    TerrainHeights dialog{scheme, reporter};

    // AddSegment takes inlet node, outlet node, inlet height, outlet height, as kEnds shows. Node
    // 2 gets 20, 21 and 22, node 4 gets 40 and 41, and node 9 gets 90 twice.
    Terrain() {
        AddSegment(scheme, 1, 2, 10, 20);
        AddSegment(scheme, 2, 3, 21, 30);
        AddSegment(scheme, 2, 4, 22, 40);
        AddSegment(scheme, 4, 9, 41, 90);
        AddSegment(scheme, 9, 5, 90, 50);
        // The cursor is put on a segment other than the first. This lets the tests check that
        // opening, editing, closing and cancelling all leave the segment table's position at 3.
        scheme.segments.SetRecNo(3);
    }
    void open() { QVERIFY(dialogtest::ShowActive(dialog)); }

    // The node column is read in the dialog table's row order, so oneRowPerNode can require the
    // nodes sorted ascending, e.g. {1, 2, 3, 4, 5, 9} for the fixture.
    QList<int> nodes() {
        QList<int> out;
        TerrainTable& v = dialog.nodeHeights();
        for (int row = 0; row < v.RecordCount(); ++row) out << v.integerAt(row, TerrainField::Node);
        return out;
    }
    // Returns -1 for a node that has no row. No fixture height is negative, so -1 cannot be
    // mistaken for a real height.
    double height(int node) {
        TerrainTable& v = dialog.nodeHeights();
        for (int row = 0; row < v.RecordCount(); ++row)
            if (v.integerAt(row, TerrainField::Node) == node) return v.floatAt(row, TerrainField::Height);
        return -1;
    }
    // indexOf gives -1 for an absent node. The resulting grid index would then be invalid.
    int rowOf(int node) { return static_cast<int>(nodes().indexOf(node)); }
    // Both end heights of every segment, in table order.
    QList<double> ends() {
        QList<double> out;
        const SegmentTable& t = scheme.segments;
        for (int row = 0; row < t.RecordCount(); ++row)
            out << t.floatAt(row, SegmentField::InletTerrain) << t.floatAt(row, SegmentField::OutletTerrain);
        return out;
    }
    // Column 1 of the node's row is the height cell. Keys go to whatever widget holds focus, since
    // the first key can open an editor that takes focus from the grid. Return then commits the
    // value.
    void typeIntoGrid(int node, const QString& keys) {
        HeightGrid* grid = dialog.heightGrid;
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(rowOf(node), 1));
        for (QChar c : keys) QTest::keyClick(dialog.focusWidget(), c.toLatin1());
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();  // the grid takes the typed value once the key has been handled
    }
    // A failing QVERIFY here returns only from this helper, so the calling test keeps running but
    // is already marked as failed.
    void close() {
        dialog.exitButton->click();
        QVERIFY(!dialog.isVisible());
    }
};

// Both ends of each segment in insertion order, exactly as the fixture wrote them. Comparing
// against this shows that nothing was written to the segments.
const QList<double> kEnds = {10, 20, 21, 30, 22, 40, 41, 90, 90, 50};

}  // namespace

class TerrainHeightsTest : public QObject {
    Q_OBJECT
public:
    // QTEST_MAIN calls initMain before the application object is created, so the small screen
    // setting applies to every test in this class.
    static void initMain() { dialogtest::UseSmallScreen(); }

private slots:
    void oneRowPerNode();
    void closingWithoutEditsWritesNothing();
    void anEditedHeightGoesToEveryEndOfItsNode();
    void anEditLeftUnchangedStillWritesTheShownHeight();
    void groupInputCoversTheRange_data();
    void groupInputCoversTheRange();
    void groupInputFieldsTakeOnlyDigits();
    void rowsCannotBeAdded();
    void cancelledFillingWritesNothing();
    void closingWhileFillingWaitsForTheFilling();
    void emptySchemeOpensAnEmptyList();
    void windowsFitASmallScreen();
};

void TerrainHeightsTest::oneRowPerNode() {
    Terrain t;
    t.open();
    QCOMPARE(t.nodes(), QList<int>({1, 2, 3, 4, 5, 9}));
    // Node 2's three ends disagree, so any one of them is accepted as the shown height.
    QVERIFY(QList<double>({20, 21, 22}).contains(t.height(2)));
    QCOMPARE(t.height(9), 90.0);
    QVERIFY(t.dialog.filled());
    // Filling the list reads every segment, yet the segment cursor must come back to where the
    // fixture left it.
    QCOMPARE(t.scheme.segments.RecNo(), 3);
    QCOMPARE(dialogtest::Focused(t.dialog), QString("heightGrid"));
    QCOMPARE(t.dialog.nodeHeights().RecNo(), 1);
    // The progress window: layout 1 with the cancel button, gauge up to the number of segments.
    QCOMPARE(t.reporter.progress.front(),
             std::make_tuple(1, 5, true, std::string("Идет процесс. Подождите пожалуйста...")));
    QCOMPARE(std::get<0>(t.reporter.progress.back()), -1);
    t.close();
}

void TerrainHeightsTest::closingWithoutEditsWritesNothing() {
    Terrain t;
    t.open();
    t.close();
    QCOMPARE(t.ends(), kEnds);
    // With no edits the scheme is not marked modified. The wait window is still shown and hidden,
    // as the checks on reporter.waits below show.
    QVERIFY(!t.scheme.modified);
    QVERIFY(!t.dialog.nodeHeights().IsOpen());
    QCOMPARE(t.reporter.waits.front(), std::make_pair(1, std::string("Запись высот...")));
    QCOMPARE(t.reporter.waits.back().first, -1);
}

void TerrainHeightsTest::anEditedHeightGoesToEveryEndOfItsNode() {
    Terrain t;
    t.open();
    t.typeIntoGrid(2, "25");
    QCOMPARE(t.height(2), 25.0);
    QCOMPARE(t.ends(), kEnds);  // the segments change when the window closes
    t.close();
    // Node 2 is the outlet of segment 1 and the inlet of segments 2 and 3, so positions 1, 2 and 4
    // of the ends list become 25. All other ends keep the kEnds values.
    QCOMPARE(t.ends(), QList<double>({10, 25, 25, 30, 25, 40, 41, 90, 90, 50}));
    QVERIFY(t.scheme.modified);
    QCOMPARE(t.scheme.segments.RecNo(), 3);
}

// Opening the height editor and confirming it without typing counts as an edit. Node 4's shown
// height, 40 or 41, goes to the outlet of segment 3 and the inlet of segment 4, and the scheme
// becomes modified.
void TerrainHeightsTest::anEditLeftUnchangedStillWritesTheShownHeight() {
    Terrain t;
    t.open();
    const double shown = t.height(4);
    HeightGrid* grid = t.dialog.heightGrid;
    grid->setCurrentIndex(grid->model()->index(t.rowOf(4), 1));
    QTest::keyClick(grid, Qt::Key_Return);  // opens the cell
    QVERIFY(t.dialog.focusWidget() != grid);
    QTest::keyClick(t.dialog.focusWidget(), Qt::Key_Return);  // leaves it unchanged
    t.close();
    QCOMPARE(t.ends(), QList<double>({10, 20, 21, 30, 22, shown, shown, 90, 90, 50}));
    QVERIFY(t.scheme.modified);
}

// Each row gives the typed start and end nodes and the nodes expected to get height 100. An empty
// bound reaches the lowest or highest node, reversed bounds still cover the range between them, "
// 4 " is read as 4, and "1x" counts as empty, so "1x" to "2" covers {1, 2}.
void TerrainHeightsTest::groupInputCoversTheRange_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QList<int>>("covered");

    QTest::newRow("both empty") << ""
                                << "" << QList<int>{1, 2, 3, 4, 5, 9};
    QTest::newRow("only the start") << "3"
                                    << "" << QList<int>{3, 4, 5, 9};
    QTest::newRow("only the end") << ""
                                  << "4" << QList<int>{1, 2, 3, 4};
    QTest::newRow("backwards") << " 4 "
                               << "2" << QList<int>{2, 3, 4};
    QTest::newRow("not a number counts as empty") << "1x"
                                                  << "2" << QList<int>{1, 2};
    QTest::newRow("one node") << "9"
                              << "9" << QList<int>{9};
}

void TerrainHeightsTest::groupInputCoversTheRange() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QList<int>, covered);

    Terrain t;
    t.open();
    TerrainGroupInput* groupInput = t.dialog.groupInput();
    // exec blocks until the group input closes, so the actions to take inside it are registered
    // before the button is clicked.
    dialogtest::WhenModal([&](QDialog* d) {
        QCOMPARE(d, groupInput);
        groupInput->heightEdit->setValue(100);
        groupInput->firstNodeEdit->setText(from);
        groupInput->lastNodeEdit->setText(to);
        groupInput->saveButton->click();
    });
    t.dialog.groupInputButton->click();
    QCOMPARE(groupInput->result(), int(QDialog::Accepted));
    // No fixture height is 100, so a height of 100 shows exactly which nodes the range covered.
    for (int node : t.nodes()) QCOMPARE(t.height(node) == 100, covered.contains(node));
    QCOMPARE(t.ends(), kEnds);  // only the node list so far

    // "Выход" changes nothing; the fields keep what was typed.
    dialogtest::WhenModal([&](QDialog*) {
        QCOMPARE(groupInput->firstNodeEdit->text(), from);
        groupInput->heightEdit->setValue(7);
        groupInput->exitButton->click();
    });
    // The same groupInput pointer is used for both openings, so the test expects one group input
    // dialog reused, still holding the text from the first opening.
    t.dialog.groupInputButton->click();
    for (int node : covered) QCOMPARE(t.height(node), 100.0);

    t.close();
    // After closing, every segment end whose node was covered must hold 100 and every other end
    // must not, checked on inlet and outlet alike.
    for (int row = 0; row < t.scheme.segments.RecordCount(); ++row) {
        for (const auto& [node, height] : {std::pair{SegmentField::InletNode, SegmentField::InletTerrain},
                                           std::pair{SegmentField::OutletNode, SegmentField::OutletTerrain}}) {
            const int n = t.scheme.segments.integerAt(row, node);
            const double h = t.scheme.segments.floatAt(row, height);
            QCOMPARE(h == 100, covered.contains(n));
        }
    }
}

void TerrainHeightsTest::groupInputFieldsTakeOnlyDigits() {
    // The group input is built on its own on a bare table, without the terrain dialog.
    TerrainTable visota("Visota");
    TerrainGroupInput groupInput(visota);
    QVERIFY(dialogtest::ShowActive(groupInput));
    QTest::keyClicks(groupInput.firstNodeEdit, "1a-2.5");
    QTest::keyClick(groupInput.firstNodeEdit, Qt::Key_Backspace);
    // Letters, the minus sign and the point typed above do not appear in the resulting text.
    QCOMPARE(groupInput.firstNodeEdit->text(), QString("125"));
    // Enter goes on through the fields and the two buttons.
    QStringList visited;
    groupInput.heightEdit->setFocus();
    // Three presses of Enter starting from heightEdit are expected to reach saveButton, moving one
    // field at a time.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(groupInput.focusWidget(), Qt::Key_Return);
        visited << dialogtest::Focused(groupInput);
    }
    QCOMPARE(visited, QStringList({"firstNodeEdit", "lastNodeEdit", "saveButton"}));
    // Escape from a field closes the group input as Rejected.
    QTest::keyClick(groupInput.firstNodeEdit, Qt::Key_Escape);
    QCOMPARE(groupInput.result(), int(QDialog::Rejected));
}

void TerrainHeightsTest::rowsCannotBeAdded() {
    Terrain t;
    t.open();
    TerrainTable& v = t.dialog.nodeHeights();
    // Append is expected to leave the table in Browse state without a seventh row, and the Insert
    // key in the grid must not add one either.
    v.Append();
    QCOMPARE(v.state(), MemTable::State::Browse);
    QCOMPARE(v.RecordCount(), 6);
    QTest::keyClick(t.dialog.heightGrid, Qt::Key_Insert);
    QCOMPARE(v.RecordCount(), 6);
    t.close();
}

void TerrainHeightsTest::cancelledFillingWritesNothing() {
    Terrain t;
    // The reporter answers false at position 3, before all 5 segments are read. The dialog must
    // then close itself as Rejected, unfilled, with the segments and their cursor untouched.
    t.reporter.cancelAt = 3;
    t.dialog.show();
    // The window closes from inside the event loop after show, so the check polls instead of
    // testing at once.
    QTRY_VERIFY(!t.dialog.isVisible());
    QCOMPARE(t.dialog.result(), int(QDialog::Rejected));
    QVERIFY(!t.dialog.filled());
    QCOMPARE(t.ends(), kEnds);
    QVERIFY(!t.scheme.modified);
    QCOMPARE(t.scheme.segments.RecNo(), 3);
    QCOMPARE(std::get<0>(t.reporter.progress.back()), -1);  // the progress window was hidden
}

// The filling lets events run, so the user may click "Выход", press Esc or ask for the group input meanwhile:
// the commands are off, and a close stops the filling and closes the window without writing anything.
void TerrainHeightsTest::closingWhileFillingWaitsForTheFilling() {
    Terrain t;
    bool commandsOff = false;
    t.reporter.atPosition = [&t, &commandsOff](int position) {
        // The check runs at position 2 only, once, while the filling is in its middle.
        if (position != 2) return;
        commandsOff = !t.dialog.groupInputButton->isEnabled() && !t.dialog.exitButton->isEnabled() &&
                      !t.dialog.heightGrid->isEnabled();
        t.dialog.exitButton->click();
        QTest::keyClick(&t.dialog, Qt::Key_Escape);
    };
    t.dialog.show();
    QTRY_VERIFY(!t.dialog.isVisible());
    QVERIFY(commandsOff);
    QVERIFY(!t.dialog.filled());
    QCOMPARE(t.ends(), kEnds);
    QVERIFY(!t.scheme.modified);
    QCOMPARE(std::get<0>(t.reporter.progress.back()), -1);
    // The commands that were disabled for the filling must be enabled again after it ends.
    QVERIFY(t.dialog.exitButton->isEnabled());
}

void TerrainHeightsTest::emptySchemeOpensAnEmptyList() {
    // A scheme with no segments gives an empty node list, and closing it marks nothing modified.
    Scheme scheme;
    RecordingReporter reporter;
    TerrainHeights dialog(scheme, reporter);
    QVERIFY(dialogtest::ShowActive(dialog));
    QCOMPARE(dialog.nodeHeights().RecordCount(), 0);
    dialog.exitButton->click();
    QVERIFY(!scheme.modified);
}

// On a 1024 x 768 screen, also with a font half as large again, both windows show every control whole, the grid
// its two columns whole, and Tab goes through them as the eye reads.
void TerrainHeightsTest::windowsFitASmallScreen() {
    for (double fontScale : {1.0, 1.5}) {
        // Everything below is run twice, once per font scale.
        dialogtest::ScaledFont font(fontScale);
        Terrain t;
        t.open();
        QCOMPARE(dialogtest::LayoutProblems(t.dialog), QStringList());
        QCOMPARE(dialogtest::OffScreen(t.dialog), QString());
        QCOMPARE(dialogtest::TabChain(t.dialog), QStringList({"heightGrid", "groupInputButton", "exitButton"}));
        QCOMPARE(dialogtest::OutOfReadingOrder(t.dialog), QString());
        const HeightGrid* grid = t.dialog.heightGrid;
        // A header no wider than the viewport means both grid columns fit without horizontal
        // scrolling.
        QVERIFY(grid->horizontalHeader()->length() <= grid->viewport()->width());
        QVERIFY(grid->rowHeight(0) >= grid->fontMetrics().height());

        TerrainGroupInput* groupInput = t.dialog.groupInput();
        // Unlike WhenModal, this callback only checks the modal window's layout and does not close
        // it itself. The Rejected result checked after the click shows the window still closes as
        // Rejected.
        dialogtest::CheckModal([](QDialog* d) {
            QCOMPARE(dialogtest::LayoutProblems(*d), QStringList());
            QCOMPARE(dialogtest::OffScreen(*d), QString());
            QCOMPARE(dialogtest::TabChain(*d),
                     QStringList({"heightEdit", "firstNodeEdit", "lastNodeEdit", "saveButton", "exitButton"}));
            QCOMPARE(dialogtest::OutOfReadingOrder(*d), QString());
        });
        t.dialog.groupInputButton->click();
        QCOMPARE(groupInput->result(), int(QDialog::Rejected));
        t.close();
    }
}

QTEST_MAIN(TerrainHeightsTest)
#include "terrain_heights_test.moc"
