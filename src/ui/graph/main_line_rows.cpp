// Drawing the rows of the main-line list.
#include "graph/main_line_rows.h"

#include <QPainter>
#include <algorithm>

namespace {
constexpr int kRowFontPoints = 9;
constexpr int kTextInset = 2;           // px from the cell's left and top edges
constexpr int kNarrowestCharacter = 6;  // px: what a character takes at least
}  // namespace

QFont MainLineRows::rowFont(const QFont& base) {
    QFont font = base;
    font.setPointSize(kRowFontPoints);
    return font;
}

int MainLineRows::charactersPerLine(const QFont& base, int width) {
    // The row's characters are digits and "-", and the Cyrillic of the most-loaded mark: the widest of a digit and
    // an average character decides, so that a text line fits its column in any font.
    const QFontMetrics metrics(rowFont(base));
    const int character =
        std::max({kNarrowestCharacter, metrics.horizontalAdvance(QLatin1Char('0')), metrics.averageCharWidth()});
    return std::max(1, width / character);
}

void MainLineRows::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    painter->save();
    const bool chosen = option.state & QStyle::State_Selected;
    painter->fillRect(option.rect, chosen ? kChosenRowColour : option.palette.color(QPalette::Base));
    painter->setFont(rowFont(option.font));
    painter->setPen(option.palette.color(QPalette::Text));
    const QFontMetrics metrics(painter->font());
    int top = option.rect.top() + kTextInset;
    for (const QString& line : index.data(kRowLinesRole).toStringList()) {
        painter->drawText(QPoint(option.rect.left() + kTextInset, top + metrics.ascent()), line);
        top += kRowLineStep;
    }
    painter->restore();
}
