// The consumer editor: checks and their order, the duplicate name in both modes, the connection list, the form at a
// larger font, writing.
#include "dialogs/consumer_editor.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/number_edit.h"
#include "dialogs/dialog_fixture.h"
#include "dialogs/dialog_layout_check.h"
#include "main/main_window_fixture.h"

using dialogtest::Focused;
using dialogtest::Type;
using mainwindowtest::ScriptedMessages;

namespace {

// Short names for the two modes used throughout the tests.
constexpr EditMode kAdd = EditMode::Add;
constexpr EditMode kChange = EditMode::Change;

// A consumer with a flow of 3 t/h, the name stored as given.
void AddConsumer(Scheme& s, int node, const std::string& name, Connection connection = Connection::Direct,
                 double mixingRatio = 0) {
    using F = ConsumerField;
    // Append, set each field, then Post commits the record. The flow is always 3, and a direct
    // connection keeps the default mixing ratio of 0.
    s.consumers.Append();
    s.consumers.field(F::Node).setInteger(node);
    s.consumers.field(F::Name).setString(name);
    // The connection is stored as its integer code; ConnectionOf turns it back, as in the last
    // test.
    s.consumers.field(F::Connection).setInteger(CodeOf(connection));
    s.consumers.field(F::Flow).setFloat(3);
    s.consumers.field(F::MixingRatio).setFloat(mixingRatio);
    s.consumers.Post();
}

// scheme is declared before dialog, so it is fully constructed when the dialog's initializer
// receives it.
struct Editor {
    Scheme scheme;
    ConsumerEditor dialog{scheme};

    // Every open sets the mode anew and checks that the title follows it. Reopening in add mode
    // after change mode shows empty fields, as changeModeShowsTheRecord checks.
    void open(EditMode mode) {
        dialog.setMode(mode);
        QCOMPARE(dialog.windowTitle(),
                 QString(mode == kAdd ? "Добавление нового потребителя" : "Изменение потребителя"));
        QVERIFY(dialogtest::ShowActive(dialog));
    }
    // The mixing row counts as shown only when both its edit and its label are visible.
    bool mixingRowShown() const { return dialog.mixingEdit->isVisible() && dialog.mixingLabel->isVisible(); }
};

}  // namespace

class ConsumerEditorTest : public QObject {
    Q_OBJECT
private slots:
    void checksStopAtTheFirstFailure_data();
    void checksStopAtTheFirstFailure();
    void changeModeKeepsItsOwnName();
    void changeModeShowsTheRecord();
    void spaceCyclesTheConnectionAndLettersAreIgnored();
    void enterMovesThroughFieldsAndPressesButtons();
    void formFitsAtALargerFont();
    void directConnectionWritesNoMixingCoefficient();
};

// Each row is built to fail at a known check. A name with blanks around it still matches the
// existing "Школа" after trimming. An empty name with node 0 yields only the name warning, proving
// the checks stop at the first failure. A name differing only in letter case passes and is
// accepted.
void ConsumerEditorTest::checksStopAtTheFirstFailure_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("node");
    QTest::addColumn<double>("flow");
    QTest::addColumn<QString>("message");  // empty: closes with OK

    // A consumer "Школа" exists.
    QTest::newRow("same name with blanks around") << "  Школа  " << 3.0 << 2.0 << "Такой Потребитель уже существует !";
    QTest::newRow("empty name and no node") << "   " << 0.0 << 0.0 << "Вы забыли ввести наименование потребителя !";
    QTest::newRow("no node") << "Баня" << 0.0 << 2.0
                             << "Вы забыли ввести номер узла, к которому подключен потребитель !";
    QTest::newRow("no flow") << "Баня" << 4.0 << 0.0 << "Вы забыли ввести расход сетевой воды через устройство !";
    QTest::newRow("name differing in letter case") << "школа" << 4.0 << 2.0 << "";
}

