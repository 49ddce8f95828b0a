// ShowMessageBox: the program's own modal message box, or the test's answering function when one is set.
#include "small_windows/message_box.h"

#include <QApplication>

#include "small_windows/message_window.h"

namespace {

MessageBoxAnswerer& Answerer() {
    static MessageBoxAnswerer answerer;
    return answerer;
}

}  // namespace

int ShowMessageBox(const QString& text, const QString& buttons, const QString& caption, int fontSize, int icon) {
    if (Answerer()) return Answerer()(MessageBoxCall{text, buttons, caption, fontSize, icon});
    MessageWindow box(QApplication::activeWindow());
    box.setup(text, buttons, caption, fontSize, icon);
    box.exec();
    return box.pressedButton();
}

void SetMessageBoxAnswerer(MessageBoxAnswerer answerer) {
    Answerer() = std::move(answerer);
}
