// Enter / Down / Up moving the focus through a dialog's fields, and the warn-and-focus step of field checks.
#include "common/field_navigation.h"

#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include "common/number_edit.h"
#include "small_windows/message_box.h"

namespace {

// Hands the key presses of a control that is not a numeric field to MoveFocusByKey.
class FieldKeyFilter : public QObject {
public:
    FieldKeyFilter(QWidget* window, const QList<QWidget*>& order, QObject* parent)
        : QObject(parent), window_(window), order_(order) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && window_) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) return false;
            // Enter on a button presses it; the arrows still move on.
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            if (enter && qobject_cast<QPushButton*>(watched)) return false;
            return MoveFocusByKey(key->key(), window_, order_);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> window_;
    QList<QWidget*> order_;
};

// Index in `working` of the last entry that is `control` or one of its ancestors inside `window` (an editable
// combo box has the focus on its inner line edit); -1 when none is.
int PositionOf(const QList<QWidget*>& working, QWidget* control, QWidget* window) {
    for (QWidget* w = control; w && w != window; w = w->parentWidget()) {
        const qsizetype i = working.lastIndexOf(w);
        if (i >= 0) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

bool MoveFocusByKey(int key, QWidget* window, const QList<QWidget*>& order) {
    const bool forward = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down;
    if (!window || (!forward && key != Qt::Key_Up)) return false;

    QList<QWidget*> working;
    for (QWidget* control : order) {
        if (control && control->isVisibleTo(window) && control->isEnabledTo(window)) working.append(control);
    }
    QWidget* active = window->focusWidget();
    if (!active) return false;
    const int p = PositionOf(working, active, window);
    if (p < 0) return false;

    const int last = static_cast<int>(working.size()) - 1;
    const int target = forward ? (p == last ? 0 : p + 1) : (p == 0 ? last : p - 1);
    working[target]->setFocus();
    return true;
}

void AttachFieldNavigation(QWidget* window, const QList<QWidget*>& order, const QList<QWidget*>& carriers) {
    FieldKeyFilter* filter = nullptr;
    for (QWidget* carrier : carriers) {
        if (auto* edit = qobject_cast<NumberEdit*>(carrier)) {
            QObject::connect(edit, &NumberEdit::keyPressedBefore, window, [window, order](int key, bool* consumed) {
                if (MoveFocusByKey(key, window, order)) *consumed = true;
            });
            continue;
        }
        if (!filter) filter = new FieldKeyFilter(window, order, window);
        carrier->installEventFilter(filter);
    }
}

bool WarnAndFocus(bool check, const QString& text, QWidget* field) {
    if (!check) return false;
    ShowMessageBox({text}, {"   Ok   "}, "Внимание", MessageIcon::SignalLamp);
    if (field) field->setFocus();
    return true;
}
