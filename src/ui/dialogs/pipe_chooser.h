// PipeChooser, the "Труба…" chooser: a standard pipe picked from the catalogue by DN or outer diameter.
#pragma once

#include <QDialog>

#include "design/pipe_catalogue.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class PipeChooser : public QDialog {
    Q_OBJECT
public:
    explicit PipeChooser(QWidget* parent = nullptr);

    // Shows `catalogue` under `title` with the pipe of inner diameter `diameter` m chosen (or the smallest pipe
    // not narrower than it) and an empty filter; true when a pipe was chosen.
    bool choose(const PipeCatalogue& catalogue, double diameter, const QString& title);
    // The pipe chosen by the last choose() that returned true.
    const StandardPipe& chosenPipe() const { return chosen_; }
    // Whether the pipe's roughness is to be written too; the tick stays from one choice to the next.
    bool roughnessWanted() const;

    // Shows only the pipes whose DN or outer diameter begins with `text` ("200", "219", "219x6", "DN 15").
    void filterBy(const QString& text);
    // The catalogue index of the pipe selected in the list; -1 when none is.
    int selectedPipe() const;

    QLineEdit* filterEdit;
    QListWidget* pipeList;
    QCheckBox* roughnessCheck;
    QLabel* countLabel;
    QPushButton* chooseButton;  // "Выбрать"
    QPushButton* cancelButton;  // "Отмена"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void selectPipe(int index);
    void showSelection();
    void acceptSelected();

    std::vector<StandardPipe> pipes_;
    StandardPipe chosen_;
};
