// The common part of the wait window and the progress window.
#include "small_windows/process_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

#include "common/window_placement.h"

namespace {

// How often a long loop's calls let events run: some thirty frames a second.
constexpr qint64 kFrameMilliseconds = 30;

}  // namespace

QFrame* MakeFrame(QWidget* parent, QFrame::Shape shape, QFrame::Shadow shadow, const QRect& geometry) {
    auto* frame = new QFrame(parent);
    frame->setFrameStyle(shape | shadow);
    frame->setGeometry(geometry);
    return frame;
}

ProcessWindow::ProcessWindow(const char* objectName, QSize size, const QRect& outer, const QRect& inner,
                             QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(objectName);
    setFixedSize(size);
    setFocusPolicy(Qt::StrongFocus);
    MakeFrame(this, QFrame::Panel, QFrame::Raised, outer);
    MakeFrame(this, QFrame::Panel, QFrame::Sunken, inner);
    label_ = new QLabel("Идет процесс. Подождите пожалуйста", this);
    label_->setObjectName("text");
    label_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont f = label_->font();
    f.setPixelSize(13);
    label_->setFont(f);
}

void ProcessWindow::prepareToAppear() {
    if (isVisible()) return;
    previousActive_ = QApplication::activeWindow();
    FollowModalOwner(this);
    CentreOnScreen(this);
}

void ProcessWindow::disappear() {
    hide();
    if (previousActive_) previousActive_->activateWindow();
    previousActive_.clear();
}

void ProcessWindow::letEventsRun() {
    QCoreApplication::processEvents();
    sinceEvents_.start();
}

bool ProcessWindow::frameDue() const {
    return !sinceEvents_.isValid() || sinceEvents_.elapsed() >= kFrameMilliseconds;
}

void ProcessWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        stopRequested_ = true;
        return;
    }
    QWidget::keyPressEvent(event);
}
