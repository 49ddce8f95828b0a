// The segment editor and the roughness table: checks and their order, the rows shown for the scheme, the form as
// the user sees it, the locked return pipe.
#include "dialogs/segment_editor.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>

#include "common/number_edit.h"
#include "dialogs/dialog_fixture.h"
#include "dialogs/dialog_layout_check.h"
#include "dialogs/roughness_table.h"
#include "main/main_window_fixture.h"

using dialogtest::AddSegment;
using dialogtest::Focused;
using mainwindowtest::ScriptedMessages;

namespace {

constexpr EditMode kAdd = EditMode::Add;
constexpr EditMode kChange = EditMode::Change;

constexpr SchemeKind kOnePipe = SchemeKind::OnePipe;
constexpr SchemeKind kTwoPipe = SchemeKind::TwoPipe;

SchemeKind KindOf(bool twoPipe) {
    return twoPipe ? kTwoPipe : kOnePipe;
}

// The window's stated height for each arrangement of its rows.
int StatedHeight(bool twoPipe, bool terminal) {
    // The window may be taller than these figures but never shorter; the tests compare with `>=`.
    // For example, a two-pipe form with the terminal mark needs at least 479.
    return twoPipe ? (terminal ? 479 : 423) : (terminal ? 330 : 290);
}

struct Editor {
    Scheme scheme;
    SchemeKind kind = kTwoPipe;
    // Declared after `scheme` and `kind`, so both exist when the dialog takes the scheme and the
    // lambda.
    SegmentEditor dialog{scheme, [this] { return kind; }};

    // The return pipe's fields, locked together while the return pipe is the same as the supply pipe.
    QList<NumberEdit*> returnPipe() const {
        // The same five fields that the tests expect to be disabled while `sameReturnCheck` is
        // ticked and enabled once it is cleared.
        return {dialog.returnFlowEdit, dialog.returnDiameterEdit, dialog.returnLengthEdit, dialog.returnResistanceEdit,
                dialog.returnRoughnessEdit};
    }
    // Opens the dialog with `caption` in a scheme of `schemeKind`.
    void open(EditMode mode, SchemeKind schemeKind) {
        kind = schemeKind;
        dialog.setMode(mode);
        QCOMPARE(dialog.windowTitle(),
                 QString(mode == kAdd ? "Добавление нового участка схемы" : "Изменение характеристик участка схемы"));
        QVERIFY(dialogtest::ShowActive(dialog));
    }
};

}  // namespace

class SegmentEditorTest : public QObject {
    Q_OBJECT
private slots:
    void checksStopAtTheFirstFailure_data();
    void checksStopAtTheFirstFailure();
    void changeModeDoesNotClashWithItself();
    void rowsFollowSchemeKindAndTerminalMark_data();
    void rowsFollowSchemeKindAndTerminalMark();
    void formFitsAtALargerFont();
    void terminalMarkSwitchesTheTwoPipeRows();
    void returnPipeFollowsSupplyWhileLocked();
    void changeModeLocksAnEqualReturnPipe();
    void roughnessTableFillsBothRoughnessFields();
    void enterAndArrowsSkipHiddenAndLockedFields_data();
    void enterAndArrowsSkipHiddenAndLockedFields();
    void escapeCancels();
};

