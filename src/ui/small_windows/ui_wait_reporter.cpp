// The core's WaitReporter shown on screen: the wait window and the progress window.
#include "small_windows/ui_wait_reporter.h"

#include <QString>

#include "small_windows/progress_window.h"
#include "small_windows/wait_window.h"

bool UiWaitReporter::ShowWaitWindow(int mode, const std::string& text) {
    WaitWindow& window = WaitWindow::instance();
    if (mode > 0) window.show(QString::fromStdString(text));
    if (mode == 0) return window.update(QString::fromStdString(text));
    if (mode == -1) window.hide();
    return true;  // any other negative mode does nothing
}

bool UiWaitReporter::ShowProgress(int mode, int position, int maximum, bool allowCancel, const std::string& text) {
    return ::ShowProgress(mode, position, maximum, allowCancel, QString::fromStdString(text));
}
