// The core's WaitReporter shown on screen: the wait window and the progress window.
#pragma once

#include "model/wait_reporter.h"

class UiWaitReporter : public WaitReporter {
public:
    // The core's modes turned into the wait window's calls: above 0 show, 0 update, -1 hide (other negative modes do
    // nothing).
    bool ShowWaitWindow(int mode, const std::string& text) override;
    // Forwards to ShowProgress.
    bool ShowProgress(int mode, int position, int maximum, bool allowCancel, const std::string& text) override;
};
