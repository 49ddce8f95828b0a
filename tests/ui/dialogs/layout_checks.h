// What a user sees of a dialog's form: every shown control inside the window, at least its minimum size and clear of
// the others, and the order Tab takes through them.
#pragma once

#include <QApplication>
#include <QFont>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace layouttest {

// The shown controls of `window` that its layouts place (its own child windows aside).
inline QList<QWidget*> ShownControls(QWidget& window) {
    QList<QWidget*> shown;
    for (QWidget* w : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible() && !w->isWindow()) shown << w;
    return shown;
}

// Nothing clipped or overlapping: each shown control lies inside the window, is at least its minimum size, and
// shares no pixel with another.
inline void ExpectNothingClipped(QWidget& window) {
    const QList<QWidget*> shown = ShownControls(window);
    QVERIFY(!shown.isEmpty());
    for (QWidget* w : shown) {
        const QString name = w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName();
        QVERIFY2(window.rect().contains(w->geometry()), qPrintable(name + " sticks out of the window"));
        const QSize least = w->minimumSizeHint().expandedTo(w->minimumSize());
        QVERIFY2(w->width() >= least.width() && w->height() >= least.height(), qPrintable(name + " is cut"));
        for (QWidget* other : shown)
            QVERIFY2(other == w || !w->geometry().intersects(other->geometry()),
                     qPrintable(name + " overlaps " + other->objectName()));
    }
}

// The object names of the controls Tab visits from `start` until it comes back to it (or gives up after `limit`).
inline QStringList TabRound(QWidget& window, QWidget* start, int limit = 40) {
    start->setFocus();
    QStringList visited;
    for (int i = 0; i < limit; ++i) {
        QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
        if (window.focusWidget() == start) break;
        visited << window.focusWidget()->objectName();
    }
    return visited;
}

// The application's font at `scale` times its size while it lives; widgets made meanwhile take it.
class ScaledFont {
public:
    explicit ScaledFont(double scale) : saved_(QApplication::font()) {
        QFont larger = saved_;
        if (saved_.pointSizeF() > 0)
            larger.setPointSizeF(saved_.pointSizeF() * scale);
        else
            larger.setPixelSize(qRound(saved_.pixelSize() * scale));
        QApplication::setFont(larger);
    }
    ~ScaledFont() { QApplication::setFont(saved_); }
    ScaledFont(const ScaledFont&) = delete;
    ScaledFont& operator=(const ScaledFont&) = delete;

private:
    QFont saved_;
};

}  // namespace layouttest
