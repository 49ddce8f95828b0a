// Building blocks shared by the data-entry dialogs: named fields, labels and buttons, rows and button rows of their
// layouts, node numbers.
#include "dialogs/dialog_fields.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
#include <cmath>

#include "common/number_edit.h"

// Every field is named and right-aligned. Only `decimals` 0 switches on whole-number input, so a
// field shown with 3 places still accepts more digits while it is being typed in.
NumberEdit* MakeNumberEdit(QWidget* parent, const QString& name, int decimals, bool fixedDecimals) {
    auto* edit = new NumberEdit(parent);
    edit->setObjectName(name);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setDisplayDecimals(decimals, fixedDecimals);
    if (decimals == 0) {
        edit->setIntegerOnly(true);
        edit->setGrouped(false);  // node numbers: format "0"
        edit->setMaxLength(10);   // a sign and nine digits: every such number fits a node number
    }
    return edit;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, const QString& name) {
    auto* label = new QLabel(text, parent);
    // An empty `name` leaves the label unnamed, so callers that only need a caption can omit it.
    if (!name.isEmpty()) label->setObjectName(name);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text, bool tabStop) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Qt::ClickFocus keeps the button out of the Tab chain, but a mouse click still gives it
    // focus.
    if (!tabStop) button->setFocusPolicy(Qt::ClickFocus);
    return button;
}

QGridLayout* FieldRows(const QList<QPair<QLabel*, QWidget*>>& rows) {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    // Column 0 takes all the spare width, so the captions widen with the window while each field
    // keeps its own width at the right edge.
    grid->setColumnStretch(0, 1);
    for (int r = 0; r < rows.size(); ++r) {
        const auto& [label, field] = rows[r];
        // With a buddy, a mnemonic in the caption (if it has one) moves focus to the field.
        label->setBuddy(field);
        for (QWidget* w : {static_cast<QWidget*>(label), field}) {
            QSizePolicy policy = w->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            w->setSizePolicy(policy);
        }
        grid->addWidget(label, r, 0);
        grid->addWidget(field, r, 1, Qt::AlignRight);
    }
    return grid;
}

namespace {

QHBoxLayout* ButtonRow(const QList<QPushButton*>& buttons, bool centred) {
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    // The leading stretch pushes the buttons right. The trailing stretch of equal weight, added
    // only when `centred`, balances it and centres them.
    row->addStretch(1);
    for (QPushButton* b : buttons) {
        // A button's minimum width is 110 px or its size hint, whichever is larger. For example, a
        // hint of 90 gives 110 and a hint of 140 keeps 140. Its minimum height is 30.
        b->setMinimumSize(std::max(110, b->sizeHint().width()), 30);
        row->addWidget(b);
    }
    if (centred) row->addStretch(1);
    return row;
}

}  // namespace

QHBoxLayout* CentredButtons(const QList<QPushButton*>& buttons) {
    return ButtonRow(buttons, true);
}

QHBoxLayout* RightButtons(const QList<QPushButton*>& buttons) {
    return ButtonRow(buttons, false);
}

void FitDigits(QWidget* field, int digits) {
    // For `digits` 8 the field is fixed to the width of ten '0' characters. A fixed width also
    // keeps the layout from stretching it.
    const QFontMetrics metrics(field->font());
    // Two more digits' room for the frame and the text margins.
    field->setFixedWidth(metrics.horizontalAdvance(QString(digits + 2, '0')));
}

WrappingLabel::WrappingLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setWordWrap(true);
}

QSize WrappingLabel::sizeHint() const {
    // The width is the text's one-line advance, plus `margin()` on both sides, the left and right
    // contents margins, and one spare pixel. The height is what word wrap needs at that width, so
    // the hint asks for the unwrapped label.
    const int width = QFontMetrics(font()).horizontalAdvance(text()) + 2 * margin() + contentsMargins().left() +
                      contentsMargins().right() + 1;
    return {width, heightForWidth(width)};
}

CheckCaption::CheckCaption(QCheckBox* box, const QString& text, QWidget* parent)
    : WrappingLabel(text, parent), box_(box) {
    // The buddy and the accessible name tie this caption to the box for keyboard mnemonics and for
    // assistive tools.
    setBuddy(box);
    box->setAccessibleName(text);
}

void CheckCaption::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left-button release inside the label counts, and only while the box is enabled.
    // Pressing, dragging out and releasing does nothing, as with a button's own click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && box_->isEnabled()) {
        box_->setFocus(Qt::MouseFocusReason);
        box_->click();
    }
    // The base handler still runs, so QLabel keeps its own release behaviour.
    QLabel::mouseReleaseEvent(event);
}

// Stated widths are matched to columns by position, and columns past the list are left as they
// are. Each column is first sized to its contents, then widened to its stated width if that is
// larger. For example, contents 70 and stated 90 give 90; contents 120 keep 120.
void FitColumns(QTableView* grid, std::initializer_list<int> statedWidths, int rowHeight) {
    int column = 0;
    for (int stated : statedWidths) {
        grid->resizeColumnToContents(column);
        grid->setColumnWidth(column, std::max(stated, grid->columnWidth(column)));
        ++column;
    }
    // Rows get the font height plus 4 when that exceeds `rowHeight`.
    grid->verticalHeader()->setDefaultSectionSize(std::max(rowHeight, grid->fontMetrics().height() + 4));
}

int32_t WholePart(double value) {
    // NaN and infinities give 0. Other values are truncated toward zero (-3.7 gives -3), then
    // clamped to the int32 range so the cast cannot overflow. For example, 3e9 gives 2147483647.
    if (!std::isfinite(value)) return 0;
    const double whole = std::trunc(value);
    if (whole > 2147483647.0) return 2147483647;
    // Written as -2147483647 - 1 because the literal 2147483648 does not fit an int.
    if (whole < -2147483648.0) return -2147483647 - 1;
    return static_cast<int32_t>(whole);
}

int TextWidth(const QWidget* widget, const QString& text) {
    return QFontMetrics(widget->font()).horizontalAdvance(text);
}
