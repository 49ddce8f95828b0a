// CalcTextView: painting the lines in view, the caret and the selection, keys, mouse and copying.
#include "results/calc_text_view.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <cmath>

#include "small_windows/progress_window.h"

namespace {

// Pixel gap between the viewport's edge and the text; painting, hit testing, paging, caret
// scrolling and the horizontal scroll range all add or subtract it.
constexpr int kMargin = 4;
// A selection of more bytes than this is copied with the progress window.
constexpr qint64 kCopyWithProgress = 4 << 20;
// The largest selection also put into the X11 selection when the mouse lets go.
constexpr qint64 kMouseSelectionCopy = 1 << 20;
// Progress is reported in hundredths, computed as done * 100 / total.
constexpr int kProgressMaximum = 100;

// Letters, digits and the underscore make up a word for double clicks and the word moves; every
// other character separates words.
bool IsWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c == '_';
}

}  // namespace

CalcTextView::CalcTextView(QWidget* parent) : QAbstractScrollArea(parent) {
    // The calculation text is laid out in columns: a fixed-pitch font, lines kept whole.
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // StrongFocus lets both Tab and a click give the view the keyboard, which the caret and its
    // blinking depend on.
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    // Input methods are off: keys are only read as movements and copy shortcuts, never as composed
    // text.
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

// Everything tied to the previous file is dropped, because the kept lines would otherwise be
// painted as lines of the new text and the caret and anchor could lie past its end. The scroll
// ranges are updated before both bars go back to zero, so the new ranges already apply.
void CalcTextView::setTextFile(const CalcTextFile* file) {
    file_ = file;
    keptFirst_ = 0;
    keptLines_.clear();
    caret_ = anchor_ = Position{};
    wantedColumn_ = 0;
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

// With no file there is still one empty line, so every clamp to [0, lineCount() - 1] has a valid
// range and the caret rests at {0, 0}.
int CalcTextView::lineCount() const {
    return file_ ? file_->lineCount() : 1;
}

// At least one pixel, because pageLines and positionAt divide by it.
int CalcTextView::lineHeight() const {
    return std::max(1, fontMetrics().lineSpacing());
}

// Whole lines only: a 300-pixel viewport with 16-pixel lines gives (300 - 4) / 16 = 18.
int CalcTextView::pageLines() const {
    return std::max(1, (viewport()->height() - kMargin) / lineHeight());
}

// The vertical scroll bar counts lines, so its value is the index of the top line shown.
int CalcTextView::firstVisibleLine() const {
    return verticalScrollBar()->value();
}

void CalcTextView::keepLines(int first, int count) const {
    if (!file_) return;
    // last stops at the end of the text, so a short final page still counts as kept.
    const int last = std::min(first + count, lineCount());
    if (first >= keptFirst_ && last <= keptFirst_ + keptLines_.size()) return;
    // A page before and after as well: scrolling and the caret's moves mostly stay within them.
    const int from = std::max(0, first - count);
    keptLines_ = file_->lines(from, 3 * count);
    keptFirst_ = from;
}

// Out-of-range lines and a missing file give an empty string; a line outside the kept block is
// read from the file alone and is not added to the block.
QString CalcTextView::lineText(int n) const {
    if (!file_ || n < 0 || n >= lineCount()) return {};
    if (n >= keptFirst_ && n < keptFirst_ + keptLines_.size()) return keptLines_[n - keptFirst_];
    return file_->line(n);
}

void CalcTextView::updateScrollBars() {
    const int page = pageLines();
    verticalScrollBar()->setRange(0, std::max(0, lineCount() - page));
    verticalScrollBar()->setPageStep(page);
    verticalScrollBar()->setSingleStep(1);
    const int charWidth = std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('0')));
    const int width = file_ ? file_->longestLine() * charWidth + 2 * kMargin + charWidth : 0;
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(charWidth);
}

void CalcTextView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The page size and both ranges depend on the viewport's size.
    updateScrollBars();
}

void CalcTextView::scrollContentsBy(int, int) {
    // Painting reads the scroll bar values directly, so the whole viewport is repainted instead of
    // pixels being shifted.
    viewport()->update();
}

