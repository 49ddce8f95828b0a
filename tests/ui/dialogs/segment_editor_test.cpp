// The segment editor and the roughness table: checks and their order, layouts, the locked return pipe, writing.
#include "dialogs/segment_editor.h"

#include <QCheckBox>
#include <QFrame>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "common/number_edit.h"
#include "dialogs/dialog_fixture.h"
#include "dialogs/roughness_table.h"
#include "main/main_window_fixture.h"

using dialogtest::AddSegment;
using dialogtest::Focused;
using mainwindowtest::ScriptedMessages;

namespace {

constexpr EditMode kAdd = EditMode::Add;
constexpr EditMode kChange = EditMode::Change;

struct Editor {
    Scheme scheme;
    int kind = 1;
    SegmentEditor dialog{scheme, [this] { return kind; }};

    // The return pipe's fields, locked together while the return pipe is the same as the supply pipe.
    QList<NumberEdit*> returnPipe() const {
        return {dialog.returnFlowEdit, dialog.returnDiameterEdit, dialog.returnLengthEdit, dialog.returnResistanceEdit,
                dialog.returnRoughnessEdit};
    }
    // Opens the dialog with `caption` in a scheme of `schemeKind`.
    void open(EditMode mode, int schemeKind) {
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
    void layoutFollowsSchemeKindAndTerminalMark_data();
    void layoutFollowsSchemeKindAndTerminalMark();
    void terminalMarkSwitchesTheTwoPipeLayout();
    void returnPipeFollowsSupplyWhileLocked();
    void changeModeLocksAnEqualReturnPipe();
    void roughnessTableFillsBothRoughnessFields();
    void enterAndArrowsSkipHiddenAndLockedFields_data();
    void enterAndArrowsSkipHiddenAndLockedFields();
    void escapeCancels();
    void writingSortsAndKeepsTheSegmentCurrent();
};

void SegmentEditorTest::checksStopAtTheFirstFailure_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<double>>("values");  // uz1, uz2, dp, do, lp, lo, gp1, go1
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<QString>("message");  // empty: the dialog closes with OK
    QTest::addColumn<QString>("focus");

