// TPotreb, the consumer editor: name, node, connection scheme, flow, resistance, mixing coefficient, height.
#pragma once

#include <QDialog>

#include "dialogs/editor_records.h"

class NumberEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TPotreb : public QDialog {
    Q_OBJECT
public:
    // In change mode the dialog shows the current record of scheme.Abonent; it never writes the table itself.
    explicit TPotreb(Scheme& scheme, QWidget* parent = nullptr);

    // Fills the fields for the mode and shows the mixing-coefficient row for the elevator only.
    void ObnulPolei();
    ConsumerEntry entry() const;

    QLineEdit* Edit1;           // name
    NumberEdit* CurrencyEdit1;  // node
    QComboBox* ComboBox1;       // connection scheme
    NumberEdit* CurrencyEdit2;  // flow through the device, t/h
    NumberEdit* CurrencyEdit3;  // resistance, m
    NumberEdit* CurrencyEdit4;  // mixing coefficient
    NumberEdit* CurrencyEdit5;  // building height, m
    QLabel* Label3;             // caption of the mixing coefficient
    QPushButton* BitBtn1;       // "Записать"
    QPushButton* BitBtn2;       // "Отмена"

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ComboBox1Change();
    void BitBtn1Click();
    bool fieldsRefused();
    bool duplicateName() const;

    Scheme& scheme_;
};
