// SummaryWindow, the "Результаты расчета" window: the title of the calculation's outcome and its coloured message
// lines.
#include "results/summary_window.h"

#include <QBoxLayout>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include "common/help.h"
#include "small_windows/pictures.h"

namespace {

// kRed colours the message lines marked red and the title after a failure. kBlue colours the title
// after a success.
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

}  // namespace

SummaryWindow::SummaryWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("summaryWindow");
    setWindowTitle("Результаты расчета");
    auto* page = new QWidget(this);
    page->setObjectName("page");
    auto* bevel = new QFrame(page);
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);

    // Both pictures share one place in the heading row. Only one of them is visible at a time, and
    // fill() switches between them.
    successPicture_ = new QLabel(bevel);
    successPicture_->setObjectName("successPicture");
    successPicture_->setPixmap(SuccessPicture());
    failurePicture_ = new QLabel(bevel);
    failurePicture_->setObjectName("failurePicture");
    failurePicture_->setPixmap(FailurePicture());
    // The failure picture starts hidden, so a window that fill() has never been called on shows
    // the success picture.
    failurePicture_->hide();

    // This text is only shown until fill() replaces it, either with the summary's title or with a
    // default text.
    title_ = new QLabel("Расчет произведен", bevel);
    title_->setObjectName("title");
    QFont titleFont = title_->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(21);
    title_->setFont(titleFont);
    title_->setAlignment(Qt::AlignCenter);
    title_->setMinimumWidth(181);

    lines_ = new QTextEdit(bevel);
    lines_->setObjectName("lines");
    lines_->setReadOnly(true);
    lines_->setLineWrapMode(QTextEdit::WidgetWidth);
    lines_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* ok = new QPushButton("Ок", page);
    ok->setObjectName("okButton");
    ok->setMinimumSize(137, 37);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // In the bevel the picture and the title over the message lines; under the bevel the button, centred.
    auto* heading = new QHBoxLayout;
    heading->addStretch(1);
    heading->addWidget(successPicture_);
    heading->addWidget(failurePicture_);
    heading->addWidget(title_);
    heading->addStretch(1);
    auto* inBevel = new QVBoxLayout(bevel);
    inBevel->setContentsMargins(3, 7, 1, 3);
    inBevel->setSpacing(4);
    inBevel->addLayout(heading);
    inBevel->addWidget(lines_, 1);
    auto* onPage = new QVBoxLayout(page);
    onPage->setContentsMargins(4, 4, 6, 4);
    onPage->setSpacing(8);
    onPage->addWidget(bevel, 1);
    onPage->addWidget(ok, 0, Qt::AlignHCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    // The window keeps its design size, or grows to what a larger font needs.
    setFixedSize(sizeHint().expandedTo(QSize(562, 329)));
    InstallHelpKey(this);
}

void SummaryWindow::fill(const CalcSummary& summary) {
    // The old lines are cleared first, so repeated calls to fill() do not pile up lines from
    // earlier summaries.
    lines_->clear();
    for (const SummaryLine& line : summary.lines) {
        // The colour is set before each append, so each line takes its own colour. A line with red
        // set gets 255,0,0; any other line gets black.
        lines_->setTextColor(line.red ? kRed : QColor(Qt::black));
        lines_->append(QString::fromStdString(line.text));
    }
    // Without this the cursor stays after the last appended line. Moving it to the start puts the
    // first line in view.
    lines_->moveCursor(QTextCursor::Start);

    successPicture_->setVisible(summary.succeeded);
    failurePicture_->setVisible(!summary.succeeded);
    QString title = QString::fromStdString(summary.title);
    // An empty title in the summary is replaced by a default text that depends only on whether the
    // calculation succeeded.
    if (title.isEmpty()) title = summary.succeeded ? "Расчет произведен !" : "Расчет не произведен !";
    title_->setText(title);
    QPalette palette = title_->palette();
    // The WindowText role is the one a QLabel uses for its text, so this recolours the title
    // alone.
    palette.setColor(QPalette::WindowText, summary.succeeded ? kBlue : kRed);
    title_->setPalette(palette);
}

void SummaryWindow::showSummary(const CalcSummary& summary) {
    fill(summary);
    // The help topic is set before exec() blocks, so it is already in force while the dialog is
    // open.
    SetHelpTopic("shag6");
    exec();
}

void SummaryWindow::keyPressEvent(QKeyEvent* event) {
    // Esc accepts the dialog, where QDialog would reject it. This way Esc ends the dialog the same
    // way as the Ок button.
    if (event->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
