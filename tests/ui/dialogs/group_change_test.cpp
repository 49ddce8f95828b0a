// The group change: marks in the segment list, the parameter rows by scheme kind, confirmation and writing.
#include "dialogs/group_change.h"

#include <QCheckBox>
#include <QFrame>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "common/number_edit.h"
#include "dialogs/dialog_fixture.h"
#include "main/main_window_fixture.h"

using dialogtest::AddSegment;
using mainwindowtest::ScriptedMessages;

namespace {

struct Group {
    Scheme scheme;
    int kind = 1;
    GroupChange dialog{scheme, [this] { return kind; }};

    Group() {
        for (int i = 1; i <= 4; ++i) AddSegment(scheme, i, i + 1);
    }
    void open(int schemeKind) {
        kind = schemeKind;
        QVERIFY(dialogtest::ShowActive(dialog));
    }
    QList<bool> marks() const {
        QList<bool> out;
        const MemTable& t = scheme.Shem;
        for (int row = 0; row < t.RecordCount(); ++row) out << ValueToBoolean(t.valueAt(row, t.fieldIndex("flag")));
        return out;
    }
    double value(int row, const char* field) const {
        return ValueToFloat(scheme.Shem.valueAt(row, scheme.Shem.fieldIndex(field)));
    }
    void clickRow(int row) {
        QTableView* grid = dialog.segmentList;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, 1)).center());
    }
    // Marks the segments at `rows` and ticks parameter `param` with `value`.
    void prepare(const QList<int>& rows, int param, double value) {
        for (int row : rows) clickRow(row);
        dialog.checkBox(param)->setChecked(true);
        dialog.edit(param)->setValue(value);
    }
};

}  // namespace

class GroupChangeTest : public QObject {
    Q_OBJECT
private slots:
    void openingClearsMarksAndShowsTheCurrentSegment();
    void rowsFollowTheSchemeKind_data();
    void rowsFollowTheSchemeKind();
    void clickSpaceAndEnterToggleTheMark();
    void markAllNoneAndInvert();
    void writesOnlyMarkedSegmentsAndClearsTheirMarks();
    void returnRowsOfAOnePipeSchemeAreNeverCounted();
    void nothingChosenOrDeclinedChangesNothing();
    void noMarkedSegmentWritesNothing();
};

void GroupChangeTest::openingClearsMarksAndShowsTheCurrentSegment() {
    Group g;
    g.scheme.Shem.SetRecNo(3);
    g.scheme.Shem.Edit();
    g.scheme.Shem.FieldByName("flag").setBoolean(true);
    g.scheme.Shem.FieldByName("dp").setFloat(0.25);
    g.scheme.Shem.FieldByName("gp1").setFloat(7);
    g.scheme.Shem.Post();
    g.open(1);
    QCOMPARE(g.marks(), QList<bool>({false, false, false, false}));
    QCOMPARE(g.scheme.Shem.RecNo(), 3);
    QCOMPARE(g.dialog.edit(1)->value(), 7.0);
    QCOMPARE(g.dialog.edit(3)->value(), 0.25);
    QCOMPARE(g.dialog.edit(7)->value(), 0.5);
    for (int row = 1; row <= GroupChange::kRows; ++row) {
        QVERIFY(!g.dialog.checkBox(row)->isChecked());
        QVERIFY(!g.dialog.edit(row)->isEnabled());
    }
    QCOMPARE(dialogtest::Focused(g.dialog), QString("segmentList"));
    g.dialog.checkBox(2)->click();
    QVERIFY(g.dialog.edit(2)->isEnabled());
}

void GroupChangeTest::rowsFollowTheSchemeKind_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("frameHeight");
    QTest::addColumn<QList<int>>("tops");  // of rows 3, 5, 7
    QTest::addColumn<bool>("returnRows");

    QTest::newRow("two-pipe") << 1 << 204 << QList<int>{70, 117, 169} << true;
    QTest::newRow("one-pipe") << 0 << 102 << QList<int>{46, 70, 94} << false;
}

