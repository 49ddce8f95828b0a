// The pump and extra-resistance editor: captions by kind, the place choice by scheme kind, checks, the form at a
// larger font, writing.
#include "dialogs/pump_editor.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "common/number_edit.h"
#include "dialogs/dialog_fixture.h"
#include "dialogs/dialog_layout_check.h"
#include "main/main_window_fixture.h"

using dialogtest::Focused;
using mainwindowtest::ScriptedMessages;

namespace {

constexpr EditMode kAdd = EditMode::Add;
constexpr EditMode kChange = EditMode::Change;

constexpr SchemeKind kOnePipe = SchemeKind::OnePipe;
constexpr SchemeKind kTwoPipe = SchemeKind::TwoPipe;

// Appends one device record and posts it. The place and the kind are stored as integer codes
// through `CodeOf`. Without the last two arguments the device is a booster pump on the supply
// pipe.
void AddDevice(Scheme& s, int node, double head, DevicePlace place = DevicePlace::Supply,
               DeviceKind kind = DeviceKind::BoosterPump) {
    using F = DeviceField;
    s.devices.Append();
    s.devices.field(F::Node).setInteger(node);
    s.devices.field(F::Head).setFloat(head);
    s.devices.field(F::Place).setInteger(CodeOf(place));
    s.devices.field(F::Kind).setInteger(CodeOf(kind));
    s.devices.Post();
}

// The members are built in declaration order, so `scheme` and `kind` exist before `dialog` takes a
// reference to the scheme and a lambda reading `kind`. They are destroyed in reverse, so the
// dialog goes first.
struct Editor {
    Scheme scheme;
    SchemeKind kind = kTwoPipe;
    PumpEditor dialog{scheme, [this] { return kind; }};

    void open(EditMode mode, SchemeKind schemeKind) {
        // Stored before `setMode`, so anything the dialog asks of the lambda from then on sees the
        // new kind.
        kind = schemeKind;
        dialog.setMode(mode);
        QCOMPARE(dialog.windowTitle(),
                 QString(mode == kAdd ? "Добавление нового насоса" : "Изменение характеристик насоса"));
        QVERIFY(dialogtest::ShowActive(dialog));
    }
};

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
    void formFitsAtALargerFont();
    void enterMovesToWrite();
};

void PumpEditorTest::captionsFollowTheKind() {
    Editor e;
    e.open(kAdd, kTwoPipe);
    QCOMPARE(e.dialog.nodeLabel->text(), QString("Номер узла подключения подкачивающего насоса"));
    QCOMPARE(e.dialog.headLabel->text(), QString("Напор подкачивающего насоса (м)"));
    QCOMPARE(e.dialog.placeChoice->title(), QString(" Место установки подкачивающего насоса "));
    // Item 1 of `kindChoice` is the extra resistance; clicking it switches all three captions.
    // Item 0 switches them back.
    QTest::mouseClick(e.dialog.kindChoice->item(1), Qt::LeftButton);
    QCOMPARE(e.dialog.nodeLabel->text(), QString("Номер узла подключения дополн.сопротивления"));
    QCOMPARE(e.dialog.headLabel->text(), QString("Величина дополнительного сопротивления (м)"));
    QCOMPARE(e.dialog.placeChoice->title(), QString(" Место установки дополн.сопротивления "));
    QTest::mouseClick(e.dialog.kindChoice->item(0), Qt::LeftButton);
    QCOMPARE(e.dialog.nodeLabel->text(), QString("Номер узла подключения подкачивающего насоса"));
    // Hidden so that `open` can show the dialog again, in change mode, on the resistance just
    // added.
    e.dialog.hide();

    // Changing a resistance opens with the resistance's captions.
    AddDevice(e.scheme, 4, 3, DevicePlace::Supply, DeviceKind::ExtraResistance);
    e.open(kChange, kTwoPipe);
    // Change mode opens with index 1 chosen, the resistance, and with its captions already in
    // place.
    QCOMPARE(e.dialog.kindChoice->itemIndex(), 1);
    QCOMPARE(e.dialog.headLabel->text(), QString("Величина дополнительного сопротивления (м)"));
}

void PumpEditorTest::checksStopAtTheFirstFailure_data() {
    QTest::addColumn<int>("kind");  // kindChoice: 0 pump, 1 resistance
    QTest::addColumn<double>("node");
    QTest::addColumn<double>("head");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    // "nothing entered" has both fields at zero, yet only the node message appears: the node is
    // checked before the head. The resistance rows show that the messages keep the pump's wording
    // for either kind.
    QTest::newRow("nothing entered") << 0 << 0.0 << 0.0
                                     << "Вы забыли ввести номер узла подключения подкачивающего насоса !"
                                     << "nodeEdit";
    QTest::newRow("resistance without node")
        << 1 << 0.0 << 5.0 << "Вы забыли ввести номер узла подключения подкачивающего насоса !"
        << "nodeEdit";
    // A negative head fails in the same way as an empty one.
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
    e.open(kAdd, kTwoPipe);
    // The kind is set in code, and the captions are then refreshed by an explicit call.
    e.dialog.kindChoice->setItemIndex(kind);
    e.dialog.showCaptionsForKind();
    e.dialog.nodeEdit->setValue(node);
    e.dialog.headEdit->setValue(head);
    // Created just before the click, so it records only the messages that the save produces.
    ScriptedMessages messages;
    e.dialog.saveButton->click();
    // An empty message marks the row that must pass: the dialog is accepted with no message.
    if (message.isEmpty()) {
        QCOMPARE(messages.calls().size(), size_t(0));
        QCOMPARE(e.dialog.result(), int(QDialog::Accepted));
        return;
    }
    QCOMPARE(messages.calls().size(), size_t(1));
    QCOMPARE(messages.calls().front().lines, QStringList{message});
    QCOMPARE(messages.calls().front().caption, QString("Внимание"));
    // After a failure, the focus is on the field that failed, and the dialog stays open.
    QCOMPARE(Focused(e.dialog), focus);
    QVERIFY(e.dialog.isVisible());
}