    const QList<double> good = {7, 8, 0.1, 0.1, 10, 10, 5, 5};
    auto with = [&good](int index, double value) {
        QList<double> v = good;
        v[index] = value;
        return v;
    };
    // The segment 3-5 exists; the focus is on supplyResistanceEdit when "Записать" is pressed.
    QTest::newRow("duplicate, nodes reversed")
        << 1 << QList<double>{5, 3, 0, 0, 0, 0, 0, 0} << true << "Участок с этим номером уже существует !"
        << "supplyResistanceEdit";
    QTest::newRow("everything empty") << 1 << QList<double>{0, 0, 0, 0, 0, 0, 0, 0} << true
                                      << "Вы забыли ввести номер узла вход !"
                                      << "inletNodeEdit";
    QTest::newRow("no outlet node") << 1 << with(1, 0) << true << "Вы забыли ввести номер узла выход !"
                                    << "outletNodeEdit";
    QTest::newRow("negative outlet node") << 1 << with(1, -2) << true << "Вы забыли ввести номер узла выход !"
                                          << "outletNodeEdit";
    QTest::newRow("same nodes") << 1 << QList<double>{4, 4, 0, 0, 0, 0, 0, 0} << true
                                << "Номер узла-вход и узла-выход на участке не должны совпадать !"
                                << "inletNodeEdit";
    QTest::newRow("no supply diameter") << 1 << with(2, 0) << true
                                        << "Вы забыли ввести диаметр подающего трубопровода !"
                                        << "supplyDiameterEdit";
    QTest::newRow("no supply length") << 1 << with(4, 0) << true
                                      << "Вы забыли ввести длину подающего трубопровода на участке !"
                                      << "supplyLengthEdit";
    QTest::newRow("terminal without supply flow")
        << 1 << with(6, 0) << true << "Вы забыли ввести расход воды по подающему трубопроводу !"
        << "supplyFlowEdit";
    QTest::newRow("no return diameter") << 1 << with(3, 0) << true
                                        << "Вы забыли ввести диаметр обратного трубопровода !"
                                        << "returnDiameterEdit";
    QTest::newRow("no return length") << 1 << with(5, 0) << true
                                      << "Вы забыли ввести длину обратного трубопровода на участке !"
                                      << "returnLengthEdit";
    QTest::newRow("terminal, supply flow 12, no return flow")
        << 1 << QList<double>{7, 8, 0.1, 0.1, 10, 10, 12, 0} << true
        << "Вы забыли ввести расход воды по обратному трубопроводу !"
        << "returnFlowEdit";
    QTest::newRow("not terminal, no flows") << 1 << QList<double>{7, 8, 0.1, 0.1, 10, 10, 0, 0} << false << ""
                                            << "";
    QTest::newRow("one-pipe, return pipe empty") << 0 << QList<double>{7, 8, 0.1, 0, 10, 0, 0, 0} << false << ""
                                                 << "";
    QTest::newRow("one-pipe, terminal, return flow empty")
        << 0 << QList<double>{7, 8, 0.1, 0, 10, 0, 12, 0} << true << ""
        << "";
}

void SegmentEditorTest::checksStopAtTheFirstFailure() {
    QFETCH(int, kind);
    QFETCH(QList<double>, values);
    QFETCH(bool, terminal);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    Editor e;
    AddSegment(e.scheme, 3, 5);
    e.open(kAdd, kind);
    NumberEdit* const fields[] = {e.dialog.inletNodeEdit,      e.dialog.outletNodeEdit,   e.dialog.supplyDiameterEdit,
                                  e.dialog.returnDiameterEdit, e.dialog.supplyLengthEdit, e.dialog.returnLengthEdit,
                                  e.dialog.supplyFlowEdit,     e.dialog.returnFlowEdit};
    for (int i = 0; i < 8; ++i) fields[i]->setValue(values[i]);
    e.dialog.terminalCheck->setChecked(terminal);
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
    QCOMPARE(e.scheme.Shem.RecordCount(), 1);  // the dialog never writes
}

void SegmentEditorTest::changeModeDoesNotClashWithItself() {
    Editor e;
    AddSegment(e.scheme, 1, 2);
    AddSegment(e.scheme, 3, 5);
    AddSegment(e.scheme, 6, 7);
    e.scheme.Shem.SetRecNo(2);
    e.open(kChange, 1);
    QCOMPARE(e.dialog.inletNodeEdit->value(), 3.0);
    QCOMPARE(e.dialog.outletNodeEdit->value(), 5.0);

    ScriptedMessages messages;
    e.dialog.inletNodeEdit->setValue(5);
    e.dialog.outletNodeEdit->setValue(3);  // itself, turned round
    e.dialog.saveButton->click();
    QCOMPARE(messages.calls().size(), size_t(0));
    QCOMPARE(e.dialog.result(), int(QDialog::Accepted));

    e.open(kChange, 1);
    e.dialog.inletNodeEdit->setValue(2);
    e.dialog.outletNodeEdit->setValue(1);  // the first segment's nodes
    e.dialog.saveButton->click();
    QCOMPARE(messages.calls().size(), size_t(1));
    QCOMPARE(messages.calls().front().lines, QStringList{"Участок с этим номером уже существует !"});
    QVERIFY(e.dialog.isVisible());
    QCOMPARE(e.scheme.Shem.RecNo(), 2);  // the scan went back to the segment being changed
}

void SegmentEditorTest::layoutFollowsSchemeKindAndTerminalMark_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("buttonTop");
    QTest::addColumn<int>("frameHeight");
    QTest::addColumn<QStringList>("shown");  // top to bottom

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
    QTest::newRow("one-pipe, terminal") << 0 << true << 330 << 261 << 249 << onePipe;
    QTest::newRow("one-pipe, not terminal") << 0 << false << 290 << 220 << 205 << onePipeClear;
    QTest::newRow("two-pipe, terminal") << 1 << true << 479 << 409 << 393 << twoPipe;
    QTest::newRow("two-pipe, not terminal") << 1 << false << 423 << 353 << 341 << twoPipeClear;
}

