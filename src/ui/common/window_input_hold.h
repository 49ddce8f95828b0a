// Holding a window's user input back while long work lets events run.
#pragma once

#include <QObject>

class QWidget;

// While it lives, `window` and everything inside it take no click, key, wheel turn or drop: the events that the wait
// window lets run keep the window painted and the wait window answering Esc, but cannot start a command or edit a
// table the work is going through. Other windows (the wait window, a dialog the work opens) take input as always.
class WindowInputHold : public QObject {
public:
    explicit WindowInputHold(QWidget& window);
    ~WindowInputHold() override;
    WindowInputHold(const WindowInputHold&) = delete;
    WindowInputHold& operator=(const WindowInputHold&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
};
