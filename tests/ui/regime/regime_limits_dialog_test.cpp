// "Пределы режима…": the limits of set.cfg in their fields, the defaults restored, the static head optional, limits
// that cannot be used refused, damaged ones reported; opened from the menu and from the regime window.
#include "regime/regime_limits_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "common/number_edit.h"
#include "dialogs/dialog_fixture.h"
#include "dialogs/dialog_layout_check.h"
#include "main/main_window.h"
#include "main/main_window_fixture.h"
#include "model/settings_file.h"

using namespace mainwindowtest;

namespace {

// Looks up a limit's field by its object name, which the tests pass as the limit's settings key;
// the result is null when no field has that name.
NumberEdit* LimitField(QWidget& dialog, const char* key) {
    return dialog.findChild<NumberEdit*>(key);
}

// Focusing the field and selecting all of it first makes the typed keys replace the old text
// instead of being added to it.
void Type(NumberEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

}  // namespace

class RegimeLimitsDialogTest : public QObject {
    Q_OBJECT
public:
    // QTest runs initMain before the application object is built, so every dialog in these tests
    // is laid out for the small screen.
    static void initMain() { dialogtest::UseSmallScreen(); }

private slots:

    // Each test gets the path of a set.cfg inside the shared temporary folder; the file itself is
    // not created here.
    void init() { settingsFile_ = QDir(folder_.path()).filePath("set.cfg"); }
    // Removing the file keeps limits written by one test from being read by the next.
    void cleanup() { QFile::remove(settingsFile_); }

    // Two limits differ from the defaults, so the dialog can only match them by reading the
    // written file.
    void showsTheLimitsWithTheirUnits() {
        RegimeLimits limits;
        limits.maxSupplyHead = 140;
        limits.staticHead = 75.5;
        QVERIFY(WriteRegimeLimits(settingsFile_.toStdString(), limits));
        RegimeLimitsDialog dialog(settingsFile_);
        QCOMPARE(dialog.windowTitle(), QString("Пределы режима"));
        QCOMPARE(dialog.limits(), limits);
        for (const RegimeLimitDefinition& d : RegimeLimitDefinitions()) {
            QVERIFY(LimitField(dialog, d.key));
            bool named = false;
            for (QLabel* label : dialog.findChildren<QLabel*>())
                named = named || label->text() == QString(d.name) + ":";
            QVERIFY2(named, d.name);
        }
        // The static head was given a value, so "not set" is unticked and its field can be edited.
        QVERIFY(!dialog.findChild<QCheckBox*>("staticHeadUnsetBox")->isChecked());
        QVERIFY(LimitField(dialog, kStaticHeadKey)->isEnabled());
    }

