// ProgressWindow, the stay-on-top progress window (animation, text, gauge, cancel button), and ShowProgress.
#pragma once

#include "small_windows/process_window.h"

class FrameAnimation;
class QProgressBar;
class QPushButton;

class ProgressWindow : public ProcessWindow {
    Q_OBJECT
public:
    explicit ProgressWindow(QWidget* parent = nullptr);

    // The one progress window of the program, created on first use.
    static ProgressWindow& instance();

    // See ShowProgress.
    bool showProgress(int mode, int position, int maximum, bool allowCancel, const QString& text);

private:
    // Shows the animation and the gauge as layout 1, 2 or 3 has them.
    void applyLayout(int mode);

    FrameAnimation* animation_;
    QFrame* line_;
    QProgressBar* gauge_;
    QPushButton* cancel_;
};

// mode 1, 2 or 3 shows the progress window in one of its layouts (1: animation and gauge, 2: gauge across the
// whole width, 3: animation without gauge; a higher mode keeps the previous layout) with the gauge's
// `maximum`, `text`, and the cancel button only when `allowCancel`; 0 moves the gauge to `position`; -1 hides
// the window (any other negative mode does nothing). Returns false only in mode 0 when cancel was requested
// (button or Esc) since the window was shown.
bool ShowProgress(int mode, int position, int maximum, bool allowCancel, const QString& text);
