// WaitWindow, the small stay-on-top wait window with one line of text, and ShowWaitWindow that drives it.
#pragma once

#include "small_windows/process_window.h"

class WaitWindow : public ProcessWindow {
    Q_OBJECT
public:
    explicit WaitWindow(QWidget* parent = nullptr);

    // The one wait window of the program, created on first use.
    static WaitWindow& instance();

    // See ShowWaitWindow.
    bool showWaitWindow(int mode, const QString& text);
    bool escPressed() const { return stopRequested(); }
    QString text() const;
};

// mode > 0 shows the wait window with `text`; 0 replaces the text and lets pending events run; -1 hides the
// window (any other negative mode does nothing). Returns false only in mode 0 when Esc was pressed in the
// window since it was shown.
bool ShowWaitWindow(int mode, const QString& text);
