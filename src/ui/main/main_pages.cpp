// The main window's pages in layouts: the settings tab, grids over their rows of buttons, the segment commands'
// second row on a narrow window, the tab captions and the search panel's row under each searched grid.
#include <QAction>
#include <QBoxLayout>
#include <QEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include "common/program_pipe_catalogue.h"
#include "grids/scheme_grid.h"
#include "grids/search_panel.h"
#include "main/main_window.h"
#include "main/page_tabs.h"
#include "main/settings_page.h"
#include "main/start_panel.h"
#include "network/ring_hint.h"

namespace {

// Captions of the pages, in the order of MainWindow::Page.
const QStringList kPageCaptions = {"1. Настройки расчета",        "2. Участки схемы сети",
                                   "3. Подкачивающие насосы",     "4. Потребители",
                                   "Расчетная таблица - УЧАСТКИ", "Расчетная таблица - ПОТРЕБИТЕЛИ"};

// The network solver's command on the result tabs (its button carries the first half).
const QString kNetworkCommand = "Кольцевая сеть / поверочный расчет…";

// This is the minimum height of every button made by addButton, whose minimum width is at least
// kButtonMinWidth; the wrap checks add up those minimum widths.
constexpr int kButtonHeight = 33;
constexpr int kButtonMinWidth = 105;
// These are the margins of the page layouts and of the group boxes' layouts; the result pages'
// button rows reuse kBoxMargin at their sides, so they line up with the boxed pages.
constexpr int kPageMargin = 4;
constexpr int kBoxMargin = 10;

// Fills `row`: `left` from the left edge, `right` against the right edge.
QHBoxLayout* ButtonRow(const QList<QWidget*>& left, const QList<QWidget*>& right) {
    // The single stretch sits between the groups, so `left` stays packed at the left and `right`
    // at the right edge. With both lists empty the row holds only the stretch, and the wrap
    // functions later insert buttons before it.
    auto* row = new QHBoxLayout;
    for (QWidget* w : left) row->addWidget(w);
    row->addStretch(1);
    for (QWidget* w : right) row->addWidget(w);
    return row;
}

QVBoxLayout* PageLayout(QWidget* page) {
    // Passing `page` installs the layout on it, so the page owns it and the caller only adds
    // widgets.
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    return layout;
}

QVBoxLayout* BoxLayout(QGroupBox* box) {
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(kBoxMargin, kBoxMargin, kBoxMargin, kBoxMargin);
    return layout;
}

}  // namespace

// Tabs are added in the order of Page and kPageCaptions, since pages_->widget(int(Page::...)) and
// the captions are looked up by that index. settings_ is made before the segment page, which
// connects its signals, and the search panel only after all pages, whose grids have registered
// their search rows by then.
void MainWindow::createPages() {
    setCentralWidget(new QWidget(this));
    pages_ = new PageTabs(centralWidget());
    pages_->setObjectName("pages");
    // The window's own minimum size holds; on a narrow window the segment commands take a second row.
    pages_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto* central = new QVBoxLayout(centralWidget());
    central->setContentsMargins(10, 10, 10, 10);
    central->addWidget(pages_);
    // The start panel shares the central column with the tab widget; the demo request it sends
    // opens the demo scheme.
    startPanel_ = new StartPanel(centralWidget());
    connect(startPanel_, &StartPanel::demoRequested, this, &MainWindow::openDemoScheme);
    central->addWidget(startPanel_);

    // It is made without a parent; addTab below takes it into the tab widget.
    settings_ = new SettingsPage();
    settings_->setObjectName("settingsPage");
    connect(settings_, &SettingsPage::choiceChanged, this, &MainWindow::settingsChoiceChanged);
    // A changed setting makes the results older than the input, as an edited record does.
    connect(settings_, &SettingsPage::valueTyped, &document_, &SchemeDocument::markEdited);
    connect(settings_->nextButton, &QPushButton::clicked, this, &MainWindow::wizardNext);
    pages_->addTab(settings_, kPageCaptions[0]);
    pages_->addTab(createSegmentPage(), kPageCaptions[1]);
    pages_->addTab(createPumpPage(), kPageCaptions[2]);
    pages_->addTab(createConsumerPage(), kPageCaptions[3]);
    pages_->addTab(createResultPage(GridKind::SegmentResults, "segmentResults"), kPageCaptions[4]);
    pages_->addTab(createResultPage(GridKind::ConsumerResults, "consumerResults"), kPageCaptions[5]);

    // The panel starts on the segment page; connectSearch moves it into the search row of
    // whichever grid the user types in.
    searchPanel_ = new SearchPanel(pages_->widget(int(Page::Segments)));
    // Segments are searched by label and consumers by name, in both their input and result grids.
    connectSearch(grid(GridKind::Segments), FieldIndex(SegmentField::Label), "Поиск участка");
    connectSearch(grid(GridKind::SegmentResults), FieldIndex(SegmentField::Label), "Поиск участка");
    connectSearch(grid(GridKind::Consumers), FieldIndex(ConsumerField::Name), "Поиск потребителя");
    connectSearch(grid(GridKind::ConsumerResults), FieldIndex(ConsumerField::Name), "Поиск потребителя");
    // The pump grid has no search row: its navigation keys only end a search still shown
    // elsewhere.
    connect(grid(GridKind::Pumps), &SchemeGrid::navigationKeyReleased, searchPanel_, &SearchPanel::endSearch);
    // Result tabs never show the results of an older scheme.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
        // Switching to a result tab recalculates only when the scheme is open, edited since its
        // last results and not already being calculated.
        const bool resultTab = Page(index) == Page::SegmentResults || Page(index) == Page::ConsumerResults;
        if (resultTab && document_.recalcNeeded() && document_.isOpen() && !document_.calculating())
            runCalculation(false);
    });
}

