// The running cheetah of the progress window: a side view whose legs go through a gallop in eight frames.
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "small_windows/animations.h"
#include "small_windows/frame_animation.h"

namespace {

constexpr int kFrames = 8;
const QColor kFur(226, 168, 58);
const QColor kOutline(110, 70, 20);

// One leg from `hip`: upper part swung by `swing` degrees from the vertical, the lower part bent back.
void PaintLeg(QPainter& p, QPointF hip, double swing, double bend) {
    const double a = swing * M_PI / 180;
    const QPointF knee = hip + QPointF(std::sin(a), std::cos(a)) * 12;
    const double b = (swing - bend) * M_PI / 180;
    const QPointF paw = knee + QPointF(std::sin(b), std::cos(b)) * 11;
    p.setPen(QPen(kOutline, 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({hip, knee, paw}));
    p.setPen(QPen(kFur, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({hip, knee, paw}));
}

void PaintCheetah(QPainter& p, int frame, QSize size) {
    const double phase = 2 * M_PI * frame / kFrames;
    const double ground = size.height() - 5;
    // Ground streaks run backwards to show the speed.
    p.setPen(QPen(QColor(150, 130, 90), 1.5));
    for (int x = -frame * 6; x < size.width(); x += 24) p.drawLine(QPointF(x, ground), QPointF(x + 12, ground));

    const double bob = 2.5 * std::sin(2 * phase);
    const QPointF shoulder(88, 30 + bob);
    const QPointF hip(44, 30 + bob);
    // Far legs first, a little darker behind the body.
    p.setOpacity(0.75);
    PaintLeg(p, shoulder, 35 * std::sin(phase + 0.6), 25);
    PaintLeg(p, hip, -35 * std::sin(phase + 0.6), -30);
    p.setOpacity(1);

    // Tail curling up at its tip.
    QPainterPath tail;
    tail.moveTo(38, 24 + bob);
    tail.cubicTo(24, 22 + bob, 16, 30 + bob - 4 * std::sin(phase), 6, 20 + bob - 3 * std::sin(phase));
    p.setPen(QPen(kOutline, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(tail);
    p.setPen(QPen(kFur, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(tail);

    // Body and spots.
    p.setPen(QPen(kOutline, 1.2));
    p.setBrush(kFur);
    p.drawEllipse(QPointF(66, 26 + bob), 32, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(50, 35, 20));
    for (const QPointF& spot : {QPointF(50, 23), QPointF(58, 29), QPointF(66, 22), QPointF(74, 28), QPointF(82, 23),
                                QPointF(44, 28), QPointF(90, 27)}) {
        p.drawEllipse(spot + QPointF(0, bob), 1.6, 1.6);
    }

    // Head with ear, eye and the dark tear line.
    const QPointF head(104, 20 + bob);
    p.setPen(QPen(kOutline, 1.2));
    p.setBrush(kFur);
    p.drawEllipse(QPointF(96, 23 + bob), 8, 6);
    p.drawEllipse(head, 8, 7);
    p.drawEllipse(head + QPointF(7, 2), 5, 4);
    p.drawPolygon(QPolygonF({head + QPointF(-5, -5), head + QPointF(-2, -11), head + QPointF(1, -6)}));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(head + QPointF(3, -2), 1.4, 1.4);
    p.drawEllipse(head + QPointF(12, 1), 1.2, 1.2);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(head + QPointF(3, 0), head + QPointF(6, 6));

    // Near legs over the body.
    PaintLeg(p, shoulder, 35 * std::sin(phase), 25);
    PaintLeg(p, hip, -35 * std::sin(phase), -30);
}

}  // namespace

FrameAnimation* MakeCheetahAnimation(QWidget* parent) {
    return new FrameAnimation(QSize(133, 63), kFrames, 90, PaintCheetah, parent);
}
