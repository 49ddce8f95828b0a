// TForm1: the pages, the menu, the wizard buttons, the key table, Obnov and closing.
#include "main/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>

#include "common/help.h"
#include "common/number_edit.h"
#include "grids/scheme_grid.h"
#include "grids/search_panel.h"
#include "main/settings_page.h"
#include "model/settings_file.h"
#include "small_windows/about_box.h"
#include "small_windows/message_box.h"

namespace {

const QStringList kPageCaptions = {"1. Настройки расчета",        "2. Участки схемы сети",
                                   "3. Подкачивающие насосы",     "4. Потребители",
                                   "Расчетная таблица - УЧАСТКИ", "Расчетная таблица - ПОТРЕБИТЕЛИ"};

// Help topics of the pages, for F1.
const QStringList kPageTopics = {"shag2", "shag3", "shag4", "shag5", "shag6", "shag6"};

}  // namespace

TForm1::TForm1(const QString& programFolder, const QString& templatePath, QWidget* parent)
    : QMainWindow(parent), programFolder_(programFolder), templatePath_(templatePath) {
    setObjectName("Form1");
    setWindowTitle("Morvika");
    setMinimumSize(640, 450);
    QDir(programFolder_).mkpath("TEMP");
    createMenu();
    createPages();
    setTabsShown(false);
    qApp->installEventFilter(this);
}

TForm1::~TForm1() {
    qApp->removeEventFilter(this);
    // The grids' models listen to the scheme tables, which die with this object's members: the widgets go first.
    delete takeCentralWidget();
}

QString TForm1::tempFolder() const {
    return QDir(programFolder_).filePath("TEMP");
}

QString TForm1::settingsFile() const {
    return QDir(programFolder_).filePath("set.cfg");
}

CalcSettings TForm1::calcSettings() const {
    return settings_->values();
}

void TForm1::createMenu() {
    QMenu* scheme = menuBar()->addMenu("Схема");
    scheme->setObjectName("menuScheme");
    const std::pair<QString, QStyle::StandardPixmap> items[] = {
        {"Новая", QStyle::SP_FileIcon},
        {"Загрузить", QStyle::SP_DialogOpenButton},
        {"Сохранить", QStyle::SP_DialogSaveButton},
        {"Сохранить как...", QStyle::SP_DriveFDIcon},
    };
    QAction* actions[4];
    for (int i = 0; i < 4; ++i) {
        actions[i] = scheme->addAction(style()->standardIcon(items[i].second), items[i].first);
        actions[i]->setObjectName(QString("N%1").arg(i + 1));
    }
    connect(actions[0], &QAction::triggered, this, &TForm1::newSchemeCommand);
    connect(actions[1], &QAction::triggered, this, &TForm1::loadSchemeCommand);
    connect(actions[2], &QAction::triggered, this, &TForm1::saveSchemeCommand);
    connect(actions[3], &QAction::triggered, this, &TForm1::saveSchemeAsCommand);
    connect(menuBar()->addAction("Помощь"), &QAction::triggered, this, [this] {
        SetHelpTopic("main");
        ShowHelp(this);
    });
    connect(menuBar()->addAction("О программе"), &QAction::triggered, this, [this] {
        TAboutBox about(this);
        about.exec();
    });
    connect(menuBar()->addAction("Выход"), &QAction::triggered, this, &QWidget::close);
}

QPushButton* TForm1::addButton(const QString& name, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->resize(std::max(105, b->sizeHint().width() + 8), 33);
    buttons_[name] = b;
    return b;
}

SchemeGrid* TForm1::addGrid(GridKind kind, const QString& name, QWidget* parent) {
    MemTable& table = kind == GridKind::Pumps                                            ? scheme_.Nasos
                      : kind == GridKind::Consumers || kind == GridKind::ConsumerResults ? scheme_.Abonent
                                                                                         : scheme_.Shem;
    auto* g = new SchemeGrid(kind, table, parent);
    g->setObjectName(name);
    grids_[kind] = g;
    return g;
}

