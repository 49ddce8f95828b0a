// A scheme double-clicked while the program runs: the real program started twice, and the running window taking
// the scheme over (the save question, waiting for dialogs and calculations, coming forward).
#include <unistd.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "common/number_edit.h"
#include "main/main_window.h"
#include "main/main_window_fixture.h"
#include "main/settings_page.h"
#include "model/scheme_ops.h"
#include "model/settings_file.h"

using namespace mainwindowtest;

namespace {

constexpr int kProcessTimeout = 60000;  // a loaded machine starts the program slowly

QString RememberedScheme(const QString& settingsFile) {
    return QString::fromStdString(
        ValueToText(ReadSetting(settingsFile.toStdString(), "name_shema", Value{std::string()})));
}

double StoredOutletHead(const QString& path) {
    Scheme scheme;
    CalcSettings settings;
    return ::LoadScheme(scheme, path.toStdString(), settings, {}) ? settings.outletHead : -1;
}

// The program as a user has it: a portable copy in a folder of its own (which becomes its program folder, so
// set.cfg shows what it opened), with its own runtime folder for the lock and the socket.
class PortableProgram {
public:
    PortableProgram() : dir_(QDir(QCoreApplication::applicationDirPath()).filePath("handover-XXXXXX")) {
        program_ = dir_.filePath("morvika");
        // A hard link when the build folder allows it, else a copy.
        if (::link(MORVIKA_PROGRAM, program_.toLocal8Bit().constData()) != 0) QFile::copy(MORVIKA_PROGRAM, program_);
        QFile::copy(QString(MORVIKA_RESOURCES) + "/blank.rtf", dir_.filePath("blank.rtf"));
        QDir(dir_.path()).mkdir("run");
        QFile::setPermissions(runtimeFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert("XDG_RUNTIME_DIR", runtimeFolder());
        environment_.insert("QT_QPA_PLATFORM", "offscreen");
    }
    bool ok() const { return QFileInfo(program_).isExecutable(); }
    QString folder() const { return dir_.path(); }
    QString runtimeFolder() const { return dir_.filePath("run"); }
    QString copy(const QString& fixture, const QString& name) const {
        const QString target = dir_.filePath(name);
        for (const QString& source :
             {QString(MORVIKA_RESOURCES) + "/" + fixture, QString(MORVIKA_TEST_DATA) + "/" + fixture})
            if (QFile::copy(source, target)) return target;
        return {};
    }
    void start(QProcess& process, const QStringList& arguments, const QString& workingFolder = QDir::rootPath()) const {
        process.setProcessEnvironment(environment_);
        process.setWorkingDirectory(workingFolder);
        process.start(program_, arguments);
    }

private:
    QTemporaryDir dir_;
    QString program_;
    QProcessEnvironment environment_;
};

}  // namespace

class SchemeHandoverTest : public QObject {
    Q_OBJECT
private slots:
    void init() { folder_ = std::make_unique<FixtureFolder>(); }

    void cleanup() {
        StopWatchingModals();
        if (window_) {
            ScriptedMessages discard({}, 2);  // "Не сохранять" if the test left changes
            window_.reset();
        }
        folder_.reset();
    }

    void aSecondStartHandsItsSchemeToTheRunningCopy() {
        PortableProgram program;
        QVERIFY(program.ok());
        const QString first = program.copy("demo.tvr", "Первая сеть.tvr");
        const QString second = program.copy("demo_no_outlet_head.tvr", "Вторая сеть.tvr");
        const QString settings = QDir(program.folder()).filePath("set.cfg");

        QProcess running;
        program.start(running, {first});
        QVERIFY(running.waitForStarted(kProcessTimeout));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(QDir(program.runtimeFolder()).filePath("tavirel.socket")),
                                 kProcessTimeout);

        // The second start names its scheme relative to its own working folder, as a file manager may.
        QProcess later;
        program.start(later, {QFileInfo(second).fileName()}, program.folder());
        QVERIFY(later.waitForFinished(kProcessTimeout));
        QCOMPARE(later.exitStatus(), QProcess::NormalExit);
        QCOMPARE(later.exitCode(), 0);

        // The running copy opened it (and remembers it), and runs on.
        QTRY_COMPARE_WITH_TIMEOUT(RememberedScheme(settings), second, kProcessTimeout);
        QCOMPARE(running.state(), QProcess::Running);
        running.kill();
        running.waitForFinished(kProcessTimeout);
    }