void SegmentEditorTest::checksStopAtTheFirstFailure_data() {
    QTest::addColumn<bool>("twoPipe");
    // The values go in the order of the `fields` array: inlet, outlet, supply diameter, return
    // diameter, supply length, return length, supply flow, return flow. `good` is nodes 7 and 8,
    // diameters 0.1, lengths 10, flows 5.
    QTest::addColumn<QList<double>>("values");  // inlet, outlet node; diameters, lengths, flows (supply, return)
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<QString>("message");  // empty: the dialog closes with OK
    QTest::addColumn<QString>("focus");

    const QList<double> good = {7, 8, 0.1, 0.1, 10, 10, 5, 5};
    // Copies `good` and changes one entry, so each such row breaks exactly one check. For example,
    // `with(1, 0)` clears only the outlet node.
    auto with = [&good](int index, double value) {
        QList<double> v = good;
        v[index] = value;
        return v;
    };
    // The segment 3-5 exists; the focus is on supplyResistanceEdit when "Записать" is pressed.
    QTest::newRow("duplicate, nodes reversed")
        << true << QList<double>{5, 3, 0, 0, 0, 0, 0, 0} << true << "Участок с этим номером уже существует !"
        << "supplyResistanceEdit";
    // The duplicate row above has every other value empty, yet reports the duplicate, so that
    // check runs before the empty-field checks. Focus stays where it was for it, unlike for the
    // checks below.
    QTest::newRow("everything empty") << true << QList<double>{0, 0, 0, 0, 0, 0, 0, 0} << true
                                      << "Вы забыли ввести номер узла вход !"
                                      << "inletNodeEdit";
    QTest::newRow("no outlet node") << true << with(1, 0) << true << "Вы забыли ввести номер узла выход !"
                                    << "outletNodeEdit";
    // A negative node number is reported as a missing one.
    QTest::newRow("negative outlet node") << true << with(1, -2) << true << "Вы забыли ввести номер узла выход !"
                                          << "outletNodeEdit";
    // Equal nodes are reported with the focus on the inlet node.
    QTest::newRow("same nodes") << true << QList<double>{4, 4, 0, 0, 0, 0, 0, 0} << true
                                << "Номер узла-вход и узла-выход на участке не должны совпадать !"
                                << "inletNodeEdit";
    QTest::newRow("no supply diameter") << true << with(2, 0) << true
                                        << "Вы забыли ввести диаметр подающего трубопровода !"
                                        << "supplyDiameterEdit";
    QTest::newRow("no supply length") << true << with(4, 0) << true
                                      << "Вы забыли ввести длину подающего трубопровода на участке !"
                                      << "supplyLengthEdit";
    QTest::newRow("terminal without supply flow")
        << true << with(6, 0) << true << "Вы забыли ввести расход воды по подающему трубопроводу !"
        << "supplyFlowEdit";
    QTest::newRow("no return diameter") << true << with(3, 0) << true
                                        << "Вы забыли ввести диаметр обратного трубопровода !"
                                        << "returnDiameterEdit";
    QTest::newRow("no return length") << true << with(5, 0) << true
                                      << "Вы забыли ввести длину обратного трубопровода на участке !"
                                      << "returnLengthEdit";
    // A terminal segment with a supply flow of 12 still needs its return flow.
    QTest::newRow("terminal, supply flow 12, no return flow")
        << true << QList<double>{7, 8, 0.1, 0.1, 10, 10, 12, 0} << true
        << "Вы забыли ввести расход воды по обратному трубопроводу !"
        << "returnFlowEdit";
    // Without the terminal mark, empty flows pass.
    QTest::newRow("not terminal, no flows") << true << QList<double>{7, 8, 0.1, 0.1, 10, 10, 0, 0} << false << ""
                                            << "";
    // In a one-pipe scheme, the empty return diameter, length and flow are not checked, even on a
    // terminal segment.
    QTest::newRow("one-pipe, return pipe empty") << false << QList<double>{7, 8, 0.1, 0, 10, 0, 0, 0} << false << ""
                                                 << "";
    QTest::newRow("one-pipe, terminal, return flow empty")
        << false << QList<double>{7, 8, 0.1, 0, 10, 0, 12, 0} << true << ""
        << "";
}

