// The message box picture set: eight 64x64 pictures painted with QPainter.
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "small_windows/pictures.h"

namespace {

// This is the side length, in pixels, of every message picture. All coordinates below assume a
// 64x64 canvas.
constexpr int kSize = 64;

// A bold glyph ("!", "i", "?") centred in `box`.
void DrawGlyph(QPainter& p, const QRectF& box, const QString& glyph, const QColor& colour, int pixelSize) {
    // The font and pen set here stay on the painter, so any drawing after the glyph inherits them.
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(pixelSize);
    p.setFont(f);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, glyph);
}

void DrawWarningTriangle(QPainter& p) {
    QPainterPath triangle;
    triangle.moveTo(32, 4);
    triangle.lineTo(61, 58);
    triangle.lineTo(3, 58);
    triangle.closeSubpath();
    // The gradient spans the triangle's height, from the apex at y 4 to the base at y 58: light
    // yellow at the top, deeper yellow at the base.
    QLinearGradient fill(0, 4, 0, 58);
    fill.setColorAt(0, QColor(255, 236, 110));
    fill.setColorAt(1, QColor(240, 180, 0));
    p.setPen(QPen(QColor(60, 40, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(triangle);
    // The glyph box sits low in the triangle, at x 16..48 and y 16..56, where the triangle is wide
    // enough to hold it.
    DrawGlyph(p, QRectF(16, 16, 32, 40), "!", Qt::black, 34);
}

// A rounded speech bubble with its tail at the lower left.
void DrawBubble(QPainter& p, const QColor& light, const QColor& dark) {
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(4, 4, 56, 42), 14, 14);
    QPainterPath tail;
    tail.moveTo(14, 40);
    tail.lineTo(8, 60);
    tail.lineTo(28, 44);
    tail.closeSubpath();
    // The tail triangle overlaps the body's bottom edge, between y 40 and y 46. Uniting the two
    // gives one outline with no seam.
    bubble = bubble.united(tail);
    // The gradient runs down to y 60, so it covers the tail as well as the body.
    QLinearGradient fill(0, 4, 0, 60);
    fill.setColorAt(0, Qt::white);
    fill.setColorAt(1, light);
    p.setPen(QPen(dark, 2.5));
    p.setBrush(fill);
    p.drawPath(bubble);
}

void DrawInformationBubble(QPainter& p) {
    DrawBubble(p, QColor(170, 205, 255), QColor(20, 60, 160));
    // The glyph uses the body's rectangle, so the letter is centred in the body and not pulled
    // down by the tail.
    DrawGlyph(p, QRectF(4, 4, 56, 42), "i", QColor(20, 60, 160), 32);
}

void DrawQuestionBubble(QPainter& p) {
    DrawBubble(p, QColor(190, 235, 190), QColor(20, 110, 40));
    DrawGlyph(p, QRectF(4, 4, 56, 42), "?", QColor(20, 110, 40), 32);
}

void DrawHelpBook(QPainter& p) {
    // Pages seen from the front edge, then the cover over them.
    p.setPen(QPen(QColor(120, 110, 90), 1));
    p.setBrush(QColor(250, 246, 230));
    p.drawRect(QRectF(12, 10, 46, 48));
    p.setPen(QPen(QColor(200, 190, 170), 1));
    // The pages span x 12..58, but the cover ends at x 52. These ticks, every 4 px from y 14 to y
    // 54, fall in the strip that stays uncovered.
    for (int y = 14; y < 56; y += 4) p.drawLine(QPointF(54, y), QPointF(57, y));
    QLinearGradient cover(6, 0, 54, 0);
    cover.setColorAt(0, QColor(20, 50, 140));
    cover.setColorAt(1, QColor(60, 110, 220));
    p.setPen(QPen(QColor(10, 25, 80), 2));
    p.setBrush(cover);
    p.drawRoundedRect(QRectF(6, 4, 46, 52), 3, 3);
    p.setPen(QPen(QColor(10, 25, 80), 3));
    // The thick dark line at x 12 is drawn over the cover.
    p.drawLine(QPointF(12, 5), QPointF(12, 55));
    DrawGlyph(p, QRectF(12, 6, 40, 48), "?", QColor(255, 220, 60), 36);
}

void DrawChecklist(QPainter& p) {
    p.setPen(QPen(QColor(90, 90, 90), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6, 4, 40, 54));
    // The four rows are 11 px apart, at y 14, 25, 36 and 47. Each row is a green tick followed by
    // a grey line.
    for (int row = 0; row < 4; ++row) {
        const qreal y = 14 + row * 11;
        p.setPen(QPen(QColor(20, 140, 40), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(10, y), QPointF(13, y + 3), QPointF(19, y - 4)}));
        p.setPen(QPen(QColor(120, 120, 140), 1.5));
        p.drawLine(QPointF(22, y), QPointF(42, y));
    }
    // The pencil lies across the sheet's lower right corner, point down-left.
    p.save();
    p.translate(44, 40);
    // After rotating by -50 degrees, the local +x axis points up-right. Parts drawn at negative x,
    // the wood and the lead, therefore point down-left.
    p.rotate(-50);
    p.setPen(QPen(QColor(60, 40, 0), 1));
    p.setBrush(QColor(250, 190, 30));
    // In local units the yellow body runs from x -2 to 24, then the pink end from 24 to 29. The
    // wood cone narrows to x -12, and its dark tip starts at x -8.
    p.drawRect(QRectF(-2, -5, 26, 10));
    p.setBrush(QColor(240, 130, 140));
    p.drawRect(QRectF(24, -5, 5, 10));
    p.setBrush(QColor(235, 205, 160));
    p.drawPolygon(QPolygonF({QPointF(-2, -5), QPointF(-12, 0), QPointF(-2, 5)}));
    p.setBrush(QColor(40, 40, 40));
    p.drawPolygon(QPolygonF({QPointF(-8, -2), QPointF(-12, 0), QPointF(-8, 2)}));
    // restore undoes the translate, the rotate and the pen and brush set inside save.
    p.restore();
}

void DrawDeskLamp(QPainter& p) {
    // The sheet under the lamp, lit by its cone.
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(22, 46), QPointF(62, 46), QPointF(56, 60), QPointF(14, 60)}));
    QPainterPath cone;
    cone.moveTo(30, 22);
    cone.lineTo(46, 26);
    cone.lineTo(60, 56);
    cone.lineTo(18, 56);
    cone.closeSubpath();
    QLinearGradient light(0, 22, 0, 56);
    // The alpha falls from 220 at the top to 40 at the bottom, so the light fades towards the
    // sheet.
    light.setColorAt(0, QColor(255, 250, 150, 220));
    light.setColorAt(1, QColor(255, 250, 150, 40));
    // The cone is drawn before the lamp, so the base, the arm and the shade are painted over it.
    p.setPen(Qt::NoPen);
    p.setBrush(light);
    p.drawPath(cone);
    // Base, arm and shade.
    p.setPen(QPen(QColor(30, 30, 30), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 58), QPointF(14, 58));
    p.drawLine(QPointF(9, 58), QPointF(14, 30));
    p.drawLine(QPointF(14, 30), QPointF(26, 10));
    p.drawLine(QPointF(26, 10), QPointF(36, 18));
    p.setPen(QPen(QColor(20, 60, 30), 1.5));
    p.setBrush(QColor(40, 140, 70));
    // The shade is drawn last and covers the end of the arm at (36,18).
    p.drawPolygon(QPolygonF({QPointF(32, 12), QPointF(48, 16), QPointF(46, 28), QPointF(26, 22)}));
}

