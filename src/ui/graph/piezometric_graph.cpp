// PiezometricGraph: drawing the chosen stretch and the commands around the chart.
#include "graph/piezometric_graph.h"

#include <QApplication>
#include <QBoxLayout>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QToolTip>
#include <cmath>

#include "calc/calc_text.h"
#include "chart/chart_picture.h"
#include "chart/piezometric_chart.h"
#include "common/desktop_document.h"
#include "common/file_dialogs.h"
#include "common/help.h"
#include "graph/main_line_choice.h"
#include "model/number_format.h"
#include "model/settings_file.h"
#include "profile/profile_workbook.h"
#include "regime/regime_limits_reading.h"
#include "regime/stretch_limits.h"
#include "small_windows/message_box.h"

namespace {

constexpr int kMinimumWidth = 400;
constexpr int kMinimumHeight = 350;
constexpr int kNarrowestChart = 550;   // the narrower button stops here, px
constexpr int kWidthStep = 60;         // px per press of the narrower or wider button
constexpr int kRoomBelowChart = 40;    // the chart is this much lower than its scroll area, and the scroll area
                                       // ends this far above the window's bottom edge, px
constexpr int kRoomRightOfChart = 30;  // the scroll area ends this far left of the window's right edge, px
constexpr int kMargin = 8;             // px around the command column
constexpr int kShownHeight = 700;      // px, less on a lower screen
constexpr int kRoomBesideChart = 10;   // a short stretch fills the scroll area but this, px
constexpr int kScreenMargin = 40;      // the window is this much narrower than the screen, px
constexpr double kPointingRoom = 8;    // the mouse points at a node this close to it sideways, px

QPushButton* Button(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

// Two arrows pointing at each other (narrower) or away from each other (wider).
QIcon WidthIcon(bool wider) {
    QPixmap picture(28, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(2, 8, 26, 8);
    const int tips[] = {wider ? 2 : 12, wider ? 26 : 16};
    const int direction[] = {wider ? 1 : -1, wider ? -1 : 1};
    for (int i = 0; i < 2; ++i) {
        painter.drawLine(tips[i], 8, tips[i] + 5 * direction[i], 3);
        painter.drawLine(tips[i], 8, tips[i] + 5 * direction[i], 13);
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(0, 1, 0, 15);
    painter.drawLine(27, 1, 27, 15);
    return QIcon(picture);
}

QString Metres(double value) {
    return QString::fromStdString(FormatNumber(3, 0, value)) + " м";
}

// "186.286 м", or "186.286 м, после узла 180.286 м" where a pump or resistance changes the head.
QString Heads(double arriving, double leaving) {
    QString text = Metres(arriving);
    if (leaving != arriving) text += ", после узла " + Metres(leaving);
    return text;
}

}  // namespace

PiezometricGraph::PiezometricGraph(const Scheme& scheme, const CalcSettings& settings,
                                   const std::vector<MainLine>& lines, const MainLine& stretch,
                                   const QString& programFolder, const QString& tempFolder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      scheme_(scheme),
      settings_(settings),
      lines_(lines),
      stretch_(stretch),
      programFolder_(programFolder),
      tempFolder_(tempFolder) {
    setObjectName("piezometricGraph");
    setWindowTitle("Пьезометр");
    setMinimumSize(kMinimumWidth, kMinimumHeight);

    chartArea_ = new QScrollArea(this);
    chartArea_->setObjectName("chartArea");
    // With resizing off, the scroll area keeps the chart view at the size redraw, narrower, wider
    // and fitChartHeight give it, so a chart wider than the area scrolls sideways instead of being
    // squeezed.
    chartArea_->setWidgetResizable(false);
    chartArea_->setBackgroundRole(QPalette::Base);
    chartView_ = new QChartView;
    chartView_->setObjectName("chartView");
    chartView_->setRenderHint(QPainter::Antialiasing);
    chartView_->setFrameShape(QFrame::NoFrame);
    chartView_->setRubberBand(QChartView::NoRubberBand);
    // Without mouse tracking the viewport would report moves only while a button is held, and the
    // node tooltip would not follow a plain hover.
    chartView_->viewport()->setMouseTracking(true);
    // The dialog watches the viewport for two things: mouse moves, which drive the node tooltip,
    // and tooltip events, which it swallows.
    chartView_->viewport()->installEventFilter(this);
    chartArea_->setWidget(chartView_);
    // The scroll area is watched for resizes so the chart's height can follow it.
    chartArea_->installEventFilter(this);

    auto* layout = new QHBoxLayout(this);
    // The right and bottom margins are kRoomRightOfChart and kRoomBelowChart: 30 px to the right
    // of the scroll area and 40 px below it.
    layout->setContentsMargins(kMargin, kMargin, kRoomRightOfChart, kRoomBelowChart);
    layout->addWidget(createCommands());
    // The stretch factor of 1 gives the scroll area all the width the fixed command column leaves.
    layout->addWidget(chartArea_, 1);
    InstallHelpKey(this);
}

QWidget* PiezometricGraph::createCommands() {
    auto* column = new QWidget(this);
    column->setObjectName("commands");
    QPushButton* newGraph = Button("Новый график", "newGraphButton", column);
    QPushButton* save = Button("Записать в файл", "saveButton", column);
    QPushButton* copy = Button("Копировать в буфер", "copyButton", column);
    QPushButton* narrower = Button("", "narrowerButton", column);
    narrower->setIcon(WidthIcon(false));
    narrower->setToolTip("Сделать график уже");
    narrower->setAccessibleName("Уже");
    QPushButton* wider = Button("", "widerButton", column);
    wider->setIcon(WidthIcon(true));
    wider->setToolTip("Сделать график шире");
    wider->setAccessibleName("Шире");
    QPushButton* spreadsheet = Button("Передать в Excel", "spreadsheetButton", column);
    equalSpacing_ = new QCheckBox("Не масштабировать", column);
    equalSpacing_->setObjectName("equalSpacingBox");
    equalSpacingLabel_ = new QLabel("участки по их длинне", column);
    equalSpacingLabel_->setObjectName("equalSpacingLabel");
    equalSpacingLabel_->installEventFilter(this);
    regimeLimits_ = new QCheckBox("Пределы режима", column);
    regimeLimits_->setObjectName("regimeLimitsBox");
    regimeLimits_->setToolTip(
        "Показать пределы режима давлений из настроек\n"
        "и выделить красным нарушающие их части линий напоров");
    // The box starts as the kGraphLimitsKey setting in set.cfg left it, with any nonzero integer
    // meaning checked. It is set before the toggled signal is connected, so this start neither
    // writes the setting back nor draws anything.
    regimeLimits_->setChecked(ValueToInteger(ReadSetting(settingsFile().toStdString(), kGraphLimitsKey, Value{0})) !=
                              0);
    QPushButton* exit = Button("Выход", "exitButton", column);

    connect(newGraph, &QPushButton::clicked, this, &PiezometricGraph::newGraph);
    connect(save, &QPushButton::clicked, this, &PiezometricGraph::saveToFile);
    connect(copy, &QPushButton::clicked, this, &PiezometricGraph::copyToClipboard);
    connect(narrower, &QPushButton::clicked, this, &PiezometricGraph::narrower);
    connect(wider, &QPushButton::clicked, this, &PiezometricGraph::wider);
    connect(spreadsheet, &QPushButton::clicked, this, &PiezometricGraph::passToSpreadsheet);
    // Toggling equal spacing rebuilds the profile and the chart with the new spacing.
    connect(equalSpacing_, &QCheckBox::toggled, this, &PiezometricGraph::redraw);
    connect(regimeLimits_, &QCheckBox::toggled, this, &PiezometricGraph::showRegimeLimits);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);

    auto* widths = new QHBoxLayout;
    widths->setContentsMargins(0, 0, 0, 0);
    widths->addWidget(narrower);
    widths->addWidget(wider);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(newGraph);
    layout->addWidget(save);
    layout->addWidget(copy);
    layout->addLayout(widths);
    layout->addWidget(spreadsheet);
    layout->addSpacing(8);
    layout->addWidget(equalSpacing_);
    layout->addWidget(equalSpacingLabel_);
    layout->addSpacing(8);
    layout->addWidget(regimeLimits_);
    layout->addStretch();
    layout->addWidget(exit);
    // The column is fixed at the width it wants once all its widgets are in, so widening the
    // window only widens the chart area.
    column->setFixedWidth(column->sizeHint().width());
    return column;
}

void PiezometricGraph::showEvent(QShowEvent* event) {
    SetHelpTopic("shag7");
    // The window takes the screen's free width less 40 px and at most 700 px of height, centred.
    // For example, a free area of 1920×1040 gives 1880×700, placed 20 px from the left and 170 px
    // from the top.
    if (QScreen* screen = this->screen()) {
        const QRect free = screen->availableGeometry();
        resize(free.width() - kScreenMargin, std::min(free.height() - kScreenMargin, kShownHeight));
        move(free.left() + (free.width() - width()) / 2, free.top() + (free.height() - height()) / 2);
    }
    QDialog::showEvent(event);
    // The layout is settled first so that the scroll area already has its real size when
    // fitChartHeight and redraw read it.
    layout()->activate();
    fitChartHeight();
    redraw();
}

bool PiezometricGraph::eventFilter(QObject* watched, QEvent* event) {
    if (watched == chartArea_ && event->type() == QEvent::Resize) fitChartHeight();
    if (watched == chartView_->viewport() && event->type() == QEvent::MouseMove)
        showNodeUnderMouse(static_cast<QMouseEvent*>(event)->position().toPoint());
    // The view would hide the node's tooltip again, having none of its own for what is under the mouse.
    if (watched == chartView_->viewport() && event->type() == QEvent::ToolTip) return true;
    // The label reads as the end of the check box's phrase: a click on it is a click on the box.
    if (watched == equalSpacingLabel_ && event->type() == QEvent::MouseButtonPress) {
        // toggle() emits toggled, so the label's click redraws just as a click on the box would.
        equalSpacing_->toggle();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void PiezometricGraph::fitChartHeight() {
    // The chart is kept 40 px shorter than the scroll area and never below 1 px, and its width is
    // left alone. For example, an area 600 px high gives a chart 560 px high.
    chartView_->resize(chartView_->width(), std::max(1, chartArea_->height() - kRoomBelowChart));
}

void PiezometricGraph::redraw() {
    // With no stretch nothing is built: the previous profile and chart stay as they are.
    if (stretch_.empty()) return;
    profile_ = MakePiezometricProfile(scheme_, settings_, stretch_, equalSpacing_->isChecked());
    // The head source overwrites the profile's heads before the chart and the limits are made, so
    // both show its heads.
    if (headSource_) headSource_(profile_);
    QChart* old = chartView_->chart();
    std::optional<StretchLimits> limits;
    // The regime checks are asked for only while the box is checked, so they are first computed
    // when the limits are first shown.
    if (regimeLimits_->isChecked()) limits = MakeStretchLimits(profile_, regimeChecks());
    QChart* chart = BuildPiezometricChart(profile_, limits ? &*limits : nullptr);
    chartView_->setChart(chart);
    // QChartView takes the new chart and releases the old one. Deleting the old chart only after
    // setChart keeps the view from ever pointing at a freed chart, and nothing else would free it.
    delete old;

    // The width is 40 px per node, widened to fill the area less 10 px. For example, 12 nodes in a
    // 900 px area give 480, which becomes 890; 30 nodes give 1200 and scroll. Every redraw resets
    // any narrower or wider presses.
    int width = kChartPixelsPerNode * static_cast<int>(profile_.points.size());
    if (width < chartArea_->width()) width = chartArea_->width() - kRoomBesideChart;
    chartView_->resize(width, chartView_->height());
}

void PiezometricGraph::showRegimeLimits(bool shown) {
    // The choice is stored as an integer, 1 or 0, so the next window opens with the box as it was
    // left.
    WriteSetting(settingsFile().toStdString(), kGraphLimitsKey, "I", Value{int32_t{shown ? 1 : 0}});
    redraw();
}

QString PiezometricGraph::settingsFile() const {
    return QDir(programFolder_).filePath("set.cfg");
}

// The scheme does not change while the graph is open: the checks are made once, with the limits set.cfg holds then.
const RegimeResult& PiezometricGraph::regimeChecks() {
    // The checks are computed once and kept in regime_. A later change to set.cfg, or a later
    // setCalcState, does not reach them while this window lives.
    if (!regime_) {
        const RegimeLimits limits = ReadRegimeLimitsTelling(settingsFile());
        // Without a calculation state, a default-constructed CalcState supplies the constants.
        const CalcState constants;
        regime_ = CheckRegime(scheme_, settings_, calcState_ ? *calcState_ : constants, limits);
    }
    return *regime_;
}

void PiezometricGraph::narrower() {
    // The chart shrinks only while it is wider than 550 px. A chart of 551 px still shrinks once,
    // to 491 px; one of 550 px or less stays as it is.
    if (chartView_->width() > kNarrowestChart)
        chartView_->resize(chartView_->width() - kWidthStep, chartView_->height());
}

void PiezometricGraph::wider() {
    // There is no upper bound: each press adds 60 px.
    chartView_->resize(chartView_->width() + kWidthStep, chartView_->height());
}

void PiezometricGraph::newGraph() {
    // The choice works on the same scheme and lines as this window and runs modally over it.
    MainLineChoice choice(scheme_, lines_, settings_.withConsumers(), this);
    // Cancelling, or accepting without building a stretch, leaves the current graph as it is.
    if (choice.exec() != QDialog::Accepted || choice.stretch().empty()) return;
    stretch_ = choice.stretch();
    redraw();
}

void PiezometricGraph::saveToFile() {
    // The current directory is set to the program folder both before and after the dialog, so the
    // process goes on in that folder whatever the dialog leaves as current.
    QDir::setCurrent(programFolder_);
    const QString path = AskSaveFileName(this, "Записать в файл", QDir(programFolder_).filePath("Пьезометр"),
                                         "bmp (*.bmp);;png (*.png);;pdf (*.pdf)");
    QDir::setCurrent(programFolder_);
    // An empty path means the dialog was cancelled, and nothing is written.
    if (path.isEmpty()) return;
    const QString error = SaveChartPicture(chartView_, path);
    if (!error.isEmpty()) ShowMessageBox({error}, {"      Ок      "}, "Запись", MessageIcon::SignalLamp);
}

void PiezometricGraph::copyToClipboard() {
    QApplication::clipboard()->setImage(ChartImage(chartView_));
}

// The chart picture is encoded as PNG into memory and handed to the workbook writer as bytes, so
// no image file is written.
void PiezometricGraph::passToSpreadsheet() {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ChartImage(chartView_).save(&buffer, "PNG");
    // Each hand-off writes a new xlsx file in the temp folder.
    const std::string path = TempFileName(tempFolder_.toStdString(), "xlsx");
    const std::string error = WriteProfileWorkbook(path, profile_, png.toStdString());
    const QString file = QString::fromStdString(path);
    // The function returns quietly only when the workbook was written and a program opened it.
    if (error.empty() && openDocument(file)) return;
    // The log tells a write error apart from a missing program, while the user sees the same
    // message in both cases.
    qWarning("Передать в Excel: %s",
             qUtf8Printable(error.empty() ? "нет программы, открывающей " + file : QString::fromStdString(error)));
    ShowMessageBox({"Microsoft Excel в системе не установлен !",
                    "Скопируйте график в буфер обмена и вставьте в другое приложение."},
                   {"   Отмена   "}, "Внимание", MessageIcon::SignalLamp);
}

bool PiezometricGraph::openDocument(const QString& path) {
    // An opener set by setDocumentOpener takes the place of the desktop's application.
    if (documentOpener_) return documentOpener_(path);
    return OpenWithDesktopApplication(path);
}

void PiezometricGraph::showNodeUnderMouse(const QPoint& position) {
    // A node is pointed at anywhere above or below it in the plot, within a few pixels on either side: the lines
    // themselves are too thin to aim at.
    QChart* chart = chartView_->chart();
    // The chart's coordinates are scene coordinates, so the viewport position is mapped into the
    // scene before it is compared with the plot.
    const QPointF scenePosition = chartView_->mapToScene(position);
    int nearest = -1;
    // The search starts at kPointingRoom + 1 and takes only strictly closer nodes, so a node
    // counts when its x is less than 9 px away. The closest node wins, and on a tie the earlier
    // one is kept.
    double distance = kPointingRoom + 1;
    // Outside the plot area no node is chosen, and the tooltip is hidden.
    if (chart->plotArea().contains(scenePosition)) {
        for (int i = 0; i < static_cast<int>(profile_.points.size()); ++i) {
            // Only the x of each node matters, so its point is mapped with y set to 0.
            const double x = chart->mapToPosition(QPointF(profile_.points[i].x, 0)).x();
            if (std::abs(x - scenePosition.x()) < distance) {
                distance = std::abs(x - scenePosition.x());
                nearest = i;
            }
        }
    }
    if (nearest < 0) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(chartView_->viewport()->mapToGlobal(position), pointDescription(profile_, nearest),
                       chartView_->viewport());
}

QString PiezometricGraph::pointDescription(const PiezometricProfile& profile, int point) {
    // at() throws std::out_of_range for a point outside the profile.
    const ProfilePoint& p = profile.points.at(point);
    QStringList lines{"Узел " + QString::number(p.node), "Расстояние от начала: " + Metres(p.distance),
                      "Отметка земли: " + Metres(p.terrain), "Прямой трубопровод: " + Heads(p.supplyIn, p.supplyOut)};
    // The return pipeline's line appears only when the profile shows the return pipeline.
    if (profile.returnShown) lines << "Обратный трубопровод: " + Heads(p.returnIn, p.returnOut);
    if (p.hasConsumer) lines << QString::fromStdString(p.consumer) + ", высота здания " + Metres(p.buildingHeight);
    return lines.join('\n');
}
