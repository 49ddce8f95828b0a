// The scheme commands: the save question with its cancel, a failed "Сохранить как...", the window title and the
// recent schemes of the menu "Схема".
#include <QDir>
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
    bool operator==(const SchemeState&) const = default;
};

SchemeState StateOf(MainWindow& w) {
    return {w.scheme().path, w.scheme().modified, w.scheme().recalcNeeded, w.scheme().Shem.RecordCount(),
            w.settingsPage()->outletHeadEdit->value()};
}

}  // namespace

class SchemeCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        folder_ = std::make_unique<FixtureFolder>();
        window_ = std::make_unique<MainWindow>(folder_->path(), folder_->templatePath());
        window_->resize(1000, 700);
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        demo_ = folder_->copy("demo.tvr");
        ScriptedMessages quiet;
        QVERIFY(window_->firstShowing(demo_));
    }

    void cleanup() {
        StopWatchingModals();
        SetFileDialogAnswerer({});
        ScriptedMessages discard({}, 2);
        window_.reset();
        folder_.reset();
    }

    // Changes made, then "Новая" or "Загрузить" cancelled at the question (Esc, the close box or "Отмена") or at
    // the file dialog: the scheme, its path and its marks stay as they were, and nothing is written.
    void cancellingNewOrLoadChangesNothing_data() {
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
        window_->scheme().Shem.Delete();
        window_->setModified();
        window_->setRecalcNeeded();
        const SchemeState before = StateOf(*window_);
        const QByteArray onDisk = ReadFile(demo_);
        bool asked = false;
        SetFileDialogAnswerer([&asked](const QString&) {
            asked = true;
            return QString();
        });
        ScriptedMessages messages({answer});
        if (load)
            window_->loadSchemeCommand();
        else
            window_->newSchemeCommand();
        QCOMPARE(messages.calls().size(), size_t(1));
        QCOMPARE(messages.calls()[0].buttons, QStringList({"   Сохранить   ", "   Не сохранять  ", "     Отмена    "}));
        QCOMPARE(asked, dialogAsked);
        QVERIFY(StateOf(*window_) == before);
        QCOMPARE(ReadFile(demo_), onDisk);
        QVERIFY(window_->pages()->isVisible());
    }

    void loadingAfterSaveWritesTheOldSchemeFirst() {
        window_->settingsPage()->outletHeadEdit->setValue(77);
        window_->setModified();
        const QString other = folder_->copy("demo_no_outlet_head.tvr");
        SetFileDialogAnswerer([other](const QString&) { return other; });
        ScriptedMessages messages({1});
        window_->loadSchemeCommand();
        QCOMPARE(QString::fromStdString(window_->scheme().path), other);
        Scheme reread;
        CalcSettings settings;
        QVERIFY(::LoadScheme(reread, demo_.toStdString(), settings, {}));
        QCOMPARE(settings.napor, 77.0);
    }

    // "Сохранить" writes every record; the grids stay on the records the user was on.
    void savingKeepsTheCurrentRecords() {
        MemTable& shem = window_->scheme().Shem;
        MemTable& abonent = window_->scheme().Abonent;
        shem.First();
        shem.Next();
        abonent.First();
        const int segment = shem.RecNo(), consumer = abonent.RecNo();
        window_->setModified();
        ScriptedMessages messages;
        QVERIFY(window_->saveSchemeCommand());
        QCOMPARE(shem.RecNo(), segment);
        QCOMPARE(abonent.RecNo(), consumer);
    }

    void aFailedSaveAsKeepsTheSchemeWhereItWas() {
        window_->setModified();
        const QString nowhere = QDir(folder_->path()).filePath("no such folder/copy.tvr");
        SetFileDialogAnswerer([nowhere](const QString&) { return nowhere; });
        ScriptedMessages messages;
        window_->saveSchemeAsCommand();
        QVERIFY(messages.anyTextContains("Не удалось записать схему в файл"));
        QCOMPARE(QString::fromStdString(window_->scheme().path), demo_);
        QVERIFY(window_->scheme().modified);
        const std::string remembered =
            ValueToText(ReadSetting(window_->settingsFile().toStdString(), "name_shema", Value{}));
        QCOMPARE(QString::fromStdString(remembered), demo_);
        // "Сохранить" still writes where the scheme came from.
        QVERIFY(window_->saveSchemeCommand());
        QVERIFY(!window_->scheme().modified);

        const QString copy = QDir(folder_->path()).filePath("copy.tvr");
        SetFileDialogAnswerer([copy](const QString&) { return copy; });
        window_->saveSchemeAsCommand();
        QCOMPARE(QString::fromStdString(window_->scheme().path), copy);
        QVERIFY(QFileInfo(copy).isFile());
    }

    void theTitleNamesTheSchemeAndItsChanges() {
        QCOMPARE(window_->windowTitle(), QString("Morvika — demo.tvr"));
        QTest::keyClick(window_->settingsPage()->outletHeadEdit, Qt::Key_5);
        QCOMPARE(window_->windowTitle(), QString("Morvika — demo.tvr *"));
        ScriptedMessages messages;
        QVERIFY(window_->saveSchemeCommand());
        QCOMPARE(window_->windowTitle(), QString("Morvika — demo.tvr"));

        // A dialog that changed the scheme: the title follows once the main window is back.
        EditorHooks hooks;
        hooks.addSegment = [](MainWindow& w) { w.scheme().modified = true; };
        window_->setEditorHooks(hooks);
        window_->showPage(MainWindow::Page::Segments);
        QTest::mouseClick(window_->findChild<QPushButton*>("segmentAdd"), Qt::LeftButton);
        QCOMPARE(window_->windowTitle(), QString("Morvika — demo.tvr *"));

        SetFileDialogAnswerer([this](const QString&) { return folder_->copy("damaged.tvr"); });
        ScriptedMessages discard({2});
        window_->loadSchemeCommand();
        QCOMPARE(window_->windowTitle(), QString("Morvika"));
    }

    void recentSchemesAreListedNewestFirstAndOpen() {
        const QString other = folder_->copy("demo_no_outlet_head.tvr");
        SetFileDialogAnswerer([other](const QString&) { return other; });
        ScriptedMessages messages;
        window_->loadSchemeCommand();
        const QString copy = QDir(folder_->path()).filePath("copy.tvr");
        SetFileDialogAnswerer([copy](const QString&) { return copy; });
        window_->saveSchemeAsCommand();
        QCOMPARE(RecentPaths(), QStringList({copy, other, demo_}));

        QMenu* menu = SchemeMenu();
        emit menu->aboutToShow();
        QStringList shown;
        for (int i = 1; i <= kRecentSchemeCount; ++i)
            if (auto* a = menu->findChild<QAction*>(QString("recentScheme%1").arg(i))) shown << a->toolTip();
        QCOMPARE(shown, QStringList({copy, other, demo_}));

        // Choosing one asks the save question first and loads it.
        window_->setModified();
        ScriptedMessages answers({2});
        menu->findChild<QAction*>("recentScheme3")->trigger();
        QCOMPARE(answers.calls().size(), size_t(1));
        QCOMPARE(QString::fromStdString(window_->scheme().path), demo_);
        QCOMPARE(RecentPaths(), QStringList({demo_, copy, other}));
    }

    void aMissingRecentSchemeLeavesTheList() {
        const QString gone = QDir(folder_->path()).filePath("gone.tvr");
        QVERIFY(RememberRecentScheme(window_->settingsFile().toStdString(), gone.toStdString()));
        QMenu* menu = SchemeMenu();
        emit menu->aboutToShow();
        auto* first = menu->findChild<QAction*>("recentScheme1");
        QVERIFY(first && first->toolTip() == gone);
        ScriptedMessages messages;
        first->trigger();
        QCOMPARE(messages.calls().size(), size_t(1));
        QVERIFY(messages.calls()[0].lines.contains(gone));
        QCOMPARE(RecentPaths(), QStringList({demo_}));
        QCOMPARE(QString::fromStdString(window_->scheme().path), demo_);
    }

private:
    static QByteArray ReadFile(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QStringList RecentPaths() const {
        QStringList paths;
        for (const std::string& p : ReadRecentSchemes(window_->settingsFile().toStdString()))
            paths << QString::fromStdString(p);
        return paths;
    }

    QMenu* SchemeMenu() const { return window_->menuBar()->findChild<QMenu*>("menuScheme"); }

    std::unique_ptr<FixtureFolder> folder_;
    std::unique_ptr<MainWindow> window_;
    QString demo_;
};

QTEST_MAIN(SchemeCommandsTest)
#include "scheme_commands_test.moc"
