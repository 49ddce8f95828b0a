// NetworkWindow: the choices, the solution, its grids and what is made of it.
#include "network/network_window.h"

#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>

#include "common/desktop_document.h"
#include "common/file_dialogs.h"
#include "common/help.h"
#include "common/number_edit.h"
#include "dialogs/dialog_fields.h"
#include "graph/main_line_choice.h"
#include "graph/piezometric_graph.h"
#include "model/number_format.h"
#include "network/network_csv.h"
#include "network/network_profile.h"
#include "network/network_summary.h"
#include "network/network_table_model.h"
#include "network/network_tables.h"
#include "network/network_topology.h"
#include "network/network_workbook.h"
#include "network/solve_network.h"
#include "profile/russian_count.h"
#include "small_windows/message_box.h"

namespace {

const QString kCaption = "Кольцевая сеть / поверочный расчет";
const QString kNoResults = "Выберите расчет и нажмите \"Рассчитать\".";
// Both lists run in parallel with the window's models and grids: index 0 is segments, 1 consumers
// and 2 nodes, the same order that showSolution fills and that grid() and the tab choice use
// through the Grid values.
const QStringList kGridNames = {"segmentGrid", "consumerGrid", "nodeGrid"};
const QStringList kGridCaptions = {"Участки", "Потребители", "Узлы"};
constexpr double kDefaultStep = 0.5;  // mm

// Three decimals, as the head edits show them.
QString Metres(long double value) {
    return QString::fromStdString(FormatNumber(3, 0, value)) + " м";
}

// The proxy, parented to `parent`, sits between the view and the model so that clicking a heading
// sorts by kSortRole values and never reorders the model's own table.
QTableView* MakeGrid(QWidget* parent, const QString& name, NetworkTableModel* model) {
    auto* proxy = new QSortFilterProxyModel(parent);
    proxy->setSourceModel(model);
    proxy->setSortRole(NetworkTableModel::kSortRole);
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setModel(proxy);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setTabKeyNavigation(false);
    grid->setAlternatingRowColors(true);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Table order until the user clicks a heading.
    grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Enabled only after the indicator is cleared, because enabling sorting sorts at once by the
    // indicator's column.
    grid->setSortingEnabled(true);
    return grid;
}

}  // namespace

