// A small two-pipe network entered through the main window's commands and the data-entry dialogs alone, from
// the keyboard, then calculated: the heads come out as worked out by hand.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "common/file_dialogs.h"
#include "common/number_edit.h"
#include "dialogs/consumer_editor.h"
#include "dialogs/dialog_fixture.h"
#include "dialogs/pump_editor.h"
#include "dialogs/roughness_table.h"
#include "dialogs/segment_editor.h"
#include "dialogs/terrain_group_input.h"
#include "dialogs/terrain_heights.h"
#include "main/main_window.h"
#include "main/main_window_fixture.h"
#include "main/settings_page.h"

using dialogtest::Type;
using dialogtest::WhenModal;

namespace {

// Presses `key` in whatever control of `window` has the focus.
void Press(QWidget* window, Qt::Key key) {
    QTest::keyClick(window->focusWidget(), key);
}

// Types `text` into the focused control of `window`, then Enter.
void Enter(QWidget* window, const QString& text) {
    QWidget* field = window->focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(field)) line->selectAll();
    Type(field, text);
    Press(window, Qt::Key_Return);
}

struct Pipe {
    const char* inlet;
    const char* outlet;
    const char* diameter;
    const char* length;
    const char* resistances;
    const char* flow;  // terminal segments only
};

// One segment in the two-pipe editor, return pipe the same as the supply pipe: nodes, the same-return mark, diameter,
// length, terminal mark, flow, local resistances, roughness (typed, or chosen in the table when empty).
void EnterSegment(QDialog* d, const Pipe& p) {
    auto* editor = qobject_cast<SegmentEditor*>(d);
    QVERIFY(editor);
    Enter(d, p.inlet);
    Enter(d, p.outlet);
    QCOMPARE(dialogtest::Focused(*d), QString("sameReturnCheck"));
    Press(d, Qt::Key_Space);
    Press(d, Qt::Key_Return);
    Enter(d, p.diameter);
    Enter(d, p.length);  // the locked return fields are skipped
    QCOMPARE(dialogtest::Focused(*d), QString("terminalCheck"));
    if (p.flow) Press(d, Qt::Key_Space);
    Press(d, Qt::Key_Return);
    if (p.flow) Enter(d, p.flow);
    Enter(d, p.resistances);
    QCOMPARE(dialogtest::Focused(*d), QString("supplyRoughnessEdit"));
    if (std::string(p.outlet) == "2") {
        // Rusty steel from the roughness table.
        WhenModal([](QDialog* table) {
            auto* roughness = qobject_cast<RoughnessTable*>(table);
            QVERIFY(roughness);
            for (int i = 0; i < 5; ++i) QTest::keyClick(roughness->materialGrid, Qt::Key_Down);
            QTest::keyClick(roughness->materialGrid, Qt::Key_Return);
        });
        QTest::mouseClick(editor->roughnessButton, Qt::LeftButton);
        editor->supplyRoughnessEdit->setFocus();
        Press(d, Qt::Key_Return);
    } else {
        Enter(d, "0.5");
    }
    QCOMPARE(dialogtest::Focused(*d), QString("saveButton"));
    Press(d, Qt::Key_Return);  // "Записать"
}

// A consumer: name, node, connection (Space for the elevator), flow, resistance, [mixing], height, "Записать".
void EnterConsumer(QDialog* d, const QString& name, const char* node, bool elevator, const char* flow,
                   const char* resistance, const char* height) {
    Enter(d, name);
    Enter(d, node);
    if (elevator) Press(d, Qt::Key_Space);
    Press(d, Qt::Key_Return);
    Enter(d, flow);
    Enter(d, resistance);
    if (elevator) Enter(d, "2.2");
    Enter(d, height);
    QCOMPARE(dialogtest::Focused(*d), QString("saveButton"));
    Press(d, Qt::Key_Space);  // Enter would move on to "Отмена"
}