void DrawExitDoor(QPainter& p) {
    // Door frame with the dark opening, the door swung towards the viewer.
    p.setPen(QPen(QColor(80, 50, 20), 2));
    p.setBrush(QColor(40, 30, 30));
    p.drawRect(QRectF(20, 6, 30, 52));
    QLinearGradient wood(0, 0, 24, 0);
    wood.setColorAt(0, QColor(150, 95, 40));
    wood.setColorAt(1, QColor(200, 140, 70));
    p.setBrush(wood);
    // The door's free edge is at x 34 and spans y 12..62. That is taller than the frame's y 6..58,
    // so the door looks nearer than the frame.
    p.drawPolygon(QPolygonF({QPointF(20, 6), QPointF(34, 12), QPointF(34, 62), QPointF(20, 58)}));
    p.setBrush(QColor(240, 200, 60));
    p.drawEllipse(QPointF(31, 36), 1.8, 1.8);
    // The arrow leaves through the opening.
    QPainterPath arrow;
    // The shaft runs from x 36 to x 50 between y 30 and y 40. The head widens to y 22..48 and ends
    // at the tip (62,35).
    arrow.moveTo(36, 30);
    arrow.lineTo(50, 30);
    arrow.lineTo(50, 22);
    arrow.lineTo(62, 35);
    arrow.lineTo(50, 48);
    arrow.lineTo(50, 40);
    arrow.lineTo(36, 40);
    arrow.closeSubpath();
    p.setPen(QPen(QColor(0, 90, 20), 1.5));
    p.setBrush(QColor(40, 190, 60));
    p.drawPath(arrow);
}

