// A small looping animation widget: a fixed-size picture repainted frame by frame on a timer.
#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>

class QPainter;

class FrameAnimation : public QWidget {
    Q_OBJECT
public:
    // Paints frame `frame` (0 .. frameCount-1) of a picture of `size` pixels.
    using PaintFrame = std::function<void(QPainter& painter, int frame, QSize size)>;

    FrameAnimation(QSize size, int frameCount, int intervalMs, PaintFrame paint, QWidget* parent = nullptr);

    void start();
    void stop();
    bool isRunning() const { return timer_.isActive(); }
    int frame() const { return frame_; }
    int frameCount() const { return frameCount_; }
    void setFrame(int frame);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void nextFrame();

    QTimer timer_;
    PaintFrame paint_;
    int frameCount_;
    int frame_ = 0;
};