    void aHandedOverSchemeAsksToSaveTheChangedOne_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("Сохранить") << 1 << true << true;
        QTest::newRow("Не сохранять") << 2 << false << true;
        QTest::newRow("closed without an answer") << 0 << false << false;
    }

    void aHandedOverSchemeAsksToSaveTheChangedOne() {
        QFETCH(int, answer);
        QFETCH(bool, saved);
        QFETCH(bool, replaced);
        openWindow(folder_->copy("demo.tvr"));
        const QString open = QString::fromStdString(window_->scheme().path);
        window_->settingsPage()->outletHeadEdit->setValue(55.5);
        QTest::keyClick(window_->settingsPage()->outletHeadEdit, Qt::Key_5);  // a typed key marks the scheme
        QVERIFY(window_->scheme().modified);
        const double typed = window_->settingsPage()->outletHeadEdit->value();
        window_->showPage(MainWindow::Page::Consumers);

        ScriptedMessages messages({answer});
        const QString handed = folder_->copy("demo_no_outlet_head.tvr");
        window_->openHandedOverScheme(handed);
        QCOMPARE(messages.calls().size(), size_t(1));
        QCOMPARE(messages.calls()[0].lines, QStringList{"   В схеме были сделаны изменения. Сохранить ? "});
        QCOMPARE(QString::fromStdString(window_->scheme().path), replaced ? handed : open);
        QCOMPARE(window_->scheme().modified, !replaced);  // unanswered, the changes stay in the window
        // A replacing scheme shows as a start with that scheme shows it.
        QCOMPARE(window_->currentPage(), replaced ? MainWindow::Page::Settings : MainWindow::Page::Consumers);
        QCOMPARE(StoredOutletHead(open) == typed, saved);
    }

    void aHandedOverSchemeWaitsForTheOpenDialogAndTheCalculation() {
        const QString first = folder_->copy("demo.tvr");
        const QString second = folder_->copy("demo_no_outlet_head.tvr");
        openWindow(first);
        ScriptedMessages messages;

        // Handed over while a dialog works on the current records: it opens once the dialog has closed.
        QDialog dialog(window_.get());
        QString openDuringDialog;
        QTimer::singleShot(0, &dialog, [&] {
            window_->openHandedOverScheme(second);
            QTimer::singleShot(700, &dialog, [&] {
                openDuringDialog = QString::fromStdString(window_->scheme().path);
                dialog.accept();
            });
        });
        dialog.exec();
        QCOMPARE(openDuringDialog, first);
        QTRY_COMPARE(QString::fromStdString(window_->scheme().path), second);

        // Handed over during a calculation: it opens when the calculation is over.
        window_->calcState().running = true;
        window_->openHandedOverScheme(first);
        QTest::qWait(700);
        QCOMPARE(QString::fromStdString(window_->scheme().path), second);
        window_->calcState().running = false;
        QTRY_COMPARE(QString::fromStdString(window_->scheme().path), first);
        QVERIFY(messages.calls().empty());
    }

    void theWindowComesForward() {
        openWindow(folder_->copy("demo.tvr"));
        ScriptedMessages messages;
        window_->showMinimized();
        QTRY_VERIFY(window_->isMinimized());
        window_->openHandedOverScheme(folder_->copy("demo_no_outlet_head.tvr"));
        QTRY_VERIFY(!window_->isMinimized());
        QVERIFY(window_->isVisible());
    }

    void aDamagedSchemeHandedOverIsSaidAndLeavesTheOpenOne() {
        const QString demo = folder_->copy("demo.tvr");
        openWindow(demo);
        ScriptedMessages messages;
        window_->openHandedOverScheme(folder_->copy("damaged.tvr"));
        QVERIFY(messages.anyTextContains("Схема отсутствует или повреждена !"));
        QCOMPARE(QString::fromStdString(window_->scheme().path), demo);
        QVERIFY(window_->pages()->isVisibleTo(window_.get()));
    }

private:
    void openWindow(const QString& scheme) {
        window_ = std::make_unique<MainWindow>(folder_->path(), folder_->templatePath());
        window_->resize(1000, 700);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        ScriptedMessages quiet;
        QVERIFY(window_->firstShowing(scheme));
        QVERIFY(window_->document().isOpen());
    }

    std::unique_ptr<FixtureFolder> folder_;
    std::unique_ptr<MainWindow> window_;
};

QTEST_MAIN(SchemeHandoverTest)
#include "scheme_handover_test.moc"
