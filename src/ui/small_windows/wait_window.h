// WaitWindow, the small stay-on-top window with one line of text that a long piece of work shows.
#pragma once

#include "small_windows/process_window.h"

// Shown with show(text), kept up to date with update(text) from inside the work, taken away with hide(). The calls
// let pending events run (update() once a frame), so the program's windows stay painted and Esc reaches the
// window; Esc never closes it, it asks the work to stop (update() answers false).
class WaitWindow : public ProcessWindow {
    Q_OBJECT
public:
    explicit WaitWindow(QWidget* parent = nullptr);

    // The one wait window of the program, created on first use.
    static WaitWindow& instance();

    // Shows the window on top of the others with `text`; the stop asked for earlier is forgotten.
    void show(const QString& text);
    // Replaces the text (also of the hidden window); false when Esc was pressed since the window was shown.
    bool update(const QString& text);
    // Hides the window, forgets the stop and gives the keyboard back to the window that had it.
    void hide();

    QString text() const;

private:
    QString text_;  // the newest text; the label takes it once a frame
};
