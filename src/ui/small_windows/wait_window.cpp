// WaitWindow, the small stay-on-top window with one line of text that a long piece of work shows.
#include "small_windows/wait_window.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>

#include "common/window_placement.h"
#include "small_windows/pictures.h"

WaitWindow::WaitWindow(QWidget* parent) : ProcessWindow("waitWindow", parent) {
    auto* icon = new QLabel(content());
    icon->setPixmap(ComputerPicture());
    // The computer beside the text, a line under both.
    auto* layout = new QGridLayout(content());
    layout->setContentsMargins(8, 5, 4, 7);
    layout->setHorizontalSpacing(8);
    layout->addWidget(icon, 0, 0);
    layout->addWidget(label(), 0, 1, Qt::AlignVCenter);
    layout->addWidget(MakeLine(content()), 1, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    fixSize(QSize(346, 66));
    CentreOnScreen(this);
}

QString WaitWindow::text() const {
    return text_;
}

void WaitWindow::show(const QString& text) {
    letEventsRun();
    clearStop();
    text_ = text;
    setText(text);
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
    setText(text_);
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
