// Placing the program's free-standing small windows: centred on the screen, usable under a modal dialog.
#include "window_placement.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

void CentreOnScreen(QWidget* window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        window->move(screen->availableGeometry().center() - window->rect().center());
    }
}

void FollowModalOwner(QWidget* window) {
    QWidget* owner = QApplication::activeModalWidget();
    if (owner == window) return;
    if (window->parentWidget() != owner) window->setParent(owner, window->windowFlags());
}