QBoxLayout* MainWindow::addSearchRow(SchemeGrid* grid) {
    // Empty until a search shows the panel in it, at its left.
    auto* row = new QHBoxLayout;
    // The stretch keeps the panel, inserted at index 0, against the left edge.
    row->addStretch(1);
    // connectSearch looks the row up with at(), so a grid's page must call this before that grid
    // is connected for search.
    searchRows_[grid] = row;
    return row;
}

void MainWindow::connectSearch(SchemeGrid* g, int field, const QString& caption) {
    MemTable& table = g->tableModel()->table();
    QBoxLayout* row = searchRows_.at(g);
    connect(g, &SchemeGrid::characterTyped, this, [this, row, field, caption, &table](const QString& text) {
        // One panel serves all grids: on the first character typed in another grid it is taken out
        // of its old row and put at the start of this one, hidden while it moves.
        if (row->indexOf(searchPanel_) < 0) {
            searchPanel_->hide();
            row->insertWidget(0, searchPanel_);
        }
        // The subject is set again on every character, because the panel may last have served
        // another grid.
        searchPanel_->setSubject(caption);
        searchPanel_->extendSearch(text, field, table);
    });
    // Releasing a navigation key or pressing Esc ends the search; a click in a cell ends it too,
    // except in the consumer input grid.
    connect(g, &SchemeGrid::navigationKeyReleased, searchPanel_, &SearchPanel::endSearch);
    connect(g, &SchemeGrid::escapePressed, searchPanel_, &SearchPanel::endSearch);
    if (g->kind() != GridKind::Consumers) connect(g, &SchemeGrid::cellClicked, searchPanel_, &SearchPanel::endSearch);
}

QPushButton* MainWindow::addButton(const QString& name, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // The button is as wide as its text plus 8 pixels, but never under 105: a size hint of 120
    // gives 128, one of 60 gives 105.
    b->setMinimumSize(std::max(kButtonMinWidth, b->sizeHint().width() + 8), kButtonHeight);
    // Buttons are registered by object name for buttons_.at(name) elsewhere; a repeated name would
    // replace the earlier entry.
    buttons_[name] = b;
    return b;
}

SchemeGrid* MainWindow::addGrid(GridKind kind, const QString& name, QWidget* parent) {
    Scheme& scheme = document_.scheme();
    // Segments is the default table, for the segment input and result grids; the pump grid shows
    // the devices table and both consumer grids the consumers table. Any other kind also gets
    // segments.
    MemTable* table = &scheme.segments;
    if (kind == GridKind::Pumps) table = &scheme.devices;
    if (kind == GridKind::Consumers || kind == GridKind::ConsumerResults) table = &scheme.consumers;
    auto* g = new SchemeGrid(kind, *table, parent);
    g->setObjectName(name);
    grids_[kind] = g;
    // Only the segment grids get the diameter tooltips.
    if (kind == GridKind::Segments || kind == GridKind::SegmentResults) showPipeOfDiameter(g);
    return g;
}

