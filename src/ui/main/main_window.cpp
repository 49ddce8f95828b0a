// MainWindow: its parts put together, the title, the settings followed, the wizard, the first showing and closing.
#include "main/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>

#include "common/enter_presses_button.h"
#include "common/help.h"
#include "common/number_edit.h"
#include "common/program_pipe_catalogue.h"
#include "dialogs/data_entry_commands.h"
#include "grids/scheme_grid.h"
#include "main/settings_page.h"
#include "main/start_panel.h"
#include "model/settings_file.h"
#include "small_windows/message_box.h"

MainWindow::MainWindow(const QString& programFolder, const QString& templatePath, QWidget* parent)
    : QMainWindow(parent), templatePath_(templatePath), document_(programFolder) {
    setObjectName("mainWindow");
    setWindowTitle("Morvika");
    setMinimumSize(640, 450);
    QDir(programFolder).mkpath("TEMP");
    SetPipeCatalogueFolder(programFolder);
    createMenu();
    createPages();
    dataEntry_ = std::make_unique<DataEntryCommands>(document_, *settings_, this);
    connectRecordCommands();
    createKeys();
    setTabsShown(false);
    connect(&document_, &SchemeDocument::marksChanged, this, &MainWindow::updateTitle);
    InstallEnterPressesButtons();
}

MainWindow::~MainWindow() {
    // The grids' models listen to the scheme tables, which die with the document: the widgets go first.
    delete takeCentralWidget();
}

CalcSettings MainWindow::calcSettings() const {
    return settings_->values();
}

std::vector<int> MainWindow::selectedSegmentRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : grid(GridKind::Segments)->selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void MainWindow::updateTitle() {
    QString title = "Morvika";
    if (document_.isOpen()) {
        title += " — " + document_.fileName();
        if (document_.modified()) title += " *";
    }
    if (windowTitle() != title) setWindowTitle(title);
}

bool MainWindow::event(QEvent* e) {
    // Back from a dialog that may have changed the scheme: the title shows the mark as it is now.
    if (e->type() == QEvent::WindowActivate) updateTitle();
    return QMainWindow::event(e);
}

void MainWindow::setTabsShown(bool shown) {
    pages_->setVisible(shown);
    startPanel_->setVisible(!shown);
    if (shown) startPanel_->setDemoOffered(false);  // offered until the first scheme opens
}

// ---- the settings followed ----

void MainWindow::settingsChoiceChanged() {
    if (refreshing_) return;
    document_.markEdited();
    refreshFromSettings();
}

void MainWindow::refreshFromSettings() {
    refreshing_ = true;
    const CalcSettings s = settings_->values();
    for (GridKind kind : {GridKind::Segments, GridKind::SegmentResults, GridKind::ConsumerResults})
        grid(kind)->showFieldsFor(s);
    pages_->setTabVisible(int(Page::Consumers), s.withConsumers());
    pages_->setTabVisible(int(Page::ConsumerResults), s.withConsumers());
    fitPageCaptions();
    settings_->applyVisibility();
    refreshing_ = false;
    layOutPages();
    pages_->update();
}

// ---- pages and the wizard ----

MainWindow::Page MainWindow::currentPage() const {
    return Page(pages_->currentIndex());
}

void MainWindow::showPage(Page page) {
    pages_->setCurrentIndex(int(page));
}

void MainWindow::wizardBack() {
    const Page page = currentPage();
    if (page == Page::Segments || page == Page::Pumps || page == Page::Consumers) showPage(Page(int(page) - 1));
}

void MainWindow::wizardNext() {
    switch (currentPage()) {
        case Page::Settings:
            showPage(Page::Segments);
            break;
        case Page::Segments:
            showPage(Page::Pumps);
            break;
        case Page::Pumps:
            // Without consumers their tab is hidden: the calculation follows the pumps.
            if (pages_->isTabVisible(int(Page::Consumers))) {
                showPage(Page::Consumers);
            } else {
                runCalculation(true);
            }
            break;
        case Page::Consumers:
            runCalculation(true);
            break;
        case Page::SegmentResults:
        case Page::ConsumerResults:
            break;
    }
}

// ---- closing ----

void MainWindow::closeEvent(QCloseEvent* e) {
    if (!closingConfirmed_) {
        const SaveAnswer answer = askSaveQuestion();
        // Cancelled, or a scheme that could not be written: the program stays open, so nothing is lost.
        if (!saveIfAnswered(answer)) {
            e->ignore();
            return;
        }
        if (answer == SaveAnswer::Save) document_.scheme().path.clear();
    }
    closingConfirmed_ = true;
    QDir(document_.tempFolder()).removeRecursively();
    e->accept();
}

// ---- first showing ----

bool MainWindow::firstShowing(const QString& schemeArgument) {
    layOutPages();
    document_.reset();
    document_.removeLeftoverTemporaries();
    SetHelpTopic(QString());
    settings_->outletHeadEdit->setValue(0);
    settings_->pumpNodeEdit->setValue(0);
    settings_->schemeKindChoice->setItemIndex(0);
    settings_->consumersChoice->setItemIndex(0);

    const QString lastScheme = QString::fromStdString(
        StartupSchemePath(document_.settingsFile().toStdString(), document_.programFolder().toStdString()));

    if (templatePath_.isEmpty()) {
        ShowMessageBox({"В каталоге программы отсутствует файл blank.rtf !", "Скопируйте его с дистрибутива и",
                        "перезапустите программу !"},
                       {"   Отмена   "}, "Работа невозможна", MessageIcon::SignalLamp);
        close();
        return false;
    }

    // A scheme named on the command line (a desktop file association) is opened instead, and a failure said.
    if (!schemeArgument.isEmpty())
        loadScheme(QFileInfo(schemeArgument).absoluteFilePath(), true);
    else if (!lastScheme.isEmpty())
        loadScheme(lastScheme, false);
    showOpenedScheme();
    updateTitle();
    // A first start (no scheme remembered) leaves the window empty: it offers the demo beside the hint.
    if (!document_.isOpen() && lastScheme.isEmpty() && !demoScheme_.isEmpty()) {
        startPanel_->setDemoOffered(true);
        startPanel_->demoButton->setFocus();
    }
    firstShown_ = true;
    return true;
}
