// The program's own modal message box, and the hook through which tests answer it.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "small_windows/message_icon.h"

// Shows the message `lines` between an empty line above and a line break below, with a row of buttons captioned
// by `buttons` from the left (at most ten; an empty caption keeps its slot in the row but shows no button), the
// window `caption` and `icon` left of the text. Returns the number 1..10 of the button pressed, counted from the
// left, or 0 when the box was closed with Esc or its close box.
int ShowMessageBox(const QStringList& lines, const QStringList& buttons, const QString& caption, MessageIcon icon);

// A test installs an answering function: it receives the call's arguments and returns the button number,
// and no window is shown. Pass an empty function to go back to real windows.
struct MessageBoxCall {
    QStringList lines, buttons;
    QString caption;
    MessageIcon icon = MessageIcon::None;
};
using MessageBoxAnswerer = std::function<int(const MessageBoxCall&)>;
void SetMessageBoxAnswerer(MessageBoxAnswerer answerer);
