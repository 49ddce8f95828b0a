// DiameterSelectionDialog, "Подбор диаметров": the limits, the segments to size, a preview of every pipe's choice,
// and "Применить" writing the proposed diameters.
#pragma once

#include <QDialog>
#include <vector>

#include "design/diameter_selection.h"

class NumberEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

class DiameterSelectionDialog : public QDialog {
    Q_OBJECT
public:
    // The columns of the preview.
    enum Column {
        SegmentColumn,
        PipeColumn,
        FlowColumn,
        PresentColumn,
        ProposedColumn,
        DiameterColumn,  // the inner diameter proposed
        VelocityColumn,
        LossColumn,
        LimitColumn,
        ColumnCount
    };

    explicit DiameterSelectionDialog(Scheme& scheme, QWidget* parent = nullptr);

    // Shows the dialog for `settings` (as the settings tab shows them) with the limits remembered in `settingsFile`,
    // offering the `selectedRows` of the segment grid (0-based) besides all segments. "Применить" writes the
    // proposed diameters (modified and recalculation-needed marks set) and remembers the limits; returns the number
    // of segments changed, 0 after "Отмена".
    int run(const CalcSettings& settings, const QString& settingsFile, const std::vector<int>& selectedRows,
            const PipeCatalogue& catalogue);

    // Chooses the pipes anew for the limits and segments the dialog shows, and fills the preview.
    void refreshPreview();
    const DiameterSelection& selection() const { return selection_; }
    SelectionLimits limits() const;

    NumberEdit* maxLossMainEdit;
    NumberEdit* maxLossBranchEdit;
    NumberEdit* maxVelocityEdit;
    QRadioButton* allSegmentsRadio;
    QRadioButton* selectedSegmentsRadio;
    QTableWidget* previewTable;
    QLabel* summaryLabel;
    QPushButton* applyButton;   // "Применить"
    QPushButton* cancelButton;  // "Отмена"

private:
    QGroupBox* createLimits();
    QGroupBox* createScope();
    void createPreview();
    void layOut(QGroupBox* limitsBox, QGroupBox* scopeBox);
    void fillPreview();
    QString summaryText() const;
    void applyChoice();

    Scheme& scheme_;
    CalcSettings settings_;
    QString settingsFile_;
    std::vector<int> selectedRows_;
    const PipeCatalogue* catalogue_ = nullptr;
    DiameterSelection selection_;
    int applied_ = 0;
};
