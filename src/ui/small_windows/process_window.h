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
    // A frameless window: a raised outer panel, a sunken inner panel that holds the window's controls, and the
    // process text line among them.
    ProcessWindow(const char* objectName, QWidget* parent);

    // Esc (or the window's own cancel) since the window was last shown.
    bool stopRequested() const { return stopRequested_; }

protected:
    // The inner panel, where a window lays out its controls (the text line included).
    QWidget* content() const { return content_; }
    QLabel* label() const { return label_; }
    // Fixes the window at `designSize`, or at what its controls need where that is more.
    void fixSize(QSize designSize);
    // Shows `text` on the text line, in a smaller font (down to 9 px from 13 px) where the line is too short.
    void setText(const QString& text);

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
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* content_;
    QLabel* label_;
    QString text_;
    QPointer<QWidget> previousActive_;  // given the keyboard back when the window hides
    QElapsedTimer sinceEvents_;
    bool stopRequested_ = false;
};

// A sunken horizontal line on `parent`.
QFrame* MakeLine(QWidget* parent);
