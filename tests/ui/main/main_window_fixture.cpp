// Shared pieces of the main-window tests: fixture folders, scripted answers, closing modal dialogs.
#include "main/main_window_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

#include "common/file_dialogs.h"
#include "main/main_window.h"
#include "main/startup.h"
#include "model/settings_file.h"

namespace mainwindowtest {

FixtureFolder::FixtureFolder(bool withTemplate) {
    // The template is copied only when the folder is asked for one; templatePath names the same
    // file either way.
    if (withTemplate) QFile::copy(QString(MORVIKA_RESOURCES) + "/blank.rtf", templatePath());
}

QString FixtureFolder::templatePath() const {
    return QDir(path()).filePath("blank.rtf");
}

QString FixtureFolder::copy(const QString& name) const {
    const QString target = QDir(path()).filePath(name);
    // Resources are searched before test data, and the first existing source is used. The old
    // target is removed first because QFile::copy does not overwrite an existing file.
    for (const QString& source : {QString(MORVIKA_RESOURCES) + "/" + name, QString(MORVIKA_TEST_DATA) + "/" + name}) {
        if (QFile::exists(source)) {
            QFile::remove(target);
            QFile::copy(source, target);
            // Owner read and write are set so the copy can be changed and removed even when its
            // source is read-only.
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
            return target;
        }
    }
    // Neither place has the file, so the caller gets an empty path.
    return {};
}

ScriptedMessages::ScriptedMessages(std::deque<int> answers, int fallback)
    : answers_(std::move(answers)), fallback_(fallback) {
    // Every message box is recorded, then answered from the front of the queue. With answers {1,
    // 2}, the first box gets 1, the second gets 2, and any later box gets the fallback.
    SetMessageBoxAnswerer([this](const MessageBoxCall& call) {
        calls_.push_back(call);
        if (answers_.empty()) return fallback_;
        const int a = answers_.front();
        answers_.pop_front();
        return a;
    });
}

ScriptedMessages::~ScriptedMessages() {
    SetMessageBoxAnswerer({});
}

bool ScriptedMessages::anyTextContains(const QString& part) const {
    for (const MessageBoxCall& c : calls_)
        if (c.lines.join('\n').contains(part)) return true;
    return false;
}

// Polls every 5 ms for a visible modal dialog. The timer is stopped before inspect runs, so a
// nested event loop inside inspect cannot fire it twice. The dialog is accepted after inspect
// returns.
void WhenModalShows(std::function<void(QDialog*)> inspect) {
    auto* timer = new QTimer(qApp);
    // This name lets StopWatchingModals find the watcher and delete it if its dialog never
    // appears.
    timer->setObjectName("modalWatch");
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, inspect] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        inspect(dialog);
        dialog->accept();
    });
    timer->start();
}

// A window matches by object name or by class name. A window that fails the optional ready check
// is retried on the next tick. Only the first match in top-level order is acted on, and then the
// watcher stops.
void WhenWindowShows(const QString& window, std::function<void(QWidget*)> act, std::function<bool(QWidget*)> ready) {
    auto* timer = new QTimer(qApp);
    timer->setObjectName("modalWatch");
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, window, act, ready] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            const bool named = w->objectName() == window || w->inherits(window.toLatin1().constData());
            if (!named || !w->isVisible() || (ready && !ready(w))) continue;
            timer->stop();
            timer->deleteLater();
            act(w);
            return;
        }
    });
    timer->start();
}

void StopWatchingModals() {
    // Watchers that are still waiting are deleted at once, so they cannot act on a window of the
    // next test.
    for (QTimer* t : qApp->findChildren<QTimer*>("modalWatch", Qt::FindDirectChildrenOnly)) delete t;
}

bool ShownMainWindow::show(QSize size) {
    folder = std::make_unique<FixtureFolder>();
    window = std::make_unique<MainWindow>(folder->path(), folder->templatePath());
    window->resize(size);
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window.get());
}

void ShownMainWindow::close() {
    StopWatchingModals();
    SetFileDialogAnswerer({});
    // Any message box raised while the window is destroyed gets answer 2. The window is reset
    // before the folder because it was built with the folder's paths.
    ScriptedMessages discard({}, 2);
    window.reset();
    folder.reset();
}

bool ProgramWithDemo::start() {
    folder = std::make_unique<FixtureFolder>();
    const QString demo = folder->copy("demo.tvr");
    // The settings file points at the copied demo scheme before Startup runs and reads it.
    if (!WriteSetting(QDir(folder->path()).filePath("set.cfg").toStdString(), "name_shema", "c",
                      Value{demo.toStdString()}))
        return false;
    startup = std::make_unique<Startup>();
    if (!startup->start({"morvika"}, {folder->path(), folder->path(), 0})) return false;
    window = startup->mainWindow();
    return QTest::qWaitForWindowActive(window);
}

void ProgramWithDemo::close() {
    StopWatchingModals();
    ScriptedMessages discard({}, 2);
    // window is only the pointer obtained from startup, so it is cleared once startup is reset.
    startup.reset();
    window = nullptr;
    folder.reset();
}

}  // namespace mainwindowtest
