// The numeric edit of every form: digits, one "." and a leading "-"; shows its display format when not focused.
#include "common/number_edit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <charconv>

#include "model/number_format.h"

QString NumberDisplayText(double value, int decimals, bool fixedDecimals) {
    QString text = QString::fromStdString(FormatNumber(decimals, 0, value));
    if (text == "-") {
        // FormatNumber writes a lone "-" for zero; a field shows the digit.
        return fixedDecimals && decimals > 0 ? "0." + QString(decimals, '0') : "0";
    }
    const bool plainDecimal = text.contains('.') && !text.contains('E');
    if (!fixedDecimals && plainDecimal) {
        while (text.endsWith('0')) text.chop(1);
        if (text.endsWith('.')) text.chop(1);
    }
    return text;
}

namespace {

// The shortest plain decimal text that reads back as `value` ("0.1", "1234.5", "0.00001").
QString EditText(double value) {
    if (value == 0) return "0";
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc()) return "0";
    return QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer));
}

}  // namespace

NumberEdit::NumberEdit(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight);
    applyValidator();
    connect(this, &QLineEdit::textEdited, this, &NumberEdit::takeUserText);
    showDisplayText();
}

double NumberEdit::value() const {
    return value_;
}

void NumberEdit::setValue(double v) {
    value_ = v;
    if (editing_) {
        showEditText();
    } else {
        showDisplayText();
    }
}

void NumberEdit::setDisplayDecimals(int decimals, bool fixedDecimals) {
    decimals_ = decimals;
    fixedDecimals_ = fixedDecimals;
    if (!editing_) showDisplayText();
}

void NumberEdit::setIntegerOnly(bool integerOnly) {
    integerOnly_ = integerOnly;
    applyValidator();
}

void NumberEdit::setGrouped(bool grouped) {
    grouped_ = grouped;
    if (!editing_) showDisplayText();
}

void NumberEdit::applyValidator() {
    const QString pattern = integerOnly_ ? "-?[0-9]*" : "-?[0-9]*(\\.[0-9]*)?";
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
}

void NumberEdit::takeUserText(const QString& text) {
    double parsed = 0;
    // A field left empty or holding only "-" or "." counts as zero.
    if (!ParseFloat(text.toStdString(), parsed)) parsed = 0;
    value_ = parsed;
    emit valueEdited();
}

void NumberEdit::showDisplayText() {
    QString text = NumberDisplayText(value_, decimals_, fixedDecimals_);
    if (!grouped_) text.remove('`');
    setText(text);
}

void NumberEdit::showEditText() {
    setText(EditText(value_));
}

void NumberEdit::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    // Coming back from a context menu or another window, the editing goes on as it was.
    if (editing_) return;
    editing_ = true;
    showEditText();
    // Entering a field other than by a click selects its value, so typing replaces it.
    if (e->reason() != Qt::MouseFocusReason) selectAll();
}

void NumberEdit::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // A context menu or another window taking the keyboard does not end the editing.
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason) return;
    editing_ = false;
    showDisplayText();
}

void NumberEdit::keyPressEvent(QKeyEvent* e) {
    bool consumed = false;
    emit keyPressedBefore(e->key(), &consumed);
    if (consumed) {
        e->accept();
        return;
    }
    if (e->text() == ",") {
        // The numeric keypad of a Russian layout types ","; the field's decimal point is ".".
        QKeyEvent dot(e->type(), Qt::Key_Period, e->modifiers(), ".");
        QLineEdit::keyPressEvent(&dot);
        e->setAccepted(dot.isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(e);
}
