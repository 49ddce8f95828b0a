// The seascape of the about box: a sailing boat rocking on rolling waves under the sun, eight frames.
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "small_windows/animations.h"
#include "small_windows/frame_animation.h"

namespace {

// Each frame moves the phase on by 2π/8, so frame 8 would match frame 0 and the loop joins without
// a jump in the waves.
constexpr int kFrames = 8;

// The sea surface height at x for the given phase; `amplitude` in pixels, one wave every 58 pixels.
double WaveY(double x, double base, double amplitude, double phase) {
    // One period spans 58 px, since x = 58 adds exactly 2π to the sine. Qt's y grows downwards, so
    // a positive sine puts the surface lower; smaller y is a crest. For example, with phase 0 at x
    // = 14.5 the sine is 1 and y = base + amplitude, a trough.
    return base + amplitude * std::sin(x * 2 * M_PI / 58 + phase);
}

// The band is closed from the bottom-left corner, along the surface sampled every 2 px, to the
// bottom-right corner, so it fills everything below the surface.
QPainterPath WaveBand(QSize size, double base, double amplitude, double phase) {
    QPainterPath band;
    band.moveTo(0, size.height());
    for (int x = 0; x <= size.width(); x += 2) band.lineTo(x, WaveY(x, base, amplitude, phase));
    band.lineTo(size.width(), size.height());
    band.closeSubpath();
    return band;
}

// The sky gradient runs over the top 120 px, and lower rows keep its end colour. The sun's
// gradient fades to transparent at radius 26, so the disc has a soft edge.
void PaintSky(QPainter& p, QSize size) {
    QLinearGradient sky(0, 0, 0, 120);
    sky.setColorAt(0, QColor(40, 110, 200));
    sky.setColorAt(1, QColor(190, 225, 250));
    p.fillRect(QRect(QPoint(0, 0), size), sky);
    QRadialGradient sun(QPointF(132, 40), 26);
    sun.setColorAt(0, QColor(255, 250, 200));
    sun.setColorAt(0.55, QColor(255, 220, 80));
    sun.setColorAt(1, QColor(255, 220, 80, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(QPointF(132, 40), 26, 26);
}

// The hull, mast and sails are drawn relative to `at` and turned by `tilt` degrees about it.
// save/restore stops that transform and these pens from reaching the waves painted afterwards.
void PaintBoat(QPainter& p, QPointF at, double tilt) {
    p.save();
    p.translate(at);
    p.rotate(tilt);
    p.setPen(QPen(QColor(60, 30, 10), 1));
    p.setBrush(QColor(140, 70, 30));
    p.drawPolygon(QPolygonF({QPointF(-26, -4), QPointF(26, -4), QPointF(18, 6), QPointF(-20, 6)}));
    p.setPen(QPen(QColor(60, 40, 20), 2));
    p.drawLine(QPointF(0, -4), QPointF(0, -50));
    p.setPen(QPen(QColor(150, 150, 150), 1));
    p.setBrush(QColor(250, 250, 245));
    p.drawPolygon(QPolygonF({QPointF(2, -48), QPointF(24, -8), QPointF(2, -8)}));
    p.drawPolygon(QPolygonF({QPointF(-2, -42), QPointF(-2, -8), QPointF(-20, -8)}));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 30, 30));
    p.drawPolygon(QPolygonF({QPointF(0, -50), QPointF(9, -47), QPointF(0, -44)}));
    p.restore();
}

// The wingtips sit `flap` px above `at` (a negative value lowers them), and each wing is a curve
// bowing up to the body point.
void PaintGull(QPainter& p, QPointF at, double flap) {
    p.setPen(QPen(QColor(50, 50, 60), 1.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath gull;
    gull.moveTo(at + QPointF(-8, -flap));
    gull.quadTo(at + QPointF(-4, -4 - flap), at);
    gull.quadTo(at + QPointF(4, -4 - flap), at + QPointF(8, -flap));
    p.drawPath(gull);
}

// The painting order gives the depth: sky, gulls, the far band, the boat, then the translucent
// middle band over the hull and the near band. The phase is negated, so as the frame grows the
// crests move right. The gulls drift 2 px per frame.
void PaintSeascape(QPainter& p, int frame, QSize size) {
    const double phase = 2 * M_PI * frame / kFrames;
    PaintSky(p, size);
    PaintGull(p, QPointF(40 + frame * 2, 46), 3 * std::sin(phase));
    PaintGull(p, QPointF(70 + frame * 2, 62), 3 * std::cos(phase));

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 90, 160));
    p.drawPath(WaveBand(size, 128, 3, -phase));
    // The boat rides the middle band: its height and tilt follow the wave under it.
    const double boatX = 80;
    // The boat uses the middle band's phase and amplitude but a base 6 px higher, so the band in
    // front covers the lower hull.
    const double surface = WaveY(boatX, 140, 5, -phase * 1.0 + 1);
    // The slope is a central difference over ±10 px. Its largest value is 5·2·sin(10·2π/58)/20 ≈
    // 0.44, so the tilt stays within about ±24°.
    const double slope = (WaveY(boatX + 10, 140, 5, -phase + 1) - WaveY(boatX - 10, 140, 5, -phase + 1)) / 20;
    PaintBoat(p, QPointF(boatX, surface - 2), std::atan(slope) * 180 / M_PI);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 70, 140, 230));
    p.drawPath(WaveBand(size, 146, 5, -phase + 1));
    p.setBrush(QColor(10, 50, 110));
    p.drawPath(WaveBand(size, 172, 6, -phase + 2));
    // Foam on the nearest crests.
    p.setPen(QPen(QColor(230, 240, 255), 1.5));
    // Foam is tried every 29 px, half a wave period. It is drawn only where the surface rises more
    // than 4 px above the near band's base of 172 (amplitude 6), which means on the crests alone.
    for (int x = 0; x < size.width(); x += 29) {
        const double y = WaveY(x, 172, 6, -phase + 2);
        if (y < 168) p.drawLine(QPointF(x - 5, y + 1), QPointF(x + 5, y + 1));
    }
}

}  // namespace

FrameAnimation* MakeSeascapeAnimation(QWidget* parent) {
    return new FrameAnimation(QSize(176, 220), kFrames, 160, PaintSeascape, parent);
}
