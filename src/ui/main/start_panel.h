// What the empty main window shows while no scheme is open: the hint what to do first and, on a first start,
// the offer to open the demo scheme.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

class StartPanel : public QWidget {
    Q_OBJECT
public:
    explicit StartPanel(QWidget* parent = nullptr);

    // Shows or hides the offer of the demo scheme beside the hint.
    void setDemoOffered(bool offered);
    bool demoOffered() const;

    QLabel* hintLabel;
    QLabel* demoLabel;
    QPushButton* demoButton;  // "Открыть пример"

signals:
    void demoRequested();
};
