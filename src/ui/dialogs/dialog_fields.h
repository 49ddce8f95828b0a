// Building blocks shared by the data-entry dialogs: named fields, labels and buttons, rows and button rows of their
// layouts, node numbers.
#pragma once

#include <QLabel>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <initializer_list>

#include "model/scheme_fields.h"

class NumberEdit;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QPushButton;
class QTableView;
class QWidget;

// A numeric field named `name` showing `decimals` places when it has no focus (always that many when
// `fixedDecimals`); `decimals` 0 makes it a whole-number field of at most nine digits, shown without grouping.
NumberEdit* MakeNumberEdit(QWidget* parent, const QString& name, int decimals, bool fixedDecimals = true);

QLabel* MakeLabel(QWidget* parent, const QString& text, const QString& name = {});

// A push button the dialog places itself; `tabStop` false keeps it out of the Tab order (still clickable).
QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text, bool tabStop = true);

// Rows of a form: each caption at the left, its field right-aligned in the column of fields. A field stays where it
// is while its row is hidden, so that the form does not jump.
QGridLayout* FieldRows(const QList<QPair<QLabel*, QWidget*>>& rows);

// The dialog's closing buttons side by side in the middle, each at least 110 x 30 pixels.
QHBoxLayout* CentredButtons(const QList<QPushButton*>& buttons);
// The same at the right edge.
QHBoxLayout* RightButtons(const QList<QPushButton*>& buttons);

// A numeric field as wide as `digits` digits of its font (a line edit of its own asks for some seventeen letters).
void FitDigits(QWidget* field, int digits);

// A label on one line where the window has room for it, wrapped onto more lines where it has not.
class WrappingLabel : public QLabel {
    Q_OBJECT
public:
    WrappingLabel(const QString& text, QWidget* parent);
    // The text on one line; the layout narrows the label (and lets it wrap) where the window has no room for that.
    QSize sizeHint() const override;
};

// The caption of a check box as a label of its own beside it, wrapping where the window is narrow (a check box's own
// caption never wraps). A click on it ticks the box, as a click on the box's own caption does.
class CheckCaption : public WrappingLabel {
    Q_OBJECT
public:
    CheckCaption(QCheckBox* box, const QString& text, QWidget* parent);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QCheckBox* box_;
};

// Each column of `grid` at least as wide as its stated width (pixels, in column order) and as its heading and cells
// need in the grid's font; rows at least `rowHeight` high and high enough for the font.
void FitColumns(QTableView* grid, std::initializer_list<int> statedWidths, int rowHeight);

// The whole part of a field's value as a node number (the fields hold at most nine digits).
int32_t WholePart(double value);

// The width in pixels that `text` takes in `widget`'s font.
int TextWidth(const QWidget* widget, const QString& text);

// The stored name of a field, for the grids, whose columns name their fields.
template <typename F>
QString StoredFieldName(F field) {
    const std::string_view name = StoredName(field);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}
