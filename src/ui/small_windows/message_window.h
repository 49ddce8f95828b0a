// MessageWindow, the message box window: text, picture or animation, and a centred row of up to ten buttons.
#pragma once

#include <QDialog>
#include <QStringList>
#include <array>

#include "small_windows/message_icon.h"

class FrameAnimation;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

class MessageWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxButtons = 10;
    static constexpr int kButtonHeight = 41;
    static constexpr int kFontSize = 10;  // point size of the program's messages

    explicit MessageWindow(QWidget* parent = nullptr);

    // Sets the window up for one message: the label shows `labelLines` as they are, in the point size `fontSize`
    // (as do the button captions), which sets the room around them too. See ShowMessageBox for the buttons, the
    // caption and the icon.
    void setup(const QStringList& labelLines, const QStringList& buttons, const QString& caption, MessageIcon icon,
               int fontSize = kFontSize);

    // 1..10 for the button pressed, 0 when the window was closed without one.
    int pressedButton() const { return pressed_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Shows the picture or animation for `icon` beside the label; false for none.
    bool showPicture(MessageIcon icon);

    QLabel* label_;
    QLabel* image_;
    FrameAnimation* informationSign_;
    FrameAnimation* signalLamp_;
    std::array<QPushButton*, kMaxButtons> buttons_{};
    QHBoxLayout* textRow_;
    QHBoxLayout* buttonRow_;
    QVBoxLayout* layout_;
    int pressed_ = 0;
};