// pumpTerrain_ is the gap between the state's outlet head and the settings' outlet head. The edits
// show heads without it and the solver gets them with it: with a gap of 100 m, an edit showing 60
// m hands 160 m to SolveNetwork, and a design head of 160 m is shown as 60 m.
NetworkWindow::NetworkWindow(const Scheme& scheme, const CalcSettings& settings, const CalcState& state,
                             const QString& programFolder, const QString& tempFolder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      scheme_(scheme),
      settings_(settings),
      designHeads_(DesignPumpHeads(settings, state)),
      pumpTerrain_(static_cast<double>(state.OutletHead - settings.outletHead)),
      programFolder_(programFolder),
      tempFolder_(tempFolder) {
    setObjectName("networkWindow");
    setWindowTitle(kCaption);
    QGroupBox* modeBox = createModeBox();
    QGroupBox* headsBox = createHeadsBox();
    QGroupBox* devicesBox = createDevicesBox();
    QWidget* results = createResults();
    // layOut has to follow the three builders, since its tab order uses the radios, edits, grids
    // and buttons they create.
    layOut(modeBox, headsBox, devicesBox, results);

    // With both radios in one exclusive group, checking either mode toggles ringRadio, so this one
    // connection catches every change of mode.
    connect(ringRadio, &QRadioButton::toggled, this, &NetworkWindow::modeChanged);
    connect(roundBox, &QCheckBox::toggled, this, &NetworkWindow::modeChanged);
    connect(designHeadsButton, &QPushButton::clicked, this, &NetworkWindow::restoreDesignHeads);
    connect(solveButton, &QPushButton::clicked, this, &NetworkWindow::solve);
    connect(piezometerButton, &QPushButton::clicked, this, &NetworkWindow::showPiezometer);
    connect(workbookButton, &QPushButton::clicked, this, &NetworkWindow::exportWorkbook);
    connect(csvButton, &QPushButton::clicked, this, &NetworkWindow::exportCsv);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    // The checking calculation needs consumers; without them only the ring calculation can run.
    (settings_.withConsumers() ? checkRadio : ringRadio)->setChecked(true);
    restoreDesignHeads();
    stepEdit->setValue(kDefaultStep);
    // Needed when checkRadio is the one checked above: ringRadio was unchecked and stays so, no
    // toggled signal fires, and the enabled states would be left unset.
    modeChanged();
    // Starts with the hint and with the piezometer and export buttons disabled, as there is no
    // solution to use yet.
    clearSolution(kNoResults);
    InstallHelpKey(this);
}

NetworkWindow::~NetworkWindow() = default;

bool NetworkWindow::DesignHeadsFound(const CalcState& state) {
    // Design heads count as found when a calculation text exists and the last calculation either
    // did not fail or its summary still reports success.
    return !state.CalcTextFile.empty() && (!state.CalcFailed || state.summary.succeeded);
}

QGroupBox* NetworkWindow::createModeBox() {
    auto* box = new QGroupBox(" Расчет ", this);
    ringRadio = new QRadioButton(QString::fromStdString(NetworkModeName(NetworkMode::Ring)), box);
    ringRadio->setObjectName("ringRadio");
    ringRadio->setToolTip(
        "Расходы конечных участков, как в расчете по магистралям;\nкольца делят расход по "
        "сопротивлениям, а не разрезаются");
    checkRadio = new QRadioButton(QString::fromStdString(NetworkModeName(NetworkMode::Check)), box);
    checkRadio->setObjectName("checkRadio");
    checkRadio->setToolTip("Потребители с подобранными шайбами и соплами:\nкакой расход каждый получит на деле");
    auto* group = new QButtonGroup(box);
    group->addButton(ringRadio);
    group->addButton(checkRadio);
    // Tab stops at the checked mode only, as in any radio group; the arrows move between the modes.
    for (QRadioButton* b : {ringRadio, checkRadio}) {
        // Unchecked radios take focus only by click; the lambda below switches each one to
        // StrongFocus while it is the checked one.
        b->setFocusPolicy(Qt::ClickFocus);
        connect(b, &QRadioButton::toggled, b,
                [b](bool checked) { b->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus); });
    }
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(ringRadio);
    layout->addWidget(checkRadio);
    layout->addStretch(1);
    return box;
}

QGroupBox* NetworkWindow::createHeadsBox() {
    auto* box = new QGroupBox(" Напоры сетевого насоса ", this);
    outletEdit = MakeNumberEdit(box, "outletEdit", 3, false);
    inletEdit = MakeNumberEdit(box, "inletEdit", 3, false);
    FitDigits(outletEdit, 9);
    FitDigits(inletEdit, 9);
    QGridLayout* rows = FieldRows({{new WrappingLabel("Выходной напор сетевого насоса (м)", box), outletEdit},
                                   {new WrappingLabel("Входной напор сетевого насоса (м)", box), inletEdit}});
    // Left empty here; modeChanged fills it and shows it only when it has something to say.
    inletNote = MakeLabel(box, {}, "inletNote");
    inletNote->setWordWrap(true);
    designHeadsButton = MakeButton(box, "designHeadsButton", "Напоры расчета");
    designHeadsButton->setToolTip("Вернуть напоры последнего расчета по магистралям");
    auto* layout = new QVBoxLayout(box);
    layout->addLayout(rows);
    layout->addWidget(inletNote);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(designHeadsButton);
    layout->addLayout(buttonRow);
    return box;
}

