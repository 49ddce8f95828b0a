// Enter / Down / Up moving the focus through a dialog's fields, and the warn-and-focus step of field checks.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Called from a control's key handler with Qt key `key`: for Enter/Return, Down and Up moves the focus to the
// next / previous visible and enabled control of `names` (objectNames, wrapping at both ends) and returns true
// when the key was consumed; any other key is left alone (false).
bool MoveFocusByKey(int key, QWidget* window, const QStringList& names);

// When `check` is true shows "|" + text + "|" with "   Ok   ", caption "Внимание", size 10, the blinking lamp,
// then focuses `field` (if given). Returns `check`.
bool WarnAndFocus(bool check, const QString& text, QWidget* field);
