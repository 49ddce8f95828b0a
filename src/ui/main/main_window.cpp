// MainWindow: the pages, the menu, the wizard buttons, the key table, refreshFromSettings and closing.
#include "main/main_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "common/enter_presses_button.h"
#include "common/help.h"
#include "common/number_edit.h"
#include "common/program_pipe_catalogue.h"
#include "grids/scheme_grid.h"
#include "grids/search_panel.h"
#include "main/page_tabs.h"
#include "main/settings_page.h"
#include "main/start_panel.h"
#include "model/recent_schemes.h"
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
    InstallEnterPressesButtons();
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
    // The titles carry mnemonics (Alt+С, Alt+П, Alt+О, Alt+В), so that the keyboard reaches every one of them.
    schemeMenu_ = menuBar()->addMenu("&Схема");
    schemeMenu_->setObjectName("menuScheme");
    struct Item {
        const char* text;
        const char* name;
        QStyle::StandardPixmap picture;
        QKeySequence keys;
        std::function<void()> command;
    };
    const Item items[] = {
        {"Новая", "newSchemeAction", QStyle::SP_FileIcon, QKeySequence(Qt::CTRL | Qt::Key_N),
         [this] { newSchemeCommand(); }},
        {"Загрузить", "loadSchemeAction", QStyle::SP_DialogOpenButton, QKeySequence(Qt::CTRL | Qt::Key_O),
         [this] { loadSchemeCommand(); }},
        {"Сохранить", "saveSchemeAction", QStyle::SP_DialogSaveButton, QKeySequence(Qt::CTRL | Qt::Key_S),
         [this] { saveSchemeCommand(); }},
        {"Сохранить как...", "saveSchemeAsAction", QStyle::SP_DriveFDIcon,
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { saveSchemeAsCommand(); }},
    };
    for (const Item& item : items) {
        QAction* action = schemeMenu_->addAction(style()->standardIcon(item.picture), item.text);
        action->setObjectName(item.name);
        action->setShortcut(item.keys);
        connect(action, &QAction::triggered, this, item.command);
    }
    schemeMenu_->addSeparator();
    // "Расчет" from any tab, as the result tabs' button does it.
    QAction* calculate = schemeMenu_->addAction("Расчет");
    calculate->setObjectName("calculateAction");
    calculate->setShortcut(Qt::Key_F9);
    connect(calculate, &QAction::triggered, this, [this] {
        if (schemeOpen())
            calculateCommand();
        else
            showNoSchemeMessage();
    });
    // The recent schemes follow the last separator; they are read from set.cfg whenever the menu opens.
    schemeMenu_->addSeparator()->setObjectName("recentSchemesSeparator");
    connect(schemeMenu_, &QMenu::aboutToShow, this, &MainWindow::fillRecentSchemes);

    connect(menuBar()->addAction("&Помощь"), &QAction::triggered, this, [this] {
        SetHelpTopic("main");
        ShowHelp(this);
    });
    // The about box is not modal and frees itself when it closes.
    connect(menuBar()->addAction("&О программе"), &QAction::triggered, this, [this] { ShowAboutBox(this); });
    connect(menuBar()->addAction("&Выход"), &QAction::triggered, this, &QWidget::close);
}

void MainWindow::fillRecentSchemes() {
    for (QAction* a : schemeMenu_->actions())
        if (a->objectName().startsWith("recentScheme")) delete a;
    const std::vector<std::string> recent = ReadRecentSchemes(settingsFile().toStdString());
    for (size_t i = 0; i < recent.size(); ++i) {
        const QString path = QString::fromStdString(recent[i]);
        const QString shown = fontMetrics().elidedText(QDir::toNativeSeparators(path), Qt::ElideMiddle, 480);
        QAction* a = schemeMenu_->addAction(QString("&%1  %2").arg(i + 1).arg(QString(shown).replace("&", "&&")));
        a->setObjectName(QString("recentScheme%1").arg(i + 1));
        a->setToolTip(path);
        connect(a, &QAction::triggered, this, [this, path] { openRecentScheme(path); });
    }
    for (QAction* a : schemeMenu_->actions())
        if (a->isSeparator() && a->objectName() == "recentSchemesSeparator") a->setVisible(!recent.empty());
}

