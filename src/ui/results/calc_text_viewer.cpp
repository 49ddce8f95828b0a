// CalcTextViewer, the viewer of the calculation text with its clipboard copy and the heading index ("Навигация").
#include "results/calc_text_viewer.h"

#include <QAbstractTableModel>
#include <QBoxLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>

#include "common/help.h"
#include "results/calc_text_view.h"
#include "small_windows/message_box.h"

namespace {

// The title of the index's single column; the header is two lines high and word-wraps it.
const char* const kIndexTitle = "Быстрый поиск по разделу (Enter - выбрать,   Esc-Отмена)";

// Auto-default is off, so a button with focus does not become the dialog's default and get pressed
// by Enter.
QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setMinimumSize(165, 29);
    button->setAutoDefault(false);
    return button;
}

// Return on the main keyboard and Enter on the keypad count alike.
bool IsEnterKey(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

}  // namespace

// The heading index as one column of a grid, read from the text's index as rows are shown.
class HeadingListModel : public QAbstractTableModel {
public:
    // The model holds a reference to the viewer's file and is parented to the viewer that owns
    // that file. Each heading's text is fetched from the file only when its row is shown.
    HeadingListModel(const CalcTextFile& file, QObject* parent) : QAbstractTableModel(parent), file_(file) {}

    // Takes the headings of the text now open.
    void reload() {
        // rows_ changes only inside the reset, so views never see a count other than the one they
        // were told.
        beginResetModel();
        rows_ = file_.headingCount();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex& index, int role) const override {
        // Rows at or past rows_ give nothing, in step with the count the view was told.
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows_) return {};
        return file_.headingText(index.row());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section != 0) return {};
        return QString(kIndexTitle);
    }

private:
    const CalcTextFile& file_;
    int rows_ = 0;
};

// The view gets the file before any loadFile and shows it empty. The viewport's event filter lets
// a click in the text hide the index, and the grid's filter handles Enter.
CalcTextViewer::CalcTextViewer(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("calcTextViewer");
    setWindowTitle("Текст гидравлического расчета  тепловой сети");

    view_ = new CalcTextView(this);
    view_->setObjectName("text");
    view_->setTextFile(&file_);
    view_->viewport()->installEventFilter(this);

    auto* copy = MakeButton(this, "copyButton", "Копировать в буфер");
    auto* close = MakeButton(this, "closeButton", "Закрыть");
    auto* navigation = MakeButton(this, "navigationButton", "Навигация");
    connect(copy, &QPushButton::clicked, this, &CalcTextViewer::copyToClipboard);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(navigation, &QPushButton::clicked, this, &CalcTextViewer::showNavigation);

    gridModel_ = new HeadingListModel(file_, this);
    grid_ = new QTableView(this);
    grid_->setObjectName("headingIndex");
    grid_->setFixedSize(337, 334);
    grid_->setModel(gridModel_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setTabKeyNavigation(false);
    grid_->verticalHeader()->hide();
    // The row height is the font's height plus 6 pixels, and the header below holds two text lines
    // for the wrapped title.
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    grid_->setColumnWidth(0, 312);
    grid_->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    grid_->horizontalHeader()->setFixedHeight(2 * grid_->fontMetrics().lineSpacing() + 8);
    grid_->horizontalHeader()->setHighlightSections(false);
    QPalette palette = grid_->palette();
    palette.setColor(QPalette::Base, QColor(240, 250, 255));
    // The chosen row stays marked while the text has the keyboard.
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    grid_->setPalette(palette);
    grid_->installEventFilter(this);
    connect(grid_, &QTableView::doubleClicked, this, &CalcTextViewer::jumpToHeading);
    // The index stays hidden until Navigation opens it.
    grid_->hide();

    // The text over the row of buttons; the index, when shown, lies over both near the bottom.
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 0, 8, 0);
    buttons->addWidget(copy);
    buttons->addStretch(1);
    buttons->addWidget(close);
    buttons->addStretch(1);
    buttons->addWidget(navigation);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 4, 6, 7);
    layout->setVerticalSpacing(7);
    layout->addWidget(view_, 0, 0);
    layout->addLayout(buttons, 1, 0);
    // The grid shares cell (0, 0) and spans both rows, so it lies over the text and the buttons,
    // centred at the bottom.
    layout->addWidget(grid_, 0, 0, 2, 1, Qt::AlignHCenter | Qt::AlignBottom);
    layout->setRowStretch(0, 1);
    // The window keeps its design size, or grows to what a larger font needs.
    setFixedSize(sizeHint().expandedTo(QSize(627, 436)));

    InstallHelpKey(this);
}

