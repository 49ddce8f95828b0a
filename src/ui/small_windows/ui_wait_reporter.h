// The core's WaitReporter shown on screen: the wait window and the progress window.
#pragma once

#include "model/wait_reporter.h"

class UiWaitReporter : public WaitReporter {
public:
    // Forward to ShowWaitWindow / ShowProgress with the UTF-8 texts converted.
    bool ShowWaitWindow(int mode, const std::string& text) override;
    bool ShowProgress(int mode, int position, int maximum, bool allowCancel, const std::string& text) override;
};
