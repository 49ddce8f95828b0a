// Start-up in its fixed order: the lock "tavirel.lock" (or the scheme handed to the running copy), splash, program
// folder and TEMP, settings, main window.
#include "main/startup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QScreen>
#include <QStandardPaths>
#include <clocale>

#include "common/qt_translations.h"
#include "main/main_window.h"
#include "main/single_instance.h"
#include "model/shipped_files.h"
#include "report/report.h"
#include "small_windows/message_box.h"
#include "small_windows/splash_window.h"

QString ProgramFolder(const QString& executableFolder) {
    const bool installed = !InstalledDataFolder(executableFolder.toStdString()).empty();
    if (!installed && QFileInfo(executableFolder).isWritable()) return executableFolder;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);
    return data;
}

QString FindReportTemplate(const QString& programFolder) {
    const QString own = QDir(programFolder).filePath(kReportTemplateName);
    if (QFileInfo(own).isFile()) return QFileInfo(own).absoluteFilePath();
    return QString::fromStdString(
        FindShippedFile(kReportTemplateName, QCoreApplication::applicationDirPath().toStdString()));
}

QString SchemeArgument(const QStringList& arguments) {
    for (int i = 1; i < arguments.size(); ++i)
        if (!arguments[i].startsWith('-') && !arguments[i].trimmed().isEmpty())
            return QFileInfo(arguments[i].trimmed()).absoluteFilePath();
    return {};
}

void SetNumberSettings() {
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_NUMERIC, "C");
}

namespace {

QString LockFolder(const StartupOptions& options) {
    if (!options.lockFolder.isEmpty()) return options.lockFolder;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return folder;
}

// Lets pending events run for `ms` milliseconds, so the splash window stays painted.
void WaitWithEvents(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace

Startup::Startup() = default;

Startup::~Startup() = default;

bool Startup::start(const QStringList& arguments, const StartupOptions& options) {
    LoadQtTranslations();
    // Taken before the program moves into its own folder: a relative path names a file of the caller's folder.
    const QString scheme = SchemeArgument(arguments);
    const QString lockFolder = LockFolder(options);
    QDir().mkpath(lockFolder);
    instance_ = std::make_unique<SingleInstance>(lockFolder);
    if (!instance_->acquire()) {
        // A scheme double-clicked while the program runs opens in the running copy.
        const bool handedOver = !scheme.isEmpty() && instance_->forward(scheme);
        instance_.reset();
        if (handedOver) {
            exitCode_ = 0;
            return false;
        }
        ShowMessageBox({"Программа уже запущена !"}, {"   Отмена   "}, "Ошибка", MessageIcon::SignalLamp);
        exitCode_ = 1;
        return false;
    }

    QApplication::processEvents();
    SplashWindow splash;
    splash.show();
    splash.repaint();
    QApplication::processEvents();

    const QString folder =
        options.programFolder.isEmpty() ? ProgramFolder(QCoreApplication::applicationDirPath()) : options.programFolder;
    QDir::setCurrent(folder);
    SetNumberSettings();
    window_ = std::make_unique<MainWindow>(folder, FindReportTemplate(folder));
    window_->setDemoScheme(
        QString::fromStdString(FindShippedFile("demo.tvr", QCoreApplication::applicationDirPath().toStdString())));
    // Schemes handed over by later starts wait in the window until it is ready for them.
    instance_->listen([window = window_.get()](const QString& path) { window->openHandedOverScheme(path); });

    WaitWithEvents(options.splashMilliseconds);
    splash.hide();

    // Without a window manager "maximized" means nothing: start from the screen's whole working area.
    if (QScreen* screen = QGuiApplication::primaryScreen()) window_->setGeometry(screen->availableGeometry());
    window_->showMaximized();
    if (!window_->firstShowing(scheme)) {
        exitCode_ = 0;
        return false;
    }
    return true;
}
