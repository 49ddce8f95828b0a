// Opening documents with the desktop's applications, asking first whether one is registered for the type.
#include "common/desktop_document.h"

#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QProcess>
#include <QUrl>

namespace {

constexpr int kQueryTimeoutMs = 5000;

// Whether the freedesktop registry knows no application for the file's type; false when it cannot be asked.
bool NoApplicationRegistered(const QString& path) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString type = QMimeDatabase().mimeTypeForFile(path).name();
    QProcess query;
    query.start("xdg-mime", {"query", "default", type});
    if (!query.waitForFinished(kQueryTimeoutMs) || query.exitStatus() != QProcess::NormalExit ||
        query.exitCode() != 0) {
        query.kill();
        return false;
    }
    return query.readAllStandardOutput().trimmed().isEmpty();
#else
    Q_UNUSED(path);
    return false;
#endif
}

}  // namespace

bool OpenWithDesktopApplication(const QString& path) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    const bool missing = NoApplicationRegistered(path);
    QGuiApplication::restoreOverrideCursor();
    return !missing && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
