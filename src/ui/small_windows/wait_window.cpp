// WaitWindow, the small stay-on-top window with one line of text that a long piece of work shows.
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
    return text_;
}

void WaitWindow::show(const QString& text) {
    letEventsRun();
    clearStop();
    text_ = text;
    SetFittingText(label(), text, 13);
    raise();
    letEventsRun();
    prepareToAppear();
    QWidget::show();
    raise();
    activateWindow();
    setFocus();
    repaint();
}

bool WaitWindow::update(const QString& text) {
    text_ = text;
    // The calculation calls once a segment: within a frame the text is only noted, and the label shows the newest
    // one when the frame comes.
    if (!frameDue()) return !stopRequested();
    letEventsRun();
    SetFittingText(label(), text_, 13);
    return !stopRequested();
}

void WaitWindow::hide() {
    letEventsRun();
    clearStop();
    disappear();
}

WaitWindow& WaitWindow::instance() {
    return ProgramWindow<WaitWindow>();
}
