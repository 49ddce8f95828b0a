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

// A dialog with the consumer editor's controls: Edit1, CurrencyEdit1, ComboBox1, CurrencyEdit2..5, BitBtn1,
// BitBtn2; CurrencyEdit4 sits in a group box so that a hidden parent can be tried.
struct Form {
    QDialog window;
    QStringList names{"Edit1",         "CurrencyEdit1", "ComboBox1", "CurrencyEdit2", "CurrencyEdit3",
                      "CurrencyEdit4", "CurrencyEdit5", "BitBtn1",   "BitBtn2"};
    QGroupBox* group = nullptr;

    Form() {
        int top = 0;
        auto place = [&top](QWidget* w, const QString& name) {
            w->setObjectName(name);
            w->setGeometry(10, top += 30, 120, 25);
        };
        place(new QLineEdit(&window), "Edit1");
        place(new NumberEdit(&window), "CurrencyEdit1");
        auto* combo = new QComboBox(&window);
        combo->addItems({"Непосредственное присоединение", "Элеваторное присоединение"});
        place(combo, "ComboBox1");
        place(new NumberEdit(&window), "CurrencyEdit2");
        place(new NumberEdit(&window), "CurrencyEdit3");
        group = new QGroupBox(&window);
        group->setGeometry(10, top += 30, 200, 40);
        place(new NumberEdit(group), "CurrencyEdit4");
        place(new NumberEdit(&window), "CurrencyEdit5");
        place(new QPushButton("Записать", &window), "BitBtn1");
        place(new QPushButton("Отмена", &window), "BitBtn2");
        window.resize(300, top + 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    QWidget* control(const QString& name) { return window.findChild<QWidget*>(name); }
    QString focused() const { return window.focusWidget() ? window.focusWidget()->objectName() : QString(); }
};

}  // namespace

class FieldNavigationTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { SetMessageBoxAnswerer({}); }

