// The rows of the main-line list: each line's node numbers wrapped over the row, the chosen row in sky blue.
#pragma once

#include <QColor>
#include <QStyledItemDelegate>

class QTableWidget;

// Colour of the chosen row.
inline const QColor kChosenRowColour{166, 202, 240};  // sky blue

// Height of one text line of a row, and the step from one drawn text line to the next, px.
constexpr int kRowLineHeight = 20;
constexpr int kRowLineStep = 17;

// Draws a row from the text lines its item keeps under kRowLinesRole (a QStringList): 2 px in from the cell's left
// and top edges, kRowLineStep apart, in a 9-point font, over sky blue when the row is chosen.
class MainLineRows : public QStyledItemDelegate {
public:
    static constexpr int kRowLinesRole = Qt::UserRole + 1;

    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The font the rows are drawn in.
    static QFont rowFont(const QFont& base);
    // How many characters of node numbers a text line of a column `width` px wide holds in that font.
    static int charactersPerLine(const QFont& base, int width);
};
