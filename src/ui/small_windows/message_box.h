// The program's own modal message box, and the hook through which tests answer it.
#pragma once

#include <QString>
#include <functional>

class QWidget;

// Shows `text` ("|" starts a new line) with up to ten buttons (captions separated by "|"), the caption, font
// size and picture (0..10 pictures, 11 the turning information sign, 12 the blinking lamp, other: none).
// Returns the number 1..10 of the button pressed from the left, 0 when closed with Esc or the close box.
int ShowMessageBox(const QString& text, const QString& buttons, const QString& caption, int fontSize, int icon);

// A test installs an answering function: it receives the call's arguments and returns the button number,
// and no window is shown. Pass an empty function to go back to real windows.
struct MessageBoxCall {
    QString text, buttons, caption;
    int fontSize = 0;
    int icon = 0;
};
using MessageBoxAnswerer = std::function<int(const MessageBoxCall&)>;
void SetMessageBoxAnswerer(MessageBoxAnswerer answerer);
