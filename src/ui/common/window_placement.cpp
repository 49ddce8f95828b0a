// Placing the program's free-standing small windows: centred on the screen, usable under a modal dialog.
#include "common/window_placement.h"

#include <QApplication>
#include <QLabel>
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

void SetFittingText(QLabel* label, const QString& text, int pixelSize) {
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    while (pixelSize > 9 && QFontMetrics(font).horizontalAdvance(text) > label->width()) {
        font.setPixelSize(--pixelSize);
    }
    label->setFont(font);
    label->setText(text);
}
