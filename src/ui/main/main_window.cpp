// MainWindow: the pages, the menu, the wizard buttons, the key table, refreshFromSettings and closing.
#include "main/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "common/help.h"
#include "common/number_edit.h"
#include "common/program_pipe_catalogue.h"
#include "grids/scheme_grid.h"
#include "grids/search_panel.h"
#include "main/settings_page.h"
#include "main/start_panel.h"
#include "model/settings_file.h"
#include "small_windows/about_box.h"
#include "small_windows/message_box.h"

namespace {

// Captions and help topics (for F1) of the pages, in the order of MainWindow::Page.
const QStringList kPageCaptions = {"1. Настройки расчета",        "2. Участки схемы сети",
                                   "3. Подкачивающие насосы",     "4. Потребители",
                                   "Расчетная таблица - УЧАСТКИ", "Расчетная таблица - ПОТРЕБИТЕЛИ"};
const QStringList kPageTopics = {"shag2", "shag3", "shag4", "shag5", "shag6", "shag6"};

}  // namespace

MainWindow::MainWindow(const QString& programFolder, const QString& templatePath, QWidget* parent)
    : QMainWindow(parent), programFolder_(programFolder), templatePath_(templatePath) {
    setObjectName("mainWindow");
    setWindowTitle("Morvika");
    setMinimumSize(640, 450);
    QDir(programFolder_).mkpath("TEMP");
    SetPipeCatalogueFolder(programFolder_);
    createMenu();
    createPages();
    setTabsShown(false);
    qApp->installEventFilter(this);
}

MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
    // The grids' models listen to the scheme tables, which die with this object's members: the widgets go first.
    delete takeCentralWidget();
}

QString MainWindow::tempFolder() const {
    return QDir(programFolder_).filePath("TEMP");
}

QString MainWindow::settingsFile() const {
    return QDir(programFolder_).filePath("set.cfg");
}

CalcSettings MainWindow::calcSettings() const {
    return settings_->values();
}

void MainWindow::createMenu() {
    QMenu* scheme = menuBar()->addMenu("Схема");
    scheme->setObjectName("menuScheme");
    const std::pair<QString, QStyle::StandardPixmap> items[] = {
        {"Новая", QStyle::SP_FileIcon},
        {"Загрузить", QStyle::SP_DialogOpenButton},
        {"Сохранить", QStyle::SP_DialogSaveButton},
        {"Сохранить как...", QStyle::SP_DriveFDIcon},
    };
    const char* const names[] = {"newSchemeAction", "loadSchemeAction", "saveSchemeAction", "saveSchemeAsAction"};
    QAction* actions[4];
    for (int i = 0; i < 4; ++i) {
        actions[i] = scheme->addAction(style()->standardIcon(items[i].second), items[i].first);
        actions[i]->setObjectName(names[i]);
    }
    connect(actions[0], &QAction::triggered, this, &MainWindow::newSchemeCommand);
    connect(actions[1], &QAction::triggered, this, &MainWindow::loadSchemeCommand);
    connect(actions[2], &QAction::triggered, this, &MainWindow::saveSchemeCommand);
    connect(actions[3], &QAction::triggered, this, &MainWindow::saveSchemeAsCommand);
    connect(menuBar()->addAction("Помощь"), &QAction::triggered, this, [this] {
        SetHelpTopic("main");
        ShowHelp(this);
    });
    connect(menuBar()->addAction("О программе"), &QAction::triggered, this, [this] {
        AboutBox about(this);
        about.exec();
    });
    connect(menuBar()->addAction("Выход"), &QAction::triggered, this, &QWidget::close);
}

