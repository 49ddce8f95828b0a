// The group change: marks in the segment list, the parameter rows by scheme kind, confirmation and writing, the
// window on a small screen and with a larger font.
#include "dialogs/group_change.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "common/number_edit.h"
#include "dialogs/dialog_fixture.h"
#include "dialogs/dialog_layout_check.h"
#include "main/main_window_fixture.h"

using dialogtest::AddSegment;
using mainwindowtest::ScriptedMessages;

namespace {

// The dialog is given a lambda that reads `kind` whenever it is called. Setting `kind` before a
// showing therefore changes which rows that showing has.
struct Group {
    Scheme scheme;
    SchemeKind kind = SchemeKind::TwoPipe;
    // Declared after `scheme` and `kind`, so both exist when the dialog is built.
    GroupChange dialog{scheme, [this] { return kind; }};

    Group() {
        // Four segments 1-2 … 4-5, all with 0.1 m pipes, roughness 0.5 and no flow.
        for (int i = 1; i <= 4; ++i) AddSegment(scheme, i, i + 1);
    }
    void open(SchemeKind schemeKind) {
        // Set before showing: the tests expect the rows to follow the kind current at that
        // showing.
        kind = schemeKind;
        QVERIFY(dialogtest::ShowActive(dialog));
    }
    QList<bool> marks() const {
        QList<bool> out;
        const SegmentTable& t = scheme.segments;
        // One mark per row, indexed from 0 like the segment list.
        for (int row = 0; row < t.RecordCount(); ++row) out << t.booleanAt(row, SegmentField::Mark);
        return out;
    }
    double value(int row, SegmentField field) const { return scheme.segments.floatAt(row, field); }
    void clickRow(int row) {
        QTableView* grid = dialog.segmentList;
        // A click in column 1 toggles that row's mark and makes it the scheme's current segment.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, 1)).center());
    }
    // Marks the segments at `rows` and ticks parameter `param` with `value`.
    void prepare(const QList<int>& rows, int param, double value) {
        // Parameters are numbered from 1. The odd ones are supply rows (1 flow, 3 diameter, 5
        // local resistance, 7 roughness), and the even ones are their return pairs.
        for (int row : rows) clickRow(row);
        dialog.checkBox(param)->setChecked(true);
        dialog.edit(param)->setValue(value);
    }
};

}  // namespace

class GroupChangeTest : public QObject {
    Q_OBJECT
public:
    static void initMain() { dialogtest::UseSmallScreen(); }

private slots:
    void openingClearsMarksAndShowsTheCurrentSegment();
    void rowsFollowTheSchemeKind_data();
    void rowsFollowTheSchemeKind();
    void kindChangedBetweenShowingsFitsAgain();
    void clickOnACaptionTicksTheBox();
    void clickSpaceAndEnterToggleTheMark();
    void markAllNoneAndInvert();
    void writesOnlyMarkedSegmentsAndClearsTheirMarks();
    void returnRowsOfAOnePipeSchemeAreNeverCounted();
    void nothingChosenOrDeclinedChangesNothing();
    void noMarkedSegmentWritesNothing();
};

void GroupChangeTest::openingClearsMarksAndShowsTheCurrentSegment() {
    Group g;
    g.scheme.segments.SetRecNo(3);
    g.scheme.segments.Edit();
    // A mark left from before must be cleared when the dialog opens.
    g.scheme.segments.field(SegmentField::Mark).setBoolean(true);
    g.scheme.segments.field(SegmentField::SupplyDiameter).setFloat(0.25);
    g.scheme.segments.field(SegmentField::EnteredSupplyFlow).setFloat(7);
    g.scheme.segments.Post();
    g.open(SchemeKind::TwoPipe);
    QCOMPARE(g.marks(), QList<bool>({false, false, false, false}));
    // Opening keeps record 3 (row 2) current. The edits show its values: flow 7, diameter 0.25,
    // and roughness 0.5 from AddSegment.
    QCOMPARE(g.scheme.segments.RecNo(), 3);
    QCOMPARE(g.dialog.edit(1)->value(), 7.0);
    QCOMPARE(g.dialog.edit(3)->value(), 0.25);
    QCOMPARE(g.dialog.edit(7)->value(), 0.5);
    // Every box starts unticked, and its edit stays disabled until the box is ticked.
    for (int row = 1; row <= GroupChange::kRows; ++row) {
        QVERIFY(!g.dialog.checkBox(row)->isChecked());
        QVERIFY(!g.dialog.edit(row)->isEnabled());
    }
    QCOMPARE(dialogtest::Focused(g.dialog), QString("segmentList"));
    g.dialog.checkBox(2)->click();
    QVERIFY(g.dialog.edit(2)->isEnabled());
}

