// WaitWindow, the small stay-on-top wait window with one line of text, and ShowWaitWindow that drives it.
#include "small_windows/wait_window.h"

#include <QApplication>
#include <QLabel>

#include "common/window_placement.h"
#include "small_windows/pictures.h"

WaitWindow::WaitWindow(QWidget* parent)
    : ProcessWindow("waitWindow", QSize(346, 66), QRect(0, 0, 345, 65), QRect(3, 3, 338, 58), parent) {
    auto* icon = new QLabel(this);
    icon->setPixmap(ComputerPicture());
    icon->setGeometry(12, 8, 32, 32);
    label()->setGeometry(52, 20, 252, 20);
    MakeFrame(this, QFrame::HLine, QFrame::Sunken, QRect(12, 48, 321, 2));
    CentreOnScreen(this);
}

QString WaitWindow::text() const {
    return label()->text();
}

bool WaitWindow::showWaitWindow(int mode, const QString& text) {
    QCoreApplication::processEvents();
    if (mode == 0) {
        QCoreApplication::processEvents();
        SetFittingText(label(), text, 13);
        return !stopRequested();
    }
    if (mode > 0) {
        clearStop();
        SetFittingText(label(), text, 13);
        raise();
        QCoreApplication::processEvents();
        prepareToAppear();
        show();
        raise();
        activateWindow();
        setFocus();
        repaint();
        return true;
    }
    if (mode == -1) {
        QCoreApplication::processEvents();
        clearStop();
        disappear();
    }
    return true;
}

WaitWindow& WaitWindow::instance() {
    return ProgramWindow<WaitWindow>();
}

bool ShowWaitWindow(int mode, const QString& text) {
    return WaitWindow::instance().showWaitWindow(mode, text);
}