void GroupChangeTest::rowsFollowTheSchemeKind() {
    QFETCH(int, kind);
    QFETCH(int, frameHeight);
    QFETCH(QList<int>, tops);
    QFETCH(bool, returnRows);

    Group g;
    g.open(kind);
    QCOMPARE(g.dialog.parameterFrame->height(), frameHeight);
    QCOMPARE(g.dialog.checkBox(3)->y(), tops[0]);
    QCOMPARE(g.dialog.edit(5)->y(), tops[1]);
    QCOMPARE(g.dialog.checkBox(7)->y(), tops[2]);
    for (int row : {2, 4, 6, 8}) {
        QCOMPARE(g.dialog.checkBox(row)->isVisible(), returnRows);
        QCOMPARE(g.dialog.edit(row)->isVisible(), returnRows);
    }
    QVERIFY(g.dialog.markAllButton->y() > g.dialog.parameterFrame->geometry().bottom());
}

void GroupChangeTest::clickSpaceAndEnterToggleTheMark() {
    Group g;
    g.open(1);
    g.clickRow(1);
    QCOMPARE(g.scheme.Shem.RecNo(), 2);  // the list moves the scheme's current segment
    QCOMPARE(g.marks(), QList<bool>({false, true, false, false}));
    g.clickRow(1);
    QCOMPARE(g.marks(), QList<bool>({false, false, false, false}));

    QTableView* grid = g.dialog.segmentList;
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(g.scheme.Shem.RecNo(), 3);
    QTest::keyClick(grid, Qt::Key_Space);
    QCOMPARE(g.marks(), QList<bool>({false, false, true, false}));
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(g.marks(), QList<bool>({false, false, false, false}));
    QVERIFY(g.dialog.isVisible());  // Enter in the list toggles, it does not press a button
}

void GroupChangeTest::markAllNoneAndInvert() {
    Group g;
    g.open(1);
    g.scheme.Shem.SetRecNo(2);
    g.dialog.markAllButton->click();
    QCOMPARE(g.marks(), QList<bool>({true, true, true, true}));
    QCOMPARE(g.scheme.Shem.RecNo(), 2);
    g.dialog.unmarkAllButton->click();
    QCOMPARE(g.marks(), QList<bool>({false, false, false, false}));
    g.clickRow(0);
    g.clickRow(3);
    g.dialog.invertMarksButton->click();
    QCOMPARE(g.marks(), QList<bool>({false, true, true, false}));
    QCOMPARE(g.scheme.Shem.RecNo(), 4);
}

