// TPupkaF, the small stay-on-top wait window with one line of text, and ShowWaitWindow that drives it.
#include "wait_window.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>

#include "pictures.h"
#include "window_placement.h"

namespace {

// The parent takes ownership of the frame, so callers may drop the returned pointer; shape and
// shadow are combined into one frame style.
QFrame* MakeFrame(QWidget* parent, QFrame::Shape shape, QFrame::Shadow shadow, const QRect& geometry) {
    auto* frame = new QFrame(parent);
    frame->setFrameStyle(shape | shadow);
    frame->setGeometry(geometry);
    return frame;
}

}  // namespace

// The window has no frame of its own, and the fixed size matches the panels drawn below.
// StrongFocus lets it take the keyboard, so Esc reaches keyPressEvent.
TPupkaF::TPupkaF(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("TPupkaF");
    setFixedSize(346, 66);
    setFocusPolicy(Qt::StrongFocus);
    // The raised outer panel and the sunken inner one, 3 pixels in, draw the border that the
    // frameless window lacks.
    MakeFrame(this, QFrame::Panel, QFrame::Raised, QRect(0, 0, 345, 65));
    MakeFrame(this, QFrame::Panel, QFrame::Sunken, QRect(3, 3, 338, 58));
    auto* icon = new QLabel(this);
    icon->setPixmap(ComputerPicture());
    icon->setGeometry(12, 8, 32, 32);
    label_ = new QLabel("Идет процесс. Подождите пожалуйста", this);
    label_->setObjectName("Label1");
    label_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont f = label_->font();
    f.setPixelSize(13);
    label_->setFont(f);
    label_->setGeometry(52, 20, 252, 20);
    MakeFrame(this, QFrame::HLine, QFrame::Sunken, QRect(12, 48, 321, 2));
    CentreOnScreen(this);
}

QString TPupkaF::text() const {
    return label_->text();
}

// Mode 0 updates the text and answers false once Esc was pressed. A positive mode resets the Esc
// flag and shows the window. Mode -1 hides it. Any other negative mode only lets events run and
// answers true.
bool TPupkaF::showWaitWindow(int mode, const QString& text) {
    QCoreApplication::processEvents();
    if (mode == 0) {
        QCoreApplication::processEvents();
        SetFittingText(label_, text, 13);
        return !escPressed_;
    }
    if (mode > 0) {
        escPressed_ = false;
        SetFittingText(label_, text, 13);
        raise();
        QCoreApplication::processEvents();
        // Only a hidden window records the active window and is re-parented and centred, so
        // repeated shows keep the first recorded window. Re-parenting can hide it, and show()
        // follows.
        if (!isVisible()) {
            previousActive_ = QApplication::activeWindow();
            FollowModalOwner(this);
            CentreOnScreen(this);
        }
        show();
        raise();
        activateWindow();
        setFocus();
        repaint();
        return true;
    }
    if (mode == -1) {
        QCoreApplication::processEvents();
        escPressed_ = false;
        hide();
        // Keyboard focus goes back to the window recorded at the first show, then the record is
        // dropped so a later show records afresh.
        if (previousActive_) previousActive_->activateWindow();
        previousActive_.clear();
    }
    return true;
}

// Esc only sets the flag that mode 0 reports; the window stays open until mode -1.
void TPupkaF::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        escPressed_ = true;
        return;
    }
    QWidget::keyPressEvent(event);
}

TPupkaF& WaitWindow() { return ProgramWindow<TPupkaF>(); }

bool ShowWaitWindow(int mode, const QString& text) {
    return WaitWindow().showWaitWindow(mode, text);
}