// Group input of one height for nodes `from`..`to` (empty: open end), from the keyboard.
void GroupHeight(TerrainHeights* terrain, const char* height, const char* from, const char* to) {
    WhenModal([=](QDialog* d) {
        Enter(d, height);
        auto* groupInput = qobject_cast<TerrainGroupInput*>(d);
        groupInput->firstNodeEdit->clear();
        groupInput->lastNodeEdit->clear();
        Enter(d, from);
        Enter(d, to);
        Press(d, Qt::Key_Return);  // "Записать"
    });
    terrain->groupInputButton->click();
}

// The value of `field` in the record of `table` whose `keyField` reads `key`.
template <typename F>
double ValueOf(const SchemeTable<F>& table, F keyField, const std::string& key, F field) {
    for (int row = 0; row < table.RecordCount(); ++row)
        if (ValueToText(table.valueAt(row, keyField)) == key) return ValueToFloat(table.valueAt(row, field));
    return -1e9;
}

// The value of `field` of the segment labelled `label`.
double SegmentValue(const SegmentTable& segments, const std::string& label, SegmentField field) {
    return ValueOf(segments, SegmentField::Label, label, field);
}

}  // namespace

class NetworkEntryTest : public QObject {
    Q_OBJECT
private slots:
    void enterAndCalculateATwoPipeNetwork();
};

