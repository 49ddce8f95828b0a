// PageTabs: a tab bar whose tabs are as tall as their captions' lines (Qt's own counts one line only).
#include "main/page_tabs.h"

#include <QTabBar>
#include <algorithm>

namespace {

class CaptionTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    QSize tabSizeHint(int index) const override {
        QSize hint = QTabBar::tabSizeHint(index);
        // What Qt adds round a one-line caption stays round a caption of several lines.
        const int extraLines = fontMetrics().size(0, tabText(index)).height() - fontMetrics().height();
        hint.setHeight(hint.height() + std::max(0, extraLines));
        return hint;
    }
};

}  // namespace

PageTabs::PageTabs(QWidget* parent) : QTabWidget(parent) {
    setTabBar(new CaptionTabBar(this));
}