void SegmentEditorTest::layoutFollowsSchemeKindAndTerminalMark() {
    QFETCH(int, kind);
    QFETCH(bool, terminal);
    QFETCH(int, height);
    QFETCH(int, buttonTop);
    QFETCH(int, frameHeight);
    QFETCH(QStringList, shown);

    Editor e;
    e.open(kAdd, kind);
    e.dialog.terminalCheck->setChecked(terminal);
    QCOMPARE(e.dialog.height(), height);
    QCOMPARE(e.dialog.saveButton->y(), buttonTop);
    QCOMPARE(e.dialog.cancelButton->y(), buttonTop);
    QCOMPARE(e.dialog.frame->height(), frameHeight);
    QCOMPARE(e.dialog.roughnessButton->y(), e.dialog.supplyRoughnessEdit->y());

    const QStringList all = {
        "inletNodeEdit",        "outletNodeEdit",       "sameReturnCheck",     "supplyFlowEdit",     "returnFlowEdit",
        "supplyDiameterEdit",   "returnDiameterEdit",   "supplyLengthEdit",    "returnLengthEdit",   "terminalCheck",
        "supplyResistanceEdit", "returnResistanceEdit", "supplyRoughnessEdit", "returnRoughnessEdit"};
    for (const QString& name : all) {
        const QWidget* w = e.dialog.findChild<QWidget*>(name);
        const bool expected = shown.contains(name) || (name == "outletNodeEdit");
        QVERIFY2(w->isVisible() == expected, qPrintable(name));
    }
    // The rows close up in their order, each below the one before, all above the buttons and inside the frame.
    int previousBottom = 0;
    for (const QString& name : shown) {
        const QWidget* w = e.dialog.findChild<QWidget*>(name);
        QVERIFY2(w->y() >= previousBottom, qPrintable(name));
        previousBottom = w->geometry().bottom();
    }
    QVERIFY(previousBottom < e.dialog.frame->geometry().bottom());
    QVERIFY(e.dialog.frame->geometry().bottom() < buttonTop);
}

void SegmentEditorTest::terminalMarkSwitchesTheTwoPipeLayout() {
    Editor e;
    e.open(kAdd, 1);
    QCOMPARE(e.dialog.height(), 423);
    QTest::keyClick(e.dialog.terminalCheck, Qt::Key_Space);
    QCOMPARE(e.dialog.height(), 479);
    QVERIFY(e.dialog.supplyFlowEdit->isVisible() && e.dialog.returnFlowEdit->isVisible());
    QTest::keyClick(e.dialog.terminalCheck, Qt::Key_Space);
    QCOMPARE(e.dialog.height(), 423);
    QVERIFY(!e.dialog.supplyFlowEdit->isVisible() && !e.dialog.returnFlowEdit->isVisible());
}

