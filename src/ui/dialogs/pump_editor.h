// PumpEditor, the editor of a booster pump or an additional resistance at a node.
#pragma once

#include <QDialog>
#include <QGroupBox>
#include <functional>

#include "model/entered_records.h"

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

class PumpEditor : public QDialog {
    Q_OBJECT
public:
    // `schemeKind` is asked at every showing. In change mode the dialog shows the current record of scheme.devices;
    // it never writes the table itself.
    PumpEditor(Scheme& scheme, std::function<SchemeKind()> schemeKind, QWidget* parent = nullptr);

    // Add mode (a new record, under the caption "Добавление нового насоса") or change mode (the current record, under
    // "Изменение характеристик насоса"); set before every showing.
    void setMode(EditMode mode);
    EditMode mode() const { return mode_; }

    void clearFields();
    // The place choice only in a two-pipe scheme.
    void showFieldsForScheme();
    // Captions for a pump or for an additional resistance, after kindChoice.
    void showCaptionsForKind();
    EnteredDevice entry() const;

    ChoicePair* kindChoice;  // kind: pump or additional resistance
    QLabel* nodeLabel;
    NumberEdit* nodeEdit;  // node
    QLabel* headLabel;
    NumberEdit* headEdit;       // head or resistance, m
    ChoicePair* placeChoice;    // place: supply or return pipe
    QPushButton* saveButton;    // "Записать"
    QPushButton* cancelButton;  // "Отмена"

protected:
    void showEvent(QShowEvent* event) override;

private:
    void acceptIfValid();
    QWidget* editOf(DeviceField field) const;

    Scheme& scheme_;
    EditMode mode_ = EditMode::Add;
    std::function<SchemeKind()> schemeKind_;
};