QGroupBox* NetworkWindow::createDevicesBox() {
    auto* box = new QGroupBox(" Шайбы и сопла потребителей ", this);
    roundBox = new QCheckBox(box);
    roundBox->setObjectName("roundBox");
    stepEdit = MakeNumberEdit(box, "stepEdit", 2, false);
    FitDigits(stepEdit, 6);
    // The caption sits beside the box as its own widget, so the checkbox itself carries no text.
    auto* caption = new CheckCaption(roundBox, "Округлить диаметры до изготовимых", box);
    auto* boxRow = new QHBoxLayout;
    boxRow->addWidget(roundBox);
    boxRow->addWidget(caption, 1);
    QGridLayout* rows = FieldRows({{new WrappingLabel("Шаг округления (мм)", box), stepEdit}});
    auto* layout = new QVBoxLayout(box);
    layout->addLayout(boxRow);
    layout->addLayout(rows);
    layout->addStretch(1);
    return box;
}

QWidget* NetworkWindow::createResults() {
    auto* results = new QWidget(this);
    resultTabs = new QTabWidget(results);
    resultTabs->setObjectName("resultTabs");
    // Models are parented to the window, not to the views; each one is appended to models_ at the
    // same index as its view in grids_.
    for (int g = 0; g < kGridNames.size(); ++g) {
        auto* model = new NetworkTableModel(this);
        QTableView* view = MakeGrid(resultTabs, kGridNames[g], model);
        models_.push_back(model);
        grids_.push_back(view);
        resultTabs->addTab(view, kGridCaptions[g]);
    }
    auto* legend = MakeLabel(results,
                             "Серым — значения последнего расчета по магистралям. Доля расчетного расхода: "
                             "<font color=\"red\">меньше 95 %</font>, <font color=\"green\">от 95 до 105 %</font>, "
                             "<font color=\"blue\">больше 105 %</font>.",
                             "legendLabel");
    legend->setWordWrap(true);
    auto* layout = new QVBoxLayout(results);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(legend);
    layout->addWidget(resultTabs, 1);
    return results;
}

