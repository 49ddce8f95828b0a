// SummaryWindow, the "Результаты расчета" window: the title of the calculation's outcome and its coloured message
// lines.
#include "results/summary_window.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include "common/help.h"
#include "small_windows/pictures.h"

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
constexpr int kTitleLeft = 188;
constexpr int kTitleMinWidth = 181;

}  // namespace

SummaryWindow::SummaryWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("summaryWindow");
    setWindowTitle("Результаты расчета");
    setFixedSize(562, 329);
    auto* page = new QWidget(this);
    page->setObjectName("page");
    page->setGeometry(0, 0, 562, 329);
    auto* bevel = new QFrame(page);
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel->setGeometry(4, 4, 551, 273);

    successPicture_ = new QLabel(page);
    successPicture_->setObjectName("successPicture");
    successPicture_->setPixmap(SuccessPicture());
    successPicture_->setGeometry(156, 12, 29, 25);
    failurePicture_ = new QLabel(page);
    failurePicture_->setObjectName("failurePicture");
    failurePicture_->setPixmap(FailurePicture());
    failurePicture_->setGeometry(160, 12, 21, 21);
    failurePicture_->hide();

    title_ = new QLabel("Расчет произведен", page);
    title_->setObjectName("title");
    QFont titleFont = title_->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(21);
    title_->setFont(titleFont);
    title_->setAlignment(Qt::AlignCenter);
    title_->setGeometry(kTitleLeft, 12, kTitleMinWidth, 24);

    lines_ = new QTextEdit(page);
    lines_->setObjectName("lines");
    lines_->setReadOnly(true);
    lines_->setLineWrapMode(QTextEdit::WidgetWidth);
    lines_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lines_->setGeometry(8, 40, 545, 233);

    auto* ok = new QPushButton("Ок", page);
    ok->setObjectName("okButton");
    ok->setGeometry(220, 288, 137, 37);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    InstallHelpKey(this);
}

void SummaryWindow::fill(const CalcSummary& summary) {
    lines_->clear();
    for (const SummaryLine& line : summary.lines) {
        lines_->setTextColor(line.red ? kRed : QColor(Qt::black));
        lines_->append(QString::fromStdString(line.text));
    }
    lines_->moveCursor(QTextCursor::Start);

    successPicture_->setVisible(summary.succeeded);
    failurePicture_->setVisible(!summary.succeeded);
    QString title = QString::fromStdString(summary.title);
    if (title.isEmpty()) title = summary.succeeded ? "Расчет произведен !" : "Расчет не произведен !";
    title_->setText(title);
    QPalette palette = title_->palette();
    palette.setColor(QPalette::WindowText, summary.succeeded ? kBlue : kRed);
    title_->setPalette(palette);
    // The title grows to the right when its text is wider than the design width.
    const int width = std::max(kTitleMinWidth, title_->sizeHint().width());
    title_->setGeometry(kTitleLeft, 12, std::min(width, this->width() - kTitleLeft - 8), 24);
}

void SummaryWindow::showSummary(const CalcSummary& summary) {
    fill(summary);
    SetHelpTopic("shag6");
    exec();
}

void SummaryWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
