// ProgressWindow, the stay-on-top progress window (animation, text, gauge, cancel button), and ShowProgress.
#include "small_windows/progress_window.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "common/window_placement.h"
#include "small_windows/animations.h"
#include "small_windows/frame_animation.h"
#include "small_windows/pictures.h"

namespace {

constexpr int kStoppedFrame = 2;

}  // namespace

ProgressWindow::ProgressWindow(QWidget* parent) : ProcessWindow("progressWindow", parent) {
    animation_ = MakeCheetahAnimation(content());
    animation_->setObjectName("cheetah");
    line_ = MakeLine(content());
    line_->setObjectName("line");
    gauge_ = new QProgressBar(content());
    gauge_->setObjectName("gauge");
    gauge_->setTextVisible(true);
    gauge_->setAlignment(Qt::AlignCenter);
    gauge_->setStyleSheet(
        "QProgressBar { border: 1px solid gray; background: white; color: black; }"
        "QProgressBar::chunk { background: #4f86e8; }");
    cancel_ = new QPushButton(QIcon(CancelPicture()), "Отменить процесс ", content());
    cancel_->setObjectName("cancelButton");
    QFont bold = cancel_->font();
    bold.setBold(true);
    cancel_->setFont(bold);
    cancel_->setMinimumSize(217, 27);
    // A hidden cancel button keeps its place: the window does not change its size from one process to another.
    QSizePolicy keepPlace = cancel_->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    cancel_->setSizePolicy(keepPlace);
    connect(cancel_, &QPushButton::clicked, this, [this] { requestStop(); });

    // The animation on the left; the text, the line and the gauge in the middle of what is left (all the width
    // without the animation); the cancel button centred below.
    auto* texts = new QVBoxLayout;
    texts->addStretch(1);
    texts->addWidget(label());
    texts->addWidget(line_);
    texts->addWidget(gauge_);
    texts->addStretch(1);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(animation_, 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(1, 1, 4, 3);
    layout->setSpacing(4);
    layout->addLayout(top, 1);
    layout->addWidget(cancel_, 0, Qt::AlignHCenter);
    fixSize(QSize(432, 106));
    applyLayout(1);
    CentreOnScreen(this);
}

void ProgressWindow::applyLayout(int mode) {
    const bool animation = mode != 2;
    const bool gauge = mode != 3;
    gauge_->setVisible(gauge);
    animation_->setVisible(animation);
    if (animation) {
        animation_->start();
    } else {
        animation_->stop();
    }
}

bool ProgressWindow::showProgress(int mode, int position, int maximum, bool allowCancel, const QString& text) {
    if (mode == 0) {
        // A step of a long loop: the gauge takes the value at once and is painted with the next frame.
        gauge_->setUpdatesEnabled(false);
        gauge_->setValue(std::clamp(position, gauge_->minimum(), gauge_->maximum()));
        gauge_->setUpdatesEnabled(true);
        if (frameDue()) letEventsRun();
        return !stopRequested();
    }
    letEventsRun();
    if (mode > 0) {
        clearStop();
        prepareToAppear();
        gauge_->setValue(0);
        show();
        // A maximum of 0 would turn the gauge into a busy indicator; it shows 0 % instead.
        gauge_->setRange(0, std::max(1, maximum));
        gauge_->setValue(0);
        raise();
        if (mode <= 3) applyLayout(mode);
        setText(text);
        cancel_->setVisible(allowCancel);
        letEventsRun();
        show();
        activateWindow();
        setFocus();
        return true;
    }
    if (mode == -1) {
        letEventsRun();
        clearStop();
        animation_->setFrame(kStoppedFrame);
        animation_->stop();
        disappear();
    }
    return true;
}

ProgressWindow& ProgressWindow::instance() {
    return ProgramWindow<ProgressWindow>();
}

bool ShowProgress(int mode, int position, int maximum, bool allowCancel, const QString& text) {
    return ProgressWindow::instance().showProgress(mode, position, maximum, allowCancel, text);
}
