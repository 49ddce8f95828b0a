// Enter / Down / Up moving the focus through a dialog's fields, and the warn-and-focus step of field checks.
#include "common/field_navigation.h"

#include <QWidget>

#include "small_windows/message_box.h"

namespace {

// The control of `window` named `name` (letter case ignored), or null.
QWidget* FindControl(QWidget* window, const QString& name) {
    const QList<QWidget*> children = window->findChildren<QWidget*>();
    for (QWidget* child : children) {
        if (child->objectName().compare(name, Qt::CaseInsensitive) == 0) return child;
    }
    return nullptr;
}

// Index in `names` of the last entry naming `control` or one of its ancestors inside `window` (an editable
// combo box has the focus on its inner line edit); -1 when none does.
int PositionOf(const QStringList& names, QWidget* control, QWidget* window) {
    for (QWidget* w = control; w && w != window; w = w->parentWidget()) {
        for (int i = static_cast<int>(names.size()) - 1; i >= 0; --i) {
            if (names[i].compare(w->objectName(), Qt::CaseInsensitive) == 0) return i;
        }
    }
    return -1;
}

}  // namespace

bool MoveFocusByKey(int key, QWidget* window, const QStringList& names) {
    const bool forward = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down;
    if (!window || (!forward && key != Qt::Key_Up)) return false;

    // The working list is built anew at every key, so fields shown or hidden meanwhile count at once.
    QStringList working;
    for (const QString& name : names) {
        const QWidget* control = FindControl(window, name);
        if (control && control->isVisibleTo(window) && control->isEnabledTo(window)) working.append(name);
    }
    QWidget* active = window->focusWidget();
    if (!active) return false;
    const int p = PositionOf(working, active, window);
    if (p < 0) return false;

    const int last = static_cast<int>(working.size()) - 1;
    const int target = forward ? (p == last ? 0 : p + 1) : (p == 0 ? last : p - 1);
    FindControl(window, working[target])->setFocus();
    return true;
}

bool WarnAndFocus(bool check, const QString& text, QWidget* field) {
    if (!check) return false;
    ShowMessageBox("|" + text + "|", "   Ok   ", "Внимание", 10, 12);
    if (field) field->setFocus();
    return true;
}
