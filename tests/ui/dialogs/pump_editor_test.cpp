// The pump and extra-resistance editor: captions by kind, the place choice by scheme kind, checks, writing.
#include "dialogs/pump_editor.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "common/number_edit.h"
#include "dialogs/dialog_fixture.h"
#include "main/main_window_fixture.h"

using dialogtest::Focused;
using mainwindowtest::ScriptedMessages;

namespace {

constexpr EditMode kAdd = EditMode::Add;
constexpr EditMode kChange = EditMode::Change;

void AddPump(Scheme& s, int uz, double napor, int mesto = 0, int tip = 0) {
    s.Nasos.Append();
    s.Nasos.FieldByName("uz").setInteger(uz);
    s.Nasos.FieldByName("napor").setFloat(napor);
    s.Nasos.FieldByName("mesto").setInteger(mesto);
    s.Nasos.FieldByName("tip").setInteger(tip);
    s.Nasos.Post();
}

struct Editor {
    Scheme scheme;
    int kind = 1;
    PumpEditor dialog{scheme, [this] { return kind; }};

    void open(EditMode mode, int schemeKind) {
        kind = schemeKind;
        dialog.setMode(mode);
        QCOMPARE(dialog.windowTitle(),
                 QString(mode == kAdd ? "Добавление нового насоса" : "Изменение характеристик насоса"));
        QVERIFY(dialogtest::ShowActive(dialog));
    }
};

QList<int> Nodes(MemTable& t) {
    QList<int> nodes;
    for (int row = 0; row < t.RecordCount(); ++row) nodes << ValueToInteger(t.valueAt(row, t.fieldIndex("uz")));
    return nodes;
}

}  // namespace

class PumpEditorTest : public QObject {
    Q_OBJECT
private slots:
    void captionsFollowTheKind();
    void checksStopAtTheFirstFailure_data();
    void checksStopAtTheFirstFailure();
    void placeChoiceOnlyInATwoPipeScheme();
    void onePipeKeepsTheHiddenPlace_data();
    void onePipeKeepsTheHiddenPlace();
    void enterMovesToWrite();
    void writingLeavesTheCursorOnTheWrittenPosition();
};

void PumpEditorTest::captionsFollowTheKind() {
    Editor e;
    e.open(kAdd, 1);
    QCOMPARE(e.dialog.nodeLabel->text(), QString("Номер узла подключения подкачивающего насоса"));
    QCOMPARE(e.dialog.headLabel->text(), QString("Напор подкачивающего насоса (м)"));
    QCOMPARE(e.dialog.placeChoice->title(), QString(" Место установки подкачивающего насоса "));
    QTest::mouseClick(e.dialog.kindChoice->item(1), Qt::LeftButton);
    QCOMPARE(e.dialog.nodeLabel->text(), QString("Номер узла подключения дополн.сопротивления"));
    QCOMPARE(e.dialog.headLabel->text(), QString("Величина дополнительного сопротивления (м)"));
    QCOMPARE(e.dialog.placeChoice->title(), QString(" Место установки дополн.сопротивления "));
    QTest::mouseClick(e.dialog.kindChoice->item(0), Qt::LeftButton);
    QCOMPARE(e.dialog.nodeLabel->text(), QString("Номер узла подключения подкачивающего насоса"));
    e.dialog.hide();

    // Changing a resistance opens with the resistance's captions.
    AddPump(e.scheme, 4, 3, 0, 1);
    e.open(kChange, 1);
    QCOMPARE(e.dialog.kindChoice->itemIndex(), 1);
    QCOMPARE(e.dialog.headLabel->text(), QString("Величина дополнительного сопротивления (м)"));
}

void PumpEditorTest::checksStopAtTheFirstFailure_data() {
    QTest::addColumn<int>("kind");  // kindChoice: 0 pump, 1 resistance
    QTest::addColumn<double>("node");
    QTest::addColumn<double>("head");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    QTest::newRow("nothing entered") << 0 << 0.0 << 0.0
                                     << "Вы забыли ввести номер узла подключения подкачивающего насоса !"
                                     << "nodeEdit";
    QTest::newRow("resistance without node")
        << 1 << 0.0 << 5.0 << "Вы забыли ввести номер узла подключения подкачивающего насоса !"
        << "nodeEdit";
    QTest::newRow("negative head") << 0 << 3.0 << -1.0 << "Вы забыли ввести напор подкачивающего насоса !"
                                   << "headEdit";
    QTest::newRow("resistance without size") << 1 << 3.0 << 0.0 << "Вы забыли ввести напор подкачивающего насоса !"
                                             << "headEdit";
    QTest::newRow("complete") << 0 << 3.0 << 10.0 << ""
                              << "";
}

