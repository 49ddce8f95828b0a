// A small looping animation widget: a fixed-size picture repainted frame by frame on a timer.
#include "small_windows/frame_animation.h"

#include <QPainter>

FrameAnimation::FrameAnimation(QSize size, int frameCount, int intervalMs, PaintFrame paint, QWidget* parent)
    : QWidget(parent), paint_(std::move(paint)), frameCount_(std::max(1, frameCount)) {
    setFixedSize(size);
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, &FrameAnimation::nextFrame);
}

void FrameAnimation::start() {
    timer_.start();
}

void FrameAnimation::stop() {
    timer_.stop();
}

void FrameAnimation::setFrame(int frame) {
    // The double modulo wraps negative numbers too. With 8 frames, -1 gives -1 % 8 = -1, then -1 +
    // 8 = 7, then 7 % 8 = 7.
    frame_ = ((frame % frameCount_) + frameCount_) % frameCount_;
    update();
}

void FrameAnimation::nextFrame() {
    // Each timer tick calls this. After the last frame the wrap in setFrame brings the animation
    // back to 0.
    setFrame(frame_ + 1);
}

void FrameAnimation::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Antialiasing is on for every frame, so paint functions do not need to set it.
    painter.setRenderHint(QPainter::Antialiasing);
    paint_(painter, frame_, size());
}
