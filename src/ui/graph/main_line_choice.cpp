// MainLineChoice: the list of main lines, the chosen line's stretch, and the error page.
#include "graph/main_line_choice.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextEdit>

#include "common/help.h"
#include "graph/main_line_rows.h"
#include "profile/main_line_text.h"
#include "profile/most_loaded_line.h"
#include "profile/stretch.h"

namespace {

// Smallest size the user can shrink the window to.
constexpr int kMinimumWidth = 440;
constexpr int kMinimumHeight = 300;
constexpr int kScrollBarRoom = 25;  // the column leaves room for the list's scroll bar

// Shown on the error page when the scheme has no segments.
const QString kNoSchemeText = "Ошибка!\nВы не ввели схему сети !\nНет участков для построения графика.";
const QString kNotCalculatedText =
    "Ошибка!\nВы не произвели расчет гидравлической сети !\n"
    "Перед построением графика нажмите кнопку \"Расчет\".";

QPushButton* Button(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Adds 24 pixels of padding beyond the text's size hint.
    button->setMinimumWidth(button->sizeHint().width() + 24);
    return button;
}

QLabel* Heading(const QString& text, QWidget* parent) {
    auto* heading = new QLabel(text, parent);
    QFont font = heading->font();
    font.setBold(true);
    heading->setFont(font);
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    return heading;
}

// The left button, a stretch, then the right button; a null right button leaves the left one
// alone.
QHBoxLayout* ButtonRow(QPushButton* left, QPushButton* right) {
    auto* row = new QHBoxLayout;
    row->addWidget(left);
    row->addStretch();
    if (right) row->addWidget(right);
    return row;
}

}  // namespace

MainLineChoice::MainLineChoice(const Scheme& scheme, const std::vector<MainLine>& lines, bool withConsumers,
                               QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), lines_(lines) {
    setObjectName("mainLineChoice");
    setWindowTitle("Выбор магистрали");
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    resize(640, 460);
    pages_ = new QStackedWidget(this);
    pages_->setObjectName("pages");
    // Pages are added in the order of the Page values, since currentPage and the show methods use
    // those values as stack indices.
    pages_->addWidget(createLinesPage());
    pages_->addWidget(createStretchPage());
    pages_->addWidget(createErrorPage());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages_);
    InstallHelpKey(this);

    // An empty segment table wins over the lines; with segments but no lines the scheme has not
    // been calculated.
    if (scheme.segments.RecordCount() == 0) {
        showError(kNoSchemeText);
    } else if (!lines_.empty()) {
        // The index returned here is the row marked in the list.
        mostLoaded_ = MostLoadedMainLine(scheme, lines_, withConsumers);
        fillLines();
        showLines();
    } else {
        showError(kNotCalculatedText);
    }
}

QWidget* MainLineChoice::createLinesPage() {
    auto* page = new QWidget;
    page->setObjectName("linesPage");
    QLabel* heading =
        Heading("Выберите магистраль (последовательность участков) для построения пьезометрического графика", page);
    QFont underlined = heading->font();
    underlined.setUnderline(true);
    heading->setFont(underlined);
    lineList_ = new QTableWidget(0, 1, page);
    lineList_->setObjectName("lineList");
    lineList_->horizontalHeader()->hide();
    lineList_->verticalHeader()->hide();
    lineList_->setShowGrid(true);
    lineList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lineList_->setSelectionMode(QAbstractItemView::SingleSelection);
    lineList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lineList_->setTabKeyNavigation(false);
    // Rows can span several text lines, so scrolling goes by pixel rather than by row.
    lineList_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    lineList_->setItemDelegate(new MainLineRows(lineList_));
    // The filter refits the rows when the list is resized.
    lineList_->installEventFilter(this);
    // A double-click and Далее both open the chosen line's stretch page.
    connect(lineList_, &QTableWidget::cellDoubleClicked, this, &MainLineChoice::showChosenLine);

    QPushButton* cancel = Button("Отмена", "linesCancelButton", page);
    nextButton_ = Button("Далее", "nextButton", page);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(nextButton_, &QPushButton::clicked, this, &MainLineChoice::showChosenLine);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(heading);
    layout->addSpacing(10);
    layout->addWidget(lineList_, 1);
    layout->addSpacing(10);
    layout->addLayout(ButtonRow(cancel, nextButton_));
    return page;
}

QWidget* MainLineChoice::createStretchPage() {
    auto* page = new QWidget;
    page->setObjectName("stretchPage");
    QLabel* heading = Heading("Для построения графика выбрана магистраль:", page);
    chosenLineText_ = new QTextEdit(page);
    chosenLineText_->setObjectName("chosenLineText");
    chosenLineText_->setReadOnly(true);
    chosenLineText_->setFrameShape(QFrame::NoFrame);
    // The line text is display-only, so Tab skips it.
    chosenLineText_->setFocusPolicy(Qt::NoFocus);
    firstNode_ = new QComboBox(page);
    firstNode_->setObjectName("firstNodeList");
    lastNode_ = new QComboBox(page);
    lastNode_->setObjectName("lastNodeList");
    auto* nodes = new QFormLayout;
    nodes->addRow("Начальный номер узла для построения графика", firstNode_);
    nodes->addRow("Конечный номер узла для построения графика", lastNode_);

    QPushButton* back = Button("Назад", "backButton", page);
    buildButton_ = Button("Построить", "buildButton", page);
    connect(back, &QPushButton::clicked, this, &MainLineChoice::showLines);
    connect(buildButton_, &QPushButton::clicked, this, &MainLineChoice::build);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(heading);
    layout->addWidget(chosenLineText_, 1);
    layout->addSpacing(10);
    layout->addLayout(nodes);
    layout->addSpacing(10);
    layout->addLayout(ButtonRow(back, buildButton_));
    return page;
}

