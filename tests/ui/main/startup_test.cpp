// Start-up: settings file present or not, last scheme or command-line scheme, second copy, missing template.
#include "main/startup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTabWidget>
#include <QTest>

#include "main/main_window.h"
#include "main/main_window_fixture.h"
#include "model/settings_file.h"

using namespace mainwindowtest;

// Each case gets a new FixtureFolder and passes its path as both of the first two start options.
// Lock, settings file and TEMP therefore all land in that one folder.
class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void init() { folder_ = std::make_unique<FixtureFolder>(); }
    void cleanup() { folder_.reset(); }

    // The "demo" stored path is turned into the full path of the copy made in the case. This lets
    // the "last scheme" row store a path that really exists.
    void opensTheRightScheme_data() {
        QTest::addColumn<QString>("storedPath");  // "" writes no set.cfg; "demo" the copy in the program folder
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("opened");  // file name of the scheme open afterwards, "" for none
        QTest::newRow("no set.cfg") << ""
                                    << ""
                                    << "";
        QTest::newRow("last scheme") << "demo"
                                     << ""
                                     << "demo.tvr";
        // The stored folder does not exist, but the program folder holds demo.tvr. The expected
        // result is that file, found by its name alone.
        QTest::newRow("moved folder, same name in program folder") << "/no/such/folder/demo.tvr"
                                                                   << ""
                                                                   << "demo.tvr";
        // No file named gone.tvr exists anywhere, so nothing is opened. The start must still raise
        // no message.
        QTest::newRow("missing last scheme") << "/no/such/folder/gone.tvr"
                                             << ""
                                             << "";
        // The scheme named on the command line is opened even though set.cfg names the demo.
        QTest::newRow("command line wins") << "demo"
                                           << "demo_no_outlet_head.tvr"
                                           << "demo_no_outlet_head.tvr";
    }

    void opensTheRightScheme() {
        QFETCH(QString, storedPath);
        QFETCH(QString, argument);
        QFETCH(QString, opened);
        // demo.tvr is copied for every row, which is what lets the "moved folder" row find it by
        // name.
        const QString demo = folder_->copy("demo.tvr");
        const QString settings = QDir(folder_->path()).filePath("set.cfg");
        if (!storedPath.isEmpty())
            QVERIFY(WriteSetting(settings.toStdString(), "name_shema", "c",
                                 Value{(storedPath == "demo" ? demo : storedPath).toStdString()}));
        // The first argument stands for the program name, like argv[0]; only a second one names a
        // scheme.
        QStringList arguments = {"morvika"};
        if (!argument.isEmpty()) arguments << folder_->copy(argument);

        ScriptedMessages messages;
        Startup startup;
        // start writes set.cfg, creates TEMP and builds the window. Each of these is checked
        // below, even for the row with no set.cfg.
        QVERIFY(startup.start(arguments, {folder_->path(), folder_->path(), 0}));
        MainWindow* w = startup.mainWindow();
        QVERIFY(messages.calls().empty());
        QVERIFY(QFileInfo::exists(settings));
        QVERIFY(QFileInfo(QDir(folder_->path()).filePath("TEMP")).isDir());
        QCOMPARE(QFileInfo(QString::fromStdString(w->scheme().path)).fileName(), opened);
        // The pages show only when a scheme opened; otherwise the start panel covers the window.
        QCOMPARE(w->pages()->isVisibleTo(w), !opened.isEmpty());
        QCOMPARE(w->currentPage(), MainWindow::Page::Settings);
        // outletHeadEdit has the focus on every row, including those that open no scheme.
        QCOMPARE(w->focusWidget() ? w->focusWidget()->objectName() : QString(), QString("outletHeadEdit"));
        QVERIFY(!w->scheme().modified);
        // A freshly opened scheme counts as unmodified but still needs a calculation.
        QVERIFY(w->scheme().recalcNeeded);
        QVERIFY(w->windowState() & Qt::WindowMaximized);
        QCOMPARE(w->windowTitle(), opened.isEmpty() ? QString("Morvika") : "Morvika — " + opened);
        // The path read is written back (an empty entry when there was none); a scheme opened is remembered.
        const Value stored = ReadSetting(settings.toStdString(), "name_shema", Value{std::string("absent")});
        // When nothing opened, the path that was read is written back as it was. For "missing last
        // scheme" the entry still ends in gone.tvr. For "no set.cfg" the entry is written empty,
        // so its file name is "" and not the "absent" default.
        const QString remembered = opened.isEmpty() ? QFileInfo(storedPath).fileName() : opened;
        QCOMPARE(QFileInfo(QString::fromStdString(ValueToText(stored))).fileName(), remembered);

        QVERIFY(w->close());
        // Closing the window removes the TEMP folder that start created.
        QVERIFY(!QFileInfo::exists(QDir(folder_->path()).filePath("TEMP")));
    }

    void aRelativeSchemePathNamesAFileOfTheCallersFolder() {
        // Started from a terminal in another folder: the program moves into its own folder before it opens the scheme.
        FixtureFolder caller;
        const QString scheme = caller.copy("demo_no_outlet_head.tvr");
        const QString before = QDir::currentPath();
        QDir::setCurrent(caller.path());
        // The guard puts the working folder back even when a QVERIFY below returns early, so later
        // cases do not run from the caller's folder.
        const auto restore = qScopeGuard([&] { QDir::setCurrent(before); });
        ScriptedMessages messages;
        Startup startup;
        QVERIFY(startup.start({"morvika", QFileInfo(scheme).fileName()}, {folder_->path(), folder_->path(), 0}));
        QVERIFY(messages.calls().empty());
        // The bare file name is resolved against the caller's folder, even though the program then
        // moves into its own folder.
        QCOMPARE(QString::fromStdString(startup.mainWindow()->scheme().path), QFileInfo(scheme).absoluteFilePath());
    }

    void aSecondCopyRefusesToRun() {
        ScriptedMessages messages;
        Startup first;
        // Both copies share one folder and so one lock. The second start fails with exit code 1
        // and a single "Ошибка" message, and builds no window.
        QVERIFY(first.start({"morvika"}, {folder_->path(), folder_->path(), 0}));
        Startup second;
        QVERIFY(!second.start({"morvika"}, {folder_->path(), folder_->path(), 0}));
        QCOMPARE(second.exitCode(), 1);
        QVERIFY(second.mainWindow() == nullptr);
        QCOMPARE(messages.calls().size(), size_t(1));
        QCOMPARE(messages.calls()[0].lines, QStringList{"Программа уже запущена !"});
        QCOMPARE(messages.calls()[0].caption, QString("Ошибка"));
        QVERIFY(first.mainWindow()->isVisible());  // the first copy goes on
    }

    void aLockLeftByACrashedCopyIsTakenOver() {
        // The lock file of a process that no longer runs, as a crash leaves it.
        QFile lock(QDir(folder_->path()).filePath("tavirel.lock"));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // The lock names a process id that is taken not to run, the program name and this
        // machine's host name. With the host matching, start may judge the lock stale and take it
        // over silently.
        lock.write("999999999\nmorvika\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        lock.close();
        ScriptedMessages messages;
        Startup later;
        QVERIFY(later.start({"morvika"}, {folder_->path(), folder_->path(), 0}));
        QVERIFY(messages.calls().empty());
    }

    void withoutTheTemplateTheProgramEnds() {
        // The message expected below shows that this folder has no blank.rtf.
        FixtureFolder bare(false);
        // A copy installed on the machine (/usr/share/morvika) is none of this program's business here.
        const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS"), dataHome = qgetenv("XDG_DATA_HOME");
        // Pointing both XDG data variables at the bare folder keeps QStandardPaths from finding
        // blank.rtf in an installed copy.
        qputenv("XDG_DATA_DIRS", bare.path().toUtf8());
        qputenv("XDG_DATA_HOME", bare.path().toUtf8());
        const auto restore = qScopeGuard([&] {
            // isNull tells an unset variable from an empty one, so each variable is restored to
            // exactly its earlier state.
            dataDirs.isNull() ? qunsetenv("XDG_DATA_DIRS") : qputenv("XDG_DATA_DIRS", dataDirs);
            dataHome.isNull() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", dataHome);
        });
        ScriptedMessages messages;
        Startup startup;
        QVERIFY(!startup.start({"morvika"}, {bare.path(), bare.path(), 0}));
        // A missing template ends the program with exit code 0, unlike the second copy's 1. A
        // window is built but never shown, and TEMP is not left behind.
        QCOMPARE(startup.exitCode(), 0);
        QCOMPARE(messages.calls().size(), size_t(1));
        QCOMPARE(messages.calls()[0].lines.value(0), QString("В каталоге программы отсутствует файл blank.rtf !"));
        QCOMPARE(messages.calls()[0].caption, QString("Работа невозможна"));
        QVERIFY(!startup.mainWindow()->isVisible());
        QVERIFY(!QFileInfo::exists(QDir(bare.path()).filePath("TEMP")));
    }

    void aDamagedSettingsFileIsForgotten() {
        const QString settings = QDir(folder_->path()).filePath("set.cfg");
        QFile f(settings);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file holds no entry at all. Start must go on with no scheme and no message, as if
        // set.cfg were absent.
        f.write("garbage that is no entry");
        f.close();
        ScriptedMessages messages;
        Startup startup;
        QVERIFY(startup.start({"morvika"}, {folder_->path(), folder_->path(), 0}));
        QVERIFY(startup.mainWindow()->scheme().path.empty());
        QVERIFY(messages.calls().empty());
    }

    void anInstalledProgramKeepsItsFilesInTheUserDataFolder() {
        // Qt's test mode sends writable standard locations into a test folder, so the user's real
        // application data is not touched.
        QStandardPaths::setTestModeEnabled(true);
        const QString bin = QDir(folder_->path()).filePath("bin");
        QVERIFY(QDir().mkpath(bin));
        // With nothing beside bin, ProgramFolder is bin itself.
        QCOMPARE(ProgramFolder(bin), bin);  // a portable copy keeps set.cfg and TEMP beside itself

        // Installed: <prefix>/bin beside <prefix>/share/morvika, whether or not the user may write to bin.
        QVERIFY(QDir().mkpath(QDir(bin).filePath(MORVIKA_DATA_FROM_BIN)));
        const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QVERIFY(!data.isEmpty());
        // Once installed, ProgramFolder returns the user's writable AppDataLocation and that
        // folder exists afterwards.
        QCOMPARE(ProgramFolder(bin), data);
        QVERIFY(QFileInfo(data).isDir());
        QStandardPaths::setTestModeEnabled(false);
    }

private:
    std::unique_ptr<FixtureFolder> folder_;
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
