// Building the piezometric chart from the plotted values of a stretch.
#include "chart/piezometric_chart.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>

#include "chart/limit_series.h"

namespace {

constexpr double kLabelPixelsPerCharacter = 7;  // about what a digit of an axis label takes, px

// The span of every point of every series, as an automatic axis would take it.
struct Span {
    double low = std::numeric_limits<double>::max();
    double high = std::numeric_limits<double>::lowest();
    void take(double v) {
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // A span of a single value gets room around it, so that the axis has a length.
    void widenIfFlat(double room) {
        if (high > low) return;
        low -= room;
        high += room;
    }
};

struct Spans {
    Span x, y;
    void take(const QPointF& p) {
        x.take(p.x());
        y.take(p.y());
    }
};

QLineSeries* LineSeries(const QString& name, const char* objectName, const QColor& colour, int width) {
    auto* series = new QLineSeries();
    series->setName(name);
    series->setObjectName(objectName);
    QPen pen(colour);
    pen.setWidth(width);
    series->setPen(pen);
    return series;
}

void ShowValues(QLineSeries* series, const QColor& colour) {
    series->setPointLabelsFormat("@yPoint");
    series->setPointLabelsColor(colour);
    series->setPointLabelsClipping(false);
    series->setPointLabelsVisible(true);
}

// Text that point labels show as it is: "@" begins a value placeholder there, so a word joiner keeps it plain.
QString LiteralLabel(const QString& text) {
    QString label = text;
    return label.replace("@", QStringLiteral("@\u2060"));
}

// Two points per node: on arrival and after the node's devices.
QLineSeries* HeadSeries(const PiezometricProfile& profile, bool supply, Spans& spans) {
    QLineSeries* series = supply ? LineSeries("Прямой трубопровод", "supplySeries", kSupplyColour, kHeadLineWidth)
                                 : LineSeries("Обратный трубопровод", "returnSeries", kReturnColour, kHeadLineWidth);
    ShowValues(series, supply ? kSupplyColour : kReturnColour);
    if (!supply && !profile.returnShown) return series;
    for (const ProfilePoint& p : profile.points) {
        for (double head : {supply ? p.supplyIn : p.returnIn, supply ? p.supplyOut : p.returnOut}) {
            series->append(p.x, head);
            spans.take({p.x, head});
        }
    }
    return series;
}

// The terrain as an area hatched with backward diagonals down to the bottom of the graph.
QAreaSeries* TerrainSeries(const PiezometricProfile& profile, double bottom) {
    auto* upper = new QLineSeries();
    auto* lower = new QLineSeries();
    for (const ProfilePoint& p : profile.points) {
        upper->append(p.x, p.terrain);
        lower->append(p.x, bottom);
    }
    auto* area = new QAreaSeries(upper, lower);
    upper->setParent(area);
    lower->setParent(area);
    area->setName("Грунт");
    area->setObjectName("terrainSeries");
    area->setPen(QPen(kTerrainColour));
    area->setBrush(QBrush(kTerrainColour, Qt::BDiagPattern));
    return area;
}

// Whether node labels side by side would run into each other on a chart of kChartPixelsPerNode px per node (the
// width the graph starts with): then they stand upright.
bool LabelsCrowded(const PiezometricProfile& profile, const QStringList& labels) {
    const size_t n = profile.points.size();
    if (n < 2 || profile.headroomX() <= 0) return false;
    qsizetype longest = 0;
    for (const QString& label : labels) longest = std::max(longest, label.size());
    const double pixelsPerUnit = kChartPixelsPerNode * static_cast<double>(n) / profile.headroomX();
    double tightest = std::numeric_limits<double>::max();
    for (size_t i = 1; i < n; ++i)
        if (profile.points[i].x != profile.points[i - 1].x)
            tightest = std::min(tightest, (profile.points[i].x - profile.points[i - 1].x) * pixelsPerUnit);
    return tightest < kLabelPixelsPerCharacter * static_cast<double>(longest + 1);
}

// The horizontal axis labelled with the node numbers at their positions; nodes sharing a position share a label.
QCategoryAxis* NodeAxis(const PiezometricProfile& profile) {
    auto* axis = new QCategoryAxis();
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    QString label;
    for (size_t i = 0; i < profile.points.size(); ++i) {
        const ProfilePoint& p = profile.points[i];
        label += (label.isEmpty() ? "" : "/") + QString::number(p.node);
        const bool lastAtPosition = i + 1 == profile.points.size() || profile.points[i + 1].x != p.x;
        if (!lastAtPosition) continue;
        // A category needs a label of its own: a node that comes again gets invisible marks to tell it apart.
        while (axis->categoriesLabels().contains(label)) label += QChar(0x200B);
        axis->append(label, p.x);
        label.clear();
    }
    if (LabelsCrowded(profile, axis->categoriesLabels())) axis->setLabelsAngle(-90);
    return axis;
}

// A step between value-axis ticks of 1, 2 or 5 times a power of ten, giving about `ticks` intervals.
double TickStep(double length, int ticks) {
    const double raw = length / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 5.0})
        if (raw <= factor * power) return factor * power;
    return 10 * power;
}