void SegmentEditorTest::checksStopAtTheFirstFailure() {
    QFETCH(bool, twoPipe);
    QFETCH(QList<double>, values);
    QFETCH(bool, terminal);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    Editor e;
    // Segment 3-5 gives the duplicate row something to clash with.
    AddSegment(e.scheme, 3, 5);
    e.open(kAdd, KindOf(twoPipe));
    NumberEdit* const fields[] = {e.dialog.inletNodeEdit,      e.dialog.outletNodeEdit,   e.dialog.supplyDiameterEdit,
                                  e.dialog.returnDiameterEdit, e.dialog.supplyLengthEdit, e.dialog.returnLengthEdit,
                                  e.dialog.supplyFlowEdit,     e.dialog.returnFlowEdit};
    for (int i = 0; i < 8; ++i) fields[i]->setValue(values[i]);
    e.dialog.terminalCheck->setChecked(terminal);
    // A check that does not move the focus leaves it here, which is what the duplicate row
    // expects.
    e.dialog.supplyResistanceEdit->setFocus();
    ScriptedMessages messages;
    e.dialog.saveButton->click();

    if (message.isEmpty()) {
        QCOMPARE(messages.calls().size(), size_t(0));
        QCOMPARE(e.dialog.result(), int(QDialog::Accepted));
        QVERIFY(!e.dialog.isVisible());
        return;
    }
    QCOMPARE(messages.calls().size(), size_t(1));
    const MessageBoxCall& call = messages.calls().front();
    QCOMPARE(call.lines, QStringList{message});
    QCOMPARE(call.caption, QString("Внимание"));
    QCOMPARE(call.buttons, QStringList{"   Ok   "});
    QCOMPARE(call.icon, MessageIcon::SignalLamp);
    QVERIFY(e.dialog.isVisible());
    QCOMPARE(Focused(e.dialog), focus);
    // Whatever the outcome, the scheme keeps only segment 3-5: the dialog checks, and writing is
    // left to its caller.
    QCOMPARE(e.scheme.segments.RecordCount(), 1);  // the dialog never writes
}

void SegmentEditorTest::changeModeDoesNotClashWithItself() {
    Editor e;
    AddSegment(e.scheme, 1, 2);
    AddSegment(e.scheme, 3, 5);
    AddSegment(e.scheme, 6, 7);
    // Record numbers here count from 1, since record 2 opens with nodes 3 and 5.
    e.scheme.segments.SetRecNo(2);
    e.open(kChange, kTwoPipe);
    QCOMPARE(e.dialog.inletNodeEdit->value(), 3.0);
    QCOMPARE(e.dialog.outletNodeEdit->value(), 5.0);

    ScriptedMessages messages;
    e.dialog.inletNodeEdit->setValue(5);
    // 5-3 is the segment being changed, turned round, so it must not count as a duplicate.
    e.dialog.outletNodeEdit->setValue(3);  // itself, turned round
    e.dialog.saveButton->click();
    QCOMPARE(messages.calls().size(), size_t(0));
    QCOMPARE(e.dialog.result(), int(QDialog::Accepted));

    // Reopened on the same record; the accept above had closed the dialog.
    e.open(kChange, kTwoPipe);
    e.dialog.inletNodeEdit->setValue(2);
    // 2-1 is segment 1-2 turned round, so it clashes.
    e.dialog.outletNodeEdit->setValue(1);  // the first segment's nodes
    e.dialog.saveButton->click();
    QCOMPARE(messages.calls().size(), size_t(1));
    QCOMPARE(messages.calls().front().lines, QStringList{"Участок с этим номером уже существует !"});
    QVERIFY(e.dialog.isVisible());
    // The duplicate scan moves through the records, and afterwards the current record must again
    // be the one being changed.
    QCOMPARE(e.scheme.segments.RecNo(), 2);  // the scan went back to the segment being changed
}