int CalcTextView::xOfColumn(const QString& text, int column) const {
    // The column is clamped into [0, length], so a column past the line's end is placed at its
    // end.
    return fontMetrics().horizontalAdvance(text, std::clamp(column, 0, static_cast<int>(text.size())));
}

// A binary search finds the last boundary at or left of x, then steps one on when the next
// boundary is nearer. Example with 8-pixel characters and x = 13: boundaries 8 and 16 bracket it,
// so low is 1; since 13 - 8 = 5 is more than 16 - 13 = 3, the result is column 2. A negative x
// gives 0, and an x past the end gives the length.
int CalcTextView::columnAt(const QString& text, int x) const {
    // The character boundary nearest to x (advances grow with the column).
    int low = 0, high = static_cast<int>(text.size());
    while (low < high) {
        const int middle = (low + high) / 2;
        if (xOfColumn(text, middle + 1) <= x) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (low < text.size() && x - xOfColumn(text, low) > xOfColumn(text, low + 1) - x) ++low;
    return low;
}

// Example with 16-pixel lines: y = 0 gives floor(-4 / 16) = -1, one line above the first shown.
// Truncation would round that to row 0. The column is found in content coordinates by adding the
// horizontal scroll.
CalcTextView::Position CalcTextView::positionAt(const QPoint& point) const {
    // Above the first line shown is the line before it (a drag upwards selects on).
    const int row = static_cast<int>(std::floor(double(point.y() - kMargin) / lineHeight()));
    const int line = std::clamp(firstVisibleLine() + row, 0, lineCount() - 1);
    return {line, columnAt(lineText(line), point.x() - kMargin + horizontalScrollBar()->value())};
}

// Each line is drawn once in the text colour. A selected part is then filled with the highlight,
// and the line is drawn again clipped to that band in the highlighted colour, so only the
// characters inside the band change colour. Two lines more than a page are drawn to cover a partly
// shown last line, and keepLines runs first so lineText finds them already decoded.
void CalcTextView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QPalette& colours = palette();
    painter.fillRect(viewport()->rect(), colours.base());
    if (!file_) return;
    const int first = firstVisibleLine();
    const int count = std::min(pageLines() + 2, lineCount() - first);
    keepLines(first, count);
    const int height = lineHeight();
    const int ascent = fontMetrics().ascent();
    const int left = kMargin - horizontalScrollBar()->value();
    const Position selStart = selectionStart(), selEnd = selectionEnd();
    // A space's width marks the selected line break after each selected line except the last.
    const int breakWidth = fontMetrics().horizontalAdvance(QLatin1Char(' '));
    painter.setFont(font());
    for (int i = 0; i < count; ++i) {
        const int n = first + i;
        const QString text = lineText(n);
        const int top = kMargin + i * height;
        painter.setPen(colours.color(QPalette::Text));
        painter.drawText(left, top + ascent, text);
        if (hasSelection() && n >= selStart.line && n <= selEnd.line) {
            const int from = n == selStart.line ? xOfColumn(text, selStart.column) : 0;
            int to = n == selEnd.line ? xOfColumn(text, selEnd.column) : xOfColumn(text, static_cast<int>(text.size()));
            if (n < selEnd.line) to += breakWidth;  // the line break is selected too
            const QRect band(left + from, top, to - from, height);
            painter.fillRect(band, colours.brush(QPalette::Highlight));
            painter.save();
            painter.setClipRect(band);
            painter.setPen(colours.color(QPalette::HighlightedText));
            painter.drawText(left, top + ascent, text);
            painter.restore();
        }
        // The caret is a 1-pixel bar, drawn only while the view has focus and the blink phase
        // shows it.
        if (n == caret_.line && hasFocus() && caretShown_)
            painter.fillRect(left + xOfColumn(text, caret_.column), top, 1, height, colours.color(QPalette::Text));
    }
}

// The line is clamped into the text and the column into that line, so callers may pass positions
// beyond either end, as the line and page moves do. Without keepAnchor the anchor follows, which
// leaves the selection empty. The blink restarts so the caret shows right after a move.
void CalcTextView::setCaret(Position position, bool keepAnchor) {
    const int line = std::clamp(position.line, 0, lineCount() - 1);
    const int length = static_cast<int>(lineText(line).size());
    caret_ = {line, std::clamp(position.column, 0, length)};
    if (!keepAnchor) anchor_ = caret_;
    ensureCaretVisible();
    restartBlink();
    viewport()->update();
}