void SegmentEditorTest::returnPipeFollowsSupplyWhileLocked() {
    Editor e;
    e.open(kAdd, 1);
    QTest::keyClick(e.dialog.sameReturnCheck, Qt::Key_Space);
    QVERIFY(e.dialog.sameReturnCheck->isChecked());
    for (NumberEdit* field : e.returnPipe()) QVERIFY(!field->isEnabled());

    e.dialog.supplyDiameterEdit->setFocus();
    QTest::keyClicks(e.dialog.supplyDiameterEdit, "0.25");
    QCOMPARE(e.dialog.returnDiameterEdit->value(), 0.25);
    QCOMPARE(e.dialog.returnDiameterEdit->text(), QString("0.2500"));
    QTest::keyClicks(e.dialog.supplyRoughnessEdit, "1.5");
    QCOMPARE(e.dialog.returnRoughnessEdit->value(), e.dialog.supplyRoughnessEdit->value());

    QTest::keyClick(e.dialog.sameReturnCheck, Qt::Key_Space);
    for (NumberEdit* field : e.returnPipe()) QVERIFY(field->isEnabled());
    QCOMPARE(e.dialog.returnDiameterEdit->value(), 0.25);
    QTest::keyClicks(e.dialog.supplyDiameterEdit, "9");
    QCOMPARE(e.dialog.returnDiameterEdit->value(), 0.25);  // unlocked: no longer follows
}

void SegmentEditorTest::changeModeLocksAnEqualReturnPipe() {
    Editor e;
    AddSegment(e.scheme, 1, 2);  // return values equal the supply values
    AddSegment(e.scheme, 2, 3);
    e.scheme.Shem.Edit();
    e.scheme.Shem.FieldByName("ko").setFloat(0.2);
    e.scheme.Shem.Post();

    e.scheme.Shem.SetRecNo(1);
    e.open(kChange, 1);
    QVERIFY(e.dialog.sameReturnCheck->isChecked());
    QVERIFY(!e.dialog.returnRoughnessEdit->isEnabled());
    e.dialog.hide();

    e.scheme.Shem.SetRecNo(2);
    e.open(kChange, 1);
    QVERIFY(!e.dialog.sameReturnCheck->isChecked());
    QVERIFY(e.dialog.returnRoughnessEdit->isEnabled());
    QCOMPARE(e.dialog.returnRoughnessEdit->value(), 0.2);
}

