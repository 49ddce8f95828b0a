// The window input hold: an application event filter that drops the user's input to one window.
#include "common/window_input_hold.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

bool IsUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        default:
            return false;
    }
}

}  // namespace

WindowInputHold::WindowInputHold(QWidget& window) : window_(window) {
    qApp->installEventFilter(this);
}

WindowInputHold::~WindowInputHold() {
    qApp->removeEventFilter(this);
}

bool WindowInputHold::eventFilter(QObject* watched, QEvent* event) {
    if (!IsUserInput(event->type())) return false;
    if (const auto* widget = qobject_cast<const QWidget*>(watched)) return widget->window() == &window_;
    if (event->type() != QEvent::Shortcut) return false;
    // A shortcut goes to its action or shortcut object: held back when that belongs to the window.
    for (const QObject* owner = watched; owner != nullptr; owner = owner->parent())
        if (owner == &window_) return true;
    return false;
}
