// Moving the focus between fields with Enter and the arrows, and the warn-and-focus step of field checks.
#include "common/field_navigation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/number_edit.h"
#include "small_windows/message_box.h"

namespace {

// A dialog with the consumer editor's controls: name, node, connection, flow, resistance, mixing, height, save,
// cancel; mixing sits in a group box so that a hidden parent can be tried.
struct Form {
    // The dialog owns every control, so all of them go when the form does.
    QDialog window;
    // Object names in the order the navigation walks; order() turns them into widgets.
    QStringList names{"name", "node", "connection", "flow", "resistance", "mixing", "height", "save", "cancel"};
    // Kept so that a test can hide or disable the whole group rather than only the field inside
    // it.
    QGroupBox* group = nullptr;

    Form() {
        int top = 0;
        // Each control gets its object name, used for lookup, and a rectangle 30 pixels below the
        // previous one.
        auto place = [&top](QWidget* w, const QString& name) {
            w->setObjectName(name);
            w->setGeometry(10, top += 30, 120, 25);
        };
        place(new QLineEdit(&window), "name");
        place(new NumberEdit(&window), "node");
        auto* combo = new QComboBox(&window);
        combo->addItems({"Непосредственное присоединение", "Элеваторное присоединение"});
        place(combo, "connection");
        place(new NumberEdit(&window), "flow");
        place(new NumberEdit(&window), "resistance");
        group = new QGroupBox(&window);
        group->setGeometry(10, top += 30, 200, 40);
        place(new NumberEdit(group), "mixing");
        place(new NumberEdit(&window), "height");
        place(new QPushButton("Записать", &window), "save");
        place(new QPushButton("Отмена", &window), "cancel");
        window.resize(300, top + 40);
        window.show();
        // The window must be shown and active; otherwise setFocus would not move the focus that
        // the tests read back.
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    // findChild returns nullptr for an unknown name, and controls() keeps such null entries in
    // place.
    QWidget* control(const QString& name) { return window.findChild<QWidget*>(name); }
    QList<QWidget*> controls(const QStringList& list) {
        QList<QWidget*> out;
        for (const QString& name : list) out << control(name);
        return out;
    }
    QList<QWidget*> order() { return controls(names); }
    // The focused control's object name, or an empty string when nothing in the window has focus.
    QString focused() const { return window.focusWidget() ? window.focusWidget()->objectName() : QString(); }
};

}  // namespace

class FieldNavigationTest : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test function and clears the answerer that warnAndFocus installs, so it
    // cannot outlive the list it captures.
    void cleanup() { SetMessageBoxAnswerer({}); }

