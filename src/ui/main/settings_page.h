// The settings tab "1. Настройки расчета": the controls that hold the Param record and feed the calculation.
#pragma once

#include <QGroupBox>
#include <QWidget>

#include "model/calc_settings.h"

class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class NumberEdit;

// A captioned group of radio buttons in `columns` columns, with an item index.
class ChoiceGroup : public QGroupBox {
    Q_OBJECT
public:
    ChoiceGroup(const QString& name, const QString& caption, const QStringList& items, int columns, QWidget* parent);

    int itemIndex() const;
    // Selects item `index`; emits itemClicked only when `notify` is set (the program's own changes do not).
    void setItemIndex(int index, bool notify = false);
    QRadioButton* item(int index) const;
    int count() const;
    // Puts `widget` right of item `index` (of a one-column group), in the page's font.
    void placeBesideItem(int index, QWidget* widget);

signals:
    void itemClicked(int index);  // the user (or the program, when asked to notify) picked an item

private:
    QButtonGroup* buttons_;
    QGridLayout* grid_;
};

class SettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPage(QWidget* parent = nullptr);

    // The values as the controls show them (what the scheme file stores and the calculation reads).
    CalcSettings values() const;
    // Fills the controls without counting it as an edit (loading a scheme).
    void setValues(const CalcSettings& s);

    // The visibility rules of refreshFromSettings for the controls of this page; the controls below a hidden one
    // close up.
    void applyVisibility();

    ChoiceGroup* schemeKindChoice;      // kind of scheme
    ChoiceGroup* consumersChoice;       // with or without consumers
    ChoiceGroup* returnMethodChoice;    // return-pipe method
    NumberEdit* outletHeadEdit;         // outlet head of the network pump, m
    NumberEdit* pumpNodeEdit;           // node of the network pump
    NumberEdit* inletHeadEdit;          // inlet head of the network pump, m
    NumberEdit* supplyTemperatureEdit;  // supply temperature, degrees C
    NumberEdit* returnTemperatureEdit;  // return temperature, degrees C
    QCheckBox* heatCheck;               // compute the heat received by consumers
    QLabel* pumpNodeLabel;
    QLabel* outletHeadLabel;
    QLabel* supplyTemperatureLabel;
    QLabel* returnTemperatureLabel;
    QPushButton* nextButton;  // "Далее"

signals:
    // A choice or the check box was clicked: the mark is set and the window refreshes.
    void choiceChanged();
    // A character key was typed in one of the numeric edits.
    void valueTyped();

private:
    void setTabOrderOnScreen();
    void layOutControls();
};
