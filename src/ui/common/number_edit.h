// The numeric edit of every form: digits, one "." and a leading "-"; shows its display format when not focused.
#pragma once

#include <QLineEdit>

class NumberEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NumberEdit(QWidget* parent = nullptr);

    double value() const;
    // Sets the value without emitting valueEdited (loading a record or the settings is not an edit).
    void setValue(double v);

    // Display when not focused: `decimals` places at most (trailing zeros dropped unless fixedDecimals),
    // thousands grouped with the grave accent. Defaults: 3 decimals, not fixed.
    void setDisplayDecimals(int decimals, bool fixedDecimals = false);
    // Integer-only fields (node numbers): no "." accepted.
    void setIntegerOnly(bool integerOnly);
    // Fields whose display format has no thousands separator (node numbers, format "0") show plain digits.
    void setGrouped(bool grouped);

signals:
    // The user changed the text (typing, deleting, pasting).
    void valueEdited();
    // Raw key-down before the edit handles it; a handler may consume the key (Enter/arrows between fields).
    void keyPressedBefore(int key, bool* consumed);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void showDisplayText();
    void showEditText();
    void applyValidator();
    void takeUserText(const QString& text);

    double value_ = 0;
    int decimals_ = 3;
    bool fixedDecimals_ = false;
    bool integerOnly_ = false;
    bool grouped_ = true;
    bool editing_ = false;  // the plain edit text is shown (the field has had the focus since it was left)
};

// The display text of `value`: `decimals` places (trailing zeros dropped unless `fixedDecimals`), thousands
// grouped with the grave accent, "0" for anything that rounds to zero.
QString NumberDisplayText(double value, int decimals, bool fixedDecimals);
