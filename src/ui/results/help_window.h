// The program's own help window: the help pages in a text browser, opened at a topic's anchor.
#pragma once

#include <QWidget>

class QTextBrowser;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the pages at `topic` ("main", "shag2" ... "shag7"; empty opens "main") and brings the window up.
    void showTopic(const QString& topic);
    QString currentAnchor() const { return anchor_; }
    QTextBrowser* browser() const { return browser_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTextBrowser* browser_;
    QString anchor_;
};
