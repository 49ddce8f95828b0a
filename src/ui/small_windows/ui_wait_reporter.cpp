// The core's WaitReporter shown on screen: the wait window and the progress window.
#include "small_windows/ui_wait_reporter.h"

#include <QString>

#include "small_windows/progress_window.h"
#include "small_windows/wait_window.h"

bool UiWaitReporter::ShowWaitWindow(int mode, const std::string& text) {
    return ::ShowWaitWindow(mode, QString::fromStdString(text));
}

bool UiWaitReporter::ShowProgress(int mode, int position, int maximum, bool allowCancel, const std::string& text) {
    return ::ShowProgress(mode, position, maximum, allowCancel, QString::fromStdString(text));
}