// The anchor goes to the start and the caret to the file's end, with the end's column capped at
// CalcTextFile::kShownLineLength. Nothing is scrolled and the blink is not restarted.
void CalcTextView::selectAll() {
    anchor_ = Position{};
    caret_ = file_ ? file_->end() : Position{};
    caret_.column = std::min(caret_.column, CalcTextFile::kShownLineLength);
    viewport()->update();
}

// setCaret clamps the line, and the clamped line becomes the scroll value. The bar's range stops
// at the last full page, so near the end the line sits lower than the top.
void CalcTextView::showLineAtTop(int line) {
    setCaret({line, 0});
    verticalScrollBar()->setValue(caret_.line);
    horizontalScrollBar()->setValue(0);
}

// Vertically, a caret above the view becomes the top line and one below becomes the bottom line.
// Horizontally, x is the caret's content position, kept at least kMargin inside either edge.
void CalcTextView::ensureCaretVisible() {
    const int top = firstVisibleLine();
    if (caret_.line < top)
        verticalScrollBar()->setValue(caret_.line);
    else if (caret_.line >= top + pageLines())
        verticalScrollBar()->setValue(caret_.line - pageLines() + 1);
    const int x = kMargin + xOfColumn(lineText(caret_.line), caret_.column);
    const int scrolled = horizontalScrollBar()->value();
    if (x < scrolled + kMargin) {
        horizontalScrollBar()->setValue(x - kMargin);
    } else if (x > scrolled + viewport()->width() - kMargin) {
        horizontalScrollBar()->setValue(x - viewport()->width() + kMargin);
    }
}

// Skips separators to the left first, then the word itself, and lands on the word's first column;
// at column 0 nothing moves.
CalcTextView::Position CalcTextView::wordStart(Position p) const {
    const QString text = lineText(p.line);
    while (p.column > 0 && !IsWordCharacter(text[p.column - 1])) --p.column;
    while (p.column > 0 && IsWordCharacter(text[p.column - 1])) --p.column;
    return p;
}

// Mirrors wordStart to the right: skips separators, then the word, and lands just past it.
CalcTextView::Position CalcTextView::wordEnd(Position p) const {
    const QString text = lineText(p.line);
    while (p.column < text.size() && !IsWordCharacter(text[p.column])) ++p.column;
    while (p.column < text.size() && IsWordCharacter(text[p.column])) ++p.column;
    return p;
}

