// CalcTextViewer, the viewer of the calculation text with its clipboard copy and the heading index ("Навигация").
#include "results/calc_text_viewer.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextBlock>

#include "common/help.h"
#include "grids/mem_table_model.h"
#include "model/text_codec.h"
#include "small_windows/message_box.h"
#include "small_windows/wait_window.h"

namespace {

// A heading is the line above a rule of at least this many hyphens.
const QString kHeadingRule = "-----------";
constexpr int kHeadingLength = 50;

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text, int left) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(left, 400, 165, 29);
    button->setAutoDefault(false);
    return button;
}

bool IsEnterKey(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

}  // namespace

CalcTextViewer::CalcTextViewer(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), headings_("Headings") {
    setObjectName("calcTextViewer");
    setWindowTitle("Текст гидравлического расчета  тепловой сети");
    setFixedSize(627, 436);

    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName("text");
    memo_->setGeometry(4, 4, 617, 389);
    memo_->setReadOnly(true);
    memo_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    // The calculation text is laid out in columns: a fixed-pitch font, lines kept whole.
    memo_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_->viewport()->installEventFilter(this);

    auto* copy = MakeButton(this, "copyButton", "Копировать в буфер", 12);
    auto* close = MakeButton(this, "closeButton", "Закрыть", 224);
    auto* navigation = MakeButton(this, "navigationButton", "Навигация", 443);
    connect(copy, &QPushButton::clicked, this, &CalcTextViewer::copyToClipboard);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(navigation, &QPushButton::clicked, this, &CalcTextViewer::showNavigation);

    headings_.addField("line", FieldKind::Integer);
    headings_.addField("heading", FieldKind::Text, kHeadingLength);
    gridModel_ = new MemTableModel(
        headings_, {GridColumn{"heading", "Быстрый поиск по разделу (Enter - выбрать,   Esc-Отмена)", 312}}, this);
    grid_ = new QTableView(this);
    grid_->setObjectName("headingIndex");
    grid_->setGeometry(105, 96, 337, 334);
    grid_->setModel(gridModel_);
    gridModel_->bindView(grid_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    grid_->setColumnWidth(0, 312);
    grid_->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    grid_->horizontalHeader()->setFixedHeight(2 * grid_->fontMetrics().lineSpacing() + 8);
    QPalette palette = grid_->palette();
    palette.setColor(QPalette::Base, QColor(240, 250, 255));
    // The chosen row stays marked while the text has the keyboard.
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    grid_->setPalette(palette);
    grid_->installEventFilter(this);
    connect(grid_, &QTableView::doubleClicked, this, &CalcTextViewer::jumpToHeading);
    grid_->hide();

    InstallHelpKey(this);
}

CalcTextViewer::~CalcTextViewer() {
    // The model listens to the table: it goes first.
    delete gridModel_;
}

bool CalcTextViewer::loadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setCalcText({});
        return false;
    }
    const QByteArray bytes = file.readAll();
    setCalcText(QString::fromStdString(Cp1251ToUtf8(std::string_view(bytes.constData(), bytes.size()))));
    return true;
}

void CalcTextViewer::setCalcText(const QString& text) {
    QString lines = text;
    lines.replace("\r\n", "\n");
    memo_->setPlainText(lines);
}

void CalcTextViewer::copyToClipboard() {
    memo_->selectAll();
    QApplication::clipboard()->setText(memo_->toPlainText());
    ShowMessageBox({"Текст расчета успешно скопирован в буфер обмена !"}, {"   Ok   "}, "", MessageIcon::InfoSign);
}

void CalcTextViewer::buildHeadingIndex() {
    WaitWindow::instance().show("Составляю список расчетов...");
    int i = 0;
    QString previous;
    for (QTextBlock block = memo_->document()->begin(); block.isValid(); block = block.next(), ++i) {
        const QString line = block.text();
        // The first line has no line above it to be a heading.
        if (i > 0 && line.contains(kHeadingRule)) {
            headings_.Append();
            headings_.FieldByName("line").setInteger(i - 1);
            headings_.FieldByName("heading").setString(previous.left(kHeadingLength).toStdString());
            headings_.Post();
            WaitWindow::instance().update("Ищу расчет участка: " + previous);
        }
        previous = line;
    }
}

void CalcTextViewer::showNavigation() {
    grid_->hide();
    if (!headings_.IsOpen()) headings_.Open();
    headings_.DisableControls();
    if (headings_.RecordCount() == 0) buildHeadingIndex();

    // The last heading at or above the caret; the first one when the caret is above them all.
    const int caretLine = memo_->textCursor().blockNumber();
    int chosen = 1;
    for (headings_.First(); !headings_.Eof(); headings_.Next()) {
        if (headings_.FieldByName("line").asInteger() > caretLine) break;
        chosen = headings_.RecNo();
    }
    WaitWindow::instance().hide();

    if (headings_.RecordCount() > 0) headings_.SetRecNo(chosen);
    headings_.EnableControls();
    grid_->show();
    grid_->raise();
    grid_->setFocus();
}

void CalcTextViewer::jumpToHeading() {
    if (!grid_->isVisible() || headings_.RecordCount() == 0) return;
    const int line = headings_.FieldByName("line").asInteger();
    // Coming from the end of the text, the heading's line stops at the top of the view.
    memo_->moveCursor(QTextCursor::End);
    memo_->ensureCursorVisible();
    const QTextBlock block = memo_->document()->findBlockByNumber(line);
    if (block.isValid()) {
        QTextCursor cursor(block);
        memo_->setTextCursor(cursor);
        memo_->ensureCursorVisible();
    }
    grid_->hide();
    memo_->setFocus();
}

void CalcTextViewer::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    SetHelpTopic("shag6");
    grid_->hide();
    headings_.Close();
    headings_.Open();
    memo_->setFocus();
}

void CalcTextViewer::done(int result) {
    memo_->clear();
    headings_.Close();
    QDialog::done(result);
}

void CalcTextViewer::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        if (grid_->isVisible()) {
            grid_->hide();
            memo_->setFocus();
        } else {
            reject();
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

bool CalcTextViewer::eventFilter(QObject* watched, QEvent* event) {
    const bool keyEvent = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (watched == grid_ && keyEvent && IsEnterKey(static_cast<QKeyEvent*>(event))) {
        // The jump happens when Enter is released; its press must not reach the dialog's buttons.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::KeyRelease && !key->isAutoRepeat()) jumpToHeading();
        return true;
    }
    if (watched == memo_->viewport() && event->type() == QEvent::MouseButtonPress && grid_->isVisible()) {
        grid_->hide();
    }
    return QDialog::eventFilter(watched, event);
}
