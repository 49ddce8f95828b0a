// Building blocks shared by the data-entry dialogs: named fields, labels and buttons, node numbers.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <cstdint>

class NumberEdit;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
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

// The whole part of a field's value as a node number (the fields hold at most nine digits).
int32_t WholePart(double value);

// The width in pixels that `text` takes in `widget`'s font.
int TextWidth(const QWidget* widget, const QString& text);
