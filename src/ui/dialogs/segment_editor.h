// SegmentEditor, the segment editor: nodes, supply and return pipe of one segment, with the roughness table.
#pragma once

#include <QDialog>
#include <functional>

#include "model/entered_records.h"

class NumberEdit;
class PipeChooser;
class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;
class RoughnessTable;

class SegmentEditor : public QDialog {
    Q_OBJECT
public:
    // `schemeKind` tells the main window's kind of scheme each time it is asked. In change mode the dialog shows the
    // current record of scheme.segments; it never writes the table itself.
    SegmentEditor(Scheme& scheme, std::function<SchemeKind()> schemeKind, QWidget* parent = nullptr);

    // Add mode (a new record, under the caption "Добавление нового участка схемы") or change mode (the current record,
    // under "Изменение характеристик участка схемы"); set before every showing.
    void setMode(EditMode mode);
    EditMode mode() const { return mode_; }

    // Fills the fields for the mode: zeros when adding, the current segment when changing.
    void clearFields();
    // Shows and hides the rows for the kind of scheme and the terminal mark; the window closes up around them.
    void showFieldsForScheme();
    // With sameReturnCheck set, the return pipe takes the supply pipe's values and is locked; otherwise unlocked.
    void syncReturnPipe();

    // What the fields hold, hidden fields included.
    EnteredSegment entry() const;
    RoughnessTable* roughnessTable() const { return roughnessTable_; }
    PipeChooser* pipeChooser() const { return pipeChooser_; }
    // "Труба…" of the supply (or return) pipe: a catalogue pipe's inner diameter, and its roughness when the user
    // ticks it, into the pipe's fields; F4 in the diameter field does the same.
    void choosePipe(bool supply);

    NumberEdit* inletNodeEdit;         // inlet node
    NumberEdit* outletNodeEdit;        // outlet node
    NumberEdit* supplyFlowEdit;        // supply flow, t/h
    NumberEdit* returnFlowEdit;        // return flow, t/h
    NumberEdit* supplyDiameterEdit;    // supply inner diameter, m
    NumberEdit* returnDiameterEdit;    // return inner diameter, m
    NumberEdit* supplyLengthEdit;      // supply length, m
    NumberEdit* returnLengthEdit;      // return length, m
    NumberEdit* supplyResistanceEdit;  // supply local resistances
    NumberEdit* returnResistanceEdit;  // return local resistances
    NumberEdit* supplyRoughnessEdit;   // supply roughness, mm
    NumberEdit* returnRoughnessEdit;   // return roughness, mm
    QCheckBox* sameReturnCheck;        // return pipe the same as the supply pipe
    QCheckBox* terminalCheck;          // terminal segment
    QPushButton* saveButton;           // "Записать"
    QPushButton* cancelButton;         // "Отмена"
    QPushButton* roughnessButton;      // roughness table
    QPushButton* supplyPipeButton;     // "Труба…" beside the supply diameter
    QPushButton* returnPipeButton;     // "Труба…" beside the return diameter

    // Where the sunken panel round the fields is drawn.
    QRect panel() const;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // One line of the form: its caption (none for a check box), its control and the button beside it, if any.
    struct Row {
        QLabel* label = nullptr;
        QWidget* field = nullptr;
        QWidget* button = nullptr;
    };
    enum RowId { Nodes, Same, Dp, Do, Lp, Lo, Terminal, Gp, Go, Zp, Zo, Kp, Ko, RowCount };

    void createFields();
    QGridLayout* createRows();
    Row numberRow(NumberEdit* edit, const QString& caption, QWidget* button = nullptr);
    void setTabOrders();
    void acceptIfValid();
    NumberEdit* editOf(SegmentField field) const;
    void chooseRoughness();

    Scheme& scheme_;
    EditMode mode_ = EditMode::Add;
    std::function<SchemeKind()> schemeKind_;
    RoughnessTable* roughnessTable_;
    PipeChooser* pipeChooser_;
    Row rows_[RowCount];
    QLabel* nodeCaption_ = nullptr;
    QLabel* inletCaption_ = nullptr;
    QGridLayout* rowsLayout_ = nullptr;
};
