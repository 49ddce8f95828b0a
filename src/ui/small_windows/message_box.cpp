// ShowMessageBox: the program's own modal message box, or the test's answering function when one is set.
#include "small_windows/message_box.h"

#include <QApplication>
#include <QPointer>

#include "small_windows/message_window.h"

namespace {

MessageBoxAnswerer& Answerer() {
    static MessageBoxAnswerer answerer;
    return answerer;
}

}  // namespace

int ShowMessageBox(const QStringList& lines, const QStringList& buttons, const QString& caption, MessageIcon icon) {
    if (Answerer()) return Answerer()(MessageBoxCall{lines, buttons, caption, icon});
    // The box belongs to the active window, which may close and free its children while the box is up (the about
    // box does on losing activation): the box is held by a guarded pointer, never on the stack.
    QPointer<MessageWindow> box = new MessageWindow(QApplication::activeWindow());
    // An empty line above the message sets it off from the caption bar; the break after it from the buttons.
    box->setup(QStringList{QString()} + lines + QStringList{QString()}, buttons, caption, icon);
    box->exec();
    const int pressed = box ? box->pressedButton() : 0;
    delete box;
    return pressed;
}

void SetMessageBoxAnswerer(MessageBoxAnswerer answerer) {
    Answerer() = std::move(answerer);
}