void TForm1::createPages() {
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    setCentralWidget(new QWidget(this));
    PageControl1->setParent(centralWidget());

    settings_ = new SettingsPage();
    settings_->setObjectName("TabSheet1");
    connect(settings_, &SettingsPage::choiceChanged, this, &TForm1::settingsChoiceChanged);
    connect(settings_, &SettingsPage::valueTyped, this, &TForm1::setModified);
    connect(settings_->BitBtn20, &QPushButton::clicked, this, &TForm1::wizardNext);
    PageControl1->addTab(settings_, kPageCaptions[0]);
    PageControl1->addTab(createSegmentPage(), kPageCaptions[1]);
    PageControl1->addTab(createPumpPage(), kPageCaptions[2]);
    PageControl1->addTab(createConsumerPage(), kPageCaptions[3]);
    PageControl1->addTab(createResultPage(GridKind::SegmentResults, "4"), kPageCaptions[4]);
    PageControl1->addTab(createResultPage(GridKind::ConsumerResults, "5"), kPageCaptions[5]);

    Poisk = new SearchPanel(PageControl1->widget(SegmentsTab));
    connectSearch(grid(GridKind::Segments), "n_uch");
    connectSearch(grid(GridKind::SegmentResults), "n_uch");
    connectSearch(grid(GridKind::Consumers), "potreb");
    connectSearch(grid(GridKind::ConsumerResults), "potreb");
    connect(grid(GridKind::Pumps), &SchemeGrid::navigationKeyReleased, Poisk, &SearchPanel::endSearch);
    connectPageChange();
    applyEditorHooks();
}

QWidget* TForm1::createSegmentPage() {
    auto* page = new QWidget();
    segmentBox_ = new QGroupBox("   Характеристики  участков  ", page);
    segmentBox_->setObjectName("GroupBox1");
    segmentBox_->move(4, 4);
    SchemeGrid* g = addGrid(GridKind::Segments, "DBGrid1", segmentBox_);
    g->move(5, 20);
    connect(g, &QAbstractItemView::doubleClicked, this, [this] { runHook(hooks_.changeSegment); });
    addButton("segmentAdd", "Добавить (Ins)", page);
    addButton("segmentChange", "Изменить (Enter)", page);
    connect(addButton("segmentDelete", "Удалить (Del)", page), &QPushButton::clicked, this, &TForm1::deleteSegment);
    addButton("groupChange", "Групповое изменение", page);
    connect(addButton("segmentBack", "Назад", page), &QPushButton::clicked, this, &TForm1::wizardBack);
    connect(addButton("segmentNext", "Далее", page), &QPushButton::clicked, this, &TForm1::wizardNext);
    return page;
}

QWidget* TForm1::createPumpPage() {
    auto* page = new QWidget();
    QPushButton* terrain = addButton("terrainButton", "Ввод геодезических высот рельефа местности", page);
    QFont bold = terrain->font();
    bold.setBold(true);
    terrain->setFont(bold);
    terrain->resize(terrain->sizeHint().width() + 16, 33);
    terrain->move(4, 6);
    pumpBox_ = new QGroupBox(" Подкачивающие насосы ", page);
    pumpBox_->setObjectName("GroupBox2");
    pumpBox_->move(4, 46);
    SchemeGrid* g = addGrid(GridKind::Pumps, "DBGrid5", pumpBox_);
    g->move(5, 20);
    connect(g, &QAbstractItemView::doubleClicked, this, [this] { runHook(hooks_.changePump); });
    addButton("pumpAdd", "Добавить", pumpBox_);
    addButton("pumpChange", "Изменить", pumpBox_);
    connect(addButton("pumpDelete", "Удалить", pumpBox_), &QPushButton::clicked, this, &TForm1::deletePump);
    connect(addButton("pumpBack", "Назад", page), &QPushButton::clicked, this, &TForm1::wizardBack);
    connect(addButton("pumpNext", "Далее", page), &QPushButton::clicked, this, &TForm1::wizardNext);
    return page;
}

QWidget* TForm1::createConsumerPage() {
    auto* page = new QWidget();
    consumerBox_ = new QGroupBox(" Потребители ", page);
    consumerBox_->setObjectName("GroupBox3");
    consumerBox_->move(4, 4);
    SchemeGrid* g = addGrid(GridKind::Consumers, "DBGrid3", consumerBox_);
    g->move(5, 20);
    connect(g, &QAbstractItemView::doubleClicked, this, [this] { runHook(hooks_.changeConsumer); });
    addButton("consumerAdd", "Добавить (Ins)", page);
    addButton("consumerChange", "Изменить (Enter)", page);
    connect(addButton("consumerDelete", "Удалить (Del)", page), &QPushButton::clicked, this, &TForm1::deleteConsumer);
    connect(addButton("consumerBack", "Назад", page), &QPushButton::clicked, this, &TForm1::wizardBack);
    connect(addButton("consumerNext", "Далее", page), &QPushButton::clicked, this, &TForm1::wizardNext);
    return page;
}