void PumpEditorTest::placeChoiceOnlyInATwoPipeScheme() {
    Editor e;
    e.open(kAdd, kTwoPipe);
    QVERIFY(e.dialog.placeChoice->isVisible());
    // In a two-pipe scheme, the buttons lie below the place choice.
    QVERIFY(e.dialog.saveButton->y() > e.dialog.placeChoice->geometry().bottom());
    const int twoPipeHeight = e.dialog.height();
    e.dialog.hide();
    e.open(kAdd, kOnePipe);
    QVERIFY(!e.dialog.placeChoice->isVisible());
    // In a one-pipe scheme the place choice is hidden, the form closes up and the window gets
    // shorter. The buttons then lie directly below the head field.
    QVERIFY(e.dialog.height() < twoPipeHeight);
    QVERIFY(e.dialog.saveButton->y() > e.dialog.headEdit->geometry().bottom());
}

void PumpEditorTest::onePipeKeepsTheHiddenPlace_data() {
    QTest::addColumn<bool>("add");
    QTest::addColumn<bool>("returnPipe");  // where the written record stands

    // Add puts a new entry on the supply pipe. Changing the return-pipe record keeps it on the
    // return pipe, even though the place choice is hidden in a one-pipe scheme.
    QTest::newRow("new entry goes on the supply pipe") << true << false;
    QTest::newRow("a return-pipe pump stays there") << false << true;
}

void PumpEditorTest::onePipeKeepsTheHiddenPlace() {
    QFETCH(bool, add);
    QFETCH(bool, returnPipe);

    Editor e;
    // The record already present: node 2, head 8, on the return pipe.
    AddDevice(e.scheme, 2, 8, DevicePlace::Return);
    e.open(add ? kAdd : kChange, kOnePipe);
    e.dialog.nodeEdit->setValue(5);
    e.dialog.headEdit->setValue(6);
    e.dialog.saveButton->click();
    QCOMPARE(e.dialog.result(), int(QDialog::Accepted));
    // Add appends a record, giving two; Change replaces the present one, leaving one. In both
    // cases `Last` then lands on the record just written.
    WriteDevice(e.scheme, e.dialog.entry(), add ? EditMode::Add : EditMode::Change);
    QCOMPARE(e.scheme.devices.RecordCount(), add ? 2 : 1);
    e.scheme.devices.Last();
    QCOMPARE(e.scheme.devices.field(DeviceField::Node).asInteger(), 5);
    const DevicePlace place = DevicePlaceOf(e.scheme.devices.field(DeviceField::Place).asInteger());
    QVERIFY(place == (returnPipe ? DevicePlace::Return : DevicePlace::Supply));
}

// A resistance in a two-pipe scheme, at one and a half times the font: every control whole and in its own place; Tab
// goes from the node through the head to "Записать".
void PumpEditorTest::formFitsAtALargerFont() {
    // Made before `Editor`, so the dialog is built under the larger font and is destroyed while
    // that font is still in force.
    dialogtest::ScaledFont larger(1.5);
    Editor e;
    AddDevice(e.scheme, 4, 3, DevicePlace::Return, DeviceKind::ExtraResistance);
    e.open(kChange, kTwoPipe);
    QVERIFY(e.dialog.placeChoice->isVisible());
    // Item 1 of `placeChoice` is ticked because the stored record is on the return pipe.
    QVERIFY(e.dialog.placeChoice->item(1)->isChecked());
    QCOMPARE(dialogtest::LayoutProblems(e.dialog), QStringList());
    QVERIFY(e.dialog.width() <= 1024 && e.dialog.height() <= 768);
    // Only the first two stops after the node field are compared; the rest of the round is not
    // checked.
    const QStringList round = dialogtest::TabRound(e.dialog, e.dialog.nodeEdit);
    QCOMPARE(round.mid(0, 2), QStringList({"headEdit", "saveButton"}));
}

void PumpEditorTest::enterMovesToWrite() {
    Editor e;
    e.open(kAdd, kTwoPipe);
    QCOMPARE(Focused(e.dialog), QString("nodeEdit"));
    QTest::keyClicks(e.dialog.nodeEdit, "7");
    // Enter in a field moves the focus on without saving, from the node to the head and then to
    // "Записать".
    QTest::keyClick(e.dialog.nodeEdit, Qt::Key_Return);
    QCOMPARE(Focused(e.dialog), QString("headEdit"));
    QTest::keyClicks(e.dialog.headEdit, "12.5");
    QTest::keyClick(e.dialog.headEdit, Qt::Key_Return);
    QCOMPARE(Focused(e.dialog), QString("saveButton"));
    ScriptedMessages messages;
    QTest::keyClick(e.dialog.saveButton, Qt::Key_Return);  // Enter on "Записать" writes
    QCOMPARE(messages.calls().size(), size_t(0));
    QCOMPARE(e.dialog.result(), int(QDialog::Accepted));
    // The entry holds the typed text as numbers: "7" gives node 7 and "12.5" gives head 12.5.
    const EnteredDevice entry = e.dialog.entry();
    QCOMPARE(entry.node, 7);
    QCOMPARE(entry.head, 12.5);
}

QTEST_MAIN(PumpEditorTest)
#include "pump_editor_test.moc"
