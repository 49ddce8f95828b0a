// The small pictures of the progress and summary windows, painted with QPainter.
#include <QPainter>
#include <QPainterPath>

#include "small_windows/pictures.h"

namespace {

// The transparent fill matters because a new QPixmap's contents are undefined, and the pictures
// rely on see-through corners.
QPixmap EmptyPicture(int width, int height) {
    QPixmap picture(width, height);
    picture.fill(Qt::transparent);
    return picture;
}

}  // namespace

QPixmap CancelPicture() {
    QPixmap picture = EmptyPicture(16, 16);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // Round caps reach 1.5 px past each end, so the strokes cover 1.5 to 14.5 and stay inside 16
    // px.
    p.setPen(QPen(QColor(200, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3, 3), QPointF(13, 13));
    p.drawLine(QPointF(13, 3), QPointF(3, 13));
    return picture;
}

QPixmap SuccessPicture() {
    QPixmap picture = EmptyPicture(29, 25);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tick;
    tick.moveTo(2, 13);
    tick.lineTo(10, 22);
    tick.lineTo(27, 3);
    // The same path is stroked twice, wide and dark first, then 3.5 px and light. This leaves a
    // dark rim of 1.25 px on each side.
    p.setPen(QPen(QColor(0, 100, 0), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    p.setPen(QPen(QColor(40, 190, 40), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    return picture;
}

QPixmap FailurePicture() {
    QPixmap picture = EmptyPicture(21, 21);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 0, 0), 1));
    p.setBrush(QColor(220, 20, 20));
    // The 0.5 offset centres the 1 px outline on pixel centres, keeping the whole circle within 21
    // px.
    p.drawEllipse(QRectF(0.5, 0.5, 20, 20));
    p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6.5, 6.5), QPointF(14.5, 14.5));
    p.drawLine(QPointF(14.5, 6.5), QPointF(6.5, 14.5));
    return picture;
}