QWidget* TForm1::createResultPage(GridKind kind, const QString& suffix) {
    auto* page = new QWidget();
    SchemeGrid* g = addGrid(kind, kind == GridKind::SegmentResults ? "DBGrid2" : "DBGrid4", page);
    g->move(4, 4);
    g->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* printCalc = new QAction("Печать расчета", g);
    auto* copy = new QAction("Копировать", g);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    g->addAction(printCalc);
    g->addAction(copy);
    connect(printCalc, &QAction::triggered, this, &TForm1::printCalculationCommand);
    connect(copy, &QAction::triggered, this, &TForm1::copyResultCells);
    connect(addButton("calculate" + suffix, "Расчет", page), &QPushButton::clicked, this, &TForm1::calculateCommand);
    connect(addButton("print" + suffix, "Печать", page), &QPushButton::clicked, this, &TForm1::printReportCommand);
    connect(addButton("printCalculation" + suffix, "Печать расчета", page), &QPushButton::clicked, this,
            &TForm1::printCalculationCommand);
    return page;
}

void TForm1::connectSearch(SchemeGrid* g, const QString& field) {
    MemTable& table = g->tableModel()->table();
    connect(g, &SchemeGrid::characterTyped, this, [this, g, field, &table](const QString& text) {
        QWidget* page = g->parentWidget();
        while (page && PageControl1->indexOf(page) < 0) page = page->parentWidget();
        Poisk->poisk1(text, field, page ? page : g->parentWidget(), table);
        SetObjectsMainFormOnScreen();
    });
    connect(g, &SchemeGrid::navigationKeyReleased, Poisk, &SearchPanel::endSearch);
    if (g->kind() != GridKind::Consumers) connect(g, &SchemeGrid::cellClicked, Poisk, &SearchPanel::endSearch);
}

void TForm1::connectPageChange() {
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        // Result tabs never show the results of an older scheme.
        const bool resultTab = index == SegmentResultsTab || index == ConsumerResultsTab;
        if (resultTab && scheme_.recalcNeeded && schemeOpen() && !calcState_.running) CalculateNetwork(false);
    });
}

void TForm1::setEditorHooks(EditorHooks hooks) {
    hooks_ = std::move(hooks);
    applyEditorHooks();
}

void TForm1::applyEditorHooks() {
    const std::pair<const char*, const std::function<void(TForm1&)>*> bound[] = {
        {"segmentAdd", &hooks_.addSegment},   {"segmentChange", &hooks_.changeSegment},
        {"pumpAdd", &hooks_.addPump},         {"pumpChange", &hooks_.changePump},
        {"consumerAdd", &hooks_.addConsumer}, {"consumerChange", &hooks_.changeConsumer},
        {"groupChange", &hooks_.groupChange}, {"terrainButton", &hooks_.terrainHeights},
    };
    for (const auto& [name, hook] : bound) {
        QPushButton* b = buttons_.at(name);
        b->disconnect(this);
        b->setVisible(static_cast<bool>(*hook));
        connect(b, &QPushButton::clicked, this, [this, hook] { runHook(*hook); });
    }
    if (isVisible()) SetObjectsMainFormOnScreen();
}

void TForm1::runHook(const std::function<void(TForm1&)>& hook) {
    if (hook) hook(*this);
}

void TForm1::setTabsShown(bool shown) {
    PageControl1->setVisible(shown);
}

// ---- Obnov and the settings tab ----

void TForm1::settingsChoiceChanged() {
    if (inObnov_) return;
    setModified();
    Obnov();
}

void TForm1::Obnov() {
    inObnov_ = true;
    const CalcSettings s = settings_->values();
    grid(GridKind::Segments)->showFieldsFor(s.vid, s.ispotreb, s.flagteplo);
    grid(GridKind::SegmentResults)->showFieldsFor(s.vid, s.ispotreb, s.flagteplo);
    grid(GridKind::ConsumerResults)->showFieldsFor(s.vid, s.ispotreb, s.flagteplo);
    for (int i = 0; i < PageControl1->count(); ++i) PageControl1->setTabText(i, kPageCaptions[i]);
    PageControl1->setTabVisible(ConsumersTab, s.ispotreb == 1);
    PageControl1->setTabVisible(ConsumerResultsTab, s.ispotreb == 1);
    settings_->applyVisibility();
    inObnov_ = false;
    SetObjectsMainFormOnScreen();
    PageControl1->update();
}

// ---- wizard and keys ----