void GroupChangeTest::rowsFollowTheSchemeKind_data() {
    QTest::addColumn<SchemeKind>("kind");
    QTest::addColumn<bool>("returnRows");
    // Ticking every box enables each edit, and TabStops skips disabled controls, so each edit
    // appears in the chain.
    QTest::addColumn<QStringList>("tabChain");  // with every box ticked

    // Each diameter edit is followed by its pipe button, which has no box of its own.
    QTest::newRow("two-pipe")
        << SchemeKind::TwoPipe << true
        << QStringList{"segmentList",          "supplyFlowCheck",       "supplyFlowEdit",       "returnFlowCheck",
                       "returnFlowEdit",       "supplyDiameterCheck",   "supplyDiameterEdit",   "supplyPipeButton",
                       "returnDiameterCheck",  "returnDiameterEdit",    "returnPipeButton",     "supplyResistanceCheck",
                       "supplyResistanceEdit", "returnResistanceCheck", "returnResistanceEdit", "supplyRoughnessCheck",
                       "supplyRoughnessEdit",  "returnRoughnessCheck",  "returnRoughnessEdit",  "markAllButton",
                       "unmarkAllButton",      "invertMarksButton",     "saveButton",           "cancelButton"};
    // The one-pipe chain has no return rows and no returnPipeButton.
    QTest::newRow("one-pipe") << SchemeKind::OnePipe << false
                              << QStringList{"segmentList",           "supplyFlowCheck",      "supplyFlowEdit",
                                             "supplyDiameterCheck",   "supplyDiameterEdit",   "supplyPipeButton",
                                             "supplyResistanceCheck", "supplyResistanceEdit", "supplyRoughnessCheck",
                                             "supplyRoughnessEdit",   "markAllButton",        "unmarkAllButton",
                                             "invertMarksButton",     "saveButton",           "cancelButton"};
}

// The rows shown follow one another with no gap where hidden rows are, Tab goes through them as the eye reads, and
// the window fits a 1024 x 768 screen whole, also with a font half as large again.
void GroupChangeTest::rowsFollowTheSchemeKind() {
    QFETCH(SchemeKind, kind);
    QFETCH(bool, returnRows);
    QFETCH(QStringList, tabChain);

    // A new Group is made for each scale, so each dialog is built with the scaled font.
    for (double fontScale : {1.0, 1.5}) {
        dialogtest::ScaledFont font(fontScale);
        Group g;
        g.open(kind);
        // The even rows are the return-pipe rows, which are hidden for a one-pipe scheme.
        for (int row : {2, 4, 6, 8}) {
            QCOMPARE(g.dialog.checkBox(row)->isVisible(), returnRows);
            QCOMPARE(g.dialog.edit(row)->isVisible(), returnRows);
        }
        QCOMPARE(g.dialog.returnPipeButton->isVisible(), returnRows);
        // With every box ticked, every edit is enabled and counted in the chain and the layout
        // checks.
        for (int row = 1; row <= GroupChange::kRows; ++row) g.dialog.checkBox(row)->setChecked(true);
        QCOMPARE(dialogtest::TabChain(g.dialog), tabChain);
        QCOMPARE(dialogtest::OutOfReadingOrder(g.dialog), QString());
        QCOMPARE(dialogtest::LayoutProblems(g.dialog), QStringList());
        QCOMPARE(dialogtest::OffScreen(g.dialog), QString());
        // The shown rows close up: the frame of a one-pipe scheme is lower than that of a two-pipe one.
        Group other;
        // `other` shows the opposite kind under the same font. The two-pipe frame must be the
        // taller one, so the comparison is true only when `g` is two-pipe.
        other.open(kind == SchemeKind::TwoPipe ? SchemeKind::OnePipe : SchemeKind::TwoPipe);
        QCOMPARE(g.dialog.parameterFrame->height() > other.dialog.parameterFrame->height(), returnRows);
    }
}

// The scheme kind changes between two showings of the one dialog of the main window.
void GroupChangeTest::kindChangedBetweenShowingsFitsAgain() {
    Group g;
    g.open(SchemeKind::OnePipe);
    // Measured first so the second showing can be compared with it.
    const int onePipeHeight = g.dialog.height();
    g.dialog.reject();
    g.open(SchemeKind::TwoPipe);
    // Box 8 is a return row, so it is shown only in a two-pipe scheme.
    QVERIFY(g.dialog.checkBox(8)->isVisible());
    QVERIFY(g.dialog.height() > onePipeHeight);
    QCOMPARE(dialogtest::LayoutProblems(g.dialog), QStringList());
}

