// MessageWindow, the message box window: text, picture or animation, and a centred row of up to ten buttons.
#include "small_windows/message_window.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "small_windows/animations.h"
#include "small_windows/frame_animation.h"
#include "small_windows/pictures.h"

namespace {

constexpr int kTextMargin = 20;     // px left and right of the text
constexpr int kPictureMargin = 10;  // px left of the picture, and between the picture and the text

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

    // The picture, centred on the text's height, left of the text.
    textRow_ = new QHBoxLayout;
    textRow_->setSpacing(kPictureMargin);
    for (QWidget* picture : std::initializer_list<QWidget*>{image_, informationSign_, signalLamp_})
        textRow_->addWidget(picture, 0, Qt::AlignVCenter);
    textRow_->addWidget(label_);
    textRow_->addStretch(1);

    // The buttons side by side, the row centred.
    buttonRow_ = new QHBoxLayout;
    buttonRow_->addStretch(1);
    for (int k = 0; k < kMaxButtons; ++k) {
        auto* button = new QPushButton(this);
        button->setObjectName(QString("button%1").arg(k + 1));
        connect(button, &QPushButton::clicked, this, [this, k] {
            pressed_ = k + 1;
            accept();
        });
        buttons_[k] = button;
        buttonRow_->addWidget(button);
    }
    buttonRow_->addStretch(1);
    // Tab order follows the button numbers.
    for (int k = 1; k < kMaxButtons; ++k) setTabOrder(buttons_[k - 1], buttons_[k]);

    layout_ = new QVBoxLayout(this);
    layout_->addLayout(textRow_);
    layout_->addLayout(buttonRow_);
    // The window is always as large as its text, picture and buttons need.
    layout_->setSizeConstraint(QLayout::SetFixedSize);
}

void MessageWindow::setup(const QStringList& labelLines, const QStringList& buttons, const QString& caption,
                          MessageIcon icon, int fontSize) {
    // Sizes follow the font size F: the text and the buttons are F apart and F below the caption bar; the buttons
    // are G = F - 2 apart and G from the window's bottom, and each is G px per character of its caption, plus 6.
    const int F = fontSize;
    const int G = F - 2;
    pressed_ = 0;

    QFont textFont = font();
    textFont.setPointSize(F);
    label_->setFont(textFont);
    label_->setText(labelLines.join('\n'));
    const bool picture = showPicture(icon);
    textRow_->setContentsMargins(picture ? kPictureMargin : kTextMargin, 0, kTextMargin, 0);

    // No captions still make one (empty) slot; an empty caption keeps its place in the row.
    const QStringList captions = buttons.isEmpty() ? QStringList{QString()} : buttons;
    const int N = std::min<int>(captions.size(), kMaxButtons);
    for (int k = 0; k < kMaxButtons; ++k) {
        QPushButton* button = buttons_[k];
        const QString caption = k < N ? captions[k] : QString();
        button->setFont(textFont);
        button->setText(caption);
        button->setFixedSize(G * static_cast<int>(caption.size()) + 6, kButtonHeight);
        QSizePolicy policy = button->sizePolicy();
        policy.setRetainSizeWhenHidden(k < N);
        button->setSizePolicy(policy);
        button->setVisible(!caption.isEmpty());
    }
    buttonRow_->setSpacing(G);
    buttonRow_->setContentsMargins(G, 0, G, 0);
    layout_->setContentsMargins(0, F, 0, G);
    layout_->setSpacing(F);

    setWindowTitle(caption);
    layout_->activate();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

bool MessageWindow::showPicture(MessageIcon icon) {
    for (FrameAnimation* animation : {informationSign_, signalLamp_}) animation->stop();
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
        control = image_;
    }
    for (QWidget* picture : std::initializer_list<QWidget*>{image_, informationSign_, signalLamp_})
        picture->setVisible(picture == control);
    return control != nullptr;
}

void MessageWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    buttons_[0]->setFocus();
}
