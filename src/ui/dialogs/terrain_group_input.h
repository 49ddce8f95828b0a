// TRelefGrup, the group input of one terrain height for a range of nodes of the terrain-heights table.
#pragma once

#include <QDialog>

#include "model/mem_table.h"

class NumberEdit;
class QLineEdit;
class QPushButton;

class TRelefGrup : public QDialog {
    Q_OBJECT
public:
    // Works on `visota`, the node table of the terrain-heights window. The fields keep their values between uses.
    explicit TRelefGrup(MemTable& visota, QWidget* parent = nullptr);

    NumberEdit* CurrencyEdit1;  // height, m (whole metres)
    QLineEdit* Edit1;           // first node of the range
    QLineEdit* Edit2;           // last node of the range
    QPushButton* BitBtn1;       // "Записать"
    QPushButton* BitBtn2;       // "Выход"

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Gives the height to every node between the two bounds (either order, both included) and closes with OK.
    void BitBtn1Click();

    MemTable& visota_;
};
