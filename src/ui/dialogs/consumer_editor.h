// ConsumerEditor, the consumer editor: name, node, connection scheme, flow, resistance, mixing coefficient, height.
#pragma once

#include <QDialog>

#include "model/entered_records.h"

class NumberEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class ConsumerEditor : public QDialog {
    Q_OBJECT
public:
    // In change mode the dialog shows the current record of scheme.consumers; it never writes the table itself.
    explicit ConsumerEditor(Scheme& scheme, QWidget* parent = nullptr);

    // Add mode (a new record, under the caption "Добавление нового потребителя") or change mode (the current record,
    // under "Изменение потребителя"); set before every showing.
    void setMode(EditMode mode);
    EditMode mode() const { return mode_; }

    // Fills the fields for the mode and shows the mixing-coefficient row for the elevator only.
    void clearFields();
    EnteredConsumer entry() const;

    QLineEdit* nameEdit;             // name
    NumberEdit* nodeEdit;            // node
    QComboBox* connectionList;       // connection scheme
    NumberEdit* flowEdit;            // flow through the device, t/h
    NumberEdit* resistanceEdit;      // resistance, m
    NumberEdit* mixingEdit;          // mixing coefficient
    NumberEdit* buildingHeightEdit;  // building height, m
    QLabel* mixingLabel;             // caption of the mixing coefficient
    QPushButton* saveButton;         // "Записать"
    QPushButton* cancelButton;       // "Отмена"

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMixingRow();
    void acceptIfValid();

    Scheme& scheme_;
    EditMode mode_ = EditMode::Add;
};
