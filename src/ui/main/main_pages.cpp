// The main window's pages in layouts: grids over their rows of buttons, the segment commands' second row on a
// narrow window, and the search panel's place.
#include <QAction>
#include <QBoxLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "common/program_pipe_catalogue.h"
#include "grids/scheme_grid.h"
#include "grids/search_panel.h"
#include "main/main_window.h"
#include "main/settings_page.h"

namespace {

constexpr int kButtonHeight = 33;
constexpr int kButtonMinWidth = 105;
constexpr int kPageMargin = 4;
constexpr int kBoxMargin = 10;

// Fills `row`: `left` from the left edge, `right` against the right edge.
QHBoxLayout* ButtonRow(const QList<QWidget*>& left, const QList<QWidget*>& right) {
    auto* row = new QHBoxLayout;
    for (QWidget* w : left) row->addWidget(w);
    row->addStretch(1);
    for (QWidget* w : right) row->addWidget(w);
    return row;
}

QVBoxLayout* PageLayout(QWidget* page) {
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

QPushButton* MainWindow::addButton(const QString& name, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setMinimumSize(std::max(kButtonMinWidth, b->sizeHint().width() + 8), kButtonHeight);
    buttons_[name] = b;
    return b;
}

SchemeGrid* MainWindow::addGrid(GridKind kind, const QString& name, QWidget* parent) {
    MemTable& table = kind == GridKind::Pumps                                            ? scheme_.Nasos
                      : kind == GridKind::Consumers || kind == GridKind::ConsumerResults ? scheme_.Abonent
                                                                                         : scheme_.Shem;
    auto* g = new SchemeGrid(kind, table, parent);
    g->setObjectName(name);
    grids_[kind] = g;
    if (kind == GridKind::Segments || kind == GridKind::SegmentResults) showPipeOfDiameter(g);
    return g;
}

void MainWindow::showPipeOfDiameter(SchemeGrid* g) {
    MemTableModel* model = g->tableModel();
    const int dp = model->columnOfField("dp"), do_ = model->columnOfField("do");
    const int dpField = scheme_.Shem.fieldIndex("dp"), doField = scheme_.Shem.fieldIndex("do");
    model->setCellToolTip([this, dp, do_, dpField, doField](int row, int column) {
        if (column != dp && column != do_) return QString();
        const double d = ValueToFloat(scheme_.Shem.valueAt(row, column == dp ? dpField : doField));
        const StandardPipe* pipe = ProgramPipeCatalogue().pipeOfDiameter(d);
        return pipe ? QString::fromStdString(PipeLabel(*pipe)) : QString();
    });
}

QWidget* MainWindow::createSegmentPage() {
    auto* page = new QWidget();
    segmentBox_ = new QGroupBox("   Характеристики  участков  ", page);
    segmentBox_->setObjectName("segmentBox");
    SchemeGrid* g = addGrid(GridKind::Segments, "segmentGrid", segmentBox_);
    connect(g, &QAbstractItemView::doubleClicked, this, [this] { runHook(hooks_.changeSegment); });
    segmentCommands_ = {addButton("segmentAdd", "Добавить (Ins)", segmentBox_),
                        addButton("segmentChange", "Изменить (Enter)", segmentBox_),
                        addButton("segmentDelete", "Удалить (Del)", segmentBox_),
                        addButton("groupChange", "Групповое изменение", segmentBox_),
                        addButton("selectDiameters", "Подбор диаметров", segmentBox_),
                        addButton("segmentImport", "Импорт из CSV…", segmentBox_)};
    buttons_.at("selectDiameters")
        ->setToolTip("Подобрать трубы из каталога для всех участков\nили для выделенных в таблице строк");
    connect(buttons_.at("segmentDelete"), &QPushButton::clicked, this, &MainWindow::deleteSegment);
    QPushButton* back = addButton("segmentBack", "Назад", segmentBox_);
    QPushButton* next = addButton("segmentNext", "Далее", segmentBox_);
    connect(back, &QPushButton::clicked, this, &MainWindow::wizardBack);
    connect(next, &QPushButton::clicked, this, &MainWindow::wizardNext);

    QVBoxLayout* box = BoxLayout(segmentBox_);
    box->addWidget(g, 1);
    segmentUpperRow_ = ButtonRow({}, {});
    segmentRow_ = ButtonRow(segmentCommands_, {back, next});
    box->addLayout(segmentUpperRow_);
    box->addLayout(segmentRow_);
    PageLayout(page)->addWidget(segmentBox_);
    // The window's own filter sees the box's resizing, which may move the commands to the upper row.
    return page;
}

QWidget* MainWindow::createPumpPage() {
    auto* page = new QWidget();
    QPushButton* terrain = addButton("terrainButton", "Ввод геодезических высот рельефа местности", page);
    QFont bold = terrain->font();
    bold.setBold(true);
    terrain->setFont(bold);
    terrain->setMinimumWidth(terrain->sizeHint().width() + 16);
    pumpBox_ = new QGroupBox(" Подкачивающие насосы ", page);
    pumpBox_->setObjectName("pumpBox");
    SchemeGrid* g = addGrid(GridKind::Pumps, "pumpGrid", pumpBox_);
    connect(g, &QAbstractItemView::doubleClicked, this, [this] { runHook(hooks_.changePump); });
    QPushButton* add = addButton("pumpAdd", "Добавить", pumpBox_);
    QPushButton* change = addButton("pumpChange", "Изменить", pumpBox_);
    QPushButton* remove = addButton("pumpDelete", "Удалить", pumpBox_);
    connect(remove, &QPushButton::clicked, this, &MainWindow::deletePump);
    QPushButton* back = addButton("pumpBack", "Назад", page);
    QPushButton* next = addButton("pumpNext", "Далее", page);
    connect(back, &QPushButton::clicked, this, &MainWindow::wizardBack);
    connect(next, &QPushButton::clicked, this, &MainWindow::wizardNext);

    QVBoxLayout* box = BoxLayout(pumpBox_);
    box->addWidget(g, 1);
    box->addLayout(ButtonRow({add, change, remove}, {}));
    QVBoxLayout* layout = PageLayout(page);
    layout->addLayout(ButtonRow({terrain}, {}));
    layout->addWidget(pumpBox_, 1);
    QHBoxLayout* wizard = ButtonRow({}, {back, next});
    wizard->setContentsMargins(kBoxMargin, 0, kBoxMargin, kBoxMargin);
    layout->addLayout(wizard);
    return page;
}

QWidget* MainWindow::createConsumerPage() {
    auto* page = new QWidget();
    consumerBox_ = new QGroupBox(" Потребители ", page);
    consumerBox_->setObjectName("consumerBox");
    SchemeGrid* g = addGrid(GridKind::Consumers, "consumerGrid", consumerBox_);
    connect(g, &QAbstractItemView::doubleClicked, this, [this] { runHook(hooks_.changeConsumer); });
    QPushButton* add = addButton("consumerAdd", "Добавить (Ins)", consumerBox_);
    QPushButton* change = addButton("consumerChange", "Изменить (Enter)", consumerBox_);
    QPushButton* remove = addButton("consumerDelete", "Удалить (Del)", consumerBox_);
    QPushButton* importButton = addButton("consumerImport", "Импорт из CSV…", consumerBox_);
    connect(remove, &QPushButton::clicked, this, &MainWindow::deleteConsumer);
    QPushButton* back = addButton("consumerBack", "Назад", consumerBox_);
    QPushButton* next = addButton("consumerNext", "Далее", consumerBox_);
    connect(back, &QPushButton::clicked, this, &MainWindow::wizardBack);
    connect(next, &QPushButton::clicked, this, &MainWindow::wizardNext);

    QVBoxLayout* box = BoxLayout(consumerBox_);
    box->addWidget(g, 1);
    box->addLayout(ButtonRow({add, change, remove, importButton}, {back, next}));
    PageLayout(page)->addWidget(consumerBox_);
    return page;
}

QWidget* MainWindow::createResultPage(GridKind kind, const QString& prefix) {
    auto* page = new QWidget();
    SchemeGrid* g = addGrid(kind, kind == GridKind::SegmentResults ? "segmentResultGrid" : "consumerResultGrid", page);
    g->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* printCalc = new QAction("Печать расчета", g);
    auto* copy = new QAction("Копировать", g);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    auto* exportAction = new QAction("Экспорт в Excel…", g);
    exportAction->setObjectName(prefix + "ExportAction");
    g->addAction(printCalc);
    g->addAction(copy);
    g->addAction(exportAction);
    connect(printCalc, &QAction::triggered, this, &MainWindow::printCalculationCommand);
    connect(copy, &QAction::triggered, this, &MainWindow::copyResultCells);
    connect(exportAction, &QAction::triggered, this, &MainWindow::exportWorkbookCommand);
    QPushButton* calculate = addButton(prefix + "Calculate", "Расчет", page);
    QPushButton* piezometer = addButton(prefix + "Piezometer", "Пьезометр", page);
    QPushButton* exportButton = addButton(prefix + "Export", "Экспорт в Excel…", page);
    QPushButton* print = addButton(prefix + "Print", "Печать", page);
    QPushButton* saveReport = addButton(prefix + "SaveReport", "Сохранить отчет как...", page);
    QPushButton* printCalculation = addButton(prefix + "PrintCalculation", "Печать расчета", page);
    connect(calculate, &QPushButton::clicked, this, &MainWindow::calculateCommand);
    connect(piezometer, &QPushButton::clicked, this, &MainWindow::piezometerCommand);
    connect(exportButton, &QPushButton::clicked, this, &MainWindow::exportWorkbookCommand);
    connect(print, &QPushButton::clicked, this, &MainWindow::printReportCommand);
    connect(saveReport, &QPushButton::clicked, this, &MainWindow::saveReportAsCommand);
    connect(printCalculation, &QPushButton::clicked, this, &MainWindow::printCalculationCommand);

    QVBoxLayout* layout = PageLayout(page);
    layout->addWidget(g, 1);
    QHBoxLayout* row = ButtonRow({calculate, piezometer, exportButton}, {print, saveReport, printCalculation});
    row->setContentsMargins(kBoxMargin, 0, kBoxMargin, kBoxMargin);
    layout->addLayout(row);
    return page;
}

void MainWindow::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // The pages are laid out by then.
    QTimer::singleShot(0, this, &MainWindow::layOutPages);
}

void MainWindow::layOutPages() {
    fitPageCaptions();
    wrapSegmentCommands();
    placeSearchPanel();
}

void MainWindow::wrapSegmentCommands() {
    // One row while the buttons and 30 pixels fit the box, else the commands one row up. The gaps between the
    // buttons and the box's margins count where they take more than those 30 pixels, so no button is squeezed.
    int buttons = 2;
    int rowWidth = buttons_.at("segmentBack")->minimumWidth() + buttons_.at("segmentNext")->minimumWidth();
    for (QWidget* b : segmentCommands_) {
        if (b->isHidden()) continue;
        rowWidth += b->minimumWidth();
        ++buttons;
    }
    const QMargins margins = segmentBox_->layout()->contentsMargins();
    const int spacing = std::max(segmentRow_->spacing(), 0);
    rowWidth += std::max(30, margins.left() + margins.right() + spacing * buttons);
    const bool upper = rowWidth > segmentBox_->width();
    QBoxLayout* from = upper ? segmentRow_ : segmentUpperRow_;
    QBoxLayout* to = upper ? segmentUpperRow_ : segmentRow_;
    if (from->indexOf(segmentCommands_.front()) < 0) return;
    for (qsizetype i = 0; i < segmentCommands_.size(); ++i) {
        from->removeWidget(segmentCommands_[i]);
        to->insertWidget(static_cast<int>(i), segmentCommands_[i]);
    }
}

void MainWindow::placeSearchPanel() {
    // The panel floats at the left edge just above the first button of its page's rows.
    QWidget* page = searchPanel_->parentWidget();
    const char* anchors[] = {"segmentAdd", "consumerAdd", "segmentResultsCalculate", "consumerResultsCalculate"};
    for (const char* name : anchors) {
        QPushButton* anchor = buttons_.at(name);
        if (!page->isAncestorOf(anchor)) continue;
        const QPoint topLeft = anchor->mapTo(page, QPoint(0, 0));
        searchPanel_->move(topLeft.x(), topLeft.y() - searchPanel_->height());
        searchPanel_->raise();
        return;
    }
}
