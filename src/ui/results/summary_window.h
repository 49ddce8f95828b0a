// SummaryWindow, the "Результаты расчета" window: the title of the calculation's outcome and its coloured message
// lines.
#pragma once

#include <QDialog>

#include "calc/calc_summary.h"

class QLabel;
class QTextEdit;

class SummaryWindow : public QDialog {
    Q_OBJECT
public:
    explicit SummaryWindow(QWidget* parent = nullptr);

    // Fills the window from `summary`: each line in red or black, the title in blue with the tick after a
    // successful calculation, in red with the stop sign otherwise.
    void fill(const CalcSummary& summary);
    // Fills the window and shows it modally (help topic "shag6"); Esc or "Ок" closes it.
    void showSummary(const CalcSummary& summary);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* successPicture_;
    QLabel* failurePicture_;
    QLabel* title_;
    QTextEdit* lines_;
};
