// SplashWindow, the splash window shown while the program starts: the title in blue relief and the version.
#include "small_windows/splash_window.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QScreen>

namespace {

constexpr int kPictureWidth = 436;
constexpr int kPictureHeight = 340;
const QPoint kVersionAt(339, 269);
constexpr int kShadowOffset = 2;

// Grey stone: a soft diagonal shade with fine light and dark grains (a fixed seed keeps it the same).
void PaintTexture(QPainter& p, const QRect& area) {
    QLinearGradient shade(area.topLeft(), area.bottomRight());
    shade.setColorAt(0, QColor(205, 205, 205));
    shade.setColorAt(1, QColor(160, 160, 165));
    p.fillRect(area, shade);
    QRandomGenerator grains(1987);
    for (int i = 0; i < 9000; ++i) {
        const int x = grains.bounded(area.width());
        const int y = grains.bounded(area.height());
        const int tone = grains.bounded(2) ? 235 : 120;
        p.setPen(QColor(tone, tone, tone, 40 + grains.bounded(60)));
        p.drawPoint(x, y);
    }
    p.setPen(QPen(QColor(240, 240, 240), 2));
    p.drawLine(area.topLeft(), area.topRight());
    p.drawLine(area.topLeft(), area.bottomLeft());
    p.setPen(QPen(QColor(90, 90, 90), 2));
    p.drawLine(area.bottomLeft(), area.bottomRight());
    p.drawLine(area.topRight(), area.bottomRight());
}

// The title in raised blue letters: a light edge up-left, a dark edge down-right, the blue face between.
void PaintReliefTitle(QPainter& p, const QRect& area) {
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(92);
    QPainterPath title;
    title.addText(0, 0, font, "Morvika");
    const QRectF bounds = title.boundingRect();
    title.translate(area.center().x() - bounds.center().x(), area.center().y() - bounds.center().y() - 10);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 240, 255));
    p.drawPath(title.translated(-3, -3));
    p.setBrush(QColor(10, 20, 70));
    p.drawPath(title.translated(3, 3));
    QLinearGradient face(0, title.boundingRect().top(), 0, title.boundingRect().bottom());
    face.setColorAt(0, QColor(70, 130, 240));
    face.setColorAt(1, QColor(20, 50, 170));
    p.setBrush(face);
    p.drawPath(title);
}

}  // namespace

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("splashWindow");
    versionFont_ = font();
    versionFont_.setPixelSize(16);
    versionFont_.setBold(true);
    versionFont_.setItalic(true);
    // The window takes the picture and the version label, whichever reaches further.
    const QFontMetrics metrics(versionFont_);
    const int versionRight = kVersionAt.x() + metrics.horizontalAdvance(versionText()) + kShadowOffset + 2;
    const int versionBottom = kVersionAt.y() + metrics.height() + kShadowOffset;
    setFixedSize(std::max(kPictureWidth, versionRight), std::max(kPictureHeight, versionBottom));

    // The stone reaches the window's edges; the title keeps to the design picture's area.
    picture_ = QPixmap(size());
    QPainter p(&picture_);
    p.setRenderHint(QPainter::Antialiasing);
    PaintTexture(p, picture_.rect());
    PaintReliefTitle(p, QRect(0, 0, kPictureWidth, kPictureHeight));
    p.end();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

void SplashWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, picture_);
    p.setFont(versionFont_);
    const QRect box(kVersionAt, QSize(width() - kVersionAt.x(), QFontMetrics(versionFont_).height()));
    p.setPen(QColor(60, 60, 60));
    p.drawText(box.translated(kShadowOffset, kShadowOffset), Qt::AlignLeft | Qt::AlignTop, versionText());
    p.setPen(QColor(20, 20, 90));
    p.drawText(box, Qt::AlignLeft | Qt::AlignTop, versionText());
}
