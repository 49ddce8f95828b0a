// PageTabs, the tab widget of the main window's pages: a caption may take two lines and its tab grows to hold them.
#pragma once

#include <QTabWidget>

class PageTabs : public QTabWidget {
    Q_OBJECT
public:
    explicit PageTabs(QWidget* parent = nullptr);
};
