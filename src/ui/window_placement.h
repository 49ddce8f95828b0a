// Placing the program's free-standing small windows: centred on the screen, usable under a modal dialog.
#pragma once

class QWidget;

// Moves `window` to the middle of the primary screen's free area.
void CentreOnScreen(QWidget* window);

// Makes `window` (a top-level window) belong to the modal dialog that is running, or to nothing when none is:
// a window outside the running dialog takes no mouse or keyboard input. Keeps the window's flags; a window
// that changes owner is hidden, as Qt does on every change of parent.
void FollowModalOwner(QWidget* window);
