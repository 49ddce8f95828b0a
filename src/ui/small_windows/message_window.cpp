// MessageWindow, the message box window: text, picture or animation, and a centred row of up to ten buttons.
#include "small_windows/message_window.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <cmath>

#include "small_windows/animations.h"
#include "small_windows/frame_animation.h"
#include "small_windows/pictures.h"

namespace {

constexpr int kLabelLeft = 20;
constexpr int kPictureLeft = 10;

}  // namespace

MessageWindow::MessageWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint) {
    setObjectName("messageWindow");
    label_ = new QLabel(this);
    label_->setObjectName("text");
    label_->setTextFormat(Qt::PlainText);
    image_ = new QLabel(this);
    image_->setObjectName("picture");
    image_->hide();
    informationSign_ = MakeInformationSignAnimation(this);
    informationSign_->setObjectName("informationSign");
    informationSign_->hide();
    signalLamp_ = MakeSignalLampAnimation(this);
    signalLamp_->setObjectName("signalLamp");
    signalLamp_->hide();
    for (int k = 0; k < kMaxButtons; ++k) {
        auto* button = new QPushButton(this);
        button->setObjectName(QString("button%1").arg(k + 1));
        connect(button, &QPushButton::clicked, this, [this, k] {
            pressed_ = k + 1;
            accept();
        });
        buttons_[k] = button;
    }
    // Tab order follows the button numbers.
    for (int k = 1; k < kMaxButtons; ++k) setTabOrder(buttons_[k - 1], buttons_[k]);
}

void MessageWindow::setup(const QStringList& labelLines, const QStringList& buttons, const QString& caption,
                          MessageIcon icon, int fontSize) {
    const int F = fontSize;
    const int G = F - 2;
    pressed_ = 0;

    QFont textFont = font();
    textFont.setPointSize(F);
    label_->setFont(textFont);
    label_->setText(labelLines.join('\n'));
    label_->adjustSize();
    label_->move(kLabelLeft, F);

    const int W = placePicture(icon);
    label_->move(W + kLabelLeft, F);

    // No captions still make one (empty) slot.
    const QStringList captions = buttons.isEmpty() ? QStringList{QString()} : buttons;
    const int N = std::min<int>(captions.size(), kMaxButtons);
    const int buttonTop = label_->y() + label_->height() + F;
    int rowWidth = 0;
    for (int k = 0; k < kMaxButtons; ++k) {
        QPushButton* button = buttons_[k];
        const QString caption = k < N ? captions[k] : QString();
        const int width = G * static_cast<int>(caption.size()) + 6;
        button->setFont(textFont);
        button->setText(caption);
        button->setGeometry(0, buttonTop, width, kButtonHeight);
        button->setVisible(!caption.isEmpty());
        if (k < N) rowWidth += width;
    }
    rowWidth += (N - 1) * G;

    int windowWidth = label_->width() + kLabelLeft + W + 20;
    if (windowWidth < rowWidth) windowWidth = rowWidth + 2 * G;
    const int clientHeight = label_->y() + label_->height() + G + kButtonHeight + G;

    int left = (windowWidth - rowWidth) / 2;
    for (int k = 0; k < N; ++k) {
        buttons_[k]->move(left, buttonTop);
        left += buttons_[k]->width() + G;
    }

    setWindowTitle(caption);
    setFixedSize(windowWidth, clientHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

int MessageWindow::placePicture(MessageIcon icon) {
    QWidget* control = nullptr;
    if (icon == MessageIcon::InfoSign) {
        informationSign_->start();
        control = informationSign_;
    } else if (icon == MessageIcon::SignalLamp) {
        signalLamp_->start();
        control = signalLamp_;
    } else if (icon != MessageIcon::None) {
        // The still pictures in the order of the picture set; Blank is past its end and paints nothing.
        image_->setPixmap(MessagePicture(static_cast<int>(icon) - static_cast<int>(MessageIcon::WarningTriangle)));
        image_->adjustSize();
        control = image_;
    }
    if (!control) return 0;
    // Centred on the label's middle, a half pixel going to the even neighbour.
    const double top = label_->y() + label_->height() / 2 - control->height() / 2.0;
    control->move(kPictureLeft, static_cast<int>(std::nearbyint(top)));
    control->show();
    return control->width();
}

void MessageWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    buttons_[0]->setFocus();
}