void MainWindow::showPipeOfDiameter(SchemeGrid* g) {
    MemTableModel* model = g->tableModel();
    // The two columns are looked up once, when the grid is made, and the tooltip compares against
    // them.
    const int supply = model->columnOf(SegmentField::SupplyDiameter);
    const int back = model->columnOf(SegmentField::ReturnDiameter);
    model->setCellToolTip([this, supply, back](int row, int column) {
        if (column != supply && column != back) return QString();
        const SegmentField diameter = column == supply ? SegmentField::SupplyDiameter : SegmentField::ReturnDiameter;
        // The diameter is read straight from the scheme's segment table at the grid's row, not
        // through the model, and matched against the program's pipe catalogue. Any other column,
        // or no catalogue pipe of that diameter, gives an empty tooltip.
        const double d = ValueToFloat(document_.scheme().segments.valueAt(row, diameter));
        const StandardPipe* pipe = ProgramPipeCatalogue().pipeOfDiameter(d);
        return pipe ? QString::fromStdString(PipeLabel(*pipe)) : QString();
    });
}

QWidget* MainWindow::createSegmentPage() {
    auto* page = new QWidget();
    segmentBox_ = new QGroupBox("   Характеристики  участков  ", page);
    segmentBox_->setObjectName("segmentBox");
    SchemeGrid* g = addGrid(GridKind::Segments, "segmentGrid", segmentBox_);
    // Order matters: when even the commands alone do not fit one row, wrapSegmentCommands moves
    // only the first three, the record commands, up, and it keeps this order when it reinserts
    // them.
    segmentCommands_ = {addButton("segmentAdd", "Добавить (Ins)", segmentBox_),
                        addButton("segmentChange", "Изменить (Enter)", segmentBox_),
                        addButton("segmentDelete", "Удалить (Del)", segmentBox_),
                        addButton("groupChange", "Групповое изменение", segmentBox_),
                        addButton("selectDiameters", "Подбор диаметров", segmentBox_),
                        addButton("segmentImport", "Импорт из CSV…", segmentBox_)};
    button("selectDiameters")
        ->setToolTip("Подобрать трубы из каталога для всех участков\nили для выделенных в таблице строк");
    QPushButton* back = addButton("segmentBack", "Назад", segmentBox_);
    QPushButton* next = addButton("segmentNext", "Далее", segmentBox_);
    connect(back, &QPushButton::clicked, this, &MainWindow::wizardBack);
    connect(next, &QPushButton::clicked, this, &MainWindow::wizardNext);

    // Marks a scheme with rings, which the calculation cuts.
    auto* ringHint = new RingHint(
        document_.scheme(), g->tableModel(), [this] { return calcSettings(); }, segmentBox_);
    connect(settings_, &SettingsPage::valueTyped, ringHint, &RingHint::refreshLater);
    connect(settings_, &SettingsPage::choiceChanged, ringHint, &RingHint::refreshLater);

    QVBoxLayout* box = BoxLayout(segmentBox_);
    box->addWidget(ringHint);
    box->addWidget(g, 1);
    box->addLayout(addSearchRow(g));
    // The upper row starts empty; wrapSegmentCommands fills it when the box is too narrow.
    segmentUpperRow_ = ButtonRow({}, {});
    segmentRow_ = ButtonRow(segmentCommands_, {back, next});
    box->addLayout(segmentUpperRow_);
    box->addLayout(segmentRow_);
    PageLayout(page)->addWidget(segmentBox_);
    // The box's resizing may move the commands to the upper row.
    segmentBox_->installEventFilter(this);
    return page;
}

