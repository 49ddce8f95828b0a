// The numeric edit: what it accepts, what it shows with and without the focus, and which changes it reports.
#include "common/number_edit.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// A shown window holding one NumberEdit and a second field to take the focus away.
struct Fixture {
    // The window is declared first, so it already exists when the two initializers below pass
    // &window. As their parent, it deletes both children.
    QWidget window;
    NumberEdit* edit = new NumberEdit(&window);
    QLineEdit* other = new QLineEdit(&window);

    // The fields are placed apart and the window must be active before a test runs. Otherwise
    // setFocus and the simulated keys would not deliver the focus-in and focus-out events the edit
    // reacts to.
    Fixture() {
        edit->setGeometry(10, 10, 150, 25);
        other->setGeometry(10, 40, 150, 25);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
};

}  // namespace

class NumberEditTest : public QObject {
    Q_OBJECT
private slots:
    // Rows show the display rules: digits grouped in threes with a grave accent and a point for
    // decimals. Without "fixed", trailing zeros and a bare point are dropped, so 1234.5 at 3
    // places is "1`234.5", while fixed gives "1`234.500". A value such as -0.0004 rounds to
    // nothing at 3 places and shows "0" with no sign.
    void displayText_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<QString>("text");
        QTest::newRow("grouped with decimals") << 1234567.891 << 3 << false << "1`234`567.891";
        QTest::newRow("trailing zeros dropped") << 1234.5 << 3 << false << "1`234.5";
        QTest::newRow("whole value drops the point") << 60.0 << 3 << false << "60";
        QTest::newRow("fixed keeps zeros") << 1234.5 << 3 << true << "1`234.500";
        QTest::newRow("negative grouped") << -1234.5 << 3 << false << "-1`234.5";
        QTest::newRow("zero shows the digit") << 0.0 << 3 << false << "0";
        QTest::newRow("fixed zero") << 0.0 << 3 << true << "0.000";
        QTest::newRow("rounds to zero") << -0.0004 << 3 << false << "0";
        QTest::newRow("rounded at the last place") << 0.12345 << 4 << false << "0.1235";
        QTest::newRow("diameter, 4 fixed") << 0.2 << 4 << true << "0.2000";
        // With 0 decimals, 2.5 is expected to show as "3", rounded up at the half.
        QTest::newRow("whole numbers") << 2.5 << 0 << false << "3";
        QTest::newRow("whole numbers grouped") << 12345.0 << 0 << false << "12`345";
    }
    // The free function and an unshown edit, which never has the focus and so shows the display
    // form, must give the same text. value() still returns the exact number set, not the rounded
    // text.
    void displayText() {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(bool, fixed);
        QFETCH(QString, text);
        QCOMPARE(NumberDisplayText(value, decimals, fixed), text);
        NumberEdit edit;
        edit.setDisplayDecimals(decimals, fixed);
        edit.setValue(value);
        QCOMPARE(edit.text(), text);
        QCOMPARE(edit.value(), value);
    }

    // Refused characters are dropped while the rest still go in: in "1.2.3" only the first point
    // is kept, giving "1.23". A comma enters a point, and a lone minus reads as the value 0.
    void typing_data() {
        QTest::addColumn<bool>("integerOnly");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("decimal number") << false << "12.5"
                                        << "12.5" << 12.5;
        QTest::newRow("second point refused") << false << "1.2.3"
                                              << "1.23" << 1.23;
        QTest::newRow("leading minus") << false << "-5"
                                       << "-5" << -5.0;
        QTest::newRow("minus inside refused") << false << "5-3"
                                              << "53" << 53.0;
        QTest::newRow("letters and blanks refused") << false << "a1 b2"
                                                    << "12" << 12.0;
        QTest::newRow("comma types the point") << false << "0,75"
                                               << "0.75" << 0.75;
        QTest::newRow("grave accent refused") << false << "1`000"
                                              << "1000" << 1000.0;
        QTest::newRow("lone minus is zero") << false << "-"
                                            << "-" << 0.0;
        QTest::newRow("integer field refuses the point") << true << "1.5"
                                                         << "15" << 15.0;
        QTest::newRow("integer field keeps the minus") << true << "-7"
                                                       << "-7" << -7.0;
    }
    // The edit has the focus, so its text is the plain editing form without grouping. keyClicks
    // sends each character as a separate key event, so every one passes the edit's filtering.
    void typing() {
        QFETCH(bool, integerOnly);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(double, value);
        Fixture f;
        f.edit->setIntegerOnly(integerOnly);
        f.edit->setFocus();
        QTest::keyClicks(f.edit, typed);
        QCOMPARE(f.edit->text(), text);
        QCOMPARE(f.edit->value(), value);
    }

    // With the other field focused, setValue shows the grouped form.
    void plainWhileEditingDisplayFormatOtherwise() {
        Fixture f;
        f.other->setFocus();
        f.edit->setValue(1234.5);
        QCOMPARE(f.edit->text(), QString("1`234.5"));
        // Gaining the focus switches to the plain text and selects all of it, so the typing below
        // replaces 1234.5 entirely rather than appending.
        f.edit->setFocus();
        QCOMPARE(f.edit->text(), QString("1234.5"));
        QCOMPARE(f.edit->selectedText(), QString("1234.5"));
        QTest::keyClicks(f.edit, "98765.4321");
        QCOMPARE(f.edit->value(), 98765.4321);
        // Losing the focus rounds the shown text to the edit's 3 display decimals: 98765.4321
        // becomes "98`765.432".
        f.other->setFocus();
        QCOMPARE(f.edit->text(), QString("98`765.432"));
        // The value keeps every digit typed; only the display is rounded.
        QCOMPARE(f.edit->value(), 98765.4321);
        f.edit->setFocus();
        QCOMPARE(f.edit->text(), QString("98765.4321"));
        // Setting a value while editing shows it plainly.
        f.edit->setValue(0.0001);
        QCOMPARE(f.edit->text(), QString("0.0001"));
    }

    // Only changes made by the user are reported.
    void reportsUserEditsOnly() {
        Fixture f;
        QSignalSpy edited(f.edit, &NumberEdit::valueEdited);
        // setValue and moving the focus in and out emit nothing.
        f.edit->setValue(5);
        f.edit->setFocus();
        f.other->setFocus();
        QCOMPARE(edited.count(), 0);
        f.edit->setFocus();
        // The focus selected "5", so typing "7" replaces it: one report.
        QTest::keyClicks(f.edit, "7");
        QCOMPARE(edited.count(), 1);
        // Backspace empties the text, giving value 0 and the second report.
        QTest::keyClick(f.edit, Qt::Key_Backspace);
        QCOMPARE(edited.count(), 2);
        QCOMPARE(f.edit->value(), 0.0);
        // A refused character changes nothing and reports nothing.
        QTest::keyClicks(f.edit, "x");
        QCOMPARE(edited.count(), 2);
    }

    // keyPressedBefore gets every key before the edit handles it, and setting *consumed keeps the
    // key from the edit.
    void keyHandlerSeesKeysFirst() {
        Fixture f;
        QList<int> seen;
        // Passing f.edit as context makes a direct connection in the same thread. That matters
        // because the edit reads *consumed right after emitting.
        QObject::connect(f.edit, &NumberEdit::keyPressedBefore, f.edit, [&seen](int key, bool* consumed) {
            seen.append(key);
            *consumed = key == Qt::Key_Down || key == Qt::Key_5;
        });
        f.edit->setFocus();
        QTest::keyClicks(f.edit, "456");
        // The 5 was consumed, so "456" leaves "46".
        QCOMPARE(f.edit->text(), QString("46"));
        QTest::keyClick(f.edit, Qt::Key_Down);
        // Consumed keys are still reported, which is why 5 and Down appear among the keys seen.
        QCOMPARE(seen, (QList<int>{Qt::Key_4, Qt::Key_5, Qt::Key_6, Qt::Key_Down}));
    }
};

QTEST_MAIN(NumberEditTest)
#include "number_edit_test.moc"
