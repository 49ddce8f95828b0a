// The current help topic and the program's own help window ("main", "shag2" ... "shag7").
#include "common/help.h"

#include <QApplication>
#include <QPointer>
#include <QShortcut>

#include "common/window_placement.h"
#include "results/help_window.h"

namespace {

QString& Topic() {
    static QString topic;
    return topic;
}

HelpWindow& TheHelpWindow() {
    static QPointer<HelpWindow> window;
    if (!window) {
        window = new HelpWindow;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { delete window; });
    }
    return *window;
}

}  // namespace

void SetHelpTopic(const QString& topic) {
    Topic() = topic;
}

QString CurrentHelpTopic() {
    return Topic();
}

void ShowHelp(QWidget* parent) {
    HelpWindow& help = TheHelpWindow();
    FollowModalOwner(&help);
    // A window the user has placed stays where it is.
    if (!help.isVisible()) CentreOverMainWindow(&help, parent);
    help.showTopic(Topic());
}

void InstallHelpKey(QWidget* window) {
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F1), window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, [window] { ShowHelp(window); });
}