void MainWindow::createPages() {
    setCentralWidget(new QWidget(this));
    pages_ = new QTabWidget(centralWidget());
    pages_->setObjectName("pages");
    // The window's own minimum size holds; on a narrow window the segment commands take a second row.
    pages_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto* central = new QVBoxLayout(centralWidget());
    central->setContentsMargins(10, 10, 10, 10);
    central->addWidget(pages_);
    startPanel_ = new StartPanel(centralWidget());
    connect(startPanel_, &StartPanel::demoRequested, this, &MainWindow::openDemoScheme);
    central->addWidget(startPanel_);

    settings_ = new SettingsPage();
    settings_->setObjectName("settingsPage");
    connect(settings_, &SettingsPage::choiceChanged, this, &MainWindow::settingsChoiceChanged);
    connect(settings_, &SettingsPage::valueTyped, this, &MainWindow::setModified);
    connect(settings_->nextButton, &QPushButton::clicked, this, &MainWindow::wizardNext);
    pages_->addTab(settings_, kPageCaptions[0]);
    pages_->addTab(createSegmentPage(), kPageCaptions[1]);
    pages_->addTab(createPumpPage(), kPageCaptions[2]);
    pages_->addTab(createConsumerPage(), kPageCaptions[3]);
    pages_->addTab(createResultPage(GridKind::SegmentResults, "segmentResults"), kPageCaptions[4]);
    pages_->addTab(createResultPage(GridKind::ConsumerResults, "consumerResults"), kPageCaptions[5]);

    searchPanel_ = new SearchPanel(pages_->widget(int(Page::Segments)));
    connectSearch(grid(GridKind::Segments), "n_uch");
    connectSearch(grid(GridKind::SegmentResults), "n_uch");
    connectSearch(grid(GridKind::Consumers), "potreb");
    connectSearch(grid(GridKind::ConsumerResults), "potreb");
    connect(grid(GridKind::Pumps), &SchemeGrid::navigationKeyReleased, searchPanel_, &SearchPanel::endSearch);
    connectPageChange();
    applyEditorHooks();
}

void MainWindow::connectSearch(SchemeGrid* g, const QString& field) {
    MemTable& table = g->tableModel()->table();
    connect(g, &SchemeGrid::characterTyped, this, [this, g, field, &table](const QString& text) {
        QWidget* page = g->parentWidget();
        while (page && pages_->indexOf(page) < 0) page = page->parentWidget();
        searchPanel_->extendSearch(text, field, page ? page : g->parentWidget(), table);
        layOutPages();
    });
    connect(g, &SchemeGrid::navigationKeyReleased, searchPanel_, &SearchPanel::endSearch);
    if (g->kind() != GridKind::Consumers) connect(g, &SchemeGrid::cellClicked, searchPanel_, &SearchPanel::endSearch);
}

void MainWindow::connectPageChange() {
    connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
        // Result tabs never show the results of an older scheme.
        const Page page = Page(index);
        const bool resultTab = page == Page::SegmentResults || page == Page::ConsumerResults;
        if (resultTab && scheme_.recalcNeeded && schemeOpen() && !calcState_.running) runCalculation(false);
    });
}

void MainWindow::setEditorHooks(EditorHooks hooks) {
    hooks_ = std::move(hooks);
    applyEditorHooks();
}

void MainWindow::applyEditorHooks() {
    const std::pair<const char*, const std::function<void(MainWindow&)>*> bound[] = {
        {"segmentAdd", &hooks_.addSegment},
        {"segmentChange", &hooks_.changeSegment},
        {"pumpAdd", &hooks_.addPump},
        {"pumpChange", &hooks_.changePump},
        {"consumerAdd", &hooks_.addConsumer},
        {"consumerChange", &hooks_.changeConsumer},
        {"groupChange", &hooks_.groupChange},
        {"terrainButton", &hooks_.terrainHeights},
        {"selectDiameters", &hooks_.selectDiameters},
        {"segmentImport", &hooks_.importSegments},
        {"consumerImport", &hooks_.importConsumers},
    };
    for (const auto& [name, hook] : bound) {
        QPushButton* b = buttons_.at(name);
        b->disconnect(this);
        b->setVisible(static_cast<bool>(*hook));
        connect(b, &QPushButton::clicked, this, [this, hook] { runHook(*hook); });
    }
    if (isVisible()) layOutPages();
}

std::vector<int> MainWindow::selectedSegmentRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : grid(GridKind::Segments)->selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void MainWindow::runHook(const std::function<void(MainWindow&)>& hook) {
    if (hook) hook(*this);
}

void MainWindow::setTabsShown(bool shown) {
    pages_->setVisible(shown);
    startPanel_->setVisible(!shown);
    if (shown) startPanel_->setDemoOffered(false);  // offered until the first scheme opens
}

// ---- refreshFromSettings and the settings tab ----

void MainWindow::settingsChoiceChanged() {
    if (refreshing_) return;
    setModified();
    refreshFromSettings();
}

