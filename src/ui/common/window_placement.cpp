// Placing the program's free-standing small windows: centred on the screen, usable under a modal dialog.
#include "common/window_placement.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>
#include <algorithm>

void CentreOnScreen(QWidget* window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        window->move(screen->availableGeometry().center() - window->rect().center());
    }
}

void CentreOverMainWindow(QWidget* window, QWidget* from) {
    QWidget* main = from ? from->window() : nullptr;
    while (main && main->parentWidget()) main = main->parentWidget()->window();
    const QScreen* screen = main ? main->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect free = screen->availableGeometry();
    window->resize(window->size().boundedTo(free.size()));
    const QPoint centre = main ? main->frameGeometry().center() : free.center();
    QRect placed(QPoint(0, 0), window->frameGeometry().size().boundedTo(free.size()));
    placed.moveCenter(centre);
    // Kept on the screen: the right and bottom edges first, so that the top left corner wins on a small screen.
    placed.moveRight(std::min(placed.right(), free.right()));
    placed.moveBottom(std::min(placed.bottom(), free.bottom()));
    placed.moveLeft(std::max(placed.left(), free.left()));
    placed.moveTop(std::max(placed.top(), free.top()));
    window->move(placed.topLeft());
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
