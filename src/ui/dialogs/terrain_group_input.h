// TerrainGroupInput, the group input of one terrain height for a range of nodes of the terrain-heights table.
#pragma once

#include <QDialog>

#include "model/scheme_table.h"

class NumberEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class TerrainGroupInput : public QDialog {
    Q_OBJECT
public:
    // Works on `nodes`, the node table of the terrain-heights window. The fields keep their values between uses.
    explicit TerrainGroupInput(TerrainTable& nodes, QWidget* parent = nullptr);

    NumberEdit* heightEdit;    // height, m (whole metres)
    QLineEdit* firstNodeEdit;  // first node of the range
    QLineEdit* lastNodeEdit;   // last node of the range
    QPushButton* saveButton;   // "Записать"
    QPushButton* exitButton;   // "Выход"

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut(QLabel* heightCaption, QLabel* allNodesCaption, QLabel* firstCaption, QLabel* lastCaption);
    // Gives the height to every node between the two bounds (either order, both included) and closes with OK.
    void applyToRange();

    TerrainTable& nodes_;
};