void MainWindow::refreshFromSettings() {
    refreshing_ = true;
    const CalcSettings s = settings_->values();
    grid(GridKind::Segments)->showFieldsFor(s.vid, s.ispotreb, s.flagteplo);
    grid(GridKind::SegmentResults)->showFieldsFor(s.vid, s.ispotreb, s.flagteplo);
    grid(GridKind::ConsumerResults)->showFieldsFor(s.vid, s.ispotreb, s.flagteplo);
    for (int i = 0; i < pages_->count(); ++i) pages_->setTabText(i, kPageCaptions[i]);
    pages_->setTabVisible(int(Page::Consumers), s.ispotreb == 1);
    pages_->setTabVisible(int(Page::ConsumerResults), s.ispotreb == 1);
    settings_->applyVisibility();
    refreshing_ = false;
    layOutPages();
    pages_->update();
}

// ---- wizard and keys ----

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

bool MainWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == segmentBox_ && e->type() == QEvent::Resize) wrapSegmentCommands();
    if (e->type() != QEvent::KeyPress) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    // Only the first delivery of the key, to the focused control of this window.
    if (!w || w->window() != this || w != QApplication::focusWidget()) return false;
    handleKey(static_cast<QKeyEvent*>(e)->key());
    return false;  // the key still reaches the focused control
}

bool MainWindow::handleKey(int key) {
    if (key == Qt::Key_F1) {
        SetHelpTopic(kPageTopics.value(pages_->currentIndex(), "main"));
        ShowHelp(this);
        return true;
    }
    if (key == Qt::Key_Escape) {
        searchPanel_->endSearch();
        return true;
    }
    if (!pages_->isVisible()) return false;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool add = key == Qt::Key_Insert || key == Qt::Key_F7;
    const bool remove = key == Qt::Key_Delete || key == Qt::Key_F8;
    const bool change = key == Qt::Key_F4 || enter;
    const Page page = currentPage();
    if (page == Page::Segments) {
        if (add) runHook(hooks_.addSegment);
        if (change && (!enter || QApplication::focusWidget() == grid(GridKind::Segments))) {
            if (scheme_.Shem.RecordCount() > 0) runHook(hooks_.changeSegment);
        }
        if (remove) deleteSegment();
    } else if (page == Page::Pumps) {
        if (add) runHook(hooks_.addPump);
        if (change && scheme_.Nasos.RecordCount() > 0) runHook(hooks_.changePump);
        if (remove) deletePump();
    } else if (page == Page::Consumers) {
        if (add) runHook(hooks_.addConsumer);
        if (change && scheme_.Abonent.RecordCount() > 0) runHook(hooks_.changeConsumer);
        if (remove) deleteConsumer();
    } else {
        return false;
    }
    return add || change || remove;
}

// ---- closing ----

void MainWindow::closeEvent(QCloseEvent* e) {
    if (!closingConfirmed_ && scheme_.modified && schemeOpen()) {
        const int answer = ShowMessageBox({"   В схеме были сделаны изменения. Сохранить ? "},
                                          {"   Сохранить   ", "   Не сохранять  ", "     Отмена    "}, "Внимание",
                                          MessageIcon::InfoSign);
        if (answer != 1 && answer != 2) {
            e->ignore();
            return;
        }
        // A scheme that could not be written keeps the program open, so nothing is lost.
        if (answer == 1 && !saveScheme()) {
            e->ignore();
            return;
        }
        if (answer == 1) scheme_.path.clear();
    }
    closingConfirmed_ = true;
    QDir(tempFolder()).removeRecursively();
    e->accept();
}

// ---- first showing ----

bool MainWindow::firstShowing(const QString& schemeArgument) {
    layOutPages();
    scheme_.modified = false;
    scheme_.recalcNeeded = true;
    scheme_.path.clear();
    SetHelpTopic(QString());
    settings_->outletHeadEdit->setValue(0);
    settings_->pumpNodeEdit->setValue(0);
    settings_->schemeKindChoice->setItemIndex(0);
    settings_->consumersChoice->setItemIndex(0);
    calcState_.density = 1000;

    const QString lastScheme =
        QString::fromStdString(StartupSchemePath(settingsFile().toStdString(), programFolder_.toStdString()));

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
    // A first start (no scheme remembered) leaves the window empty: it offers the demo beside the hint.
    if (!schemeOpen() && lastScheme.isEmpty() && !demoScheme_.isEmpty()) {
        startPanel_->setDemoOffered(true);
        startPanel_->demoButton->setFocus();
    }
    firstShown_ = true;
    return true;
}