void SegmentEditorTest::rowsFollowSchemeKindAndTerminalMark_data() {
    QTest::addColumn<bool>("twoPipe");
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<QStringList>("shown");     // top to bottom
    QTest::addColumn<QStringList>("tabRound");  // from the inlet node

    // `shown` leaves out `outletNodeEdit`, which the visibility loop treats as always shown. The
    // row-order loop needs each listed widget to start below the one before.
    const QStringList onePipe = {"inletNodeEdit",  "supplyDiameterEdit",   "supplyLengthEdit",   "terminalCheck",
                                 "supplyFlowEdit", "supplyResistanceEdit", "supplyRoughnessEdit"};
    QStringList onePipeClear = onePipe;
    onePipeClear.removeAll("supplyFlowEdit");
    const QStringList twoPipe = {"inletNodeEdit",        "sameReturnCheck",      "supplyDiameterEdit",
                                 "returnDiameterEdit",   "supplyLengthEdit",     "returnLengthEdit",
                                 "terminalCheck",        "supplyFlowEdit",       "returnFlowEdit",
                                 "supplyResistanceEdit", "returnResistanceEdit", "supplyRoughnessEdit",
                                 "returnRoughnessEdit"};
    QStringList twoPipeClear = twoPipe;
    twoPipeClear.removeAll("supplyFlowEdit");
    twoPipeClear.removeAll("returnFlowEdit");
    // Tab goes down the form, through each diameter's "Труба…" and the roughness button, to "Записать".
    const QStringList onePipeTabs = {
        "outletNodeEdit", "supplyDiameterEdit",   "supplyPipeButton",    "supplyLengthEdit", "terminalCheck",
        "supplyFlowEdit", "supplyResistanceEdit", "supplyRoughnessEdit", "roughnessButton",  "saveButton"};
    // Each "clear" list is its terminal list without the flow fields that the terminal mark hides.
    // The Tab lists start after the inlet node, because `TabRound` stops on coming back to it.
    QStringList onePipeClearTabs = onePipeTabs;
    onePipeClearTabs.removeAll("supplyFlowEdit");
    const QStringList twoPipeTabs = {"outletNodeEdit",       "sameReturnCheck",     "supplyDiameterEdit",
                                     "supplyPipeButton",     "returnDiameterEdit",  "returnPipeButton",
                                     "supplyLengthEdit",     "returnLengthEdit",    "terminalCheck",
                                     "supplyFlowEdit",       "returnFlowEdit",      "supplyResistanceEdit",
                                     "returnResistanceEdit", "supplyRoughnessEdit", "roughnessButton",
                                     "returnRoughnessEdit",  "saveButton"};
    QStringList twoPipeClearTabs = twoPipeTabs;
    twoPipeClearTabs.removeAll("supplyFlowEdit");
    twoPipeClearTabs.removeAll("returnFlowEdit");
    QTest::newRow("one-pipe, terminal") << false << true << onePipe << onePipeTabs;
    QTest::newRow("one-pipe, not terminal") << false << false << onePipeClear << onePipeClearTabs;
    QTest::newRow("two-pipe, terminal") << true << true << twoPipe << twoPipeTabs;
    QTest::newRow("two-pipe, not terminal") << true << false << twoPipeClear << twoPipeClearTabs;
}