void StyleAxisTitle(QAbstractAxis* axis, const QString& title) {
    QFont font("Arial");
    font.setBold(true);
    axis->setTitleText(title);
    axis->setTitleFont(font);
    axis->setTitleBrush(Qt::black);
}

void AttachAxes(QChart* chart, const PiezometricProfile& profile, const Spans& spans, double step) {
    QCategoryAxis* nodes = NodeAxis(profile);
    StyleAxisTitle(nodes, "Номера участков");
    nodes->setRange(spans.x.low, spans.x.high);
    nodes->setStartValue(spans.x.low);
    auto* heights = new QValueAxis();
    StyleAxisTitle(heights, "Высота, давление (м)");
    heights->setRange(spans.y.low, spans.y.high);
    heights->setTickType(QValueAxis::TicksDynamic);
    heights->setTickAnchor(0);
    heights->setTickInterval(step);
    heights->setLabelFormat("%g");
    chart->addAxis(nodes, Qt::AlignBottom);
    chart->addAxis(heights, Qt::AlignLeft);
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(nodes);
        series->attachAxis(heights);
    }
}

// The legend names each kind of line once, in one row under the graph: the head lines and the limits, not the
// hatched terrain, the consumer bars, the extent point or a second red stretch.
void ShowLegend(QChart* chart) {
    constexpr double kLegendFontScale = 0.85;
    QLegend* legend = chart->legend();
    legend->setAlignment(Qt::AlignBottom);
    QFont font = legend->font();
    if (font.pointSizeF() > 0) font.setPointSizeF(font.pointSizeF() * kLegendFontScale);
    legend->setFont(font);
    legend->setShowToolTips(true);  // a name cut short on a narrow graph shows whole under the mouse
    legend->show();
    QStringList named;
    const QStringList unnamed = {"terrainSeries", "consumerBar", "extentPoint"};
    for (QLegendMarker* marker : legend->markers()) {
        const bool shown = !unnamed.contains(marker->series()->objectName()) && !named.contains(marker->label());
        marker->setVisible(shown);
        if (shown) named << marker->label();
    }
}

}  // namespace

QChart* BuildPiezometricChart(const PiezometricProfile& profile, const StretchLimits* limits) {
    auto* chart = new QChart();
    chart->setTitle("Пьезометр");
    chart->legend()->hide();
    chart->setBackgroundBrush(Qt::white);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setMargins(QMargins(0, 6, 12, 6));  // the graph starts at the left edge, a little room on the right
    if (profile.points.empty()) return chart;

    Spans spans;
    for (const ProfilePoint& p : profile.points) spans.take({p.x, p.terrain});
    QLineSeries* supply = HeadSeries(profile, true, spans);
    QLineSeries* back = HeadSeries(profile, false, spans);

    std::vector<QLineSeries*> bars;
    int k = 3;  // the run-time series are numbered after the three fixed ones
    if (profile.consumersShown) {
        for (const ProfilePoint& p : profile.points) {
            if (!p.hasConsumer) continue;
            QLineSeries* bar =
                LineSeries("Series" + QString::number(++k), "consumerBar", kConsumerColour, kConsumerBarWidth);
            bar->append(p.x, p.terrain);
            bar->append(p.x, p.terrain + p.buildingHeight);
            spans.take(bar->at(0));
            spans.take(bar->at(1));
            bar->setPointLabelsFormat(LiteralLabel(QString::fromStdString(p.consumer)));
            bar->setPointLabelsColor(Qt::black);
            bar->setPointLabelsClipping(false);
            bar->setPointLabelsVisible(true);
            bar->setPointConfiguration(0, QXYSeries::PointConfiguration::LabelVisibility, false);
            bars.push_back(bar);
        }
    }
    QLineSeries* extent = LineSeries("Series" + QString::number(++k), "extentPoint", Qt::white, 0);
    extent->setPen(Qt::NoPen);
    extent->append(profile.headroomX(), profile.headroomY());
    spans.take(extent->at(0));
    QList<QXYSeries*> limitSeries;
    if (limits) {
        limitSeries = RegimeLimitSeries(*limits, profile.points.front().x, profile.points.back().x);
        for (QXYSeries* series : limitSeries)
            for (const QPointF& p : series->points()) spans.take(p);
    }
    spans.x.widenIfFlat(0.5);
    spans.y.widenIfFlat(1);
    // The bottom goes down to the tick below the lowest point, so that some ground shows under the terrain.
    const double step = TickStep(spans.y.high - spans.y.low, 10);
    spans.y.low = (std::ceil(spans.y.low / step) - 1) * step;

    // The terrain comes first, so that everything else is drawn over its hatching.
    chart->addSeries(TerrainSeries(profile, spans.y.low));
    chart->addSeries(supply);
    chart->addSeries(back);
    for (QLineSeries* bar : bars) chart->addSeries(bar);
    chart->addSeries(extent);
    for (QXYSeries* series : limitSeries) chart->addSeries(series);
    AttachAxes(chart, profile, spans, step);
    if (limits) ShowLegend(chart);
    return chart;
}
