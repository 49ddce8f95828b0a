// Enter on a focused push button presses it, in every window of the program.
#include "common/enter_presses_button.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace {

class EnterPressesButton : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        if (key->modifiers() & ~Qt::KeypadModifier) return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        // Only the delivery to the focused button itself (a key a child leaves goes on to its parents).
        if (!button || button->window()->focusWidget() != button || !button->isEnabled()) return false;
        if (!key->isAutoRepeat()) button->click();
        return true;
    }
};

}  // namespace

void InstallEnterPressesButtons() {
    static QObject* filter = nullptr;
    if (filter) return;
    filter = new EnterPressesButton(qApp);
    QObject::connect(filter, &QObject::destroyed, [] { filter = nullptr; });
    qApp->installEventFilter(filter);
}