QWidget* MainWindow::createPumpPage() {
    auto* page = new QWidget();
    QPushButton* terrain = addButton("terrainButton", "Ввод геодезических высот рельефа местности", page);
    // The bold font widens the text, so the minimum width addButton took from the normal font is
    // set again from the new size hint; the minimum height stays.
    QFont bold = terrain->font();
    bold.setBold(true);
    terrain->setFont(bold);
    terrain->setMinimumWidth(terrain->sizeHint().width() + 16);
    auto* pumpBox = new QGroupBox(" Подкачивающие насосы ", page);
    pumpBox->setObjectName("pumpBox");
    SchemeGrid* g = addGrid(GridKind::Pumps, "pumpGrid", pumpBox);
    QPushButton* add = addButton("pumpAdd", "Добавить", pumpBox);
    QPushButton* change = addButton("pumpChange", "Изменить", pumpBox);
    QPushButton* remove = addButton("pumpDelete", "Удалить", pumpBox);
    // The wizard buttons sit on the page below the box, with the box's side margins, rather than
    // inside it.
    QPushButton* back = addButton("pumpBack", "Назад", page);
    QPushButton* next = addButton("pumpNext", "Далее", page);
    connect(back, &QPushButton::clicked, this, &MainWindow::wizardBack);
    connect(next, &QPushButton::clicked, this, &MainWindow::wizardNext);

    QVBoxLayout* box = BoxLayout(pumpBox);
    box->addWidget(g, 1);
    box->addLayout(ButtonRow({add, change, remove}, {}));
    QVBoxLayout* layout = PageLayout(page);
    layout->addLayout(ButtonRow({terrain}, {}));
    layout->addWidget(pumpBox, 1);
    QHBoxLayout* wizard = ButtonRow({}, {back, next});
    wizard->setContentsMargins(kBoxMargin, 0, kBoxMargin, kBoxMargin);
    layout->addLayout(wizard);
    return page;
}

QWidget* MainWindow::createConsumerPage() {
    auto* page = new QWidget();
    auto* consumerBox = new QGroupBox(" Потребители ", page);
    consumerBox->setObjectName("consumerBox");
    SchemeGrid* g = addGrid(GridKind::Consumers, "consumerGrid", consumerBox);
    QPushButton* add = addButton("consumerAdd", "Добавить (Ins)", consumerBox);
    QPushButton* change = addButton("consumerChange", "Изменить (Enter)", consumerBox);
    QPushButton* remove = addButton("consumerDelete", "Удалить (Del)", consumerBox);
    QPushButton* importButton = addButton("consumerImport", "Импорт из CSV…", consumerBox);
    QPushButton* back = addButton("consumerBack", "Назад", consumerBox);
    QPushButton* next = addButton("consumerNext", "Далее", consumerBox);
    connect(back, &QPushButton::clicked, this, &MainWindow::wizardBack);
    connect(next, &QPushButton::clicked, this, &MainWindow::wizardNext);

    QVBoxLayout* box = BoxLayout(consumerBox);
    box->addWidget(g, 1);
    box->addLayout(addSearchRow(g));
    // This page's single row is never wrapped; only the segment and result pages have an upper
    // row.
    box->addLayout(ButtonRow({add, change, remove, importButton}, {back, next}));
    PageLayout(page)->addWidget(consumerBox);
    return page;
}

