// The main window's keys, each an action: F1 anywhere in the window; on the segment, pump and consumer tabs Ins/F7
// adds, F4 changes and Del/F8 deletes the current record. Enter in a record grid changes its record too, and Esc in
// a grid ends its search: those two are the grid's own keys.
#include <QAction>
#include <QTabWidget>

#include "common/help.h"
#include "dialogs/data_entry_commands.h"
#include "grids/scheme_grid.h"
#include "main/main_window.h"

namespace {

// Help topics (for F1) of the pages, in the order of MainWindow::Page.
const QStringList kPageTopics = {"shag2", "shag3", "shag4", "shag5", "shag6", "shag6"};

// An action on `widget` that runs `command` on any of `keys` while the focus is where `context` says.
template <class Receiver, class Command>
void AddKeys(QWidget* widget, const QList<QKeySequence>& keys, Qt::ShortcutContext context, Receiver* receiver,
             Command command) {
    auto* action = new QAction(widget);
    action->setShortcuts(keys);
    action->setShortcutContext(context);
    widget->addAction(action);
    QObject::connect(action, &QAction::triggered, receiver, command);
}

}  // namespace

void MainWindow::createKeys() {
    AddKeys(this, {Qt::Key_F1}, Qt::WindowShortcut, this, [this] {
        SetHelpTopic(kPageTopics.value(pages_->currentIndex(), "main"));
        ShowHelp(this);
    });

    struct RecordKeys {
        Page page;
        GridKind grid;
        void (DataEntryCommands::*add)();
        void (DataEntryCommands::*change)();
        void (MainWindow::*remove)();
    };
    const RecordKeys tabs[] = {
        {Page::Segments, GridKind::Segments, &DataEntryCommands::addSegment, &DataEntryCommands::changeSegment,
         &MainWindow::deleteSegment},
        {Page::Pumps, GridKind::Pumps, &DataEntryCommands::addPump, &DataEntryCommands::changePump,
         &MainWindow::deletePump},
        {Page::Consumers, GridKind::Consumers, &DataEntryCommands::addConsumer, &DataEntryCommands::changeConsumer,
         &MainWindow::deleteConsumer},
    };
    // The keys of a tab work while the focus is on it; Enter changes only from the grid, since on a button it
    // presses that button.
    for (const RecordKeys& tab : tabs) {
        QWidget* page = pages_->widget(int(tab.page));
        AddKeys(page, {Qt::Key_Insert, Qt::Key_F7}, Qt::WidgetWithChildrenShortcut, dataEntry_.get(), tab.add);
        AddKeys(page, {Qt::Key_F4}, Qt::WidgetWithChildrenShortcut, dataEntry_.get(), tab.change);
        AddKeys(page, {Qt::Key_Delete, Qt::Key_F8}, Qt::WidgetWithChildrenShortcut, this, tab.remove);
        // Enter is the grid's own key, so that on a button (or in a dialog) it stays that control's.
        connect(grid(tab.grid), &SchemeGrid::enterPressed, dataEntry_.get(), tab.change);
    }
}