void GroupChangeTest::writesOnlyMarkedSegmentsAndClearsTheirMarks() {
    Group g;
    g.open(1);
    g.prepare({0, 2}, 3, 0.3);
    g.dialog.checkBox(8)->setChecked(true);
    g.dialog.edit(8)->setValue(1.2);
    g.dialog.checkBox(1)->setChecked(true);
    g.dialog.edit(1)->setValue(9);
    g.dialog.checkBox(5)->setChecked(true);  // ticked and then unticked: not written
    g.dialog.checkBox(5)->setChecked(false);
    g.dialog.edit(5)->setValue(4);

    ScriptedMessages messages({1, 1});
    g.dialog.saveButton->click();
    QCOMPARE(messages.calls().size(), size_t(2));
    const MessageBoxCall& confirm = messages.calls()[0];
    QCOMPARE(confirm.lines, QStringList({"Для выбранных участков будут записаны следующие параметры: ",
                                         "Расход воды по подающему трубопроводу на участке;",
                                         "Внутренний диаметр подающего трубопровода на участке;",
                                         "Абсолютная шероховатость обратного трубопровода на участке;"}));
    QCOMPARE(confirm.buttons, QStringList({"  Записать  ", "  Отмена  "}));
    QCOMPARE(confirm.icon, MessageIcon::InfoBubble);
    QCOMPARE(confirm.caption, QString());
    QCOMPARE(messages.calls()[1].lines, QStringList{"Выбранные параметры записаны для 2 участков."});
    QCOMPARE(messages.calls()[1].buttons, QStringList{"   Ok   "});
    QCOMPARE(messages.calls()[1].icon, MessageIcon::InfoSign);

    QCOMPARE(g.marks(), QList<bool>({false, false, false, false}));
    for (int row : {0, 2}) {
        QCOMPARE(g.value(row, "dp"), 0.3);
        QCOMPARE(g.value(row, "ko"), 1.2);
        QCOMPARE(g.value(row, "gp1"), 9.0);  // the entered flow, which the calculation distributes
        QCOMPARE(g.value(row, "zp"), 0.0);
    }
    for (int row : {1, 3}) {
        QCOMPARE(g.value(row, "dp"), 0.1);
        QCOMPARE(g.value(row, "ko"), 0.5);
        QCOMPARE(g.value(row, "gp1"), 0.0);
    }
    QVERIFY(g.scheme.modified);
    QCOMPARE(g.dialog.result(), int(QDialog::Accepted));
    QVERIFY(!g.dialog.isVisible());
}

void GroupChangeTest::returnRowsOfAOnePipeSchemeAreNeverCounted() {
    Group g;
    g.open(0);
    g.prepare({1}, 3, 0.2);
    g.dialog.checkBox(4)->setChecked(true);  // hidden
    g.dialog.edit(4)->setValue(0.7);
    ScriptedMessages messages({1, 1});
    g.dialog.saveButton->click();
    QCOMPARE(messages.calls()[0].lines, QStringList({"Для выбранных участков будут записаны следующие параметры: ",
                                                     "Внутренний диаметр подающего трубопровода на участке;"}));
    QCOMPARE(g.value(1, "dp"), 0.2);
    QCOMPARE(g.value(1, "do"), 0.1);
}

void GroupChangeTest::nothingChosenOrDeclinedChangesNothing() {
    Group g;
    g.open(1);
    g.clickRow(0);
    {
        ScriptedMessages messages;
        g.dialog.saveButton->click();
        QCOMPARE(messages.calls().size(), size_t(1));
        QCOMPARE(messages.calls()[0].lines, QStringList{"Не выбрано ни одного параметра - нечего записывать! "});
        QCOMPARE(messages.calls()[0].buttons, QStringList{"   Отмена   "});
        QCOMPARE(messages.calls()[0].icon, MessageIcon::InfoSign);
        QVERIFY(g.dialog.isVisible());
    }
    g.dialog.checkBox(3)->setChecked(true);
    g.dialog.edit(3)->setValue(0.4);
    for (int answer : {2, 0}) {
        ScriptedMessages messages({answer});
        g.dialog.saveButton->click();
        QCOMPARE(messages.calls().size(), size_t(1));
        QVERIFY(g.dialog.isVisible());
        QCOMPARE(g.value(0, "dp"), 0.1);
        QCOMPARE(g.marks(), QList<bool>({true, false, false, false}));
    }
    QVERIFY(!g.scheme.modified);
}

void GroupChangeTest::noMarkedSegmentWritesNothing() {
    Group g;
    g.open(1);
    g.dialog.checkBox(3)->setChecked(true);
    g.dialog.edit(3)->setValue(0.4);
    ScriptedMessages messages({1, 1});
    g.dialog.saveButton->click();
    QCOMPARE(messages.calls()[1].lines, QStringList{"Выбранные параметры записаны для 0 участков."});
    QCOMPARE(g.value(0, "dp"), 0.1);
    QVERIFY(!g.scheme.modified);
    QCOMPARE(g.dialog.result(), int(QDialog::Accepted));
}

QTEST_MAIN(GroupChangeTest)
#include "group_change_test.moc"