// A click on a row's caption ticks its box, as on a check box's own caption.
void GroupChangeTest::clickOnACaptionTicksTheBox() {
    Group g;
    g.open(SchemeKind::TwoPipe);
    QList<QLabel*> captions;
    // The caption is found by its buddy, not by its text, and exactly one label may point at box
    // 5.
    for (QLabel* label : g.dialog.parameterFrame->findChildren<QLabel*>())
        if (label->buddy() == g.dialog.checkBox(5)) captions << label;
    QCOMPARE(captions.size(), qsizetype(1));
    QLabel* caption = captions.front();
    QCOMPARE(caption->text(),
             QString("Сумма коэф.местных сопротивлений на участке по подающему трубопроводу на участке"));
    QTest::mouseClick(caption, Qt::LeftButton);
    QVERIFY(g.dialog.checkBox(5)->isChecked());
    QVERIFY(g.dialog.edit(5)->isEnabled());
    // A second click unticks it again.
    QTest::mouseClick(caption, Qt::LeftButton);
    QVERIFY(!g.dialog.checkBox(5)->isChecked());
}

void GroupChangeTest::clickSpaceAndEnterToggleTheMark() {
    Group g;
    g.open(SchemeKind::TwoPipe);
    g.clickRow(1);
    // Row 1 makes record 2 current: records are the row plus one.
    QCOMPARE(g.scheme.segments.RecNo(), 2);  // the list moves the scheme's current segment
    QCOMPARE(g.marks(), QList<bool>({false, true, false, false}));
    g.clickRow(1);
    QCOMPARE(g.marks(), QList<bool>({false, false, false, false}));

    QTableView* grid = g.dialog.segmentList;
    // Down moves the current segment without marking it; Space and Return then each toggle the
    // mark.
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(g.scheme.segments.RecNo(), 3);
    QTest::keyClick(grid, Qt::Key_Space);
    QCOMPARE(g.marks(), QList<bool>({false, false, true, false}));
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(g.marks(), QList<bool>({false, false, false, false}));
    QVERIFY(g.dialog.isVisible());  // Enter in the list toggles, it does not press a button
}

void GroupChangeTest::markAllNoneAndInvert() {
    Group g;
    g.open(SchemeKind::TwoPipe);
    // Marking all or none must not move the current segment.
    g.scheme.segments.SetRecNo(2);
    g.dialog.markAllButton->click();
    QCOMPARE(g.marks(), QList<bool>({true, true, true, true}));
    QCOMPARE(g.scheme.segments.RecNo(), 2);
    g.dialog.unmarkAllButton->click();
    QCOMPARE(g.marks(), QList<bool>({false, false, false, false}));
    g.clickRow(0);
    g.clickRow(3);
    g.dialog.invertMarksButton->click();
    // After the clicks on rows 0 and 3, the marks are {true, false, false, true}, and inverting
    // gives {false, true, true, false}. Record 4 stays current from the last click.
    QCOMPARE(g.marks(), QList<bool>({false, true, true, false}));
    QCOMPARE(g.scheme.segments.RecNo(), 4);
}

void GroupChangeTest::writesOnlyMarkedSegmentsAndClearsTheirMarks() {
    Group g;
    g.open(SchemeKind::TwoPipe);
    // Marks rows 0 and 2 and sets supply diameter (parameter 3) to 0.3.
    g.prepare({0, 2}, 3, 0.3);
    g.dialog.checkBox(8)->setChecked(true);
    g.dialog.edit(8)->setValue(1.2);
    g.dialog.checkBox(1)->setChecked(true);
    g.dialog.edit(1)->setValue(9);
    g.dialog.checkBox(5)->setChecked(true);  // ticked and then unticked: not written
    g.dialog.checkBox(5)->setChecked(false);
    // A value in an unticked row is left out of the write.
    g.dialog.edit(5)->setValue(4);

    // Scripted answers: 1 for the confirmation and 1 for the report. The declining answers tried
    // later are 2 and 0.
    ScriptedMessages messages({1, 1});
    g.dialog.saveButton->click();
    QCOMPARE(messages.calls().size(), size_t(2));
    const MessageBoxCall& confirm = messages.calls()[0];
    // The listed parameters follow their numbers 1, 3, 8, not the order in which they were ticked.
    QCOMPARE(confirm.lines, QStringList({"Для выбранных участков будут записаны следующие параметры: ",
                                         "Расход воды по подающему трубопроводу на участке;",
                                         "Внутренний диаметр подающего трубопровода на участке;",
                                         "Абсолютная шероховатость обратного трубопровода на участке;"}));
    QCOMPARE(confirm.buttons, QStringList({"  Записать  ", "  Отмена  "}));
    QCOMPARE(confirm.icon, MessageIcon::InfoBubble);
    QCOMPARE(confirm.caption, QString());
    // Two segments were marked, so two are reported.
    QCOMPARE(messages.calls()[1].lines, QStringList{"Выбранные параметры записаны для 2 участков."});
    QCOMPARE(messages.calls()[1].buttons, QStringList{"   Ok   "});
    QCOMPARE(messages.calls()[1].icon, MessageIcon::InfoSign);

    // Writing clears the marks of the segments it wrote.
    QCOMPARE(g.marks(), QList<bool>({false, false, false, false}));
    for (int row : {0, 2}) {
        QCOMPARE(g.value(row, SegmentField::SupplyDiameter), 0.3);
        QCOMPARE(g.value(row, SegmentField::ReturnRoughness), 1.2);
        QCOMPARE(g.value(row, SegmentField::EnteredSupplyFlow),
                 9.0);  // the entered flow, which the calculation distributes
        // Parameter 5 was unticked, so the local resistance keeps the 0 that AddSegment left.
        QCOMPARE(g.value(row, SegmentField::SupplyLocalResistance), 0.0);
    }
    // Unmarked rows keep every value AddSegment gave them.
    for (int row : {1, 3}) {
        QCOMPARE(g.value(row, SegmentField::SupplyDiameter), 0.1);
        QCOMPARE(g.value(row, SegmentField::ReturnRoughness), 0.5);
        QCOMPARE(g.value(row, SegmentField::EnteredSupplyFlow), 0.0);
    }
    QVERIFY(g.scheme.modified);
    // A completed write accepts and closes the dialog.
    QCOMPARE(g.dialog.result(), int(QDialog::Accepted));
    QVERIFY(!g.dialog.isVisible());
}

