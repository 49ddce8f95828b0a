// The two animated signs of the message box: the turning information sign and the blinking signal lamp.
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "small_windows/animations.h"
#include "small_windows/frame_animation.h"

namespace {

constexpr int kSignFrames = 27;
constexpr int kLampFrames = 4;

// The sign turns once about its upright axis in 27 frames; seen edge-on it narrows, its back is plain red.
void PaintInformationSign(QPainter& p, int frame, QSize size) {
    const double angle = 2 * M_PI * frame / kSignFrames;
    const double facing = std::cos(angle);
    const double half = size.width() / 2.0 - 1;
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    const double halfWidth = std::max(1.0, half * std::abs(facing));
    QPolygonF diamond({centre + QPointF(0, -half), centre + QPointF(halfWidth, 0), centre + QPointF(0, half),
                       centre + QPointF(-halfWidth, 0)});
    p.setPen(QPen(QColor(110, 0, 0), 1));
    p.setBrush(facing >= 0 ? QColor(225, 20, 20) : QColor(170, 10, 10));
    p.drawPolygon(diamond);
    if (facing < 0.2) return;
    // The letter: a dot and a stem, squeezed with the sign.
    p.save();
    p.translate(centre);
    p.scale(facing, 1);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 230, 0));
    p.drawEllipse(QPointF(0, -5), 1.8, 1.8);
    p.drawRect(QRectF(-1.6, -2, 3.2, 8));
    p.restore();
}

// Frames: dark, glowing, bright with rays, glowing.
void PaintSignalLamp(QPainter& p, int frame, QSize size) {
    const double brightness = frame == 0 ? 0.0 : frame == 2 ? 1.0 : 0.55;
    const double cx = size.width() / 2.0;
    // Base.
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(QColor(90, 90, 95));
    p.drawRoundedRect(QRectF(cx - 14, 28.5, 28, 6), 2, 2);
    // Dome: a half circle of radius 10 centred at (cx, 22) over straight sides down to the base.
    const QPointF centre(cx, 22);
    QPainterPath dome;
    dome.moveTo(cx - 10, 29);
    dome.lineTo(cx - 10, 22);
    dome.arcTo(QRectF(cx - 10, 12, 20, 20), 180, -180);
    dome.lineTo(cx + 10, 29);
    dome.closeSubpath();
    QRadialGradient glow(centre + QPointF(-3, -4), 15);
    const QColor core = QColor::fromRgbF(0.55 + 0.45 * brightness, 0.1 + 0.6 * brightness, 0.1 + 0.4 * brightness);
    glow.setColorAt(0, core);
    glow.setColorAt(1, QColor::fromRgbF(0.35 + 0.5 * brightness, 0, 0));
    p.setPen(QPen(QColor(80, 0, 0), 1));
    p.setBrush(glow);
    p.drawPath(dome);
    if (brightness < 1.0) return;
    // Rays of the lit lamp.
    p.setPen(QPen(QColor(255, 60, 30), 2, Qt::SolidLine, Qt::RoundCap));
    for (double deg : {-165.0, -125.0, -90.0, -55.0, -15.0}) {
        const double rad = deg * M_PI / 180;
        const QPointF dir(std::cos(rad), std::sin(rad));
        p.drawLine(centre + dir * 13, centre + dir * 19);
    }
}

}  // namespace

FrameAnimation* MakeInformationSignAnimation(QWidget* parent) {
    return new FrameAnimation(QSize(24, 24), kSignFrames, 70, PaintInformationSign, parent);
}

FrameAnimation* MakeSignalLampAnimation(QWidget* parent) {
    return new FrameAnimation(QSize(64, 35), kLampFrames, 180, PaintSignalLamp, parent);
}