void ConsumerEditorTest::checksStopAtTheFirstFailure() {
    QFETCH(QString, name);
    QFETCH(double, node);
    QFETCH(double, flow);
    QFETCH(QString, message);

    // "Школа" is the existing consumer the duplicate rows run into.
    Editor e;
    AddConsumer(e.scheme, 1, "Школа");
    e.open(kAdd);
    Type(e.dialog.nameEdit, name);
    e.dialog.nodeEdit->setValue(node);
    e.dialog.flowEdit->setValue(flow);
    // The focus is moved to the resistance field before saving, so the final check can show that
    // warnings do not move it.
    e.dialog.resistanceEdit->setFocus();
    // The scripted messages record every message shown from here on, so only those raised by the
    // save click are counted.
    ScriptedMessages messages;
    e.dialog.saveButton->click();

    // An empty expected message means the save must pass every check, show nothing and accept the
    // dialog.
    if (message.isEmpty()) {
        QCOMPARE(messages.calls().size(), size_t(0));
        QCOMPARE(e.dialog.result(), int(QDialog::Accepted));
        return;
    }
    QCOMPARE(messages.calls().size(), size_t(1));
    QCOMPARE(messages.calls().front().lines, QStringList{message});
    QCOMPARE(messages.calls().front().caption, QString("Внимание"));
    QCOMPARE(messages.calls().front().icon, MessageIcon::SignalLamp);
    QVERIFY(e.dialog.isVisible());
    QCOMPARE(Focused(e.dialog), QString("resistanceEdit"));  // the consumer's warnings leave the focus alone
}

// In change mode the current record's own name is not a duplicate: "Баня", record 2, saves without
// a message. Renaming it to the other consumer's "Школа" is refused, and the current record stays
// 2.
void ConsumerEditorTest::changeModeKeepsItsOwnName() {
    Editor e;
    AddConsumer(e.scheme, 1, "Школа");
    AddConsumer(e.scheme, 2, "Баня");
    e.scheme.consumers.SetRecNo(2);
    e.open(kChange);
    ScriptedMessages messages;
    e.dialog.saveButton->click();
    QCOMPARE(messages.calls().size(), size_t(0));
    QCOMPARE(e.dialog.result(), int(QDialog::Accepted));

    e.open(kChange);
    e.dialog.nameEdit->setText("Школа");
    e.dialog.saveButton->click();
    QCOMPARE(messages.calls().size(), size_t(1));
    QCOMPARE(messages.calls().front().lines, QStringList{"Такой Потребитель уже существует !"});
    QCOMPARE(e.scheme.consumers.RecNo(), 2);
}

// The stored name has blanks around it, and the dialog shows it trimmed. Edit and Post set the
// flow to 1234.5, which the flow field shows fixed at 3 places as "1`234.500". The elevator
// connection is list index 1 and shows the mixing row.
void ConsumerEditorTest::changeModeShowsTheRecord() {
    Editor e;
    AddConsumer(e.scheme, 1007, "  Детский сад  ", Connection::Elevator, 2.2);
    e.scheme.consumers.Edit();
    e.scheme.consumers.field(ConsumerField::Flow).setFloat(1234.5);
    e.scheme.consumers.Post();
    e.open(kChange);
    QCOMPARE(e.dialog.nameEdit->text(), QString("Детский сад"));
    QCOMPARE(e.dialog.nodeEdit->value(), 1007.0);
    // Display formats: the node "0", the flow ",0.000".
    QCOMPARE(e.dialog.nodeEdit->text(), QString("1007"));
    QCOMPARE(e.dialog.flowEdit->text(), QString("1`234.500"));
    QCOMPARE(e.dialog.connectionList->currentIndex(), 1);
    QCOMPARE(e.dialog.mixingEdit->value(), 2.2);
    QVERIFY(e.mixingRowShown());
    QCOMPARE(Focused(e.dialog), QString("nameEdit"));
    e.dialog.hide();

    // Add mode right after change mode must clear the fields and go back to the direct connection,
    // hiding the mixing row.
    e.open(kAdd);
    QVERIFY(e.dialog.nameEdit->text().isEmpty());
    QCOMPARE(e.dialog.nodeEdit->value(), 0.0);
    QCOMPARE(e.dialog.connectionList->currentIndex(), 0);
    QVERIFY(!e.mixingRowShown());
}

// Space steps the connection list forward and wraps: 0 to 1, then back to 0, showing and hiding
// the mixing row with it.
void ConsumerEditorTest::spaceCyclesTheConnectionAndLettersAreIgnored() {
    Editor e;
    e.open(kAdd);
    QComboBox* list = e.dialog.connectionList;
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Space);
    QCOMPARE(list->currentIndex(), 1);
    QVERIFY(e.mixingRowShown());
    QTest::keyClicks(list, "ab");  // letters would pick an item by its first letter
    // Cyrillic letters are typed through the Type helper and must be ignored as the Latin ones
    // are.
    Type(list, "Нн");
    QCOMPARE(list->currentIndex(), 1);
    QTest::keyClick(list, Qt::Key_Space);
    QCOMPARE(list->currentIndex(), 0);
    QVERIFY(!e.mixingRowShown());
    // The arrows move the focus rather than the choice.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentIndex(), 0);
    QCOMPARE(Focused(e.dialog), QString("flowEdit"));
}

