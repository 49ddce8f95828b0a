// GroupChange, the group change: chosen pipe parameters written to every segment marked in a list.
#pragma once

#include <QDialog>
#include <QStyledItemDelegate>
#include <functional>

#include "model/scheme.h"
#include "model/scheme_codes.h"

class CheckCaption;
class MemTableModel;
class NumberEdit;
class PipeChooser;
class QCheckBox;
class QFrame;
class QHBoxLayout;
class QPushButton;
class QTableView;

// Paints the mark column of the segment list: a picture for a marked and one for an unmarked segment.
class SegmentMarkDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The 16x16 pictures: a ticked box for a marked segment, an empty box otherwise.
    static QPixmap markPicture(bool marked);
    // Left edge of a picture `pictureWidth` wide centred in a cell from `left` to `right` (exclusive).
    static int pictureLeft(int left, int right, int pictureWidth);
};

class GroupChange : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRows = 8;

    // The list works on scheme.segments itself, so moving in it moves the main window's current segment.
    // `schemeKind` is asked at every showing: the return-pipe rows are for a two-pipe scheme.
    GroupChange(Scheme& scheme, std::function<SchemeKind()> schemeKind, QWidget* parent = nullptr);

    // The current segment's values into the eight fields; all eight boxes unticked.
    void clearFields();
    // Fields enabled by their boxes; the return-pipe rows only in a two-pipe scheme, the window fitted to the rows.
    void showFieldsForScheme();

    // Row `row` (1..8) of the parameters.
    QCheckBox* checkBox(int row) const { return checkBoxes_[row - 1]; }
    NumberEdit* edit(int row) const { return edits_[row - 1]; }
    // Turns the mark of the current segment over.
    void toggleCurrentMark();
    // "Труба…" of the supply (row 3) or return (row 4) diameter: a catalogue pipe's inner diameter into the row,
    // and its roughness into row 7 or 8 when the user ticks it; the rows written are ticked.
    void choosePipe(bool supply);
    PipeChooser* pipeChooser() const { return pipeChooser_; }

    QTableView* segmentList;
    QFrame* parameterFrame;
    QPushButton* saveButton;         // "Записать"
    QPushButton* cancelButton;       // "Отмена"
    QPushButton* markAllButton;      // "Отметить все"
    QPushButton* unmarkAllButton;    // "Снять отметку у всех"
    QPushButton* invertMarksButton;  // "Инвертировать выделение"
    QPushButton* supplyPipeButton;   // "Труба…" beside the supply diameter
    QPushButton* returnPipeButton;   // "Труба…" beside the return diameter

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class MarkAll { Set, Clear, Invert };
    void createSegmentList();
    void createParameterRows();
    void createButtons();
    void connectPipeChoice();
    QHBoxLayout* markButtonRow();
    void layOut();
    void setTabOrderOnScreen();
    // The window as wide as the rows want with each caption on one line, narrower on a small screen (the captions
    // then wrap), and as high as that width needs.
    void fitToScreen();
    void setMarks(MarkAll how);
    void toggleClickedMark(const QModelIndex& index);
    void writeChosenParameters();
    int writeMarkedSegments(const QList<int>& rows);

    Scheme& scheme_;
    std::function<SchemeKind()> schemeKind_;
    MemTableModel* model_;
    QCheckBox* checkBoxes_[kRows];
    CheckCaption* captions_[kRows];
    NumberEdit* edits_[kRows];
    PipeChooser* pipeChooser_;
};
