// What a user sees of a dialog's layout: every control inside the window and beside (not over) the others, the Tab
// order, a 1024 x 768 screen and a larger application font.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace dialogtest {

// Called from a test class's initMain(), before the application starts: the offscreen platform then has one screen
// of 1024 x 768 instead of its usual 800 x 800.
inline void UseSmallScreen() {
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen") return;
    const QString path =
        QDir::temp().filePath(QString("morvika_screen_%1.json").arg(QCoreApplication::applicationPid()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1024, "height": 768,
                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path).toLocal8Bit());
    // The platform reads the file when the application starts; it is removed when the test ends.
    static struct Remove {
        QString path;
        ~Remove() { QFile::remove(path); }
    } remove{path};
}

// The application font at `factor` times its size while it lives (windows made meanwhile use it).
class ScaledFont {
public:
    explicit ScaledFont(double factor) : saved_(QApplication::font()) {
        QFont larger = saved_;
        if (saved_.pointSizeF() > 0)
            larger.setPointSizeF(saved_.pointSizeF() * factor);
        else
            larger.setPixelSize(qRound(saved_.pixelSize() * factor));
        QApplication::setFont(larger);
    }
    ~ScaledFont() { QApplication::setFont(saved_); }
    ScaledFont(const ScaledFont&) = delete;
    ScaledFont& operator=(const ScaledFont&) = delete;

private:
    QFont saved_;
};

// A name for messages: the object name, or the class and the text the user reads on it.
inline QString Describe(const QWidget* w) {
    if (!w->objectName().isEmpty()) return w->objectName();
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(w)) text = label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) text = button->text();
    return QString(w->metaObject()->className()) + " \"" + text.left(40) + "\"";
}

// Widgets that only hold others: walked into, not counted as controls themselves.
inline bool IsContainer(const QWidget* w) {
    const QString kind = w->metaObject()->className();
    return kind == "QWidget" || kind == "QFrame" || qobject_cast<const QGroupBox*>(w) != nullptr;
}

inline QRect InWindow(const QWidget* w, const QWidget* window) {
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

namespace detail {
inline void CollectControls(const QWidget* parent, const QWidget* window, QList<const QWidget*>& controls,
                            QStringList& problems) {
    QList<const QWidget*> shown;
    for (const QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->isWindow() || !w->isVisibleTo(window)) continue;
        if (!parent->rect().contains(w->geometry())) problems << Describe(w) + " sticks out of " + Describe(parent);
        // A container over a neighbour hides it, though their controls may not overlap.
        for (const QWidget* other : shown)
            if ((IsContainer(w) || IsContainer(other)) && w->geometry().intersects(other->geometry()))
                problems << Describe(other) + " overlaps " + Describe(w);
        shown << w;
        if (IsContainer(w)) {
            CollectControls(w, window, controls, problems);
            continue;
        }
        controls << w;
        // Narrower or lower than it needs, a control cuts its text.
        const QSize least = w->minimumSizeHint().expandedTo(w->minimumSize());
        const int height =
            w->hasHeightForWidth() ? std::max(w->heightForWidth(w->width()), w->minimumHeight()) : least.height();
        if ((least.isValid() && w->width() < least.width()) || w->height() < height)
            problems << Describe(w) + " is cut: " + QString("%1 x %2").arg(w->width()).arg(w->height());
    }
}
}  // namespace detail

// The visible controls of `window` that lie outside it or their container, are smaller than their text needs, or
// overlap another control; empty when the user sees every control whole.
inline QStringList LayoutProblems(const QWidget& window) {
    QList<const QWidget*> controls;
    QStringList problems;
    detail::CollectControls(&window, &window, controls, problems);
    if (controls.isEmpty()) problems << "no control is shown";
    for (int i = 0; i < controls.size(); ++i) {
        const QRect a = InWindow(controls[i], &window);
        if (!window.rect().contains(a)) problems << Describe(controls[i]) + " is outside the window";
        for (int j = i + 1; j < controls.size(); ++j)
            if (a.intersects(InWindow(controls[j], &window)))
                problems << Describe(controls[i]) + " overlaps " + Describe(controls[j]);
    }
    return problems;
}

// The window's size on the 1024 x 768 screen: empty when the window lies on the screen whole.
inline QString OffScreen(const QWidget& window) {
    const QRect screen = window.screen()->availableGeometry();
    if (screen.contains(window.frameGeometry())) return {};
    return QString("%1 x %2 at %3, %4 on a screen of %5 x %6")
        .arg(window.frameGeometry().width())
        .arg(window.frameGeometry().height())
        .arg(window.frameGeometry().x())
        .arg(window.frameGeometry().y())
        .arg(screen.width())
        .arg(screen.height());
}

// The controls Tab visits in `window`, from the first in its focus chain: visible, enabled, taking Tab.
inline QList<const QWidget*> TabStops(const QWidget& window) {
    QList<const QWidget*> stops;
    const QWidget* w = &window;
    while ((w = w->nextInFocusChain()) != &window) {
        if (w->window() != &window || !w->isVisibleTo(&window) || !w->isEnabled()) continue;
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) stops << w;
    }
    return stops;
}

inline QStringList TabChain(const QWidget& window) {
    QStringList names;
    for (const QWidget* w : TabStops(window)) names << Describe(w);
    return names;
}

// The object names of the controls the Tab key, pressed, visits from `start` until it comes back to it (or gives up
// after `limit`): what the user meets, whatever takes the key on the way.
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

// `a` and `b` as the eye groups them: the outermost of their containers that hold one of them and not the other.
inline std::pair<const QWidget*, const QWidget*> Apart(const QWidget* a, const QWidget* b) {
    for (const QWidget* x = a; x; x = x->parentWidget())
        for (const QWidget* y = b; y; y = y->parentWidget())
            if (x->parentWidget() == y->parentWidget()) return {x, y};
    return {a, b};
}

// The first two neighbours of the Tab chain that are not in reading order (a control, or the group holding it, on
// the same line further right, or on a lower line); empty when Tab goes through the window as the eye reads it.
inline QString OutOfReadingOrder(const QWidget& window) {
    const QList<const QWidget*> stops = TabStops(window);
    for (int i = 0; i + 1 < stops.size(); ++i) {
        const auto [first, second] = Apart(stops[i], stops[i + 1]);
        const QRect a = InWindow(first, &window), b = InWindow(second, &window);
        const bool sameLine = a.top() <= b.bottom() && b.top() <= a.bottom();
        const bool inOrder = sameLine ? b.left() > a.left() : b.top() > a.top();
        if (!inOrder) return Describe(stops[i]) + " before " + Describe(stops[i + 1]);
    }
    return {};
}

}  // namespace dialogtest
