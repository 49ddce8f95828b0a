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

const char* kAdd = "Добавление нового участка схемы";
const char* kChange = "Изменение характеристик участка схемы";

struct Editor {
    Scheme scheme;
    int kind = 1;
    TShema dialog{scheme, [this] { return kind; }};

    NumberEdit* edit(int n) const { return dialog.findChild<NumberEdit*>("CurrencyEdit" + QString::number(n)); }
    // Opens the dialog with `caption` in a scheme of `schemeKind`.
    void open(const char* caption, int schemeKind) {
        kind = schemeKind;
        dialog.setWindowTitle(caption);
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
    // The segment 3-5 exists; the focus is on CurrencyEdit9 when "Записать" is pressed.
    QTest::newRow("duplicate, nodes reversed")
        << 1 << QList<double>{5, 3, 0, 0, 0, 0, 0, 0} << true << "Участок с этим номером уже существует !"
        << "CurrencyEdit9";
    QTest::newRow("everything empty") << 1 << QList<double>{0, 0, 0, 0, 0, 0, 0, 0} << true
                                      << "Вы забыли ввести номер узла вход !"
                                      << "CurrencyEdit1";
    QTest::newRow("no outlet node") << 1 << with(1, 0) << true << "Вы забыли ввести номер узла выход !"
                                    << "CurrencyEdit2";
    QTest::newRow("negative outlet node") << 1 << with(1, -2) << true << "Вы забыли ввести номер узла выход !"
                                          << "CurrencyEdit2";
    QTest::newRow("same nodes") << 1 << QList<double>{4, 4, 0, 0, 0, 0, 0, 0} << true
                                << "Номер узла-вход и узла-выход на участке не должны совпадать !"
                                << "CurrencyEdit1";
    QTest::newRow("no supply diameter") << 1 << with(2, 0) << true
                                        << "Вы забыли ввести диаметр подающего трубопровода !"
                                        << "CurrencyEdit5";
    QTest::newRow("no supply length") << 1 << with(4, 0) << true
                                      << "Вы забыли ввести длину подающего трубопровода на участке !"
                                      << "CurrencyEdit7";
    QTest::newRow("terminal without supply flow")
        << 1 << with(6, 0) << true << "Вы забыли ввести расход воды по подающему трубопроводу !"
        << "CurrencyEdit3";
    QTest::newRow("no return diameter") << 1 << with(3, 0) << true
                                        << "Вы забыли ввести диаметр обратного трубопровода !"
                                        << "CurrencyEdit6";
    QTest::newRow("no return length") << 1 << with(5, 0) << true
                                      << "Вы забыли ввести длину обратного трубопровода на участке !"
                                      << "CurrencyEdit8";
    QTest::newRow("terminal, supply flow 12, no return flow")
        << 1 << QList<double>{7, 8, 0.1, 0.1, 10, 10, 12, 0} << true
        << "Вы забыли ввести расход воды по обратному трубопроводу !"
        << "CurrencyEdit4";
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
    const int fields[] = {1, 2, 5, 6, 7, 8, 3, 4};
    for (int i = 0; i < 8; ++i) e.edit(fields[i])->setValue(values[i]);
    e.dialog.CheckBox2->setChecked(terminal);
    e.edit(9)->setFocus();
    ScriptedMessages messages;
    e.dialog.BitBtn1->click();

    if (message.isEmpty()) {
        QCOMPARE(messages.calls().size(), size_t(0));
        QCOMPARE(e.dialog.result(), int(QDialog::Accepted));
        QVERIFY(!e.dialog.isVisible());
        return;
    }
    QCOMPARE(messages.calls().size(), size_t(1));
    const MessageBoxCall& call = messages.calls().front();
    QCOMPARE(call.text, "|" + message + "|");
    QCOMPARE(call.caption, QString("Внимание"));
    QCOMPARE(call.buttons, QString("   Ok   "));
    QCOMPARE(call.icon, 12);
    QCOMPARE(call.fontSize, 10);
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
    QCOMPARE(e.edit(1)->value(), 3.0);
    QCOMPARE(e.edit(2)->value(), 5.0);

    ScriptedMessages messages;
    e.edit(1)->setValue(5);
    e.edit(2)->setValue(3);  // itself, turned round
    e.dialog.BitBtn1->click();
    QCOMPARE(messages.calls().size(), size_t(0));
    QCOMPARE(e.dialog.result(), int(QDialog::Accepted));

    e.open(kChange, 1);
    e.edit(1)->setValue(2);
    e.edit(2)->setValue(1);  // the first segment's nodes
    e.dialog.BitBtn1->click();
    QCOMPARE(messages.calls().size(), size_t(1));
    QCOMPARE(messages.calls().front().text, QString("|Участок с этим номером уже существует !|"));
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

    const QStringList onePipe = {"CurrencyEdit1", "CurrencyEdit5", "CurrencyEdit7", "CheckBox2",
                                 "CurrencyEdit3", "CurrencyEdit9", "CurrencyEdit11"};
    QStringList onePipeClear = onePipe;
    onePipeClear.removeAll("CurrencyEdit3");
    const QStringList twoPipe = {"CurrencyEdit1",  "CheckBox1",      "CurrencyEdit5", "CurrencyEdit6", "CurrencyEdit7",
                                 "CurrencyEdit8",  "CheckBox2",      "CurrencyEdit3", "CurrencyEdit4", "CurrencyEdit9",
                                 "CurrencyEdit10", "CurrencyEdit11", "CurrencyEdit12"};
    QStringList twoPipeClear = twoPipe;
    twoPipeClear.removeAll("CurrencyEdit3");
    twoPipeClear.removeAll("CurrencyEdit4");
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
    e.dialog.CheckBox2->setChecked(terminal);
    QCOMPARE(e.dialog.height(), height);
    QCOMPARE(e.dialog.BitBtn1->y(), buttonTop);
    QCOMPARE(e.dialog.BitBtn2->y(), buttonTop);
    QCOMPARE(e.dialog.Bevel1->height(), frameHeight);
    QCOMPARE(e.dialog.BitBtn3->y(), e.edit(11)->y());

    const QStringList all = {"CurrencyEdit1", "CurrencyEdit2",  "CheckBox1",      "CurrencyEdit3", "CurrencyEdit4",
                             "CurrencyEdit5", "CurrencyEdit6",  "CurrencyEdit7",  "CurrencyEdit8", "CheckBox2",
                             "CurrencyEdit9", "CurrencyEdit10", "CurrencyEdit11", "CurrencyEdit12"};
    for (const QString& name : all) {
        const QWidget* w = e.dialog.findChild<QWidget*>(name);
        const bool expected = shown.contains(name) || (name == "CurrencyEdit2");
        QVERIFY2(w->isVisible() == expected, qPrintable(name));
    }
    // The rows close up in their order, each below the one before, all above the buttons and inside the frame.
    int previousBottom = 0;
    for (const QString& name : shown) {
        const QWidget* w = e.dialog.findChild<QWidget*>(name);
        QVERIFY2(w->y() >= previousBottom, qPrintable(name));
        previousBottom = w->geometry().bottom();
    }
    QVERIFY(previousBottom < e.dialog.Bevel1->geometry().bottom());
    QVERIFY(e.dialog.Bevel1->geometry().bottom() < buttonTop);
}

void SegmentEditorTest::terminalMarkSwitchesTheTwoPipeLayout() {
    Editor e;
    e.open(kAdd, 1);
    QCOMPARE(e.dialog.height(), 423);
    QTest::keyClick(e.dialog.CheckBox2, Qt::Key_Space);
    QCOMPARE(e.dialog.height(), 479);
    QVERIFY(e.edit(3)->isVisible() && e.edit(4)->isVisible());
    QTest::keyClick(e.dialog.CheckBox2, Qt::Key_Space);
    QCOMPARE(e.dialog.height(), 423);
    QVERIFY(!e.edit(3)->isVisible() && !e.edit(4)->isVisible());
}

void SegmentEditorTest::returnPipeFollowsSupplyWhileLocked() {
    Editor e;
    e.open(kAdd, 1);
    QTest::keyClick(e.dialog.CheckBox1, Qt::Key_Space);
    QVERIFY(e.dialog.CheckBox1->isChecked());
    for (int n : {4, 6, 8, 10, 12}) QVERIFY(!e.edit(n)->isEnabled());

    e.edit(5)->setFocus();
    QTest::keyClicks(e.edit(5), "0.25");
    QCOMPARE(e.edit(6)->value(), 0.25);
    QCOMPARE(e.edit(6)->text(), QString("0.2500"));
    QTest::keyClicks(e.edit(11), "1.5");
    QCOMPARE(e.edit(12)->value(), e.edit(11)->value());

    QTest::keyClick(e.dialog.CheckBox1, Qt::Key_Space);
    for (int n : {4, 6, 8, 10, 12}) QVERIFY(e.edit(n)->isEnabled());
    QCOMPARE(e.edit(6)->value(), 0.25);
    QTest::keyClicks(e.edit(5), "9");
    QCOMPARE(e.edit(6)->value(), 0.25);  // unlocked: no longer follows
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
    QVERIFY(e.dialog.CheckBox1->isChecked());
    QVERIFY(!e.edit(12)->isEnabled());
    e.dialog.hide();

    e.scheme.Shem.SetRecNo(2);
    e.open(kChange, 1);
    QVERIFY(!e.dialog.CheckBox1->isChecked());
    QVERIFY(e.edit(12)->isEnabled());
    QCOMPARE(e.edit(12)->value(), 0.2);
}

void SegmentEditorTest::roughnessTableFillsBothRoughnessFields() {
    Editor e;
    e.open(kAdd, 0);  // one-pipe: the return roughness is hidden and still receives the value
    QVERIFY(!e.dialog.CheckBox1->isChecked());
    QRect tableFrame;
    int rows = 0;
    dialogtest::WhenModal([&](QDialog* d) {
        auto* sher = qobject_cast<TSher*>(d);
        QVERIFY(sher);
        tableFrame = sher->frameGeometry();
        rows = sher->StringGrid1->rowCount();
        QCOMPARE(sher->StringGrid1->item(5, 0)->text(), QString("Сталь ржавая"));
        sher->StringGrid1->setCurrentCell(5, 0);
        QTest::keyClick(sher->StringGrid1, Qt::Key_Return);
    });
    e.dialog.BitBtn3->click();
    QCOMPARE(rows, 16);
    QCOMPARE(e.edit(11)->value(), 0.3);
    QCOMPARE(e.edit(12)->value(), 0.3);

    // Beside the roughness button: bottom edge at the editor's top plus the button's top and height, right edge
    // at the editor's left plus the button's left.
    const QRect editor = e.dialog.frameGeometry();
    QCOMPARE(tableFrame.bottom() + 1, editor.top() + e.dialog.BitBtn3->y() + e.dialog.BitBtn3->height());
    QCOMPARE(tableFrame.right() + 1, editor.left() + e.dialog.BitBtn3->x());

    // "Отмена" leaves both fields as they were.
    dialogtest::WhenModal([](QDialog* d) { qobject_cast<TSher*>(d)->BitBtn2->click(); });
    e.edit(11)->setValue(1);
    e.dialog.BitBtn3->click();
    QCOMPARE(e.edit(11)->value(), 1.0);
    QCOMPARE(e.edit(12)->value(), 0.3);
}

void SegmentEditorTest::enterAndArrowsSkipHiddenAndLockedFields_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("same");
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");

