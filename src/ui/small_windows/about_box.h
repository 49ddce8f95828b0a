// AboutBox, the "О программе" box: the seascape animation, the title block and the system lines.
#pragma once

#include <QDialog>

class QLabel;

class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool wasActive_ = false;  // it closes on losing activation only after it once had it
};

// Creates the about box and shows it (not modal); it frees itself when it closes.
AboutBox* ShowAboutBox(QWidget* parent);