void SegmentEditorTest::roughnessTableFillsBothRoughnessFields() {
    Editor e;
    e.open(kAdd, 0);  // one-pipe: the return roughness is hidden and still receives the value
    QVERIFY(!e.dialog.sameReturnCheck->isChecked());
    QRect tableFrame;
    int rows = 0;
    dialogtest::WhenModal([&](QDialog* d) {
        auto* roughness = qobject_cast<RoughnessTable*>(d);
        QVERIFY(roughness);
        tableFrame = roughness->frameGeometry();
        rows = roughness->materialGrid->rowCount();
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
    QCOMPARE(tableFrame.bottom() + 1,
             editor.top() + e.dialog.roughnessButton->y() + e.dialog.roughnessButton->height());
    QCOMPARE(tableFrame.right() + 1, editor.left() + e.dialog.roughnessButton->x());

    // "Отмена" leaves both fields as they were.
    dialogtest::WhenModal([](QDialog* d) { qobject_cast<RoughnessTable*>(d)->cancelButton->click(); });
    e.dialog.supplyRoughnessEdit->setValue(1);
    e.dialog.roughnessButton->click();
    QCOMPARE(e.dialog.supplyRoughnessEdit->value(), 1.0);
    QCOMPARE(e.dialog.returnRoughnessEdit->value(), 0.3);
}

void SegmentEditorTest::enterAndArrowsSkipHiddenAndLockedFields_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("same");
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");

    QTest::newRow("one-pipe: supply length to terminal mark")
        << 0 << false << false << "supplyLengthEdit" << int(Qt::Key_Return) << "terminalCheck";
    QTest::newRow("one-pipe: outlet node to supply diameter")
        << 0 << false << false << "outletNodeEdit" << int(Qt::Key_Down) << "supplyDiameterEdit";
    QTest::newRow("locked return diameter skipped")
        << 1 << true << false << "supplyDiameterEdit" << int(Qt::Key_Return) << "supplyLengthEdit";
    QTest::newRow("terminal mark to local resistances")
        << 1 << false << false << "terminalCheck" << int(Qt::Key_Down) << "supplyResistanceEdit";
    QTest::newRow("terminal mark to supply flow")
        << 1 << false << true << "terminalCheck" << int(Qt::Key_Return) << "supplyFlowEdit";
    QTest::newRow("up from the first wraps to Записать")
        << 1 << false << false << "inletNodeEdit" << int(Qt::Key_Up) << "saveButton";
    QTest::newRow("up from the locked pipe's next field")
        << 1 << true << false << "supplyLengthEdit" << int(Qt::Key_Up) << "supplyDiameterEdit";
    QTest::newRow("last return field to Записать")
        << 1 << false << false << "returnRoughnessEdit" << int(Qt::Key_Return) << "saveButton";
}

void SegmentEditorTest::enterAndArrowsSkipHiddenAndLockedFields() {
    QFETCH(int, kind);
    QFETCH(bool, same);
    QFETCH(bool, terminal);
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(QString, to);

    Editor e;
    e.open(kAdd, kind);
    e.dialog.sameReturnCheck->setChecked(same);
    e.dialog.terminalCheck->setChecked(terminal);
    QWidget* start = e.dialog.findChild<QWidget*>(from);
    start->setFocus();
    QTest::keyClick(start, Qt::Key(key));
    QCOMPARE(Focused(e.dialog), to);
    QVERIFY(e.dialog.isVisible());  // Enter moved on, it did not write
}

void SegmentEditorTest::escapeCancels() {
    Editor e;
    e.open(kAdd, 1);
    QTest::keyClicks(e.dialog.inletNodeEdit, "4");
    QTest::keyClick(e.dialog.inletNodeEdit, Qt::Key_Escape);
    QVERIFY(!e.dialog.isVisible());
    QCOMPARE(e.dialog.result(), int(QDialog::Rejected));
}

void SegmentEditorTest::writingSortsAndKeepsTheSegmentCurrent() {
    Scheme scheme;
    AddSegment(scheme, 1, 9);
    AddSegment(scheme, 3, 5);
    AddSegment(scheme, 6, 7);

    SegmentEntry added{1, 2, 12, 11, 0.2, 0.15, 100, 90, 2, 3, 0.5, 0.4, true};
    WriteSegment(scheme, added, EditMode::Add);
    MemTable& t = scheme.Shem;
    QCOMPARE(t.RecordCount(), 4);
    QCOMPARE(t.RecNo(), 1);
    QCOMPARE(QString::fromStdString(t.FieldByName("n_uch").asString()), QString("1-2"));
    QCOMPARE(t.FieldByName("uz2").asInteger(), 2);
    QCOMPARE(t.FieldByName("go1").asFloat(), 11.0);
    QCOMPARE(t.FieldByName("do").asFloat(), 0.15);
    QCOMPARE(t.FieldByName("ko").asFloat(), 0.4);
    QVERIFY(t.FieldByName("konec").asBoolean());
    QVERIFY(scheme.modified && scheme.recalcNeeded);

    // Changing the last segment's nodes moves it up; it stays current, the table keeps its size.
    scheme.modified = scheme.recalcNeeded = false;
    t.SetRecNo(4);
    WriteSegment(scheme, SegmentEntry{2, 4, 0, 0, 0.1, 0.1, 10, 10, 0, 0, 0.5, 0.5, false}, EditMode::Change);
    QCOMPARE(t.RecordCount(), 4);
    QCOMPARE(t.RecNo(), 3);
    QCOMPARE(QString::fromStdString(t.FieldByName("n_uch").asString()), QString("2-4"));
    QStringList order;
    for (int row = 0; row < t.RecordCount(); ++row)
        order << QString::fromStdString(ValueToText(t.valueAt(row, t.fieldIndex("n_uch"))));
    QCOMPARE(order, QStringList({"1-2", "1-9", "2-4", "3-5"}));
    QVERIFY(scheme.modified && scheme.recalcNeeded);
}

QTEST_MAIN(SegmentEditorTest)
#include "segment_editor_test.moc"