void PumpEditorTest::checksStopAtTheFirstFailure() {
    QFETCH(int, kind);
    QFETCH(double, node);
    QFETCH(double, head);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    Editor e;
    e.open(kAdd, 1);
    e.dialog.kindChoice->setItemIndex(kind);
    e.dialog.showCaptionsForKind();
    e.dialog.nodeEdit->setValue(node);
    e.dialog.headEdit->setValue(head);
    ScriptedMessages messages;
    e.dialog.saveButton->click();
    if (message.isEmpty()) {
        QCOMPARE(messages.calls().size(), size_t(0));
        QCOMPARE(e.dialog.result(), int(QDialog::Accepted));
        return;
    }
    QCOMPARE(messages.calls().size(), size_t(1));
    QCOMPARE(messages.calls().front().lines, QStringList{message});
    QCOMPARE(messages.calls().front().caption, QString("Внимание"));
    QCOMPARE(Focused(e.dialog), focus);
    QVERIFY(e.dialog.isVisible());
}

void PumpEditorTest::placeChoiceOnlyInATwoPipeScheme() {
    Editor e;
    e.open(kAdd, 1);
    QVERIFY(e.dialog.placeChoice->isVisible());
    QVERIFY(e.dialog.saveButton->y() > e.dialog.placeChoice->geometry().bottom());
    const int twoPipeHeight = e.dialog.height();
    e.dialog.hide();
    e.open(kAdd, 0);
    QVERIFY(!e.dialog.placeChoice->isVisible());
    QVERIFY(e.dialog.height() < twoPipeHeight);
    QVERIFY(e.dialog.saveButton->y() > e.dialog.headEdit->geometry().bottom());
}

void PumpEditorTest::onePipeKeepsTheHiddenPlace_data() {
    QTest::addColumn<bool>("add");
    QTest::addColumn<int>("mesto");

    QTest::newRow("new entry goes on the supply pipe") << true << 0;
    QTest::newRow("a return-pipe pump stays there") << false << 1;
}

void PumpEditorTest::onePipeKeepsTheHiddenPlace() {
    QFETCH(bool, add);
    QFETCH(int, mesto);

    Editor e;
    AddPump(e.scheme, 2, 8, 1, 0);
    e.open(add ? kAdd : kChange, 0);
    e.dialog.nodeEdit->setValue(5);
    e.dialog.headEdit->setValue(6);
    e.dialog.saveButton->click();
    QCOMPARE(e.dialog.result(), int(QDialog::Accepted));
    WritePump(e.scheme, e.dialog.entry(), add ? EditMode::Add : EditMode::Change);
    QCOMPARE(e.scheme.Nasos.RecordCount(), add ? 2 : 1);
    e.scheme.Nasos.Last();
    QCOMPARE(e.scheme.Nasos.FieldByName("uz").asInteger(), 5);
    QCOMPARE(e.scheme.Nasos.FieldByName("mesto").asInteger(), mesto);
}

void PumpEditorTest::enterMovesToWrite() {
    Editor e;
    e.open(kAdd, 1);
    QCOMPARE(Focused(e.dialog), QString("nodeEdit"));
    QTest::keyClicks(e.dialog.nodeEdit, "7");
    QTest::keyClick(e.dialog.nodeEdit, Qt::Key_Return);
    QCOMPARE(Focused(e.dialog), QString("headEdit"));
    QTest::keyClicks(e.dialog.headEdit, "12.5");
    QTest::keyClick(e.dialog.headEdit, Qt::Key_Return);
    QCOMPARE(Focused(e.dialog), QString("saveButton"));
    ScriptedMessages messages;
    QTest::keyClick(e.dialog.saveButton, Qt::Key_Return);  // Enter on "Записать" writes
    QCOMPARE(messages.calls().size(), size_t(0));
    QCOMPARE(e.dialog.result(), int(QDialog::Accepted));
    const PumpEntry entry = e.dialog.entry();
    QCOMPARE(entry.uz, 7);
    QCOMPARE(entry.napor, 12.5);
}

void PumpEditorTest::writingLeavesTheCursorOnTheWrittenPosition() {
    Scheme scheme;
    AddPump(scheme, 1, 5);
    AddPump(scheme, 5, 5);
    WritePump(scheme, PumpEntry{2, 10, 1, 1}, EditMode::Add);
    QCOMPARE(Nodes(scheme.Nasos), QList<int>({1, 2, 5}));
    QCOMPARE(scheme.Nasos.RecNo(), 3);  // the position the new record had: now node 5
    QCOMPARE(scheme.Nasos.FieldByName("uz").asInteger(), 5);
    QVERIFY(scheme.modified && scheme.recalcNeeded);

    // Two entries at one node are accepted.
    WritePump(scheme, PumpEntry{2, 4, 0, 0}, EditMode::Add);
    QCOMPARE(Nodes(scheme.Nasos), QList<int>({1, 2, 2, 5}));

    // Changing the first pump's node to 9 sends it to the end; the cursor stays on position 1.
    scheme.Nasos.First();
    WritePump(scheme, PumpEntry{9, 4, 0, 0}, EditMode::Change);
    QCOMPARE(Nodes(scheme.Nasos), QList<int>({2, 2, 5, 9}));
    QCOMPARE(scheme.Nasos.RecNo(), 1);
}

QTEST_MAIN(PumpEditorTest)
#include "pump_editor_test.moc"
