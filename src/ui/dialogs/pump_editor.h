// TNaso, the editor of a booster pump or an additional resistance at a node.
#pragma once

#include <QDialog>
#include <QGroupBox>
#include <functional>

#include "dialogs/editor_records.h"

class NumberEdit;
class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;

// A framed pair of choices side by side, with an item index like the radio groups of the other windows.
class ChoicePair : public QGroupBox {
    Q_OBJECT
public:
    ChoicePair(const QString& name, const QString& first, const QString& second, QWidget* parent);
    int itemIndex() const;
    void setItemIndex(int index);
    QRadioButton* item(int index) const;

signals:
    void itemClicked(int index);

private:
    QButtonGroup* buttons_;
};

class TNaso : public QDialog {
    Q_OBJECT
public:
    // `schemeKind`: 0 one-pipe, 1 two-pipe, asked at every showing. In change mode the dialog shows the current
    // record of scheme.Nasos; it never writes the table itself.
    TNaso(Scheme& scheme, std::function<int()> schemeKind, QWidget* parent = nullptr);

    void ObnulPolei();
    // The place choice only in a two-pipe scheme; the buttons below the last row shown.
    void VidimostPolei();
    // Captions for a pump or for an additional resistance, after RadioGroup2.
    void RadioGroup2Click();
    PumpEntry entry() const;

    ChoicePair* RadioGroup2;  // kind: pump or additional resistance
    QLabel* Label1;
    NumberEdit* CurrencyEdit1;  // node
    QLabel* Label2;
    NumberEdit* CurrencyEdit2;  // head or resistance, m
    ChoicePair* RadioGroup1;    // place: supply or return pipe
    QPushButton* BitBtn1;       // "Записать"
    QPushButton* BitBtn2;       // "Отмена"

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BitBtn1Click();

    Scheme& scheme_;
    std::function<int()> schemeKind_;
};