    // Typed, then "По умолчанию": the defaults in every field and the static head not set; OK writes them.
    void restoreDefaultsThenOk() {
        RegimeLimitsDialog dialog(settingsFile_);
        dialog.show();
        Type(LimitField(dialog, "regime_fill_reserve"), "7.5");
        // After the defaults the static head field is disabled, so the box starts ticked; this
        // click clears it and enables the field for the typed 90.
        QTest::mouseClick(dialog.findChild<QCheckBox*>("staticHeadUnsetBox"), Qt::LeftButton);
        Type(LimitField(dialog, kStaticHeadKey), "90");
        QCOMPARE(dialog.limits().fillReserve, 7.5);
        QCOMPARE(dialog.limits().staticHead, std::optional<double>(90));
        QTest::mouseClick(dialog.findChild<QPushButton*>("defaultsButton"), Qt::LeftButton);
        // All fields return to their defaults, including the static head going back to unset.
        QCOMPARE(dialog.limits(), RegimeLimits{});
        QVERIFY(!LimitField(dialog, kStaticHeadKey)->isEnabled());
        QVERIFY(dialog.isVisible());  // restored in the fields only
        // With no file, reading gives the defaults; the next line shows the button wrote nothing.
        QVERIFY(ReadRegimeLimits(settingsFile_.toStdString()).limits == RegimeLimits{});
        QVERIFY(!QFile::exists(settingsFile_));

        // Only this field changes after the defaults, so the written file must hold the defaults
        // with a maximum supply head of 150.
        Type(LimitField(dialog, "regime_max_supply_head"), "150");
        QTest::mouseClick(dialog.findChild<QPushButton*>("okButton"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        RegimeLimits expected;
        expected.maxSupplyHead = 150;
        const RegimeLimitsRead read = ReadRegimeLimits(settingsFile_.toStdString());
        QCOMPARE(read.limits, expected);
        QVERIFY(read.messages.empty());
    }

    void limitsThatCannotBeUsedAreRefused() {
        RegimeLimitsDialog dialog(settingsFile_);
        dialog.show();
        // Zero is refused only when OK is pressed, not while typing.
        Type(LimitField(dialog, "regime_max_system_head"), "0");
        // The messages object collects the message boxes shown while it lives, so it must exist
        // before the click.
        ScriptedMessages messages;
        QTest::mouseClick(dialog.findChild<QPushButton*>("okButton"), Qt::LeftButton);
        // One message is shown, the dialog stays open and set.cfg is still not written.
        QCOMPARE(messages.calls().size(), size_t{1});
        QCOMPARE(messages.calls()[0].lines.value(0),
                 QString("Наибольший напор в системах потребителей должен быть больше нуля !"));
        QVERIFY(dialog.isVisible());
        QVERIFY(!QFile::exists(settingsFile_));
    }

    void damagedEntriesShowTheirDefaultsWithAMessage() {
        // A string stored under type "C" damages the fill reserve entry; the minimum inlet head is
        // stored soundly as a number.
        QVERIFY(WriteSetting(settingsFile_.toStdString(), "regime_fill_reserve", "C", Value{std::string("x")}));
        QVERIFY(WriteSetting(settingsFile_.toStdString(), "regime_min_inlet_head", "F", Value{12.0}));
        // The damage is reported while the dialog is constructed, so the messages are collected
        // before that.
        ScriptedMessages messages;
        RegimeLimitsDialog dialog(settingsFile_);
        QCOMPARE(messages.calls().size(), size_t{1});
        QCOMPARE(messages.calls()[0].lines,
                 QStringList{"В set.cfg поврежден предел режима \"Запас напора на заполнение систем\": взято значение "
                             "по умолчанию 5 м"});
        // The damaged entry falls back to its default of 5, as the message says.
        QCOMPARE(dialog.limits().fillReserve, 5.0);
        QCOMPARE(dialog.limits().minInletHead, 12.0);  // the sound entry as it is
    }

    void openedFromTheMenu() {
        ShownMainWindow main;
        QVERIFY(main.show());
        QAction* action = main.window->findChild<QAction*>("regimeLimitsAction");
        QVERIFY(action);
        bool shown = false;
        // The callback runs while the modal dialog shows and records whether it is the limits
        // dialog.
        WhenModalShows([&](QDialog* dialog) { shown = qobject_cast<RegimeLimitsDialog*>(dialog) != nullptr; });
        action->trigger();
        StopWatchingModals();
        QVERIFY(shown);
        main.close();
    }

    void layoutAtTheSmallScreenAndALargerFont() {
        // The layout is checked at the normal font and at one and a half times its size.
        for (double factor : {1.0, 1.5}) {
            dialogtest::ScaledFont font(factor);
            RegimeLimitsDialog dialog(settingsFile_);
            QVERIFY(dialogtest::ShowActive(dialog));
            QCOMPARE(dialogtest::LayoutProblems(dialog), QStringList());
            QCOMPARE(dialogtest::OffScreen(dialog), QString());
        }
    }

private:
    // The temporary folder lives as long as the test object, so every test writes its set.cfg in
    // the same folder.
    QTemporaryDir folder_;
    QString settingsFile_;
};

QTEST_MAIN(RegimeLimitsDialogTest)
#include "regime_limits_dialog_test.moc"
