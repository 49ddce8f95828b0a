// CalcTextView: the calculation text on screen, painted line by line from its file, with a caret, a selection and
// the keys and mouse of a read-only text box; only the lines in view are read and decoded.
#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QStringList>

#include "results/calc_text_file.h"

class CalcTextView : public QAbstractScrollArea {
    Q_OBJECT
public:
    using Position = CalcTextFile::Position;

    explicit CalcTextView(QWidget* parent = nullptr);

    // The text to show (kept by reference; null shows nothing). The caret goes to the start, the selection and
    // the scrolling are reset; call it again after the file was opened or closed.
    void setTextFile(const CalcTextFile* file);

    Position caret() const { return caret_; }
    bool hasSelection() const { return anchor_ != caret_; }
    // The selection's ends in text order (equal when nothing is selected).
    Position selectionStart() const { return std::min(anchor_, caret_); }
    Position selectionEnd() const { return std::max(anchor_, caret_); }
    // Moves the caret; with `keepAnchor` the selection stretches from where it began.
    void setCaret(Position position, bool keepAnchor = false);
    void selectAll();

    int firstVisibleLine() const;
    // Lines that fit whole in the view (at least one).
    int pageLines() const;
    // Puts the caret at the start of `line` and scrolls the line to the top of the view, as far as the text goes.
    void showLineAtTop(int line);

    // Copies the selection to the clipboard as text; a large one shows the progress window, whose cancel button
    // or Esc stop it (false: nothing copied).
    bool copySelection();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    int lineCount() const;
    // Line `n` as shown, from the lines kept for painting when it is among them.
    QString lineText(int n) const;
    // Keeps the lines around [first, first + count) decoded.
    void keepLines(int first, int count) const;
    void updateScrollBars();
    void ensureCaretVisible();
    // The text position under a point of the viewport.
    Position positionAt(const QPoint& point) const;
    int columnAt(const QString& text, int x) const;
    int xOfColumn(const QString& text, int column) const;
    int lineHeight() const;
    // The caret after a movement key, or the caret itself when `event` moves nothing.
    bool movedCaret(QKeyEvent* event, Position& to, bool& select) const;
    Position wordStart(Position p) const;
    Position wordEnd(Position p) const;
    void restartBlink();
    void dragScroll();

    const CalcTextFile* file_ = nullptr;
    Position caret_, anchor_;
    int wantedColumn_ = 0;  // where Up and Down try to keep the caret
    bool caretShown_ = true;
    bool selecting_ = false;
    QPoint lastMouse_;
    QBasicTimer blinkTimer_, dragTimer_;
    mutable int keptFirst_ = 0;
    mutable QStringList keptLines_;
};
