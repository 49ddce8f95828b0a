// The base of the small stay-on-top windows that show a running process (the wait window and the progress
// window): their framed look and text line, where they appear, the keyboard given back when they hide, and the
// stop asked for with Esc.
#pragma once

#include <QElapsedTimer>
#include <QFrame>
#include <QPointer>
#include <QWidget>

class QLabel;

class ProcessWindow : public QWidget {
public:
    // A frameless window of `size` with a raised `outer` and a sunken `inner` panel and the process text line.
    ProcessWindow(const char* objectName, QSize size, const QRect& outer, const QRect& inner, QWidget* parent);

    // Esc (or the window's own cancel) since the window was last shown.
    bool stopRequested() const { return stopRequested_; }

protected:
    QLabel* label() const { return label_; }
    void requestStop() { stopRequested_ = true; }
    void clearStop() { stopRequested_ = false; }

    // Before showing: a hidden window remembers the active window, follows the modal one and is centred.
    void prepareToAppear();
    // Hides the window and gives the keyboard back to the window that had it.
    void disappear();

    // Lets pending events run (painting, keys, the animation's timer) and notes when. A long loop calls the
    // window once per step, often thousands of times a second: the events then run once a frame, not once a call.
    void letEventsRun();
    // Whether a frame has passed since the events last ran.
    bool frameDue() const;

    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* label_;
    QPointer<QWidget> previousActive_;  // given the keyboard back when the window hides
    QElapsedTimer sinceEvents_;
    bool stopRequested_ = false;
};

// A frame of `shape` and `shadow` on `parent` at `geometry`.
QFrame* MakeFrame(QWidget* parent, QFrame::Shape shape, QFrame::Shadow shadow, const QRect& geometry);