QWidget* MainWindow::createResultPage(GridKind kind, const QString& prefix) {
    auto* page = new QWidget();
    SchemeGrid* g = addGrid(kind, kind == GridKind::SegmentResults ? "segmentResultGrid" : "consumerResultGrid", page);
    // The actions added to the grid below form its right-click menu.
    g->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* printCalc = new QAction("Печать расчета", g);
    auto* copy = new QAction("Копировать", g);
    copy->setShortcut(QKeySequence::Copy);
    // The copy key works only while the grid itself has the focus, so it stays free for other
    // widgets elsewhere.
    copy->setShortcutContext(Qt::WidgetShortcut);
    auto* exportAction = new QAction("Экспорт в Excel…", g);
    // Result page actions and buttons carry the prefix in their names, so the two result pages do
    // not share entries in buttons_.
    exportAction->setObjectName(prefix + "ExportAction");
    g->addAction(printCalc);
    g->addAction(copy);
    g->addAction(exportAction);
    connect(printCalc, &QAction::triggered, this, &MainWindow::printCalculationCommand);
    connect(copy, &QAction::triggered, this, &MainWindow::copyResultCells);
    connect(exportAction, &QAction::triggered, this, &MainWindow::exportWorkbookCommand);
    auto* networkAction = new QAction(kNetworkCommand, g);
    networkAction->setObjectName(prefix + "NetworkAction");
    g->addAction(networkAction);
    connect(networkAction, &QAction::triggered, this, &MainWindow::networkCommand);
    auto* regimeAction = new QAction("Проверка режима", g);
    regimeAction->setObjectName(prefix + "RegimeAction");
    g->addAction(regimeAction);
    connect(regimeAction, &QAction::triggered, this, &MainWindow::regimeCheckCommand);
    QPushButton* calculate = addButton(prefix + "Calculate", "Расчет", page);
    QPushButton* piezometer = addButton(prefix + "Piezometer", "Пьезометр", page);
    QPushButton* exportButton = addButton(prefix + "Export", "Экспорт в Excel…", page);
    QPushButton* network = addButton(prefix + "Network", "Кольцевая сеть…", page);
    network->setToolTip(kNetworkCommand);
    QPushButton* regime = addButton(prefix + "Regime", "Проверка режима", page);
    QPushButton* print = addButton(prefix + "Print", "Печать", page);
    QPushButton* saveReport = addButton(prefix + "SaveReport", "Сохранить отчет как...", page);
    QPushButton* printCalculation = addButton(prefix + "PrintCalculation", "Печать расчета", page);
    connect(calculate, &QPushButton::clicked, this, &MainWindow::calculateCommand);
    connect(piezometer, &QPushButton::clicked, this, &MainWindow::piezometerCommand);
    connect(exportButton, &QPushButton::clicked, this, &MainWindow::exportWorkbookCommand);
    connect(network, &QPushButton::clicked, this, &MainWindow::networkCommand);
    connect(regime, &QPushButton::clicked, this, &MainWindow::regimeCheckCommand);
    connect(print, &QPushButton::clicked, this, &MainWindow::printReportCommand);
    connect(saveReport, &QPushButton::clicked, this, &MainWindow::saveReportAsCommand);
    connect(printCalculation, &QPushButton::clicked, this, &MainWindow::printCalculationCommand);

    QVBoxLayout* layout = PageLayout(page);
    layout->addWidget(g, 1);
    layout->addLayout(addSearchRow(g));
    // Calculation and analysis commands go on the left and report commands on the right; only
    // `left` ever moves to the upper row.
    const QList<QWidget*> left = {calculate, piezometer, exportButton, network, regime};
    const QList<QWidget*> right = {print, saveReport, printCalculation};
    QHBoxLayout* upperRow = ButtonRow({}, {});
    upperRow->setContentsMargins(kBoxMargin, 0, kBoxMargin, 0);
    QHBoxLayout* row = ButtonRow(left, right);
    row->setContentsMargins(kBoxMargin, 0, kBoxMargin, kBoxMargin);
    layout->addLayout(upperRow);
    layout->addLayout(row);
    // The entry is stored with all buttons, left then right, for the width check in
    // wrapResultCommands.
    resultCommands_.push_back({page, upperRow, row, left, left + right});
    // The page's resizing may move the commands on its left one row up.
    page->installEventFilter(this);
    return page;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* e) {
    // The filter only watches: the event always goes on to the base class, so the widgets still
    // resize normally.
    if (watched == segmentBox_ && e->type() == QEvent::Resize) wrapSegmentCommands();
    if (e->type() == QEvent::Resize)
        for (const ResultCommands& commands : resultCommands_)
            if (watched == commands.page) wrapResultCommands(commands);
    return QMainWindow::eventFilter(watched, e);
}

void MainWindow::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // The pages are laid out by then.
    QTimer::singleShot(0, this, &MainWindow::layOutPages);
}

void MainWindow::layOutPages() {
    // Captions come first, then the segment box's rows and then each result page's rows.
    fitPageCaptions();
    wrapSegmentCommands();
    for (const ResultCommands& commands : resultCommands_) wrapResultCommands(commands);
}

void MainWindow::wrapResultCommands(const ResultCommands& commands) {
    // One row while every button, the gaps between them and 30 pixels fit the page; else those on the left one row
    // up, over the report's commands.
    const QMargins margins = commands.row->contentsMargins();
    const int spacing = std::max(commands.row->spacing(), 0);
    // Hidden buttons count for nothing, and minimum widths are used, so the answer does not depend
    // on how far the layout has already squeezed the buttons. For example, side margins of 10 and
    // 10, 30, and eight buttons of 105 with spacing 6 give 20 + 30 + 888 = 938, so on a 900-pixel
    // page the left group goes up.
    int width = margins.left() + margins.right() + 30;
    for (QWidget* b : commands.all)
        if (!b->isHidden()) width += b->minimumWidth() + spacing;
    const bool up = width > commands.page->width();
    // The left group moves as a whole, so its first button shows where the group is; nothing is
    // done when it already sits in the row `up` asks for.
    if (up == (commands.upperRow->indexOf(commands.left.front()) >= 0)) return;
    QBoxLayout* to = up ? commands.upperRow : commands.row;
    for (qsizetype i = 0; i < commands.left.size(); ++i) {
        (up ? commands.row : commands.upperRow)->removeWidget(commands.left[i]);
        // Inserting at i, counting from 0, puts the buttons in order before the row's stretch,
        // which keeps them at the left in either row.
        to->insertWidget(static_cast<int>(i), commands.left[i]);
    }
}