// Six presses of Return starting from the name field walk the fields to the save button.
void ConsumerEditorTest::enterMovesThroughFieldsAndPressesButtons() {
    Editor e;
    e.open(kAdd);
    QStringList visited;
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(e.dialog.focusWidget(), Qt::Key_Return);
        visited << Focused(e.dialog);
    }
    // Direct connection: the mixing coefficient is skipped.
    QCOMPARE(visited, QStringList({"nodeEdit", "connectionList", "flowEdit", "resistanceEdit", "buildingHeightEdit",
                                   "saveButton"}));
    // The arrows go on through the buttons and the list wraps round.
    visited.clear();
    // From saveButton: Down reaches cancelButton, Down again wraps to nameEdit, and Up twice comes
    // back to saveButton.
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up}) {
        QTest::keyClick(e.dialog.focusWidget(), key);
        visited << Focused(e.dialog);
    }
    QCOMPARE(visited, QStringList({"cancelButton", "nameEdit", "cancelButton", "saveButton"}));

    // Enter on a button presses it: "Записать" checks the fields, "Отмена" closes the editor.
    ScriptedMessages messages;
    // The name is empty, so saving shows the name warning and the editor stays open.
    QTest::keyClick(e.dialog.saveButton, Qt::Key_Return);
    QCOMPARE(messages.calls().size(), size_t(1));
    QCOMPARE(messages.calls()[0].lines, QStringList{"Вы забыли ввести наименование потребителя !"});
    QVERIFY(e.dialog.isVisible());
    e.dialog.cancelButton->setFocus();
    // Enter on the keypad, sent with KeypadModifier, must press a button as Return does.
    QTest::keyClick(e.dialog.cancelButton, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(!e.dialog.isVisible());
    QCOMPARE(e.dialog.result(), int(QDialog::Rejected));
}

// The elevator's row shown, at one and a half times the font: every control whole, in its own place, in Tab order.
void ConsumerEditorTest::formFitsAtALargerFont() {
    // The scaled font is created before the editor, so the dialog is built and laid out at 1.5
    // times the size, and it lasts to the end of the test.
    dialogtest::ScaledFont larger(1.5);
    Editor e;
    AddConsumer(e.scheme, 5, "Школа", Connection::Elevator, 2.2);
    e.open(kChange);
    QVERIFY(e.mixingRowShown());
    QCOMPARE(dialogtest::LayoutProblems(e.dialog), QStringList());
    // The form must still fit a 1024 x 768 screen at the larger font.
    QVERIFY(e.dialog.width() <= 1024 && e.dialog.height() <= 768);
    // With an elevator connection the mixing edit joins the Tab round, between the resistance and
    // building height fields.
    QCOMPARE(dialogtest::TabRound(e.dialog, e.dialog.nameEdit),
             QStringList({"nodeEdit", "connectionList", "flowEdit", "resistanceEdit", "mixingEdit",
                          "buildingHeightEdit", "saveButton"}));
}

// A consumer stored with an elevator and a mixing ratio of 2.2 is switched to direct with Space.
void ConsumerEditorTest::directConnectionWritesNoMixingCoefficient() {
    Editor e;
    AddConsumer(e.scheme, 5, "Школа", Connection::Elevator, 2.2);
    e.open(kChange);
    e.dialog.connectionList->setFocus();
    QTest::keyClick(e.dialog.connectionList, Qt::Key_Space);
    QVERIFY(!e.mixingRowShown());
    e.dialog.saveButton->click();
    QCOMPARE(e.dialog.result(), int(QDialog::Accepted));
    // WriteConsumer in change mode overwrites the single record, so the count stays 1. The mixing
    // ratio of 2.2 is written as 0 for a direct connection.
    WriteConsumer(e.scheme, e.dialog.entry(), EditMode::Change);
    QCOMPARE(e.scheme.consumers.RecordCount(), 1);
    QVERIFY(ConnectionOf(e.scheme.consumers.field(ConsumerField::Connection).asInteger()) == Connection::Direct);
    QCOMPARE(e.scheme.consumers.field(ConsumerField::MixingRatio).asFloat(), 0.0);
}

QTEST_MAIN(ConsumerEditorTest)
#include "consumer_editor_test.moc"