void NetworkEntryTest::enterAndCalculateATwoPipeNetwork() {
    mainwindowtest::FixtureFolder folder;
    QDir(folder.path()).mkpath("TEMP");
    mainwindowtest::ScriptedMessages messages;
    MainWindow window(folder.path(), folder.templatePath());
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(window.firstShowing());
    SetFileDialogAnswerer([&folder](const QString&) { return QDir(folder.path()).filePath("net.tvr"); });
    window.newSchemeCommand();
    SetFileDialogAnswerer({});
    QVERIFY(window.document().isOpen());

    // Settings: two-pipe, with consumers, network pump at node 1 with an outlet head of 80 m.
    SettingsPage* settings = window.settingsPage();
    QTest::mouseClick(settings->schemeKindChoice->item(1), Qt::LeftButton);
    QTest::mouseClick(settings->consumersChoice->item(1), Qt::LeftButton);
    settings->pumpNodeEdit->setFocus();
    Enter(&window, "1");
    settings->outletHeadEdit->setFocus();
    Enter(&window, "80");
    QCOMPARE(settings->pumpNodeEdit->value(), 1.0);
    QCOMPARE(settings->outletHeadEdit->value(), 80.0);
    QCOMPARE(window.calcSettings().schemeKind, SchemeKind::TwoPipe);
    QCOMPARE(window.calcSettings().consumersMode, ConsumersMode::With);

    // Five segments: 1-2, 2-3, 3-4 (terminal, 20 t/h), 2-5, 5-6 (terminal, 15 t/h).
    const Pipe pipes[] = {
        {"1", "2", "0.15", "200", "2", nullptr}, {"2", "3", "0.1", "150", "1.5", nullptr},
        {"3", "4", "0.08", "100", "1", "20"},    {"2", "5", "0.1", "120", "1", nullptr},
        {"5", "6", "0.08", "80", "1", "15"},
    };
    for (const Pipe& p : pipes) {
        WhenModal([&p](QDialog* d) { EnterSegment(d, p); });
        window.findChild<QPushButton*>("segmentAdd")->click();
    }
    QCOMPARE(window.scheme().segments.RecordCount(), 5);
    QCOMPARE(SegmentValue(window.scheme().segments, "1-2", SegmentField::ReturnRoughness), 0.3);
    QCOMPARE(SegmentValue(window.scheme().segments, "5-6", SegmentField::EnteredReturnFlow), 15.0);

    // A booster pump of 10 m on the supply pipe at node 3.
    WhenModal([](QDialog* d) {
        Enter(d, "3");
        Enter(d, "10");
        Press(d, Qt::Key_Return);
    });
    window.findChild<QPushButton*>("pumpAdd")->click();
    QCOMPARE(window.scheme().devices.RecordCount(), 1);

    // Two consumers at the ends of the main lines.
    WhenModal([](QDialog* d) { EnterConsumer(d, "Школа № 3", "4", false, "20", "15", "12"); });
    window.findChild<QPushButton*>("consumerAdd")->click();
    WhenModal([](QDialog* d) { EnterConsumer(d, "Жилой дом", "6", true, "15", "10", "30"); });
    window.findChild<QPushButton*>("consumerAdd")->click();
    QCOMPARE(window.scheme().consumers.RecordCount(), 2);

    // Terrain: 100 m everywhere, then 104 m from node 5 on.
    WhenModal([](QDialog* d) {
        auto* terrain = qobject_cast<TerrainHeights*>(d);
        GroupHeight(terrain, "100", "", "");
        GroupHeight(terrain, "104", "5", "");
        terrain->exitButton->click();
    });
    window.findChild<QPushButton*>("terrainButton")->click();
    SegmentTable& shem = window.scheme().segments;
    QCOMPARE(SegmentValue(shem, "1-2", SegmentField::InletTerrain), 100.0);
    QCOMPARE(SegmentValue(shem, "2-5", SegmentField::OutletTerrain), 104.0);
    QCOMPARE(SegmentValue(shem, "5-6", SegmentField::OutletTerrain), 104.0);

    // "Расчет": the summary window comes up; it is closed, its lines reported should the calculation fail.
    WhenModal([](QDialog* d) { d->accept(); });
    window.findChild<QPushButton*>("segmentResultsCalculate")->click();
    const CalcState& state = window.calcState();
    for (const SummaryLine& line : state.summary.lines)
        if (state.CalcFailed) qWarning() << QString::fromStdString(line.text);
    QCOMPARE(QString::fromStdString(state.summary.title), QString("Расчет произведен !"));
    QVERIFY(!state.CalcFailed);

    // Worked out by hand: losses 0.513, 1.200, 2.593 (supply = return) along 1-2-3-4 and 0.513, 0.537, 1.174
    // along 1-2-5-6; outlet head 80 + 100 m of terrain; the pump lifts node 3 by 10 m; the end of 1-2-5-6 needs
    // 2.224 + 2.224 + 10 = 14.448 m, more than 1-2-3-4 (-5.694 + 4.306 + 15), so the inlet head is 165.552.
    auto near = [](double actual, double expected) { return std::abs(actual - expected) < 0.0006; };
    QVERIFY(near(SegmentValue(shem, "1-2", SegmentField::SupplyFlow), 35));
    QVERIFY(near(SegmentValue(shem, "1-2", SegmentField::SupplyLoss), 0.513));
    QVERIFY(near(SegmentValue(shem, "3-4", SegmentField::SupplyHeadInletBefore), 178.287));
    QVERIFY(near(SegmentValue(shem, "3-4", SegmentField::SupplyHeadInletAfter), 188.287));
    QVERIFY(near(SegmentValue(shem, "3-4", SegmentField::SupplyHeadOutletAfter), 185.694));
    QVERIFY(near(SegmentValue(shem, "3-4", SegmentField::ReturnHeadOutletAfter), 169.858));
    QVERIFY(near(SegmentValue(shem, "5-6", SegmentField::SupplyHeadOutletAfter), 177.776));
    QVERIFY(near(SegmentValue(shem, "5-6", SegmentField::ReturnHeadOutletAfter), 167.776));
    QVERIFY(near(window.scheme().settings.floatAt(0, SettingsField::InletHead), 165.552));
    QVERIFY(near(static_cast<double>(state.InletHead), 165.552));
    QVERIFY(near(ValueOf(window.scheme().consumers, ConsumerField::Node, "4", ConsumerField::AvailableHead), 15.836));
    QVERIFY(near(ValueOf(window.scheme().consumers, ConsumerField::Node, "6", ConsumerField::AvailableHead), 10.0));
}

QTEST_MAIN(NetworkEntryTest)
#include "network_entry_test.moc"