void SegmentEditorTest::rowsFollowSchemeKindAndTerminalMark() {
    QFETCH(bool, twoPipe);
    QFETCH(bool, terminal);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, tabRound);

    Editor e;
    e.open(kAdd, KindOf(twoPipe));
    e.dialog.terminalCheck->setChecked(terminal);
    QVERIFY(e.dialog.height() >= StatedHeight(twoPipe, terminal));

    const QStringList all = {
        "inletNodeEdit",        "outletNodeEdit",       "sameReturnCheck",     "supplyFlowEdit",     "returnFlowEdit",
        "supplyDiameterEdit",   "returnDiameterEdit",   "supplyLengthEdit",    "returnLengthEdit",   "terminalCheck",
        "supplyResistanceEdit", "returnResistanceEdit", "supplyRoughnessEdit", "returnRoughnessEdit"};
    for (const QString& name : all) {
        const QWidget* w = e.dialog.findChild<QWidget*>(name);
        const bool expected = shown.contains(name) || (name == "outletNodeEdit");
        QVERIFY2(w->isVisible() == expected, qPrintable(name));
    }
    QCOMPARE(e.dialog.returnPipeButton->isVisible(), twoPipe);
    // The rows close up in their order, each below the one before, all inside the panel above the buttons.
    int previousBottom = e.dialog.panel().top();
    for (const QString& name : shown) {
        const QWidget* w = e.dialog.findChild<QWidget*>(name);
        QVERIFY2(w->y() > previousBottom, qPrintable(name));
        previousBottom = w->geometry().bottom();
    }
    QVERIFY(previousBottom < e.dialog.panel().bottom());
    QVERIFY(e.dialog.panel().bottom() < e.dialog.saveButton->y());
    // "Отмена" stands level with "Записать" in one button row.
    QCOMPARE(e.dialog.cancelButton->y(), e.dialog.saveButton->y());
    // The outlet node stands in the column of fields; the roughness button beside its field.
    QCOMPARE(e.dialog.outletNodeEdit->x(), e.dialog.supplyDiameterEdit->x());
    QVERIFY(e.dialog.roughnessButton->x() > e.dialog.supplyRoughnessEdit->geometry().right());
    QCOMPARE(dialogtest::LayoutProblems(e.dialog), QStringList());
    QCOMPARE(dialogtest::TabRound(e.dialog, e.dialog.inletNodeEdit), tabRound);
}

void SegmentEditorTest::formFitsAtALargerFont() {
    dialogtest::ScaledFont larger(1.5);
    Editor e;
    e.open(kAdd, kTwoPipe);
    // A two-pipe form with the terminal mark shows the most rows, and the stated 479 is the
    // largest of the four heights.
    e.dialog.terminalCheck->setChecked(true);
    QVERIFY(e.dialog.height() >= StatedHeight(true, true));
    QCOMPARE(dialogtest::LayoutProblems(e.dialog), QStringList());
    QVERIFY(e.dialog.width() <= 1024 && e.dialog.height() <= 768);  // it fits a 1024 x 768 screen
}

void SegmentEditorTest::terminalMarkSwitchesTheTwoPipeRows() {
    Editor e;
    e.open(kAdd, kTwoPipe);
    const int clearHeight = e.dialog.height();
    // Space toggles the focused check box. The flow rows appear, and the second press brings the
    // height back to exactly its first value.
    QTest::keyClick(e.dialog.terminalCheck, Qt::Key_Space);
    QVERIFY(e.dialog.height() > clearHeight);
    QVERIFY(e.dialog.supplyFlowEdit->isVisible() && e.dialog.returnFlowEdit->isVisible());
    QTest::keyClick(e.dialog.terminalCheck, Qt::Key_Space);
    QCOMPARE(e.dialog.height(), clearHeight);
    QVERIFY(!e.dialog.supplyFlowEdit->isVisible() && !e.dialog.returnFlowEdit->isVisible());
}

void SegmentEditorTest::returnPipeFollowsSupplyWhileLocked() {
    Editor e;
    e.open(kAdd, kTwoPipe);
    // Ticking the box disables all five return fields.
    QTest::keyClick(e.dialog.sameReturnCheck, Qt::Key_Space);
    QVERIFY(e.dialog.sameReturnCheck->isChecked());
    for (NumberEdit* field : e.returnPipe()) QVERIFY(!field->isEnabled());

    e.dialog.supplyDiameterEdit->setFocus();
    QTest::keyClicks(e.dialog.supplyDiameterEdit, "0.25");
    QCOMPARE(e.dialog.returnDiameterEdit->value(), 0.25);
    // The copied value is also shown with four decimals.
    QCOMPARE(e.dialog.returnDiameterEdit->text(), QString("0.2500"));
    QTest::keyClicks(e.dialog.supplyRoughnessEdit, "1.5");
    QCOMPARE(e.dialog.returnRoughnessEdit->value(), e.dialog.supplyRoughnessEdit->value());

    QTest::keyClick(e.dialog.sameReturnCheck, Qt::Key_Space);
    for (NumberEdit* field : e.returnPipe()) QVERIFY(field->isEnabled());
    QCOMPARE(e.dialog.returnDiameterEdit->value(), 0.25);
    // Typing "9" changes only the supply diameter once the lock is off; the return diameter keeps
    // its 0.25.
    QTest::keyClicks(e.dialog.supplyDiameterEdit, "9");
    QCOMPARE(e.dialog.returnDiameterEdit->value(), 0.25);  // unlocked: no longer follows
}

