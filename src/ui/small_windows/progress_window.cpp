// ProgressWindow, the stay-on-top progress window (animation, text, gauge, cancel button), and ShowProgress.
#include "small_windows/progress_window.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "common/window_placement.h"
#include "small_windows/animations.h"
#include "small_windows/frame_animation.h"
#include "small_windows/pictures.h"

namespace {

// Left, width and top of the label, left, width and top of the line, and whether animation and gauge show.
struct ProgressLayout {
    int labelLeft, labelWidth, labelTop;
    int lineLeft, lineWidth, lineTop;
    bool animation, gauge;
};

constexpr ProgressLayout kLayouts[] = {
    {144, 281, 16, 144, 281, 40, true, true},
    {8, 417, 16, 8, 417, 40, false, true},
    {144, 281, 22, 144, 281, 55, true, false},
};
constexpr int kGaugeTop = 46;
constexpr int kGaugeHeight = 20;
constexpr int kStoppedFrame = 2;

}  // namespace

ProgressWindow::ProgressWindow(QWidget* parent)
    : ProcessWindow("progressWindow", QSize(432, 106), QRect(0, 0, 432, 105), QRect(3, 3, 426, 98), parent) {
    animation_ = MakeCheetahAnimation(this);
    animation_->setObjectName("cheetah");
    animation_->move(4, 4);
    line_ = MakeFrame(this, QFrame::HLine, QFrame::Sunken, QRect());
    line_->setObjectName("line");
    gauge_ = new QProgressBar(this);
    gauge_->setObjectName("gauge");
    gauge_->setTextVisible(true);
    gauge_->setAlignment(Qt::AlignCenter);
    gauge_->setStyleSheet(
        "QProgressBar { border: 1px solid gray; background: white; color: black; }"
        "QProgressBar::chunk { background: #4f86e8; }");
    cancel_ = new QPushButton(QIcon(CancelPicture()), "Отменить процесс ", this);
    cancel_->setObjectName("cancelButton");
    QFont bold = cancel_->font();
    bold.setBold(true);
    cancel_->setFont(bold);
    cancel_->setGeometry(112, 71, 217, 27);
    connect(cancel_, &QPushButton::clicked, this, [this] { requestStop(); });
    applyLayout(1);
    CentreOnScreen(this);
}

void ProgressWindow::applyLayout(int mode) {
    const ProgressLayout& layout = kLayouts[mode - 1];
    label()->setGeometry(layout.labelLeft, layout.labelTop, layout.labelWidth, 20);
    line_->setGeometry(layout.lineLeft, layout.lineTop, layout.lineWidth, 2);
    gauge_->setGeometry(layout.lineLeft, kGaugeTop, layout.lineWidth, kGaugeHeight);
    gauge_->setVisible(layout.gauge);
    animation_->setVisible(layout.animation);
    if (layout.animation) {
        animation_->start();
    } else {
        animation_->stop();
    }
}

bool ProgressWindow::showProgress(int mode, int position, int maximum, bool allowCancel, const QString& text) {
    if (mode == 0) {
        // A step of a long loop: the gauge takes the value at once and is painted with the next frame.
        gauge_->setUpdatesEnabled(false);
        gauge_->setValue(std::clamp(position, gauge_->minimum(), gauge_->maximum()));
        gauge_->setUpdatesEnabled(true);
        if (frameDue()) letEventsRun();
        return !stopRequested();
    }
    letEventsRun();
    if (mode > 0) {
        clearStop();
        prepareToAppear();
        gauge_->setValue(0);
        show();
        // A maximum of 0 would turn the gauge into a busy indicator; it shows 0 % instead.
        gauge_->setRange(0, std::max(1, maximum));
        gauge_->setValue(0);
        raise();
        if (mode <= 3) applyLayout(mode);
        SetFittingText(label(), text, 13);
        cancel_->setVisible(allowCancel);
        letEventsRun();
        show();
        activateWindow();
        setFocus();
        return true;
    }
    if (mode == -1) {
        letEventsRun();
        clearStop();
        animation_->setFrame(kStoppedFrame);
        animation_->stop();
        disappear();
    }
    return true;
}

ProgressWindow& ProgressWindow::instance() {
    return ProgramWindow<ProgressWindow>();
}

bool ShowProgress(int mode, int position, int maximum, bool allowCancel, const QString& text) {
    return ProgressWindow::instance().showProgress(mode, position, maximum, allowCancel, text);
}
