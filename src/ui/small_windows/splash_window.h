// SplashWindow, the splash window shown while the program starts: the title in blue relief and the version.
#pragma once

#include <QPixmap>
#include <QWidget>

class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(QWidget* parent = nullptr);

    static QString versionText() { return QStringLiteral("Версия 3.5.2"); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;  // the stone with the title, as large as the window
    QFont versionFont_;
};
