// How long work tells the user it is busy: the wait window and the progress window, implemented by the UI.
#pragma once

#include <string>

class WaitReporter {
public:
    virtual ~WaitReporter() = default;

    // mode > 0 shows the wait window with `text`; 0 replaces the text and lets pending events run;
    // -1 hides it. Returns false only in mode 0 when Esc was pressed since the window was shown.
    virtual bool ShowWaitWindow(int mode, const std::string& text) = 0;

    // mode 1, 2 or 3 shows the progress window in one of its layouts with the gauge's `maximum`, `text`, and a
    // cancel button when `allowCancel`; 0 moves the gauge to `position`; -1 hides it.
    // Returns false only in mode 0 when cancel was requested.
    virtual bool ShowProgress(int mode, int position, int maximum, bool allowCancel, const std::string& text) = 0;
};

// For the batch command and tests: shows nothing, never cancels.
class SilentWaitReporter : public WaitReporter {
public:
    bool ShowWaitWindow(int, const std::string&) override { return true; }
    bool ShowProgress(int, int, int, bool, const std::string&) override { return true; }
};