// For a key that is no movement it returns false with `to` set to the caret and `select` left
// untouched; select becomes true only when the selecting variant matched. The line and page moves
// can give lines outside the text and columns past a line's end, which setCaret clamps, and they
// use wantedColumn_ instead of the current column.
bool CalcTextView::movedCaret(QKeyEvent* event, Position& to, bool& select) const {
    using K = QKeySequence::StandardKey;
    // Each movement with its selecting twin.
    const std::pair<K, K> keys[] = {
        {K::MoveToNextChar, K::SelectNextChar},
        {K::MoveToPreviousChar, K::SelectPreviousChar},
        {K::MoveToNextLine, K::SelectNextLine},
        {K::MoveToPreviousLine, K::SelectPreviousLine},
        {K::MoveToNextPage, K::SelectNextPage},
        {K::MoveToPreviousPage, K::SelectPreviousPage},
        {K::MoveToStartOfLine, K::SelectStartOfLine},
        {K::MoveToEndOfLine, K::SelectEndOfLine},
        {K::MoveToStartOfDocument, K::SelectStartOfDocument},
        {K::MoveToEndOfDocument, K::SelectEndOfDocument},
        {K::MoveToNextWord, K::SelectNextWord},
        {K::MoveToPreviousWord, K::SelectPreviousWord},
    };
    K move = K::UnknownKey;
    for (const auto& [plain, selecting] : keys) {
        if (event->matches(plain) || event->matches(selecting)) {
            move = plain;
            select = event->matches(selecting);
            break;
        }
    }
    const int length = static_cast<int>(lineText(caret_.line).size());
    to = caret_;
    switch (move) {
        // At the end of a line the caret goes to the start of the next line; on the last line it
        // stays.
        case K::MoveToNextChar:
            if (to.column < length)
                ++to.column;
            else if (to.line + 1 < lineCount())
                to = {to.line + 1, 0};
            return true;
        // At column 0 the caret goes to the end of the previous line.
        case K::MoveToPreviousChar:
            if (to.column > 0)
                --to.column;
            else if (to.line > 0)
                to = {to.line - 1, static_cast<int>(lineText(to.line - 1).size())};
            return true;
        case K::MoveToNextLine:
            // Example: with wantedColumn_ at 30, Down onto a 10-character line gives column 10
            // after clamping. The next Down onto a long line returns to column 30, because
            // vertical keys leave wantedColumn_ alone.
            to = {to.line + 1, wantedColumn_};
            return true;
        case K::MoveToPreviousLine:
            to = {to.line - 1, wantedColumn_};
            return true;
        case K::MoveToNextPage:
            to = {to.line + pageLines(), wantedColumn_};
            return true;
        case K::MoveToPreviousPage:
            to = {to.line - pageLines(), wantedColumn_};
            return true;
        case K::MoveToStartOfLine:
            to.column = 0;
            return true;
        case K::MoveToEndOfLine:
            to.column = length;
            return true;
        case K::MoveToStartOfDocument:
            to = {};
            return true;
        case K::MoveToEndOfDocument:
            to = {lineCount() - 1, static_cast<int>(lineText(lineCount() - 1).size())};
            return true;
        case K::MoveToNextWord:
            // At a line's end the word move crosses to the next line's start instead of staying
            // put.
            to = to.column >= length && to.line + 1 < lineCount() ? Position{to.line + 1, 0} : wordEnd(to);
            return true;
        case K::MoveToPreviousWord:
            // At column 0 the word move goes back to the previous line's end.
            to = to.column == 0 && to.line > 0 ? Position{to.line - 1, static_cast<int>(lineText(to.line - 1).size())}
                                               : wordStart(to);
            return true;
        default:
            return false;
    }
}

// Copy and select-all are checked first because they are not movements. Any other key that moves
// nothing is ignored so that it reaches the parent.
void CalcTextView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    Position to;
    bool select = false;
    if (!movedCaret(event, to, select)) {
        // Esc, Enter and the rest belong to the window.
        event->ignore();
        return;
    }
    const int key = event->key();
    // Page keys move the view by the lines the caret moves.
    if (key == Qt::Key_PageUp || key == Qt::Key_PageDown)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + to.line - caret_.line);
    // The view is scrolled before setCaret, so ensureCaretVisible usually finds the caret already
    // in view and the caret keeps its row on screen; the bar clamps its own value at either end.
    setCaret(to, select);
    // Only after Up, Down or the page keys does wantedColumn_ stay put; every other move sets it
    // to the new column.
    const bool vertical = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    if (!vertical) wantedColumn_ = caret_.column;
    event->accept();
}

// A shift-click stretches the existing selection, and a plain click collapses it at the clicked
// position. selecting_ lets later moves with the left button drag the caret.
void CalcTextView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    setFocus(Qt::MouseFocusReason);
    const Position at = positionAt(event->position().toPoint());
    setCaret(at, event->modifiers() & Qt::ShiftModifier);
    wantedColumn_ = caret_.column;
    selecting_ = true;
    lastMouse_ = event->position().toPoint();
}

void CalcTextView::mouseMoveEvent(QMouseEvent* event) {
    if (!selecting_ || !(event->buttons() & Qt::LeftButton)) return;
    lastMouse_ = event->position().toPoint();
    // The anchor stays where the press left it.
    setCaret(positionAt(lastMouse_), true);
    // Beyond the view's edge the text keeps scrolling while the button is held.
    if (viewport()->rect().contains(lastMouse_)) {
        dragTimer_.stop();
    } else if (!dragTimer_.isActive()) {
        // Every 50 ms, dragScroll moves the view by one line and moves the caret.
        dragTimer_.start(50, this);
    }
}

