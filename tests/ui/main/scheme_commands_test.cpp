// The scheme commands: the save question with its cancel, a failed "Сохранить как...", a failed open that keeps
// the open scheme, a read-only scheme, the window title and the recent schemes of the menu "Схема".
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "common/file_dialogs.h"
#include "common/number_edit.h"
#include "main/main_window.h"
#include "main/main_window_fixture.h"
#include "main/settings_page.h"
#include "model/recent_schemes.h"
#include "model/scheme_ops.h"
#include "model/settings_file.h"

using namespace mainwindowtest;

namespace {

// What cancelling must leave untouched.
struct SchemeState {
    std::string path;
    bool modified = false;
    bool recalcNeeded = false;
    int segments = 0;
    double outletHead = 0;
    // The defaulted comparison checks every member in order, so a change to any of the five fails
    // the equality checks.
    bool operator==(const SchemeState&) const = default;
};

// The outlet head is read from the edit on the settings page rather than the scheme, so a value
// typed but not yet stored still counts as a change.
SchemeState StateOf(MainWindow& w) {
    return {w.scheme().path, w.scheme().modified, w.scheme().recalcNeeded, w.scheme().segments.RecordCount(),
            w.settingsPage()->outletHeadEdit->value()};
}

}  // namespace

// Each test starts from a shown window with a fresh copy of demo.tvr loaded, and demo_ holds its
// path for file and title checks; cleanup closes the window.
class SchemeCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QVERIFY(main_.show());
        demo_ = main_.folder->copy("demo.tvr");
        ScriptedMessages quiet;
        QVERIFY(main_.window->firstShowing(demo_));
    }

    void cleanup() { main_.close(); }

    // Changes made, then "Новая" or "Загрузить" cancelled at the question (Esc, the close box or "Отмена") or at
    // the file dialog: the scheme, its path and its marks stay as they were, and nothing is written.
    void cancellingNewOrLoadChangesNothing_data() {
        // answer is the scripted reply to the save question: 0 is Esc, and 1 to 3 follow the three
        // buttons "Сохранить", "Не сохранять" and "Отмена". Only 1 and 2 go on to the file dialog,
        // which the answerer cancels by returning an empty path, hence dialogAsked.
        QTest::addColumn<bool>("load");
        QTest::addColumn<int>("answer");        // to the save question
        QTest::addColumn<bool>("dialogAsked");  // the file dialog came (and was cancelled)
        for (bool load : {false, true}) {
            const char* command = load ? "Загрузить" : "Новая";
            QTest::addRow("%s, Esc", command) << load << 0 << false;
            QTest::addRow("%s, Отмена", command) << load << 3 << false;
            QTest::addRow("%s, Сохранить, dialog cancelled", command) << load << 1 << true;
            QTest::addRow("%s, Не сохранять, dialog cancelled", command) << load << 2 << true;
        }
    }

    void cancellingNewOrLoadChangesNothing() {
        QFETCH(bool, load);
        QFETCH(int, answer);
        QFETCH(bool, dialogAsked);
        // Deleting a segment and marking the document edited gives changes worth asking about. The
        // state and the file bytes are taken after that, so the checks see only what the command
        // itself did.
        main_.window->scheme().segments.Delete();
        main_.window->document().markEdited();
        const SchemeState before = StateOf(*main_.window);
        const QByteArray onDisk = ReadFile(demo_);
        bool asked = false;
        SetFileDialogAnswerer([&asked](const QString&) {
            asked = true;
            return QString();
        });
        ScriptedMessages messages({answer});
        if (load)
            main_.window->loadSchemeCommand();
        else
            main_.window->newSchemeCommand();
        QCOMPARE(messages.calls().size(), size_t(1));
        // The button texts carry their padding spaces and are compared exactly.
        QCOMPARE(messages.calls()[0].buttons, QStringList({"   Сохранить   ", "   Не сохранять  ", "     Отмена    "}));
        QCOMPARE(asked, dialogAsked);
        QVERIFY(StateOf(*main_.window) == before);
        QCOMPARE(ReadFile(demo_), onDisk);
        QVERIFY(main_.window->pages()->isVisible());
    }

    // 77 is put into the outlet head and the scheme marked modified, then answer 1 saves before
    // loading the other file. Rereading demo_ from disk must give outletHead 77, which shows the
    // old scheme was written to its own path before the switch.
    void loadingAfterSaveWritesTheOldSchemeFirst() {
        main_.window->settingsPage()->outletHeadEdit->setValue(77);
        main_.window->document().setModified();
        const QString other = main_.folder->copy("demo_no_outlet_head.tvr");
        SetFileDialogAnswerer([other](const QString&) { return other; });
        ScriptedMessages messages({1});
        main_.window->loadSchemeCommand();
        QCOMPARE(QString::fromStdString(main_.window->scheme().path), other);
        Scheme reread;
        CalcSettings settings;
        QVERIFY(::LoadScheme(reread, demo_.toStdString(), settings, {}));
        QCOMPARE(settings.outletHead, 77.0);
    }

    // "Сохранить" writes every record; the grids stay on the records the user was on.
    void savingKeepsTheCurrentRecords() {
        // shem is moved to its second record and abonent to its first. After the save each RecNo
        // must be the same, so writing every record must not leave either table on another row.
        MemTable& shem = main_.window->scheme().segments;
        MemTable& abonent = main_.window->scheme().consumers;
        shem.First();
        shem.Next();
        abonent.First();
        const int segment = shem.RecNo(), consumer = abonent.RecNo();
        main_.window->document().setModified();
        ScriptedMessages messages;
        QVERIFY(main_.window->saveSchemeCommand());
        QCOMPARE(shem.RecNo(), segment);
        QCOMPARE(abonent.RecNo(), consumer);
    }

    void aFailedSaveAsKeepsTheSchemeWhereItWas() {
        main_.window->document().setModified();
        // The folder does not exist, so the write fails. The path, the modified mark and the
        // remembered name_shema setting must all still point at demo_, and a plain save afterwards
        // still writes there.
        const QString nowhere = QDir(main_.folder->path()).filePath("no such folder/copy.tvr");
        SetFileDialogAnswerer([nowhere](const QString&) { return nowhere; });
        ScriptedMessages messages;
        main_.window->saveSchemeAsCommand();
        QVERIFY(messages.anyTextContains("Не удалось записать схему в файл"));
        QCOMPARE(QString::fromStdString(main_.window->scheme().path), demo_);
        QVERIFY(main_.window->scheme().modified);
        const std::string remembered =
            ValueToText(ReadSetting(main_.window->document().settingsFile().toStdString(), "name_shema", Value{}));
        QCOMPARE(QString::fromStdString(remembered), demo_);
        // "Сохранить" still writes where the scheme came from.
        QVERIFY(main_.window->saveSchemeCommand());
        QVERIFY(!main_.window->scheme().modified);

        // A Save As to a writable path afterwards does move the scheme, showing the earlier
        // failure left the command usable.
        const QString copy = QDir(main_.folder->path()).filePath("copy.tvr");
        SetFileDialogAnswerer([copy](const QString&) { return copy; });
        main_.window->saveSchemeAsCommand();
        QCOMPARE(QString::fromStdString(main_.window->scheme().path), copy);
        QVERIFY(QFileInfo(copy).isFile());
    }

    // The title is "Morvika — " plus the file name, with " *" appended while the scheme has
    // unsaved changes. A key typed into the outlet head adds the asterisk and a save removes it.
    void theTitleNamesTheSchemeAndItsChanges() {
        QCOMPARE(main_.window->windowTitle(), QString("Morvika — demo.tvr"));
        QTest::keyClick(main_.window->settingsPage()->outletHeadEdit, Qt::Key_5);
        QCOMPARE(main_.window->windowTitle(), QString("Morvika — demo.tvr *"));
        ScriptedMessages messages;
        QVERIFY(main_.window->saveSchemeCommand());
        QCOMPARE(main_.window->windowTitle(), QString("Morvika — demo.tvr"));

        // A dialog that changed the scheme: the title follows once the main window is back.
        WhenModalShows([this](QDialog*) { main_.window->scheme().modified = true; });
        // The modal watcher sets modified while the "groupChange" dialog is up, so the title can
        // only gain its asterisk from a refresh made after the dialog returns.
        main_.window->showPage(MainWindow::Page::Segments);
        QTest::mouseClick(main_.window->findChild<QPushButton*>("groupChange"), Qt::LeftButton);
        QCOMPARE(main_.window->windowTitle(), QString("Morvika — demo.tvr *"));

        // A file that does not load leaves the scheme open, changes and all.
        SetFileDialogAnswerer([this](const QString&) { return main_.folder->copy("damaged.tvr"); });
        // Answer 2 declines saving, then damaged.tvr fails to load. The title keeping its asterisk
        // shows the open scheme and its changes survived.
        ScriptedMessages discard({2});
        main_.window->loadSchemeCommand();
        QCOMPARE(main_.window->windowTitle(), QString("Morvika — demo.tvr *"));
    }

    // A file that is no scheme (or a damaged one) is refused saying which file and why; the scheme that was open
    // stays open with its path, marks and records, and the refused file does not enter the recent schemes.
    void aFailedOpenKeepsTheOpenScheme() {
        main_.window->scheme().segments.Delete();
        main_.window->document().markEdited();
        const SchemeState before = StateOf(*main_.window);
        const QStringList recent = RecentPaths();
        const QString folder = main_.folder->path();
        // Three files that are not schemes: an empty one, 4096 zero bytes, and one line of plain
        // text. Each has its own expected reason.
        const struct {
            QString file;
            QByteArray bytes;
            QString reason;
        } cases[] = {
            {"empty.tvr", QByteArray(), "Файл пуст"},
            {"zeros.tvr", QByteArray(4096, '\0'), "Файл не является схемой тепловой сети"},
            {"text.tvr", QByteArray("root:x:0:0:root:/root:/bin/bash\n"), "Файл не является схемой тепловой сети"},
        };
        for (const auto& c : cases) {
            const QString path = QDir(folder).filePath(c.file);
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
            f.close();
            SetFileDialogAnswerer([path](const QString&) { return path; });
            // Two messages are expected: the save question answered with 2, then the error. The
            // error must name the file with native separators and give the case's reason.
            ScriptedMessages messages({2});  // "Не сохранять", then the error
            main_.window->loadSchemeCommand();
            QCOMPARE(messages.calls().size(), size_t(2));
            QVERIFY(messages.calls()[1].lines.contains(QDir::toNativeSeparators(path)));
            QVERIFY2(messages.calls()[1].lines.contains(c.reason), qPrintable(messages.calls()[1].lines.join("|")));
            QVERIFY(StateOf(*main_.window) == before);
            QCOMPARE(main_.window->windowTitle(), QString("Morvika — demo.tvr *"));
            QVERIFY(main_.window->pages()->isVisible());
            // A refused file must not be added to the recent list read from the settings file.
            QCOMPARE(RecentPaths(), recent);
        }
    }

    // A read-only scheme is not replaced: the message says so and offers "Сохранить как…".
    void aReadOnlySchemeIsNotOverwritten() {
        // Only read bits remain, so the save is refused before anything is written. Answer 2
        // declines the offer, leaving the bytes on disk and the modified mark as they were.
        QVERIFY(QFile::setPermissions(demo_, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        const QByteArray onDisk = ReadFile(demo_);
        main_.window->scheme().segments.Delete();
        main_.window->document().markEdited();
        {
            ScriptedMessages cancel({2});
            QVERIFY(!main_.window->saveSchemeCommand());
            QCOMPARE(cancel.calls().size(), size_t(1));
            QVERIFY(cancel.calls()[0].lines.contains("Файл " + QDir::toNativeSeparators(demo_) + " только для чтения"));
            QCOMPARE(cancel.calls()[0].buttons.first().trimmed(), QString("Сохранить как…"));
        }
        QCOMPARE(ReadFile(demo_), onDisk);
        QVERIFY(main_.window->scheme().modified);

        // Answering 1 to the same message takes "Сохранить как…". The file dialog supplies copy,
        // the scheme moves there unmodified, and demo_ keeps its bytes.
        const QString copy = QDir(main_.folder->path()).filePath("copy.tvr");
        SetFileDialogAnswerer([copy](const QString&) { return copy; });
        ScriptedMessages saveAs({1});
        QVERIFY(main_.window->saveSchemeCommand());
        QCOMPARE(QString::fromStdString(main_.window->scheme().path), copy);
        QVERIFY(!main_.window->scheme().modified);
        QCOMPARE(ReadFile(demo_), onDisk);
        QVERIFY(QFileInfo(copy).isFile());
    }

    // Temporary files that a save killed midway left beside a recent scheme are gone after the next start; one of a
    // process still running stays.
    void theStartRemovesTemporariesOfKilledSaves() {
        // The forked child exits at once and is reaped, giving the pid of a process that no longer
        // runs. getppid gives the pid of a process still alive while the test runs. Temporary
        // names follow ".<name>.~<pid>-0.tmp" beside the recent scheme, and firstShowing must
        // remove only the first.
        const pid_t ended = fork();
        if (ended == 0) _exit(0);
        waitpid(ended, nullptr, 0);
        const QDir folder(QFileInfo(demo_).absolutePath());
        const QString killed = folder.filePath(".demo.tvr.~" + QString::number(ended) + "-0.tmp");
        const QString running = folder.filePath(".demo.tvr.~" + QString::number(getppid()) + "-0.tmp");
        for (const QString& path : {killed, running}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        ScriptedMessages quiet;
        QVERIFY(main_.window->firstShowing(demo_));
        QVERIFY(!QFileInfo::exists(killed));
        QVERIFY(QFileInfo::exists(running));
    }

    // Loading other and then saving as copy gives three recent schemes. They are expected newest
    // first, both in the settings file and in the menu.
    void recentSchemesAreListedNewestFirstAndOpen() {
        const QString other = main_.folder->copy("demo_no_outlet_head.tvr");
        SetFileDialogAnswerer([other](const QString&) { return other; });
        ScriptedMessages messages;
        main_.window->loadSchemeCommand();
        const QString copy = QDir(main_.folder->path()).filePath("copy.tvr");
        SetFileDialogAnswerer([copy](const QString&) { return copy; });
        main_.window->saveSchemeAsCommand();
        QCOMPARE(RecentPaths(), QStringList({copy, other, demo_}));

        QMenu* menu = SchemeMenu();
        // The recent actions are built when the menu is about to show. They are found as
        // recentScheme1 up to kRecentSchemeCount, and the loop skips any number that has no
        // action.
        emit menu->aboutToShow();
        QStringList shown;
        for (int i = 1; i <= kRecentSchemeCount; ++i)
            if (auto* a = menu->findChild<QAction*>(QString("recentScheme%1").arg(i))) shown << a->toolTip();
        QCOMPARE(shown, QStringList({copy, other, demo_}));

        // Choosing one asks the save question first and loads it.
        main_.window->document().setModified();
        // The scheme is marked modified so that choosing a recent entry asks the save question.
        // Answer 2 declines, demo_ loads, and it moves to the front of the list.
        ScriptedMessages answers({2});
        menu->findChild<QAction*>("recentScheme3")->trigger();
        QCOMPARE(answers.calls().size(), size_t(1));
        QCOMPARE(QString::fromStdString(main_.window->scheme().path), demo_);
        QCOMPARE(RecentPaths(), QStringList({demo_, copy, other}));
    }

    // A path that does not exist is remembered and so becomes the first entry. Choosing it must
    // give one message naming the path, drop it from the list, and leave demo_ open.
    void aMissingRecentSchemeLeavesTheList() {
        const QString gone = QDir(main_.folder->path()).filePath("gone.tvr");
        QVERIFY(RememberRecentScheme(main_.window->document().settingsFile().toStdString(), gone.toStdString()));
        QMenu* menu = SchemeMenu();
        emit menu->aboutToShow();
        auto* first = menu->findChild<QAction*>("recentScheme1");
        QVERIFY(first && first->toolTip() == gone);
        ScriptedMessages messages;
        first->trigger();
        QCOMPARE(messages.calls().size(), size_t(1));
        QVERIFY(messages.calls()[0].lines.contains(gone));
        QCOMPARE(RecentPaths(), QStringList({demo_}));
        QCOMPARE(QString::fromStdString(main_.window->scheme().path), demo_);
    }

private:
    static QByteArray ReadFile(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Reads the recent list straight from the settings file, so the checks do not depend on the
    // menu.
    QStringList RecentPaths() const {
        QStringList paths;
        for (const std::string& p : ReadRecentSchemes(main_.window->document().settingsFile().toStdString()))
            paths << QString::fromStdString(p);
        return paths;
    }

    QMenu* SchemeMenu() const { return main_.window->menuBar()->findChild<QMenu*>("menuScheme"); }

    // The window fixture shared by every test; init shows it and cleanup closes it.
    ShownMainWindow main_;
    // Path of the demo.tvr copy made in init, compared with the scheme path, the title and the
    // recent list.
    QString demo_;
};

QTEST_MAIN(SchemeCommandsTest)
#include "scheme_commands_test.moc"