void MainWindow::createPages() {
    setCentralWidget(new QWidget(this));
    pages_ = new PageTabs(centralWidget());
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
    // A changed setting makes the results older than the input, as an edited record does.
    connect(settings_, &SettingsPage::valueTyped, this, [this] {
        setModified();
        setRecalcNeeded();
    });
    connect(settings_->nextButton, &QPushButton::clicked, this, &MainWindow::wizardNext);
    pages_->addTab(settings_, kPageCaptions[0]);
    pages_->addTab(createSegmentPage(), kPageCaptions[1]);
    pages_->addTab(createPumpPage(), kPageCaptions[2]);
    pages_->addTab(createConsumerPage(), kPageCaptions[3]);
    pages_->addTab(createResultPage(GridKind::SegmentResults, "segmentResults"), kPageCaptions[4]);
    pages_->addTab(createResultPage(GridKind::ConsumerResults, "consumerResults"), kPageCaptions[5]);

    searchPanel_ = new SearchPanel(pages_->widget(int(Page::Segments)));
    connectSearch(grid(GridKind::Segments), "n_uch", "Поиск участка");
    connectSearch(grid(GridKind::SegmentResults), "n_uch", "Поиск участка");
    connectSearch(grid(GridKind::Consumers), "potreb", "Поиск потребителя");
    connectSearch(grid(GridKind::ConsumerResults), "potreb", "Поиск потребителя");
    connect(grid(GridKind::Pumps), &SchemeGrid::navigationKeyReleased, searchPanel_, &SearchPanel::endSearch);
    connectPageChange();
    applyEditorHooks();
}

void MainWindow::connectSearch(SchemeGrid* g, const QString& field, const QString& caption) {
    MemTable& table = g->tableModel()->table();
    connect(g, &SchemeGrid::characterTyped, this, [this, g, field, caption, &table](const QString& text) {
        QWidget* page = g->parentWidget();
        while (page && pages_->indexOf(page) < 0) page = page->parentWidget();
        searchPanel_->setSubject(caption);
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
    updateTitle();
}

void MainWindow::setModified() {
    scheme_.modified = true;
    updateTitle();
}

void MainWindow::updateTitle() {
    QString title = "Morvika";
    if (schemeOpen()) {
        title += " — " + QFileInfo(QString::fromStdString(scheme_.path)).fileName();
        if (scheme_.modified) title += " *";
    }
    if (windowTitle() != title) setWindowTitle(title);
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
    setRecalcNeeded();
    refreshFromSettings();
}

void MainWindow::refreshFromSettings() {
    refreshing_ = true;
    const CalcSettings s = settings_->values();
    grid(GridKind::Segments)->showFieldsFor(s.vid, s.ispotreb, s.flagteplo);
    grid(GridKind::SegmentResults)->showFieldsFor(s.vid, s.ispotreb, s.flagteplo);
    grid(GridKind::ConsumerResults)->showFieldsFor(s.vid, s.ispotreb, s.flagteplo);
    pages_->setTabVisible(int(Page::Consumers), s.ispotreb == 1);
    pages_->setTabVisible(int(Page::ConsumerResults), s.ispotreb == 1);
    fitPageCaptions();
    settings_->applyVisibility();
    refreshing_ = false;
    layOutPages();
    pages_->update();
}

void MainWindow::fitPageCaptions() {
    // What a tab adds to its caption's width: the style's spacing and the frame.
    constexpr int kTabFrame = 8;
    QTabBar* bar = pages_->tabBar();
    const int space = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar) + kTabFrame;
    int oneLine = 0;
    for (int i = 0; i < pages_->count(); ++i)
        if (pages_->isTabVisible(i)) oneLine += bar->fontMetrics().horizontalAdvance(kPageCaptions[i]) + space;
    // Too wide for the window (at 1024 x 768): the result tabs carry their captions on two lines.
    const bool twoLines = oneLine > pages_->width();
    for (int i = 0; i < pages_->count(); ++i) {
        const QString caption = twoLines ? QString(kPageCaptions[i]).replace(" - ", " -\n") : kPageCaptions[i];
        if (pages_->tabText(i) != caption) pages_->setTabText(i, caption);
    }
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
    // Back from a dialog that may have changed the scheme: the title shows the mark as it is now.
    if (watched == this && e->type() == QEvent::WindowActivate) updateTitle();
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
    // Enter on a focused button presses that button and nothing else.
    const bool enter =
        (key == Qt::Key_Return || key == Qt::Key_Enter) && !qobject_cast<QAbstractButton*>(QApplication::focusWidget());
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
    if (!closingConfirmed_) {
        const SaveAnswer answer = askSaveQuestion();
        // Cancelled, or a scheme that could not be written: the program stays open, so nothing is lost.
        if (!saveIfAnswered(answer)) {
            e->ignore();
            return;
        }
        if (answer == SaveAnswer::Save) scheme_.path.clear();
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
    updateTitle();
    // A first start (no scheme remembered) leaves the window empty: it offers the demo beside the hint.
    if (!schemeOpen() && lastScheme.isEmpty() && !demoScheme_.isEmpty()) {
        startPanel_->setDemoOffered(true);
        startPanel_->demoButton->setFocus();
    }
    firstShown_ = true;
    return true;
}