    QTest::newRow("one-pipe: supply length to terminal mark")
        << 0 << false << false << "CurrencyEdit7" << int(Qt::Key_Return) << "CheckBox2";
    QTest::newRow("one-pipe: outlet node to supply diameter")
        << 0 << false << false << "CurrencyEdit2" << int(Qt::Key_Down) << "CurrencyEdit5";
    QTest::newRow("locked return diameter skipped")
        << 1 << true << false << "CurrencyEdit5" << int(Qt::Key_Return) << "CurrencyEdit7";
    QTest::newRow("terminal mark to local resistances")
        << 1 << false << false << "CheckBox2" << int(Qt::Key_Down) << "CurrencyEdit9";
    QTest::newRow("terminal mark to supply flow")
        << 1 << false << true << "CheckBox2" << int(Qt::Key_Return) << "CurrencyEdit3";
    QTest::newRow("up from the first wraps to Записать")
        << 1 << false << false << "CurrencyEdit1" << int(Qt::Key_Up) << "BitBtn1";
    QTest::newRow("up from the locked pipe's next field")
        << 1 << true << false << "CurrencyEdit7" << int(Qt::Key_Up) << "CurrencyEdit5";
    QTest::newRow("last return field to Записать")
        << 1 << false << false << "CurrencyEdit12" << int(Qt::Key_Return) << "BitBtn1";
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
    e.dialog.CheckBox1->setChecked(same);
    e.dialog.CheckBox2->setChecked(terminal);
    QWidget* start = e.dialog.findChild<QWidget*>(from);
    start->setFocus();
    QTest::keyClick(start, Qt::Key(key));
    QCOMPARE(Focused(e.dialog), to);
    QVERIFY(e.dialog.isVisible());  // Enter moved on, it did not write
}

void SegmentEditorTest::escapeCancels() {
    Editor e;
    e.open(kAdd, 1);
    QTest::keyClicks(e.edit(1), "4");
    QTest::keyClick(e.edit(1), Qt::Key_Escape);
    QVERIFY(!e.dialog.isVisible());
    QCOMPARE(e.dialog.result(), int(QDialog::Rejected));
}

void SegmentEditorTest::writingSortsAndKeepsTheSegmentCurrent() {
    Scheme scheme;
    AddSegment(scheme, 1, 9);
    AddSegment(scheme, 3, 5);
    AddSegment(scheme, 6, 7);

    SegmentEntry added{1, 2, 12, 11, 0.2, 0.15, 100, 90, 2, 3, 0.5, 0.4, true};
    WriteSegment(scheme, added, true);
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
    WriteSegment(scheme, SegmentEntry{2, 4, 0, 0, 0.1, 0.1, 10, 10, 0, 0, 0.5, 0.5, false}, false);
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