// On release, a selection of at most kMouseSelectionCopy bytes also goes to the selection
// clipboard when the platform has one; it is read without a progress callback.
void CalcTextView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    selecting_ = false;
    dragTimer_.stop();
    QClipboard* clipboard = QApplication::clipboard();
    if (hasSelection() && clipboard->supportsSelection() &&
        file_->bytesBetween(selectionStart(), selectionEnd()) <= kMouseSelectionCopy) {
        QByteArray utf8;
        file_->readText(selectionStart(), selectionEnd(), utf8);
        clipboard->setText(QString::fromUtf8(utf8), QClipboard::Selection);
    }
}

// Only word characters around the clicked position are taken; on a separator both ends stay at
// that position and nothing is selected.
void CalcTextView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const Position at = positionAt(event->position().toPoint());
    const QString text = lineText(at.line);
    Position start = at, end = at;
    while (start.column > 0 && IsWordCharacter(text[start.column - 1])) --start.column;
    while (end.column < text.size() && IsWordCharacter(text[end.column])) ++end.column;
    anchor_ = start;
    setCaret(end, true);
}

// Scrolls one line towards the pointer when it is above or below the view, then moves the caret
// under the pointer with y clamped into the view. At the top edge positionAt still gives the line
// above the first one shown, so ensureCaretVisible scrolls that line in as well.
void CalcTextView::dragScroll() {
    const QRect area = viewport()->rect();
    QScrollBar* bar = verticalScrollBar();
    if (lastMouse_.y() < area.top()) bar->setValue(bar->value() - 1);
    if (lastMouse_.y() > area.bottom()) bar->setValue(bar->value() + 1);
    const QPoint inside(lastMouse_.x(), std::clamp(lastMouse_.y(), area.top(), area.bottom()));
    setCaret(positionAt(inside), true);
}

// The menu runs modally until it closes; Copy is disabled without a selection, and both entries
// call the same methods as their keys.
void CalcTextView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copy = menu.addAction("Копировать", QKeySequence::Copy, this, [this] { copySelection(); });
    copy->setEnabled(hasSelection());
    menu.addAction("Выделить все", QKeySequence::SelectAll, this, [this] { selectAll(); });
    menu.exec(event->globalPos());
}

// The caret toggles after each half of the platform's flash time. A flash time of zero or less, or
// a missing focus, stops the timer and leaves the caret shown.
void CalcTextView::restartBlink() {
    caretShown_ = true;
    const int flash = QApplication::cursorFlashTime();
    if (hasFocus() && flash > 0) {
        blinkTimer_.start(flash / 2, this);
    } else {
        blinkTimer_.stop();
    }
}

void CalcTextView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    restartBlink();
    viewport()->update();
}

void CalcTextView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    // paintEvent draws no caret without focus; the repaint removes it.
    blinkTimer_.stop();
    viewport()->update();
}

// Both timers are told apart by id, and any other timer goes to the base class.
void CalcTextView::timerEvent(QTimerEvent* event) {
    if (event->timerId() == blinkTimer_.timerId()) {
        caretShown_ = !caretShown_;
        viewport()->update();
    } else if (event->timerId() == dragTimer_.timerId()) {
        dragScroll();
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

// Returns true when there is nothing to copy as well as after a copy, and false only when readText
// reports failure on the progress path. Example of the progress value: 3 MiB done of 12 MiB gives
// 3 * 100 / 12 = 25, computed in 64 bits before the cast. The clipboard takes ownership of the
// QMimeData.
bool CalcTextView::copySelection() {
    if (!file_ || !hasSelection()) return true;
    const Position from = selectionStart(), to = selectionEnd();
    QByteArray utf8;
    bool copied = true;
    if (file_->bytesBetween(from, to) > kCopyWithProgress) {
        const QString text = "Идет процесс. Подождите пожалуйста...";
        ShowProgress(1, 0, kProgressMaximum, true, text);
        // The callback returns ShowProgress's result to readText on each report.
        copied = file_->readText(from, to, utf8, [&text](qint64 done, qint64 total) {
            return ShowProgress(0, static_cast<int>(done * kProgressMaximum / total), kProgressMaximum, true, text);
        });
        ShowProgress(-1, 0, 0, false, text);
    } else {
        file_->readText(from, to, utf8);
    }
    if (!copied) return false;
    // The text goes as UTF-8 bytes: half the memory of a string of the same text.
    auto* mime = new QMimeData;
    mime->setData("text/plain", utf8);
    QApplication::clipboard()->setMimeData(mime);
    return true;
}