void TForm1::wizardBack() {
    const int page = PageControl1->currentIndex();
    if (page >= SegmentsTab && page <= ConsumersTab) PageControl1->setCurrentIndex(page - 1);
}

void TForm1::wizardNext() {
    const int page = PageControl1->currentIndex();
    if (page == SettingsTab || page == SegmentsTab) {
        PageControl1->setCurrentIndex(page + 1);
    } else if (page == PumpsTab && PageControl1->isTabVisible(ConsumersTab)) {
        PageControl1->setCurrentIndex(ConsumersTab);
    } else if (page == PumpsTab || page == ConsumersTab) {
        CalculateNetwork(true);
    }
}

bool TForm1::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    // Only the first delivery of the key, to the focused control of this window.
    if (!w || w->window() != this || w != QApplication::focusWidget()) return false;
    handleKey(static_cast<QKeyEvent*>(e)->key());
    return false;  // the key still reaches the focused control
}

bool TForm1::handleKey(int key) {
    if (key == Qt::Key_F1) {
        SetHelpTopic(kPageTopics.value(PageControl1->currentIndex(), "main"));
        ShowHelp(this);
        return true;
    }
    if (key == Qt::Key_Escape) {
        Poisk->endSearch();
        return true;
    }
    if (!PageControl1->isVisible()) return false;
    const QString caption = PageControl1->tabText(PageControl1->currentIndex());
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool add = key == Qt::Key_Insert || key == Qt::Key_F7;
    const bool remove = key == Qt::Key_Delete || key == Qt::Key_F8;
    const bool change = key == Qt::Key_F4 || enter;
    if (caption == kPageCaptions[SegmentsTab]) {
        if (add) runHook(hooks_.addSegment);
        if (change && (!enter || QApplication::focusWidget() == grid(GridKind::Segments))) {
            if (scheme_.Shem.RecordCount() > 0) runHook(hooks_.changeSegment);
        }
        if (remove) deleteSegment();
    } else if (caption == kPageCaptions[PumpsTab]) {
        if (add) runHook(hooks_.addPump);
        if (change && scheme_.Nasos.RecordCount() > 0) runHook(hooks_.changePump);
        if (remove) deletePump();
    } else if (caption == kPageCaptions[ConsumersTab]) {
        if (add) runHook(hooks_.addConsumer);
        if (change && scheme_.Abonent.RecordCount() > 0) runHook(hooks_.changeConsumer);
        if (remove) deleteConsumer();
    } else {
        return false;
    }
    return add || change || remove;
}

// ---- closing ----

void TForm1::closeEvent(QCloseEvent* e) {
    if (!closingConfirmed_ && scheme_.modified && schemeOpen()) {
        const int answer = ShowMessageBox("|   В схеме были сделаны изменения. Сохранить ? |",
                                          "   Сохранить   |   Не сохранять  |     Отмена    ", "Внимание", 10, 11);
        if (answer != 1 && answer != 2) {
            e->ignore();
            return;
        }
        // A scheme that could not be written keeps the program open, so nothing is lost.
        if (answer == 1 && !SaveSheme()) {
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

bool TForm1::firstShowing(const QString& schemeArgument) {
    SetObjectsMainFormOnScreen();
    scheme_.modified = false;
    scheme_.recalcNeeded = true;
    scheme_.path.clear();
    SetHelpTopic(QString());
    settings_->CurrencyEdit1->setValue(0);
    settings_->CurrencyEdit2->setValue(0);
    settings_->RadioGroup1->setItemIndex(0);
    settings_->RadioGroup2->setItemIndex(0);
    calcState_.density = 1000;

    const QString lastScheme =
        QString::fromStdString(StartupSchemePath(settingsFile().toStdString(), programFolder_.toStdString()));

    if (templatePath_.isEmpty()) {
        ShowMessageBox(
            "|В каталоге программы отсутствует файл blank.rtf !|Скопируйте его с дистрибутива и|"
            "перезапустите программу !|",
            "   Отмена   ", "Работа невозможна", 10, 12);
        close();
        return false;
    }

    // A scheme named on the command line (a desktop file association) is opened instead, and a failure said.
    if (!schemeArgument.isEmpty())
        LoadSheme(QFileInfo(schemeArgument).absoluteFilePath(), true);
    else if (!lastScheme.isEmpty())
        LoadSheme(lastScheme, false);
    Obnov();
    PageControl1->setCurrentIndex(SettingsTab);
    settings_->CurrencyEdit1->setFocus();
    return true;
}
