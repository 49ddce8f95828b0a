// Placing the program's free-standing small windows: centred on the screen, usable under a modal dialog.
#pragma once

#include <QCoreApplication>
#include <QPointer>
#include <QString>

class QWidget;

// Moves `window` to the middle of the primary screen's free area.
void CentreOnScreen(QWidget* window);

// Moves `window` to the middle of the program's main window (the outermost window that `from` belongs to), kept
// inside that screen's free area and shrunk to it when larger; on the screen's middle when `from` is null.
void CentreOverMainWindow(QWidget* window, QWidget* from);

// Makes `window` (a top-level window) belong to the modal dialog that is running, or to nothing when none is:
// a window outside the running dialog takes no mouse or keyboard input. Keeps the window's flags; a window
// that changes owner is hidden, as Qt does on every change of parent.
void FollowModalOwner(QWidget* window);

class QLabel;

// Sets `text` on a one-line label of fixed width, shrinking the font from `pixelSize` (down to 9 px) until the
// text fits: the platform's fonts are wider than the ones these small windows were laid out for.
void SetFittingText(QLabel* label, const QString& text, int pixelSize);

// The one instance of a small window that lives from its first use until the application quits.
template <class Window>
Window& ProgramWindow() {
    static QPointer<Window> window;
    if (!window) {
        window = new Window;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { delete window; });
    }
    return *window;
}
