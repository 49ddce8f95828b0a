// The common part of the wait window and the progress window.
#include "small_windows/process_window.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>

#include "common/window_placement.h"

namespace {

// How often a long loop's calls let events run: some thirty frames a second.
constexpr qint64 kFrameMilliseconds = 30;
constexpr int kTextPixels = 13;  // the text line's font, px high, where the text fits

// A panel of `shadow` on `parent`, filling it but for `margin` px.
QFrame* MakePanel(QWidget* parent, QFrame::Shadow shadow, int margin) {
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | shadow);
    auto* layout = new QVBoxLayout(parent);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(panel);
    return panel;
}

}  // namespace

QFrame* MakeLine(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    return line;
}

ProcessWindow::ProcessWindow(const char* objectName, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(objectName);
    setFocusPolicy(Qt::StrongFocus);
    content_ = MakePanel(MakePanel(this, QFrame::Raised, 0), QFrame::Sunken, 2);
    label_ = new QLabel("Идет процесс. Подождите пожалуйста", content_);
    label_->setObjectName("text");
    label_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The line takes the width its window gives it; a longer text gets a smaller font instead.
    label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The line is as high as a text in the full font needs, whatever font the text fits in.
    QFont full = label_->font();
    full.setPixelSize(kTextPixels);
    label_->setFont(full);
    label_->setMinimumHeight(label_->sizeHint().height());
    label_->installEventFilter(this);
    setText(label_->text());
}

void ProcessWindow::fixSize(QSize designSize) {
    setFixedSize(sizeHint().expandedTo(designSize));
}

void ProcessWindow::setText(const QString& text) {
    text_ = text;
    SetFittingText(label_, text_, kTextPixels);
}

bool ProcessWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == label_ && event->type() == QEvent::Resize) SetFittingText(label_, text_, kTextPixels);
    return QWidget::eventFilter(watched, event);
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