    void movesAndWraps_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        QTest::newRow("Enter goes on") << "Edit1" << int(Qt::Key_Return) << "CurrencyEdit1";
        QTest::newRow("keypad Enter goes on") << "CurrencyEdit1" << int(Qt::Key_Enter) << "ComboBox1";
        QTest::newRow("Down goes on") << "ComboBox1" << int(Qt::Key_Down) << "CurrencyEdit2";
        QTest::newRow("Up goes back") << "CurrencyEdit2" << int(Qt::Key_Up) << "ComboBox1";
        QTest::newRow("Enter on the last wraps to the first") << "BitBtn2" << int(Qt::Key_Return) << "Edit1";
        QTest::newRow("Down on the last wraps to the first") << "BitBtn2" << int(Qt::Key_Down) << "Edit1";
        QTest::newRow("Up on the first wraps to the last") << "Edit1" << int(Qt::Key_Up) << "BitBtn2";
    }
    void movesAndWraps() {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        Form form;
        form.control(from)->setFocus();
        QVERIFY(MoveFocusByKey(key, &form.window, form.names));
        QCOMPARE(form.focused(), to);
    }

    void skipsHiddenAndDisabled_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        QTest::newRow("hidden field") << "hide CurrencyEdit4"
                                      << "CurrencyEdit3" << int(Qt::Key_Return) << "CurrencyEdit5";
        QTest::newRow("hidden field going back") << "hide CurrencyEdit4"
                                                 << "CurrencyEdit5" << int(Qt::Key_Up) << "CurrencyEdit3";
        QTest::newRow("field in a hidden group") << "hide group"
                                                 << "CurrencyEdit3" << int(Qt::Key_Down) << "CurrencyEdit5";
        QTest::newRow("disabled field") << "disable CurrencyEdit4"
                                        << "CurrencyEdit3" << int(Qt::Key_Return) << "CurrencyEdit5";
        QTest::newRow("field in a disabled group") << "disable group"
                                                   << "CurrencyEdit3" << int(Qt::Key_Return) << "CurrencyEdit5";
        QTest::newRow("hidden last entry: wrap from the one before") << "hide BitBtn2"
                                                                     << "BitBtn1" << int(Qt::Key_Return) << "Edit1";
        QTest::newRow("hidden first entry: wrap from the second") << "hide Edit1"
                                                                  << "CurrencyEdit1" << int(Qt::Key_Up) << "BitBtn2";
    }
    void skipsHiddenAndDisabled() {
        QFETCH(QString, change);
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        Form form;
        const QStringList words = change.split(' ');
        QWidget* target = words[1] == "group" ? form.group : form.control(words[1]);
        if (words[0] == "hide") target->hide();
        if (words[0] == "disable") target->setEnabled(false);
        form.control(from)->setFocus();
        QVERIFY(MoveFocusByKey(key, &form.window, form.names));
        QCOMPARE(form.focused(), to);
    }

    void fieldShownLaterCountsAtOnce() {
        Form form;
        form.control("CurrencyEdit4")->hide();
        form.control("CurrencyEdit3")->setFocus();
        QVERIFY(MoveFocusByKey(Qt::Key_Return, &form.window, form.names));
        QCOMPARE(form.focused(), QString("CurrencyEdit5"));
        form.control("CurrencyEdit4")->show();
        form.control("CurrencyEdit3")->setFocus();
        QVERIFY(MoveFocusByKey(Qt::Key_Return, &form.window, form.names));
        QCOMPARE(form.focused(), QString("CurrencyEdit4"));
    }

    void namesMatchWithoutLetterCase() {
        Form form;
        form.control("CurrencyEdit2")->setFocus();
        QVERIFY(MoveFocusByKey(Qt::Key_Return, &form.window, {"currencyedit1", "CURRENCYEDIT2", "bitbtn1"}));
        QCOMPARE(form.focused(), QString("BitBtn1"));
    }

    void leavesOtherKeysAndControlsAlone() {
        Form form;
        form.control("Edit1")->setFocus();
        QVERIFY(!MoveFocusByKey(Qt::Key_Tab, &form.window, form.names));
        QVERIFY(!MoveFocusByKey(Qt::Key_A, &form.window, form.names));
        QCOMPARE(form.focused(), QString("Edit1"));
        // The focused control is not in the list: nothing happens.
        QVERIFY(!MoveFocusByKey(Qt::Key_Return, &form.window, {"CurrencyEdit1", "CurrencyEdit2"}));
        QCOMPARE(form.focused(), QString("Edit1"));
        // Names the window does not have are skipped.
        QVERIFY(MoveFocusByKey(Qt::Key_Return, &form.window, {"Edit1", "Nothing", "CurrencyEdit1"}));
        QCOMPARE(form.focused(), QString("CurrencyEdit1"));
    }

    void singleVisibleEntryKeepsFocusAndConsumes() {
        Form form;
        form.control("CurrencyEdit2")->setFocus();
        form.control("CurrencyEdit3")->hide();
        QVERIFY(MoveFocusByKey(Qt::Key_Down, &form.window, {"CurrencyEdit2", "CurrencyEdit3"}));
        QCOMPARE(form.focused(), QString("CurrencyEdit2"));
    }

    void numberEditHandsItsKeysToTheNavigation() {
        Form form;
        auto* edit = qobject_cast<NumberEdit*>(form.control("CurrencyEdit1"));
        QObject::connect(edit, &NumberEdit::keyPressedBefore, &form.window, [&form](int key, bool* consumed) {
            *consumed = MoveFocusByKey(key, &form.window, form.names);
        });
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(form.focused(), QString("ComboBox1"));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Up);
        QCOMPARE(form.focused(), QString("Edit1"));
        // Keys the navigation leaves alone still reach the field.
        edit->setFocus();
        QTest::keyClicks(edit, "12");
        QCOMPARE(edit->text(), QString("12"));
    }

    void warnAndFocus() {
        Form form;
        QList<MessageBoxCall> calls;
        SetMessageBoxAnswerer([&calls](const MessageBoxCall& call) {
            calls.append(call);
            return 1;
        });
        form.control("Edit1")->setFocus();
        QVERIFY(!WarnAndFocus(false, "Не введено наименование", form.control("CurrencyEdit2")));
        QVERIFY(calls.isEmpty());
        QCOMPARE(form.focused(), QString("Edit1"));

        QVERIFY(WarnAndFocus(true, "Не введен расход", form.control("CurrencyEdit2")));
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].text, QString("|Не введен расход|"));
        QCOMPARE(calls[0].buttons, QString("   Ok   "));
        QCOMPARE(calls[0].caption, QString("Внимание"));
        QCOMPARE(calls[0].fontSize, 10);
        QCOMPARE(calls[0].icon, 12);
        QCOMPARE(form.focused(), QString("CurrencyEdit2"));

        // No field, or one that cannot take the focus: the warning alone.
        QVERIFY(WarnAndFocus(true, "Ошибка", nullptr));
        form.control("CurrencyEdit5")->hide();
        QVERIFY(WarnAndFocus(true, "Ошибка", form.control("CurrencyEdit5")));
        QCOMPARE(calls.size(), 3);
        QCOMPARE(form.focused(), QString("CurrencyEdit2"));
    }
};

QTEST_MAIN(FieldNavigationTest)
#include "field_navigation_test.moc"
