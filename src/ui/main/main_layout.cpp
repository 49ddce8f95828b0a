// The layout pass of the main window: page control, group boxes, grids and button rows follow its size.
#include <QGroupBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabBar>
#include <QTabWidget>

#include "grids/scheme_grid.h"
#include "grids/search_panel.h"
#include "main/main_window.h"
#include "main/settings_page.h"

namespace {
constexpr int kButtonGap = 8;
constexpr int kRowLeft = 10;
}  // namespace

void MainWindow::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    layOutPages();
}

// Places the visible buttons of `names` left to right from `left`; returns the right edge of the row.
int MainWindow::placeButtonRow(const QStringList& names, int left, int top) {
    int x = left;
    for (const QString& name : names) {
        QPushButton* b = buttons_.at(name);
        if (b->isHidden()) continue;
        b->move(x, top);
        x += b->width() + kButtonGap;
    }
    return x - kButtonGap;
}

void MainWindow::layOutPages() {
    QWidget* client = centralWidget();
    pages_->setGeometry(10, 10, client->width() - 20, client->height() - 20);
    // The pages' area as the tab widget has laid it out; estimated while the tab widget is hidden.
    const QWidget* pageArea = pages_->widget(int(Page::Settings))->parentWidget();
    const bool laidOut = pages_->isVisible() && pageArea;
    const int pageWidth = laidOut ? pageArea->width() : pages_->width() - 4;
    const int pageHeight = laidOut ? pageArea->height() : pages_->height() - pages_->tabBar()->sizeHint().height() - 4;
    const int boxWidth = pageWidth - 8;
    const int boxHeight = pageHeight - 8;
    segmentBox_->resize(boxWidth, boxHeight);
    consumerBox_->resize(boxWidth, boxHeight);

    const int buttonHeight = buttons_.at("segmentAdd")->height();
    const int rowTop = segmentBox_->y() + boxHeight - buttonHeight - 15;
    const int rightEdge = segmentBox_->x() + boxWidth - 10;
    auto placeWizard = [&](const QString& back, const QString& next) {
        QPushButton* n = buttons_.at(next);
        n->move(rightEdge - n->width(), rowTop);
        if (!back.isEmpty()) buttons_.at(back)->move(n->x() - 10 - buttons_.at(back)->width(), rowTop);
    };

    // Settings page.
    settings_->layoutControls(rowTop, rightEdge);

    // Segment page: the command buttons go one row up when the six buttons do not fit in one.
    const QStringList segmentCommands = {"segmentAdd", "segmentChange", "segmentDelete", "groupChange"};
    placeWizard("segmentBack", "segmentNext");
    int rowWidth = 30 + buttons_.at("segmentBack")->width() + buttons_.at("segmentNext")->width();
    for (const QString& name : segmentCommands)
        if (!buttons_.at(name)->isHidden()) rowWidth += buttons_.at(name)->width();
    const int commandTop = rowWidth > boxWidth ? rowTop - buttonHeight - 5 : rowTop;
    placeButtonRow(segmentCommands, kRowLeft, commandTop);
    SchemeGrid* segments = grid(GridKind::Segments);
    segments->resize(boxWidth - 10, commandTop - segmentBox_->y() - segments->y() - 10);

    // Pump page: the group box ends above the wizard buttons, its own buttons at its bottom.
    placeWizard("pumpBack", "pumpNext");
    pumpBox_->resize(boxWidth, buttons_.at("pumpNext")->y() - pumpBox_->y() - 10);
    const int pumpRowTop = pumpBox_->height() - buttonHeight - 10;
    placeButtonRow({"pumpAdd", "pumpChange", "pumpDelete"}, kRowLeft, pumpRowTop);
    SchemeGrid* pumps = grid(GridKind::Pumps);
    pumps->resize(boxWidth - 10, pumpRowTop - pumps->y() - 10);

    // Consumer page.
    placeWizard("consumerBack", "consumerNext");
    placeButtonRow({"consumerAdd", "consumerChange", "consumerDelete"}, kRowLeft, rowTop);
    SchemeGrid* consumers = grid(GridKind::Consumers);
    consumers->resize(boxWidth - 10, rowTop - consumerBox_->y() - consumers->y() - 10);

    // Result pages: "Печать расчета" at the right, "Печать" left of it, "Расчет" at the left.
    for (const QString& page : {QString("segmentResults"), QString("consumerResults")}) {
        placeWizard(page + "Print", page + "PrintCalculation");
        placeButtonRow({page + "Calculate"}, kRowLeft, rowTop);
        SchemeGrid* results = grid(page == "segmentResults" ? GridKind::SegmentResults : GridKind::ConsumerResults);
        results->resize(boxWidth - 2, rowTop - results->y() - 10);
    }

    // The search panel floats at the left edge just above the command buttons of its page.
    QWidget* searchPage = searchPanel_->parentWidget();
    const int searchRowTop = searchPage == pages_->widget(int(Page::Segments)) ? commandTop : rowTop;
    searchPanel_->move(kRowLeft, searchRowTop - searchPanel_->height());
    searchPanel_->raise();
}