// Each computer is drawn in its own 26x29 box at `at`: a monitor of 26x20, then the stand and the
// base down to y 29. save and restore keep the translation from reaching the next call.
void DrawComputer(QPainter& p, const QPointF& at) {
    p.save();
    p.translate(at);
    p.setPen(QPen(QColor(70, 70, 80), 1.5));
    p.setBrush(QColor(215, 215, 210));
    p.drawRoundedRect(QRectF(0, 0, 26, 20), 2, 2);
    QLinearGradient screen(0, 3, 0, 17);
    screen.setColorAt(0, QColor(90, 170, 255));
    screen.setColorAt(1, QColor(20, 70, 170));
    p.setBrush(screen);
    p.drawRect(QRectF(3, 3, 20, 14));
    p.setBrush(QColor(215, 215, 210));
    p.drawRect(QRectF(10, 20, 6, 4));
    p.drawRoundedRect(QRectF(2, 24, 22, 5), 1.5, 1.5);
    p.restore();
}

void DrawNetwork(QPainter& p) {
    p.setPen(QPen(QColor(200, 40, 40), 2.5));
    p.setBrush(Qt::NoBrush);
    QPainterPath cable;
    cable.moveTo(15, 30);
    cable.cubicTo(15, 44, 49, 20, 49, 34);
    // The cable is drawn before both computers, so its ends at (15,30) and (49,34) are hidden
    // under their stand and monitor.
    p.drawPath(cable);
    DrawComputer(p, QPointF(2, 4));
    DrawComputer(p, QPointF(36, 30));
}

}  // namespace

QPixmap MessagePicture(int index) {
    QPixmap picture(kSize, kSize);
    // The picture starts transparent, so any part left unpainted shows the window background.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    switch (index) {
        case 0:
            DrawWarningTriangle(p);
            break;
        case 1:
            DrawInformationBubble(p);
            break;
        case 2:
            DrawQuestionBubble(p);
            break;
        case 3:
            DrawHelpBook(p);
            break;
        case 4:
            DrawChecklist(p);
            break;
        case 5:
            DrawDeskLamp(p);
            break;
        case 6:
            DrawExitDoor(p);
            break;
        case 7:
            DrawNetwork(p);
            break;
        // Only indexes 0..7 paint a picture. Any other index, such as 8 or a negative number,
        // returns the 64x64 picture empty.
        default:
            break;
    }
    return picture;
}

QPixmap ComputerPicture() {
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(1, 1);
    // The scale maps the computer's 26x29 box onto 30x30 inside a 1 px border. For example, the
    // right edge at 26 lands at 26 * 30 / 26 + 1 = 31.
    p.scale(30.0 / 26.0, 30.0 / 29.0);
    DrawComputer(p, QPointF(0, 0));
    return picture;
}
