// AboutBox, the "О программе" box: the seascape animation, the title block and the system lines.
#include "small_windows/about_box.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "small_windows/animations.h"
#include "small_windows/frame_animation.h"
#include "small_windows/system_info.h"

namespace {

QLabel* MakeTitleLine(QWidget* parent, const QString& text) {
    auto* line = new QLabel(text, parent);
    QFont f = line->font();
    f.setBold(true);
    f.setPixelSize(19);
    line->setFont(f);
    line->setAlignment(Qt::AlignCenter);
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    line->setPalette(palette);
    return line;
}

// A system line; a text too long for the box is shortened with "…" and shown whole as a tip.
QLabel* MakeInfoLine(QWidget* parent, const QString& name, const QString& text) {
    constexpr int kInfoLineWidth = 290;  // what the box gives a system line, px
    auto* line = new QLabel(parent);
    line->setObjectName(name);
    QFont f = line->font();
    f.setPixelSize(11);
    line->setFont(f);
    line->setMinimumWidth(kInfoLineWidth);
    line->setText(line->fontMetrics().elidedText(text, Qt::ElideRight, kInfoLineWidth));
    line->setToolTip(text);
    return line;
}

}  // namespace

AboutBox::AboutBox(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("aboutBox");
    setWindowTitle("О программе");
    setAttribute(Qt::WA_DeleteOnClose);

    FrameAnimation* seascape = MakeSeascapeAnimation(this);
    seascape->setObjectName("seascape");

    auto* titleBlock = new QFrame(this);
    titleBlock->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    titleBlock->setMinimumSize(277, 66);
    auto* titleLayout = new QVBoxLayout(titleBlock);
    titleLayout->setContentsMargins(2, 2, 2, 2);
    titleLayout->setSpacing(0);
    // The one-word title fills the place of the first two lines.
    titleLayout->addWidget(MakeTitleLine(titleBlock, "MORVIKA"), 2);
    titleLayout->addWidget(MakeTitleLine(titleBlock, "версия 3.5.2"), 1);

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("okButton");
    ok->setMinimumSize(125, 25);
    ok->setDefault(true);
    ok->installEventFilter(this);
    connect(ok, &QPushButton::clicked, this, &QDialog::close);

    // The title block and the system lines beside the seascape, the button at the bottom right.
    const QString meminfo = ReadMeminfo();
    auto* column = new QVBoxLayout;
    column->addWidget(titleBlock);
    column->addStretch(1);
    column->setSpacing(0);
    column->addWidget(MakeInfoLine(this, "systemLine", SystemLine()));
    column->addWidget(MakeInfoLine(this, "availableMemoryLine", AvailableMemoryLine(meminfo)));
    column->addWidget(MakeInfoLine(this, "freeMemoryLine", FreePhysicalMemoryLine(meminfo)));
    column->addStretch(1);
    column->addWidget(ok, 0, Qt::AlignRight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(0);
    layout->addWidget(seascape, 0, Qt::AlignTop);
    layout->addLayout(column, 1);
    // The box keeps its design size, or grows to what a larger font needs.
    setFixedSize(sizeHint().expandedTo(QSize(474, 309)));

    seascape->start();
}

void AboutBox::mousePressEvent(QMouseEvent*) {
    close();
}

void AboutBox::keyPressEvent(QKeyEvent*) {
    close();
}

bool AboutBox::eventFilter(QObject* watched, QEvent* event) {
    // Any key on the button closes the box too, not only Enter and Space.
    if (event->type() == QEvent::KeyPress) {
        close();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void AboutBox::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange) return;
    if (isActiveWindow()) {
        wasActive_ = true;
    } else if (wasActive_) {
        close();
    }
}

AboutBox* ShowAboutBox(QWidget* parent) {
    auto* box = new AboutBox(parent);
    box->show();
    box->activateWindow();
    return box;
}
