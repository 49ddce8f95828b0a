// Enter / Down / Up moving the focus through a dialog's fields, and the warn-and-focus step of field checks.
#pragma once

#include <QList>
#include <QString>

class QWidget;

// Called from a control's key handler with Qt key `key`: for Enter/Return, Down and Up moves the focus to the
// next / previous control of `order` that is visible and enabled in `window` (wrapping at both ends; null entries
// are skipped) and returns true when the key was consumed; any other key, or a focus outside `order`, is left
// alone (false). The list is looked at anew at every key, so fields shown or hidden meanwhile count at once.
bool MoveFocusByKey(int key, QWidget* window, const QList<QWidget*>& order);

// Enter, Down and Up pressed in any of `carriers` move the focus through `order` (see MoveFocusByKey); the key is
// then used up. Numeric fields are served through their keyPressedBefore signal, other controls through an event
// filter owned by `window`.
void AttachFieldNavigation(QWidget* window, const QList<QWidget*>& order, const QList<QWidget*>& carriers);

// When `check` is true shows the text as a warning with "   Ok   " and caption "Внимание", then focuses `field`
// (if given). Returns `check`.
bool WarnAndFocus(bool check, const QString& text, QWidget* field);