void MainWindow::wrapSegmentCommands() {
    // One row while the buttons and 30 pixels fit the box; else the commands one row up; and where even they do
    // not fit one row (a large font), only the record commands go up and the design aids stay beside the wizard
    // buttons. The gaps between the buttons and the box's margins count where they take more than those 30 pixels,
    // so no button is squeezed.
    constexpr qsizetype kRecordCommands = 3;  // add, change, delete
    const QMargins margins = segmentBox_->layout()->contentsMargins();
    const int spacing = std::max(segmentRow_->spacing(), 0);
    const auto widthOf = [&](const QList<QWidget*>& buttons) {
        int width = 0, count = 0;
        for (QWidget* b : buttons) {
            if (b->isHidden()) continue;
            width += b->minimumWidth();
            ++count;
        }
        // Gaps and margins count only where they exceed 30. Margins of 10 and 10 with spacing 6
        // give 20 + 48 = 68 for eight buttons, but for one button only 20 + 6 = 26, so 30 counts.
        return width + std::max(30, margins.left() + margins.right() + spacing * count);
    };
    const QList<QWidget*> wizard = {button("segmentBack"), button("segmentNext")};
    const int boxWidth = segmentBox_->width();
    qsizetype up = 0;
    // Take six commands and two wizard buttons of 105 each on a 900-pixel box: 840 + 68 = 908 >
    // 900, while the commands alone take 630 + 56 = 686 ≤ 900, so all six go up. Were even that
    // over the box, only add, change and delete would go up.
    if (widthOf(segmentCommands_ + wizard) > boxWidth)
        up = widthOf(segmentCommands_) <= boxWidth ? segmentCommands_.size() : kRecordCommands;
    qsizetype upNow = 0;
    // Commands always go up as a leading run, so counting those in the upper row gives the present
    // arrangement.
    for (QWidget* b : segmentCommands_) upNow += segmentUpperRow_->indexOf(b) >= 0 ? 1 : 0;
    if (upNow == up) return;
    // removeWidget on a row that does not hold the button does nothing, so every command is taken
    // out of both rows before being put back.
    for (QWidget* b : segmentCommands_) {
        segmentRow_->removeWidget(b);
        segmentUpperRow_->removeWidget(b);
    }
    for (qsizetype i = 0; i < segmentCommands_.size(); ++i) {
        // The first `up` commands go at the start of the upper row; the rest go at the start of
        // the lower row, before its stretch and so left of the wizard buttons.
        if (i < up)
            segmentUpperRow_->insertWidget(static_cast<int>(i), segmentCommands_[i]);
        else
            segmentRow_->insertWidget(static_cast<int>(i - up), segmentCommands_[i]);
    }
}

void MainWindow::fitPageCaptions() {
    // What a tab adds to its caption's width: the style's spacing and the frame.
    constexpr int kTabFrame = 8;
    QTabBar* bar = pages_->tabBar();
    // Each tab adds the style's horizontal tab spacing plus 8 for its frame to the caption's text
    // width.
    const int space = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar) + kTabFrame;
    int oneLine = 0;
    // Hidden tabs are left out of the sum, though every caption is still set below.
    for (int i = 0; i < pages_->count(); ++i)
        if (pages_->isTabVisible(i)) oneLine += bar->fontMetrics().horizontalAdvance(kPageCaptions[i]) + space;
    // Too wide for the window (at 1024 x 768): the result tabs carry their captions on two lines.
    const bool twoLines = oneLine > pages_->width();
    for (int i = 0; i < pages_->count(); ++i) {
        // Only the two result captions contain " - ", so only they change when the bar is too
        // wide.
        const QString caption = twoLines ? QString(kPageCaptions[i]).replace(" - ", " -\n") : kPageCaptions[i];
        // Only a changed caption is set, so the tab bar is not updated again on every call.
        if (pages_->tabText(i) != caption) pages_->setTabText(i, caption);
    }
}
