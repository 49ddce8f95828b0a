// The empty main window: the hint what to do first, the demo offered on a first start, and opening it.
#include "main/start_panel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "main/main_window.h"
#include "main/main_window_fixture.h"
#include "model/settings_file.h"

using namespace mainwindowtest;

namespace {

// Returns the whole file, or an empty array when the file cannot be opened.
QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// Each case gets a window that is already shown but has not had its first showing. That lets a
// case write set.cfg and choose the demo before firstShowing decides what the start panel offers.
class StartPanelTest : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(main_.show(QSize(1024, 740))); }

    void cleanup() { main_.close(); }

    void theDemoIsOfferedOnAFirstStartOnly_data() {
        QTest::addColumn<QString>("remembered");  // the scheme set.cfg names; "" for none
        QTest::addColumn<bool>("shipped");        // the program came with a demo
        QTest::addColumn<bool>("offered");
        QTest::newRow("first start") << "" << true << true;
        QTest::newRow("remembered scheme gone") << "/no/such/folder/gone.tvr" << true << false;
        QTest::newRow("no demo shipped") << "" << false << false;
    }

    void theDemoIsOfferedOnAFirstStartOnly() {
        QFETCH(QString, remembered);
        QFETCH(bool, shipped);
        QFETCH(bool, offered);
        // For the empty row nothing is written, so set.cfg has no "name_shema" entry, which is
        // what a first start has. The "gone" row names a file that does not exist, and the demo
        // must then not be offered.
        if (!remembered.isEmpty())
            QVERIFY(WriteSetting(settingsFile().toStdString(), "name_shema", "c", Value{remembered.toStdString()}));
        // An empty demo path stands for a program shipped without a demo.
        main_.window->setDemoScheme(shipped ? QString(MORVIKA_RESOURCES) + "/demo.tvr" : QString());
        ScriptedMessages messages;
        // firstShowing is given no scheme here. Even the missing remembered scheme of the "gone"
        // row must pass without any message box.
        QVERIFY(main_.window->firstShowing());
        QVERIFY(messages.calls().empty());

        StartPanel* panel = main_.window->startPanel();
        QVERIFY(panel->isVisible());
        QVERIFY(!main_.window->pages()->isVisible());
        QVERIFY(panel->hintLabel->isVisible());
        QVERIFY(panel->hintLabel->text().contains("«Новая»"));
        QCOMPARE(panel->demoButton->isVisible(), offered);
        QCOMPARE(panel->demoButton->text(), QString("Открыть пример"));
        // The offer takes the focus, so a keyboard user can open the demo at once. This is checked
        // only when the button is offered.
        if (offered) QCOMPARE(QApplication::focusWidget(), panel->demoButton);
    }

    void openingTheDemoCopiesItIntoTheProgramFolder() {
        const QString shipped = QString(MORVIKA_RESOURCES) + "/demo.tvr";
        // The shipped file's bytes are read before anything is opened. Comparing them afterwards
        // proves that opening the demo copied it and never wrote to the original.
        const QByteArray pristine = Bytes(shipped);
        main_.window->setDemoScheme(shipped);
        ScriptedMessages messages;
        QVERIFY(main_.window->firstShowing());

        // The keyboard alone: the offer has the focus, Space presses it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        // The demo is expected under its own name in the program folder, not at its shipped path.
        const QString copy = QDir(main_.folder->path()).filePath("demo.tvr");
        QCOMPARE(QString::fromStdString(main_.window->scheme().path), copy);
        QVERIFY(main_.window->pages()->isVisible());
        QVERIFY(!main_.window->startPanel()->isVisible());
        QCOMPARE(main_.window->currentPage(), MainWindow::Page::Settings);
        // The copy must be writable, so the user can save changes to it.
        QVERIFY(QFileInfo(copy).isWritable());
        QCOMPARE(Bytes(shipped), pristine);
        QVERIFY(messages.calls().empty());

        // The next start opens it as the last scheme; the offer is gone.
        QCOMPARE(QString::fromStdString(
                     ValueToText(ReadSetting(settingsFile().toStdString(), "name_shema", Value{std::string()}))),
                 copy);
    }

    // Puts a differing file under demo.tvr in the program folder, so that a copy over it would
    // show up as changed bytes.
    void aCopyAlreadyInTheProgramFolderIsOpenedAsItIs() {
        // The user's earlier copy, changed since: it is opened, never overwritten by the shipped demo.
        const QString own = main_.folder->copy("demo_no_outlet_head.tvr");
        const QString copy = QDir(main_.folder->path()).filePath("demo.tvr");
        // The rename makes a file with other content sit where the demo copy would go.
        QVERIFY(QFile::rename(own, copy));
        const QByteArray changed = Bytes(copy);
        main_.window->setDemoScheme(QString(MORVIKA_RESOURCES) + "/demo.tvr");
        ScriptedMessages messages;
        QVERIFY(main_.window->firstShowing());
        QTest::mouseClick(main_.window->startPanel()->demoButton, Qt::LeftButton);
        QCOMPARE(QString::fromStdString(main_.window->scheme().path), copy);
        // The same bytes after the click mean the file already there was opened as it stands and
        // not replaced by the shipped demo.
        QCOMPARE(Bytes(copy), changed);
        QVERIFY(messages.calls().empty());
    }

    // A scheme that fails to load leaves the open one open, so the hint stays away; with none open, it stays.
    void aSchemeThatFailsToLoadLeavesTheOpenOneAndNoHint() {
        main_.window->setDemoScheme(QString(MORVIKA_RESOURCES) + "/demo.tvr");
        ScriptedMessages messages;
        const QString demo = main_.folder->copy("demo.tvr");
        QVERIFY(main_.window->firstShowing(demo));
        QVERIFY(!main_.window->startPanel()->isVisible());
        // The damaged scheme must leave the demo open, so the start panel stays hidden.
        main_.window->loadScheme(main_.folder->copy("damaged.tvr"), true);
        QVERIFY(!main_.window->startPanel()->isVisible());
        QCOMPARE(QString::fromStdString(main_.window->scheme().path), demo);
    }

    void theHintStaysWhenTheSchemeStartedWithFailsToLoad() {
        ScriptedMessages messages;
        QVERIFY(main_.window->firstShowing(main_.folder->copy("damaged.tvr")));
        // No scheme opened at the start, so the panel with its hint stays visible, and the failure
        // is still reported in a message.
        QVERIFY(main_.window->startPanel()->isVisible());
        QVERIFY(messages.anyTextContains("Схема отсутствует или повреждена !"));
    }

private:
    // set.cfg lives in the program folder that the fixture window was given.
    QString settingsFile() const { return QDir(main_.folder->path()).filePath("set.cfg"); }

    ShownMainWindow main_;
};

QTEST_MAIN(StartPanelTest)
#include "start_panel_test.moc"