void GroupChangeTest::returnRowsOfAOnePipeSchemeAreNeverCounted() {
    Group g;
    g.open(SchemeKind::OnePipe);
    g.prepare({1}, 3, 0.2);
    // Box 4, the return diameter, is ticked while hidden. It is neither listed nor written.
    g.dialog.checkBox(4)->setChecked(true);  // hidden
    g.dialog.edit(4)->setValue(0.7);
    ScriptedMessages messages({1, 1});
    g.dialog.saveButton->click();
    QCOMPARE(messages.calls()[0].lines, QStringList({"Для выбранных участков будут записаны следующие параметры: ",
                                                     "Внутренний диаметр подающего трубопровода на участке;"}));
    QCOMPARE(g.value(1, SegmentField::SupplyDiameter), 0.2);
    // The return diameter keeps its 0.1.
    QCOMPARE(g.value(1, SegmentField::ReturnDiameter), 0.1);
}

void GroupChangeTest::nothingChosenOrDeclinedChangesNothing() {
    Group g;
    g.open(SchemeKind::TwoPipe);
    g.clickRow(0);
    {
        ScriptedMessages messages;
        // With no box ticked, a single message is shown, no confirmation is asked, and the dialog
        // stays open.
        g.dialog.saveButton->click();
        QCOMPARE(messages.calls().size(), size_t(1));
        QCOMPARE(messages.calls()[0].lines, QStringList{"Не выбрано ни одного параметра - нечего записывать! "});
        QCOMPARE(messages.calls()[0].buttons, QStringList{"   Отмена   "});
        QCOMPARE(messages.calls()[0].icon, MessageIcon::InfoSign);
        QVERIFY(g.dialog.isVisible());
    }
    g.dialog.checkBox(3)->setChecked(true);
    g.dialog.edit(3)->setValue(0.4);
    // Answers 2 and 0 both decline. The dialog stays open, the value and row 0's mark remain, and
    // the scheme is not marked modified.
    for (int answer : {2, 0}) {
        ScriptedMessages messages({answer});
        g.dialog.saveButton->click();
        QCOMPARE(messages.calls().size(), size_t(1));
        QVERIFY(g.dialog.isVisible());
        QCOMPARE(g.value(0, SegmentField::SupplyDiameter), 0.1);
        QCOMPARE(g.marks(), QList<bool>({true, false, false, false}));
    }
    QVERIFY(!g.scheme.modified);
}

void GroupChangeTest::noMarkedSegmentWritesNothing() {
    Group g;
    g.open(SchemeKind::TwoPipe);
    g.dialog.checkBox(3)->setChecked(true);
    g.dialog.edit(3)->setValue(0.4);
    ScriptedMessages messages({1, 1});
    // With no segment marked, the confirmation is still asked. The report then counts 0 segments
    // and the dialog closes as accepted, yet the scheme is not marked modified.
    g.dialog.saveButton->click();
    QCOMPARE(messages.calls()[1].lines, QStringList{"Выбранные параметры записаны для 0 участков."});
    QCOMPARE(g.value(0, SegmentField::SupplyDiameter), 0.1);
    QVERIFY(!g.scheme.modified);
    QCOMPARE(g.dialog.result(), int(QDialog::Accepted));
}

// QTEST_MAIN calls initMain before it creates the application, then runs the slots in order.
QTEST_MAIN(GroupChangeTest)
#include "group_change_test.moc"