void NetworkWindow::layOut(QGroupBox* modeBox, QGroupBox* headsBox, QGroupBox* devicesBox, QWidget* results) {
    solveButton = MakeButton(this, "solveButton", "Рассчитать");
    // With autoDefault switched off on the other buttons below, Enter anywhere in the window runs
    // the calculation rather than an export or Выход.
    solveButton->setDefault(true);
    statusLabel = MakeLabel(this, {}, "statusLabel");
    statusLabel->setWordWrap(true);
    statusLabel->setTextFormat(Qt::PlainText);
    statusLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    notesLabel = MakeLabel(this, {}, "notesLabel");
    notesLabel->setWordWrap(true);
    notesLabel->setTextFormat(Qt::PlainText);
    notesLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    piezometerButton = MakeButton(this, "piezometerButton", "Пьезометр");
    workbookButton = MakeButton(this, "workbookButton", "Экспорт в Excel…");
    csvButton = MakeButton(this, "csvButton", "Экспорт в CSV…");
    closeButton = MakeButton(this, "closeButton", "Выход");
    for (QPushButton* b : {solveButton, piezometerButton, workbookButton, csvButton, closeButton}) {
        b->setAutoDefault(false);
        // Every button is at least 110 pixels wide and 30 high, wider only when its text needs it.
        b->setMinimumSize(std::max(110, b->sizeHint().width()), 30);
    }
    solveButton->setAutoDefault(true);

    auto* choices = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(modeBox);
    left->addWidget(devicesBox);
    choices->addLayout(left);
    choices->addWidget(headsBox, 1);
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(solveButton, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->addWidget(statusLabel);
    texts->addWidget(notesLabel);
    statusRow->addLayout(texts, 1);
    auto* commands = new QHBoxLayout;
    commands->addWidget(piezometerButton);
    commands->addWidget(workbookButton);
    commands->addWidget(csvButton);
    commands->addStretch(1);
    commands->addWidget(closeButton);

    // Tab goes through the controls in screen order.
    const QList<QWidget*> order = {ringRadio,         checkRadio,     roundBox,   stepEdit,   outletEdit, inletEdit,
                                   designHeadsButton, solveButton,    resultTabs, grids_[0],  grids_[1],  grids_[2],
                                   piezometerButton,  workbookButton, csvButton,  closeButton};
    // Each call ties a widget to its predecessor in the list, so Tab walks the list from the mode
    // radios down to Выход.
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addLayout(statusRow);
    layout->addWidget(results, 1);
    layout->addLayout(commands);
    setMinimumSize(640, 480);
}

void NetworkWindow::showEvent(QShowEvent* event) {
    SetHelpTopic("shag8");
    // The size is set on every showing: at most 1280 by 800, leaving 40 and 60 pixels of the
    // working area free. A 1366 by 728 working area gives 1280 by 668.
    if (QScreen* screen = this->screen()) {
        const QRect free = screen->availableGeometry();
        resize(std::min(1280, free.width() - 40), std::min(800, free.height() - 60));
    }
    QDialog::showEvent(event);
}

QTableView* NetworkWindow::grid(Grid which) const {
    return grids_.at(static_cast<size_t>(which));
}

void NetworkWindow::restoreDesignHeads() {
    // Back to the shown scale, without pumpTerrain_, which solve adds again.
    outletEdit->setValue(static_cast<double>(designHeads_.outlet) - pumpTerrain_);
    inletEdit->setValue(static_cast<double>(designHeads_.inlet) - pumpTerrain_);
}

void NetworkWindow::modeChanged() {
    const bool check = checkRadio->isChecked();
    // The inlet head is typed in only for a two-pipe scheme, and there only in the checking
    // calculation or when the settings give the inlet head; otherwise the ring calculation finds
    // it.
    const bool inletAsked = settings_.twoPipe() && (check || settings_.inletHeadGiven());
    inletEdit->setEnabled(inletAsked);
    if (!settings_.twoPipe())
        inletNote->setText("Однотрубная схема: обратного трубопровода нет.");
    else if (!inletAsked)
        inletNote->setText("Входной напор находится расчетом, как в расчете по магистралям.");
    else
        inletNote->clear();
    // The note's row takes no room when the two-pipe case needs no note.
    inletNote->setVisible(!inletNote->text().isEmpty());
    roundBox->setEnabled(check);
    // The step matters only for rounded diameters, which only the checking calculation uses.
    stepEdit->setEnabled(check && roundBox->isChecked());
}

void NetworkWindow::clearSolution(const QString& status) {
    // Resets the kept solution too, so piezometer and exports can never use results that the grids
    // no longer show.
    solution_ = {};
    for (NetworkTableModel* model : models_) model->setTable({});
    statusLabel->setText(status);
    statusLabel->setStyleSheet({});
    notesLabel->clear();
    notesLabel->hide();
    for (QPushButton* b : {piezometerButton, workbookButton, csvButton}) b->setEnabled(false);
}

void NetworkWindow::solve() {
    const bool check = checkRadio->isChecked();
    // Written as "not greater than zero" so that a value that is not a number is refused too, not
    // only zero and negatives.
    if (check && roundBox->isChecked() && !(stepEdit->value() > 0)) {
        ShowMessageBox({"Шаг округления диаметров должен быть больше нуля."}, {"   Ok   "}, "Внимание",
                       MessageIcon::SignalLamp);
        stepEdit->setFocus();
        return;
    }
    NetworkSolveOptions options;
    options.mode = check ? NetworkMode::Check : NetworkMode::Ring;
    options.heads.outlet = outletEdit->value() + pumpTerrain_;
    options.heads.inlet = inletEdit->value() + pumpTerrain_;
    // A step of 0 means no rounding, which is also what the ring calculation always gets.
    options.diameterStep = check && roundBox->isChecked() ? stepEdit->value() : 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    NetworkSolution solution = SolveNetwork(scheme_, settings_, options);
    QApplication::restoreOverrideCursor();
    // Clearing comes after solving but before the new solution is stored, since clearSolution
    // empties solution_ itself.
    clearSolution({});
    solution_ = std::move(solution);
    showSolution();
}

void NetworkWindow::showSolution() {
    QString status = QString::fromStdString(NetworkSummaryLine(solution_));
    // The ring calculation found the inlet head itself in this case, so the status reports it,
    // taken back to the shown scale.
    if (solution_.solved() && solution_.mode == NetworkMode::Ring && solution_.twoPipe && !settings_.inletHeadGiven())
        status += ". Входной напор сетевого насоса " + Metres(solution_.heads.inlet - pumpTerrain_);
    statusLabel->setText(status);
    statusLabel->setStyleSheet(solution_.solved() ? QString() : "color: red;");
    const QString notes = notesText();
    notesLabel->setText(notes);
    notesLabel->setVisible(!notes.isEmpty());
    // A failed solution leaves the grids empty and the buttons disabled, as clearSolution left
    // them; only the red status and notes tell what happened.
    if (!solution_.solved()) return;
    models_[0]->setTable(NetworkSegmentTable(scheme_, solution_));
    models_[1]->setTable(NetworkConsumerTable(scheme_, solution_));
    models_[2]->setTable(NetworkNodeTable(scheme_, solution_));
    for (QTableView* view : grids_) view->resizeColumnsToContents();
    // The checking calculation opens on the consumers, whose shares are its point; the ring
    // calculation opens on the segments.
    resultTabs->setCurrentIndex(int(solution_.mode == NetworkMode::Check ? Grid::Consumers : Grid::Segments));
    for (QPushButton* b : {piezometerButton, workbookButton, csvButton}) b->setEnabled(true);
}

QString NetworkWindow::notesText() const {
    QStringList lines;
    for (const std::string& note : solution_.notes) lines << QString::fromStdString(note);
    int shortCount = 0;
    // The count comes from the consumers themselves, so the line appears whenever any consumer
    // falls short, whatever notes the solver gave.
    for (const ConsumerFlows& consumer : solution_.consumers) shortCount += FallsShort(consumer) ? 1 : 0;
    if (shortCount > 0)
        lines << "Меньше 95 % расчетного расхода получают " +
                     QString::fromStdString(CountWithNoun(shortCount, "потребитель", "потребителя", "потребителей")) +
                     " (выделены красным на закладке \"Потребители\").";
    return lines.join('\n');
}

void NetworkWindow::showPiezometer() {
    if (!solution_.solved()) return;
    // The main lines are found on the first piezometer request and kept for later ones.
    if (lines_.empty()) lines_ = FindNetworkTopology(scheme_, settings_).mainLines;
    MainLine stretch;
    {
        MainLineChoice choice(scheme_, lines_, settings_.withConsumers(), this);
        if (choice.exec() == QDialog::Accepted) stretch = choice.stretch();
    }
    if (stretch.empty()) return;
    PiezometricGraph graph(scheme_, settings_, lines_, stretch, programFolder_, tempFolder_, this);
    graph.setWindowTitle("Пьезометр — " + QString::fromStdString(NetworkModeName(solution_.mode)));
    // The graph takes its heads from this window's solution rather than from the last calculation
    // by main lines.
    graph.setHeadSource([this](PiezometricProfile& profile) { UseNetworkHeads(profile, solution_); });
    graph.setDocumentOpener([this](const QString& path) { return openDocument(path); });
    graph.exec();
}

// The file the user names, `suffix` added when none is typed; empty when cancelled.
QString NetworkWindow::askFileName(const QString& caption, const QString& suffix, const QString& filter) {
    const QFileInfo scheme(QString::fromStdString(scheme_.path));
    // The suggestion lies beside the scheme file: for a scheme "net.tvr" it is "net-сеть.xlsx" in
    // the same folder.
    const QString suggested = scheme.dir().filePath(scheme.completeBaseName() + "-сеть" + suffix);
    QString path = AskSaveFileName(this, caption, suggested, filter).trimmed();
    if (path.isEmpty()) return {};
    // The suffix is added only when none was typed, so "report.txt" stays as typed and "report"
    // becomes "report.xlsx".
    if (QFileInfo(path).suffix().isEmpty()) path += suffix;
    return path;
}

void NetworkWindow::exportWorkbook() {
    const QString caption = "Экспорт в Excel";
    const QString path = askFileName(caption, ".xlsx", "Книга Excel (*.xlsx)");
    if (path.isEmpty()) return;
    // Only the first button, Перезаписать, answers 1; any other answer, or closing the box, leaves
    // the file alone.
    if (QFileInfo::exists(path) &&
        ShowMessageBox({"Файл " + path + " уже существует", "Перезаписать ?"}, {"  Перезаписать  ", "    Отмена    "},
                       caption, MessageIcon::InfoSign) != 1)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::string error = WriteNetworkWorkbook(path.toStdString(), scheme_, solution_);
    QApplication::restoreOverrideCursor();
    if (!error.empty()) {
        ShowMessageBox({QString::fromStdString(error)}, {"   Ok   "}, caption, MessageIcon::SignalLamp);
        return;
    }
    const int answer =
        ShowMessageBox({"Результаты расчета сети записаны в книгу Excel", QDir::toNativeSeparators(path)},
                       {"   Открыть   ", "   Ok   "}, caption, MessageIcon::InfoSign);
    // The first button, Открыть, opens the workbook; a failure to open still leaves the written
    // file where it was reported.
    if (answer == 1 && !openDocument(path))
        ShowMessageBox({"Не могу открыть книгу.", "Она записана в файл", path}, {"      Ок      "}, caption,
                       MessageIcon::SignalLamp);
}

void NetworkWindow::exportCsv() {
    const QString caption = "Экспорт в CSV";
    const QString chosen = askFileName(caption, ".csv", "Файлы CSV (*.csv)");
    if (chosen.isEmpty()) return;
    // The chosen name is only a base: "r.csv" gives "r-участки.csv", "r-потребители.csv" and
    // "r-узлы.csv", and no file named "r.csv" itself is written.
    const QFileInfo base(chosen);
    const auto beside = [&](const QString& what) {
        return base.dir().filePath(base.completeBaseName() + "-" + what + ".csv");
    };
    const QString segments = beside("участки"), consumers = beside("потребители"), nodes = beside("узлы");
    QStringList existing;
    // All three files are checked first, so one question covers every file that would be
    // overwritten.
    for (const QString& path : {segments, consumers, nodes})
        if (QFileInfo::exists(path)) existing << QDir::toNativeSeparators(path);
    if (!existing.isEmpty() &&
        ShowMessageBox(QStringList{"Файлы уже существуют:"} + existing + QStringList{"Перезаписать ?"},
                       {"  Перезаписать  ", "    Отмена    "}, caption, MessageIcon::InfoSign) != 1)
        return;
    QStringList failed;
    // Each writer runs even when an earlier one failed, so the message lists every file that could
    // not be written.
    if (!WriteSegmentsCsv(segments.toStdString(), scheme_, solution_)) failed << segments;
    if (!WriteConsumersCsv(consumers.toStdString(), scheme_, solution_)) failed << consumers;
    if (!WriteNodesCsv(nodes.toStdString(), solution_)) failed << nodes;
    if (!failed.isEmpty()) {
        ShowMessageBox(QStringList{"Не удалось записать файлы:"} + failed, {"   Ok   "}, caption,
                       MessageIcon::SignalLamp);
        return;
    }
    ShowMessageBox({"Результаты расчета сети записаны в файлы CSV:", QDir::toNativeSeparators(segments),
                    QDir::toNativeSeparators(consumers), QDir::toNativeSeparators(nodes)},
                   {"   Ok   "}, caption, MessageIcon::InfoSign);
}

bool NetworkWindow::openDocument(const QString& path) {
    // An opener set on the window takes precedence; without one the desktop's own application for
    // the file opens it.
    if (documentOpener_) return documentOpener_(path);
    return OpenWithDesktopApplication(path);
}