CalcTextViewer::~CalcTextViewer() = default;

// On failure the file is closed, so the view and the index show an empty text. Both are reset
// either way, because the view must be told after every open or close.
bool CalcTextViewer::loadFile(const QString& path) {
    const bool opened = file_.open(path);
    if (!opened) file_.close();
    view_->setTextFile(&file_);
    gridModel_->reload();
    return opened;
}

// The whole text is selected first, and the selection stays whole afterwards; a copy that returns
// false ends here without the message.
void CalcTextViewer::copyToClipboard() {
    view_->selectAll();
    if (!view_->copySelection()) return;
    ShowMessageBox({"Текст расчета успешно скопирован в буфер обмена !"}, {"   Ok   "}, "", MessageIcon::InfoSign);
}

// Otherwise it is the grid's current row, which is itself -1 when no row is current.
int CalcTextViewer::currentHeading() const {
    return gridModel_->rowCount() == 0 ? -1 : grid_->currentIndex().row();
}

// The current row is set to the heading for the caret's line before the grid shows. The layout is
// activated so the grid has its place before it gets focus.
void CalcTextViewer::showNavigation() {
    grid_->hide();
    // The index was made with the lines, in the one reading of the file.
    if (gridModel_->rowCount() > 0) {
        const QModelIndex row = gridModel_->index(file_.headingAtOrAbove(view_->caret().line), 0);
        grid_->setCurrentIndex(row);
        grid_->scrollTo(row);
    }
    grid_->show();
    grid_->raise();
    layout()->activate();
    // The keyboard goes to the index even where the window manager left another window active.
    activateWindow();
    grid_->setFocus(Qt::OtherFocusReason);
}

void CalcTextViewer::hideNavigation() {
    grid_->hide();
    view_->setFocus(Qt::OtherFocusReason);
}

// Nothing happens unless the index is showing and a row is current, so an Enter release after the
// index has closed does nothing.
void CalcTextViewer::jumpToHeading() {
    const int row = currentHeading();
    if (!grid_->isVisible() || row < 0) return;
    view_->showLineAtTop(file_.headingLine(row));
    hideNavigation();
}

// A spontaneous show from the window system keeps the index and the focus as they were; a show by
// the program sets the help topic, hides the index and focuses the text.
void CalcTextViewer::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    SetHelpTopic("shag6");
    grid_->hide();
    view_->setFocus();
}

// Every way of closing passes through done. The file is closed first, then the view and the index
// are reset so that neither keeps lines or rows from it.
void CalcTextViewer::done(int result) {
    file_.close();
    view_->setTextFile(&file_);
    gridModel_->reload();
    QDialog::done(result);
}

// Esc closes the index first and closes the dialog only when the index is already hidden.
void CalcTextViewer::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        if (grid_->isVisible()) {
            hideNavigation();
        } else {
            reject();
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

// Enter in the grid is swallowed on both press and release, and only a release that is not an
// auto-repeat jumps, so holding Enter jumps once. A mouse press in the text hides the index and
// still reaches the view, which moves the caret.
bool CalcTextViewer::eventFilter(QObject* watched, QEvent* event) {
    const bool keyEvent = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (watched == grid_ && keyEvent && IsEnterKey(static_cast<QKeyEvent*>(event))) {
        // The jump happens when Enter is released; its press must not reach the dialog's buttons.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::KeyRelease && !key->isAutoRepeat()) jumpToHeading();
        return true;
    }
    if (watched == view_->viewport() && event->type() == QEvent::MouseButtonPress && grid_->isVisible()) grid_->hide();
    return QDialog::eventFilter(watched, event);
}