void SegmentEditorTest::changeModeLocksAnEqualReturnPipe() {
    Editor e;
    AddSegment(e.scheme, 1, 2);  // return values equal the supply values
    AddSegment(e.scheme, 2, 3);
    // `Edit` works on the current record, the just-appended 2-3, as opening record 2 below shows.
    // Its return roughness 0.2 then differs from the supply one, so that segment opens unlocked.
    e.scheme.segments.Edit();
    e.scheme.segments.field(SegmentField::ReturnRoughness).setFloat(0.2);
    e.scheme.segments.Post();

    e.scheme.segments.SetRecNo(1);
    e.open(kChange, kTwoPipe);
    QVERIFY(e.dialog.sameReturnCheck->isChecked());
    QVERIFY(!e.dialog.returnRoughnessEdit->isEnabled());
    e.dialog.hide();

    e.scheme.segments.SetRecNo(2);
    e.open(kChange, kTwoPipe);
    QVERIFY(!e.dialog.sameReturnCheck->isChecked());
    QVERIFY(e.dialog.returnRoughnessEdit->isEnabled());
    QCOMPARE(e.dialog.returnRoughnessEdit->value(), 0.2);
}

void SegmentEditorTest::roughnessTableFillsBothRoughnessFields() {
    Editor e;
    e.open(kAdd, kOnePipe);  // one-pipe: the return roughness is hidden and still receives the value
    QVERIFY(!e.dialog.sameReturnCheck->isChecked());
    // The editor at the foot of its screen, so that the table has room above the button.
    const QRect area = e.dialog.screen()->availableGeometry();
    // `QRect::bottom()` is `top + height - 1`, so this y puts the frame's last row on the last row
    // of the available area.
    e.dialog.move(e.dialog.x(), area.bottom() + 1 - e.dialog.frameGeometry().height());
    QRect tableFrame;
    int rows = 0;
    // Armed before the button click below, which opens the table modally.
    dialogtest::WhenModal([&](QDialog* d) {
        auto* roughness = qobject_cast<RoughnessTable*>(d);
        QVERIFY(roughness);
        tableFrame = roughness->frameGeometry();
        rows = roughness->materialGrid->rowCount();
        // Row 5, counted from 0, is "Сталь ржавая". Enter on it writes 0.3 into both roughness
        // fields, including the one hidden in a one-pipe scheme.
        QCOMPARE(roughness->materialGrid->item(5, 0)->text(), QString("Сталь ржавая"));
        roughness->materialGrid->setCurrentCell(5, 0);
        QTest::keyClick(roughness->materialGrid, Qt::Key_Return);
    });
    e.dialog.roughnessButton->click();
    QCOMPARE(rows, 16);
    QCOMPARE(e.dialog.supplyRoughnessEdit->value(), 0.3);
    QCOMPARE(e.dialog.returnRoughnessEdit->value(), 0.3);

    // Beside the roughness button: bottom edge at the editor's top plus the button's top and height, right edge
    // at the editor's left plus the button's left.
    const QRect editor = e.dialog.frameGeometry();
    // The +1 undoes QRect's inclusive `bottom()` and `right()`. A frame with top 100 and height
    // 300 has `bottom()` 399, so it ends at 400.
    QCOMPARE(tableFrame.bottom() + 1,
             editor.top() + e.dialog.roughnessButton->y() + e.dialog.roughnessButton->height());
    QCOMPARE(tableFrame.right() + 1, editor.left() + e.dialog.roughnessButton->x());

    // "Отмена" leaves both fields as they were.
    dialogtest::WhenModal([](QDialog* d) { qobject_cast<RoughnessTable*>(d)->cancelButton->click(); });
    // Set to 1 so that a cancelled table can be seen to leave both fields untouched.
    e.dialog.supplyRoughnessEdit->setValue(1);
    e.dialog.roughnessButton->click();
    QCOMPARE(e.dialog.supplyRoughnessEdit->value(), 1.0);
    QCOMPARE(e.dialog.returnRoughnessEdit->value(), 0.3);
}