    // Return and the keypad Enter both move on, Down moves on and Up moves back; at either end of
    // the list the move wraps round.
    void movesAndWraps_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        QTest::newRow("Enter goes on") << "name" << int(Qt::Key_Return) << "node";
        QTest::newRow("keypad Enter goes on") << "node" << int(Qt::Key_Enter) << "connection";
        QTest::newRow("Down goes on") << "connection" << int(Qt::Key_Down) << "flow";
        QTest::newRow("Up goes back") << "flow" << int(Qt::Key_Up) << "connection";
        QTest::newRow("Enter on the last wraps to the first") << "cancel" << int(Qt::Key_Return) << "name";
        QTest::newRow("Down on the last wraps to the first") << "cancel" << int(Qt::Key_Down) << "name";
        QTest::newRow("Up on the first wraps to the last") << "name" << int(Qt::Key_Up) << "cancel";
    }
    void movesAndWraps() {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        Form form;
        form.control(from)->setFocus();
        // A key the navigation handles returns true, which tells the caller that the key was
        // consumed.
        QVERIFY(MoveFocusByKey(key, &form.window, form.order()));
        QCOMPARE(form.focused(), to);
    }

    // change names a step taken before the key: a verb and a target, where "group" stands for the
    // group box rather than a field.
    void skipsHiddenAndDisabled_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        QTest::newRow("hidden field") << "hide mixing"
                                      << "resistance" << int(Qt::Key_Return) << "height";
        QTest::newRow("hidden field going back") << "hide mixing"
                                                 << "height" << int(Qt::Key_Up) << "resistance";
        // The mixing field itself is untouched, but a hidden or disabled parent makes it skipped
        // as well.
        QTest::newRow("field in a hidden group") << "hide group"
                                                 << "resistance" << int(Qt::Key_Down) << "height";
        QTest::newRow("disabled field") << "disable mixing"
                                        << "resistance" << int(Qt::Key_Return) << "height";
        QTest::newRow("field in a disabled group") << "disable group"
                                                   << "resistance" << int(Qt::Key_Return) << "height";
        // A hidden entry at either end is also passed over when the move wraps round, in both
        // directions.
        QTest::newRow("hidden last entry: wrap from the one before") << "hide cancel"
                                                                     << "save" << int(Qt::Key_Return) << "name";
        QTest::newRow("hidden first entry: wrap from the second") << "hide name"
                                                                  << "node" << int(Qt::Key_Up) << "cancel";
    }
    void skipsHiddenAndDisabled() {
        QFETCH(QString, change);
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        Form form;
        // The text is split at the space: words[0] picks hide or disable, and words[1] picks the
        // control.
        const QStringList words = change.split(' ');
        QWidget* target = words[1] == "group" ? form.group : form.control(words[1]);
        if (words[0] == "hide") target->hide();
        if (words[0] == "disable") target->setEnabled(false);
        form.control(from)->setFocus();
        QVERIFY(MoveFocusByKey(key, &form.window, form.order()));
        QCOMPARE(form.focused(), to);
    }

    // Hidden and shown states are read at each key press, not remembered: once mixing is shown
    // again, Return from resistance stops there.
    void fieldShownLaterCountsAtOnce() {
        Form form;
        form.control("mixing")->hide();
        form.control("resistance")->setFocus();
        QVERIFY(MoveFocusByKey(Qt::Key_Return, &form.window, form.order()));
        QCOMPARE(form.focused(), QString("height"));
        form.control("mixing")->show();
        form.control("resistance")->setFocus();
        QVERIFY(MoveFocusByKey(Qt::Key_Return, &form.window, form.order()));
        QCOMPARE(form.focused(), QString("mixing"));
    }

    // The list holds the compound, not the inner field that has the focus, yet Return still moves
    // on to flow.
    void focusInsideAnEntryCounts() {
        Form form;
        // An entry made of several widgets (as an editable list is): the focus on its inner field counts for it.
        auto* compound = new QWidget(&form.window);
        compound->setGeometry(150, 30, 120, 25);
        auto* inner = new QLineEdit(compound);
        compound->show();
        inner->setFocus();
        QVERIFY(MoveFocusByKey(Qt::Key_Return, &form.window, {compound, form.control("flow")}));
        QCOMPARE(form.focused(), QString("flow"));
    }

    void leavesOtherKeysAndControlsAlone() {
        Form form;
        form.control("name")->setFocus();
        // Tab and letters are not navigation keys: the call returns false and the focus stays
        // where it was.
        QVERIFY(!MoveFocusByKey(Qt::Key_Tab, &form.window, form.order()));
        QVERIFY(!MoveFocusByKey(Qt::Key_A, &form.window, form.order()));
        QCOMPARE(form.focused(), QString("name"));
        // The focused control is not in the list: nothing happens.
        QVERIFY(!MoveFocusByKey(Qt::Key_Return, &form.window, form.controls({"node", "flow"})));
        QCOMPARE(form.focused(), QString("name"));
        // Empty entries are skipped.
        QVERIFY(MoveFocusByKey(Qt::Key_Return, &form.window, {form.control("name"), nullptr, form.control("node")}));
        QCOMPARE(form.focused(), QString("node"));
    }

    // With flow the only visible entry, Down has nowhere else to go: the focus stays, yet the key
    // still counts as consumed.
    void singleVisibleEntryKeepsFocusAndConsumes() {
        Form form;
        form.control("flow")->setFocus();
        form.control("resistance")->hide();
        QVERIFY(MoveFocusByKey(Qt::Key_Down, &form.window, form.controls({"flow", "resistance"})));
        QCOMPARE(form.focused(), QString("flow"));
    }

    void numberEditHandsItsKeysToTheNavigation() {
        Form form;
        auto* edit = qobject_cast<NumberEdit*>(form.control("node"));
        // NumberEdit offers each key through keyPressedBefore with a flag; setting the flag to
        // what MoveFocusByKey returns means only navigation keys stop there.
        QObject::connect(edit, &NumberEdit::keyPressedBefore, &form.window, [&form](int key, bool* consumed) {
            *consumed = MoveFocusByKey(key, &form.window, form.order());
        });
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(form.focused(), QString("connection"));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Up);
        QCOMPARE(form.focused(), QString("name"));
        // Keys the navigation leaves alone still reach the field.
        edit->setFocus();
        // Digits are not navigation keys, so the flag stays false and the field takes them as
        // input.
        QTest::keyClicks(edit, "12");
        QCOMPARE(edit->text(), QString("12"));
    }

    void warnAndFocus() {
        Form form;
        QList<MessageBoxCall> calls;
        // The answerer takes the place of the real message box: each call is recorded and answered
        // with 1, so nothing waits for a user.
        SetMessageBoxAnswerer([&calls](const MessageBoxCall& call) {
            calls.append(call);
            return 1;
        });
        form.control("name")->setFocus();
        // With a false condition nothing is shown, the result is false and the focus does not
        // move.
        QVERIFY(!WarnAndFocus(false, "Не введено наименование", form.control("flow")));
        QVERIFY(calls.isEmpty());
        QCOMPARE(form.focused(), QString("name"));

        // A true condition shows one warning with the given text, a single Ok button, the caption
        // and the lamp icon. The focus then moves to the field and the call returns true.
        QVERIFY(WarnAndFocus(true, "Не введен расход", form.control("flow")));
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].lines, QStringList{"Не введен расход"});
        QCOMPARE(calls[0].buttons, QStringList{"   Ok   "});
        QCOMPARE(calls[0].caption, QString("Внимание"));
        QCOMPARE(calls[0].icon, MessageIcon::SignalLamp);
        QCOMPARE(form.focused(), QString("flow"));

        // No field, or one that cannot take the focus: the warning alone.
        QVERIFY(WarnAndFocus(true, "Ошибка", nullptr));
        form.control("height")->hide();
        // A hidden field cannot take the focus, so, as with a null field, only the warning appears
        // and flow keeps the focus.
        QVERIFY(WarnAndFocus(true, "Ошибка", form.control("height")));
        // Three calls, one for each true condition.
        QCOMPARE(calls.size(), 3);
        QCOMPARE(form.focused(), QString("flow"));
    }
};

// QTEST_MAIN creates the application the widgets need and runs each private slot as a test,
// calling cleanup after each one.
QTEST_MAIN(FieldNavigationTest)
#include "field_navigation_test.moc"