QWidget* MainLineChoice::createErrorPage() {
    auto* page = new QWidget;
    page->setObjectName("errorPage");
    errorText_ = new QLabel(page);
    errorText_->setObjectName("errorText");
    QFont bold = errorText_->font();
    bold.setBold(true);
    errorText_->setFont(bold);
    errorText_->setStyleSheet("color: red");
    errorText_->setAlignment(Qt::AlignCenter);
    errorText_->setWordWrap(true);
    QPushButton* cancel = Button("Отмена", "errorCancelButton", page);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(errorText_, 1);
    layout->addSpacing(10);
    layout->addLayout(ButtonRow(cancel, nullptr));
    return page;
}

MainLineChoice::Page MainLineChoice::currentPage() const {
    // Valid because the pages were added in Page order.
    return static_cast<Page>(pages_->currentIndex());
}

int MainLineChoice::chosenLine() const {
    const int row = lineList_->currentRow();
    // -1 when no row is current or the row is past the lines.
    return row >= 0 && row < static_cast<int>(lines_.size()) ? row : -1;
}

void MainLineChoice::showError(const QString& text) {
    errorText_->setText(text);
    pages_->setCurrentIndex(static_cast<int>(Page::Error));
    // The error page holds a single button, Отмена, which takes the focus.
    pages_->currentWidget()->findChild<QPushButton*>()->setFocus();
}

void MainLineChoice::fillLines() {
    lineList_->setRowCount(static_cast<int>(lines_.size()));
    for (int row = 0; row < lineList_->rowCount(); ++row) {
        const bool marked = row == mostLoaded_;
        auto* item = new QTableWidgetItem(QString::fromStdString(MainLineText(lines_[row], marked)));
        lineList_->setItem(row, 0, item);
    }
    // The first line starts out chosen.
    lineList_->setCurrentCell(0, 0);
    // Resetting the remembered width forces fitRows to refit even when the list width has not
    // changed.
    fittedWidth_ = -1;
    fitRows();
}

void MainLineChoice::fitRows() {
    // Example: a list 400 pixels wide gives a 375-pixel column; the max keeps the width at 1 or
    // more.
    const int width = std::max(1, lineList_->width() - kScrollBarRoom);
    // Nothing to do when the width is unchanged since the last fit or when the list is empty.
    if (width == fittedWidth_ || lineList_->rowCount() == 0) return;
    fittedWidth_ = width;
    lineList_->setColumnWidth(0, width);
    const int characters = MainLineRows::charactersPerLine(lineList_->font(), width);
    for (int row = 0; row < lineList_->rowCount(); ++row) {
        const bool marked = row == mostLoaded_;
        QStringList textLines;
        for (const std::string& text : MainLineTextRows(lines_[row], marked, characters))
            textLines << QString::fromStdString(text);
        // The wrapped text lines are stored in kRowLinesRole, where the MainLineRows delegate
        // takes them for drawing.
        lineList_->item(row, 0)->setData(MainLineRows::kRowLinesRole, textLines);
        // Each row is as tall as its wrapped line count times kRowLineHeight.
        lineList_->setRowHeight(row, kRowLineHeight * MainLineRowLines(lines_[row], marked, characters));
    }
}

void MainLineChoice::showLines() {
    pages_->setCurrentIndex(static_cast<int>(Page::Lines));
    // Далее becomes the default button, so Enter moves forward.
    nextButton_->setDefault(true);
    lineList_->setFocus();
}

void MainLineChoice::showChosenLine() {
    const int line = chosenLine();
    // Does nothing when no line is chosen.
    if (line < 0) return;
    chosenLineText_->clear();
    firstNode_->clear();
    lastNode_->clear();
    QString text;
    for (int32_t node : lines_[line]) {
        // Example: nodes 4, 7, 9 give the text "4-7-9" and three items in each list.
        text += (text.isEmpty() ? "" : "-") + QString::number(node);
        firstNode_->addItem(QString::number(node));
        lastNode_->addItem(QString::number(node));
    }
    chosenLineText_->setPlainText(text);
    firstNode_->setCurrentIndex(0);
    // The whole line is offered by default: first node to last node.
    lastNode_->setCurrentIndex(lastNode_->count() - 1);
    pages_->setCurrentIndex(static_cast<int>(Page::Stretch));
    // Построить becomes the default button on this page.
    buildButton_->setDefault(true);
    firstNode_->setFocus();
}

void MainLineChoice::build() {
    const int line = chosenLine();
    if (line < 0) return;
    // The lists' indices, which are positions along the line rather than node numbers, are passed
    // to StretchOfMainLine.
    stretch_ = StretchOfMainLine(lines_[line], firstNode_->currentIndex(), lastNode_->currentIndex());
    accept();
}

void MainLineChoice::showEvent(QShowEvent* event) {
    SetHelpTopic("shag7");
    QDialog::showEvent(event);
    // Refit after the base show, once the list has its shown width.
    fitRows();
}

bool MainLineChoice::eventFilter(QObject* watched, QEvent* event) {
    // The rows are fitted to the list's width whenever the window's layout gives it another.
    if (watched == lineList_ && event->type() == QEvent::Resize) fitRows();
    // The base result is returned, so the resize still reaches the list.
    return QDialog::eventFilter(watched, event);
}
