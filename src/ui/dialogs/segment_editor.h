// TShema, the segment editor: nodes, supply and return pipe of one segment, with the roughness table.
#pragma once

#include <QDialog>
#include <functional>

#include "dialogs/editor_records.h"

class NumberEdit;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class TSher;

class TShema : public QDialog {
    Q_OBJECT
public:
    // `schemeKind` tells the main window's kind of scheme each time it is asked: 0 one-pipe, 1 two-pipe.
    // In change mode the dialog shows the current record of scheme.Shem; it never writes the table itself.
    TShema(Scheme& scheme, std::function<int()> schemeKind, QWidget* parent = nullptr);

    // Fills the fields for the mode: zeros when adding, the current segment when changing.
    void ObnulPolei();
    // Shows, hides and places the rows for the kind of scheme and the terminal mark; sets the window height.
    void VidimostPolei();
    // With CheckBox1 set, the return pipe takes the supply pipe's values and is locked; otherwise unlocked.
    void Uravnit();

    // What the fields hold, hidden fields included.
    SegmentEntry entry() const;
    TSher* roughnessTable() const { return sher_; }

    NumberEdit* CurrencyEdit1;   // inlet node
    NumberEdit* CurrencyEdit2;   // outlet node
    NumberEdit* CurrencyEdit3;   // supply flow, t/h
    NumberEdit* CurrencyEdit4;   // return flow, t/h
    NumberEdit* CurrencyEdit5;   // supply inner diameter, m
    NumberEdit* CurrencyEdit6;   // return inner diameter, m
    NumberEdit* CurrencyEdit7;   // supply length, m
    NumberEdit* CurrencyEdit8;   // return length, m
    NumberEdit* CurrencyEdit9;   // supply local resistances
    NumberEdit* CurrencyEdit10;  // return local resistances
    NumberEdit* CurrencyEdit11;  // supply roughness, mm
    NumberEdit* CurrencyEdit12;  // return roughness, mm
    QCheckBox* CheckBox1;        // return pipe the same as the supply pipe
    QCheckBox* CheckBox2;        // terminal segment
    QPushButton* BitBtn1;        // "Записать"
    QPushButton* BitBtn2;        // "Отмена"
    QPushButton* BitBtn3;        // roughness table
    QFrame* Bevel1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // One line of the form: its caption and its control, placed together.
    struct Row {
        QLabel* label = nullptr;  // none for the check boxes
        QWidget* field = nullptr;
        int height = 0;
    };
    enum RowId { Nodes, Same, Dp, Do, Lp, Lo, Terminal, Gp, Go, Zp, Zo, Kp, Ko, RowCount };

    void createRows();
    Row numberRow(NumberEdit* edit, const QString& caption);
    void placeRow(RowId id, int top);
    void CheckBox1Click();
    void BitBtn1Click();
    void BitBtn3Click();
    bool fieldsRefused();
    bool duplicateSegment() const;

    Scheme& scheme_;
    std::function<int()> schemeKind_;
    TSher* sher_;
    Row rows_[RowCount];
    QLabel* nodeCaption_ = nullptr;
    QLabel* inletCaption_ = nullptr;
    int editLeft_ = 0;
};