void SegmentEditorTest::enterAndArrowsSkipHiddenAndLockedFields_data() {
    QTest::addColumn<bool>("twoPipe");
    QTest::addColumn<bool>("same");
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");

    QTest::newRow("one-pipe: supply length to terminal mark")
        << false << false << false << "supplyLengthEdit" << int(Qt::Key_Return) << "terminalCheck";
    QTest::newRow("one-pipe: outlet node to supply diameter")
        << false << false << false << "outletNodeEdit" << int(Qt::Key_Down) << "supplyDiameterEdit";
    QTest::newRow("locked return diameter skipped")
        << true << true << false << "supplyDiameterEdit" << int(Qt::Key_Return) << "supplyLengthEdit";
    QTest::newRow("terminal mark to local resistances")
        << true << false << false << "terminalCheck" << int(Qt::Key_Down) << "supplyResistanceEdit";
    QTest::newRow("terminal mark to supply flow")
        << true << false << true << "terminalCheck" << int(Qt::Key_Return) << "supplyFlowEdit";
    QTest::newRow("up from the first wraps to Записать")
        << true << false << false << "inletNodeEdit" << int(Qt::Key_Up) << "saveButton";
    QTest::newRow("up from the locked pipe's next field")
        << true << true << false << "supplyLengthEdit" << int(Qt::Key_Up) << "supplyDiameterEdit";
    QTest::newRow("last return field to Записать")
        << true << false << false << "returnRoughnessEdit" << int(Qt::Key_Return) << "saveButton";
}

void SegmentEditorTest::enterAndArrowsSkipHiddenAndLockedFields() {
    QFETCH(bool, twoPipe);
    QFETCH(bool, same);
    QFETCH(bool, terminal);
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(QString, to);

    Editor e;
    e.open(kAdd, KindOf(twoPipe));
    // Both boxes are set in code before the key, so the hidden and disabled fields are already in
    // place.
    e.dialog.sameReturnCheck->setChecked(same);
    e.dialog.terminalCheck->setChecked(terminal);
    QWidget* start = e.dialog.findChild<QWidget*>(from);
    start->setFocus();
    // The key is kept as an int in the data column and cast back to `Qt::Key` here.
    QTest::keyClick(start, Qt::Key(key));
    QCOMPARE(Focused(e.dialog), to);
    QVERIFY(e.dialog.isVisible());  // Enter moved on, it did not write
}

void SegmentEditorTest::escapeCancels() {
    Editor e;
    e.open(kAdd, kTwoPipe);
    // A digit is typed first, so Escape closes the dialog even with unsaved input, and the result
    // is Rejected.
    QTest::keyClicks(e.dialog.inletNodeEdit, "4");
    QTest::keyClick(e.dialog.inletNodeEdit, Qt::Key_Escape);
    QVERIFY(!e.dialog.isVisible());
    QCOMPARE(e.dialog.result(), int(QDialog::Rejected));
}

QTEST_MAIN(SegmentEditorTest)
#include "segment_editor_test.moc"
