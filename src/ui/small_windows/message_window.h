// MessageWindow, the message box window: text, picture or animation, and a centred row of up to ten buttons.
#pragma once

#include <QDialog>
#include <QStringList>
#include <array>

#include "small_windows/message_icon.h"

class FrameAnimation;
class QLabel;
class QPushButton;

class MessageWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxButtons = 10;
    static constexpr int kButtonHeight = 41;
    static constexpr int kFontSize = 10;  // point size of the program's messages

    explicit MessageWindow(QWidget* parent = nullptr);

    // Lays the window out for one message: the label shows `labelLines` as they are; sizes in pixels follow the
    // font size F (point size of the text and the button captions) with G = F - 2. See ShowMessageBox for the
    // buttons, the caption and the icon.
    void setup(const QStringList& labelLines, const QStringList& buttons, const QString& caption, MessageIcon icon,
               int fontSize = kFontSize);

    // 1..10 for the button pressed, 0 when the window was closed without one.
    int pressedButton() const { return pressed_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Shows the picture or animation for `icon` beside the label and returns its width (0 for none).
    int placePicture(MessageIcon icon);

    QLabel* label_;
    QLabel* image_;
    FrameAnimation* informationSign_;
    FrameAnimation* signalLamp_;
    std::array<QPushButton*, kMaxButtons> buttons_{};
    int pressed_ = 0;
};
