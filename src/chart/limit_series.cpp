// Building the series of the regime limits.
#include "chart/limit_series.h"

#include <QLineSeries>
#include <QScatterSeries>

namespace {

constexpr int kLimitLineWidth = 2;
constexpr double kFillingMarkShare = 0.012;  // of the stretch's length: a short bar across the consumer's bar
constexpr int kFillingMarkWidth = 4;
constexpr double kViolatedHeadSize = 9;

// Builds one line through `points` with a pen of the given colour, width and style; flat caps end
// each stroke exactly at its end points, so a filling mark is no longer than twice `halfWidth`.
// The series has no parent: whoever adds it to a chart takes it.
QLineSeries* LimitLine(const QString& title, const char* objectName, const QColor& colour, Qt::PenStyle style,
                       const GraphPolyline& points, int width = kLimitLineWidth) {
    auto* series = new QLineSeries();
    series->setName(title);
    series->setObjectName(objectName);
    QPen pen(colour, width, style);
    pen.setCapStyle(Qt::FlatCap);
    series->setPen(pen);
    for (const GraphPoint& p : points) series->append(p.x, p.y);
    return series;
}

// A short level mark across a consumer's bar at `p`, `halfWidth` to either side.
QLineSeries* FillingMark(const GraphPoint& p, double halfWidth) {
    // A two-point horizontal line at the level of `p`, drawn wider than the limit lines.
    return LimitLine("Заполнение систем", "fillingMark", kFillingColour, Qt::SolidLine,
                     GraphPolyline{{p.x - halfWidth, p.y}, {p.x + halfWidth, p.y}}, kFillingMarkWidth);
}

// Only the points and names are set here; the caller gives the markers their shape, size and
// colours.
QScatterSeries* Marks(const QString& title, const char* objectName, const std::vector<GraphPoint>& points) {
    auto* series = new QScatterSeries();
    series->setName(title);
    series->setObjectName(objectName);
    for (const GraphPoint& p : points) series->append(p.x, p.y);
    return series;
}

}  // namespace

QList<QXYSeries*> RegimeLimitSeries(const StretchLimits& limits, double fromX, double toX) {
    QList<QXYSeries*> series;
    series << LimitLine("Граница вскипания", "boilingLimit", kBoilingColour, Qt::DashLine, limits.boiling);
    series << LimitLine("Наиб. напор в системах", "maxSystemLimit", kMaxSystemColour, Qt::DashDotLine,
                        limits.maxSystem);
    // An empty polyline leaves this series out altogether rather than adding an empty line.
    if (!limits.minReturn.empty())
        series << LimitLine("Наим. напор в обратном", "minReturnLimit", kMinReturnColour, Qt::DotLine,
                            limits.minReturn);
    // The marks keep their width on the graph: a fixed share of the stretch's length.
    const double halfWidth = (toX > fromX ? toX - fromX : 1) * kFillingMarkShare / 2;
    // For a stretch from 0 to 1000, halfWidth is 1000 × 0.012 / 2 = 6, so each mark spans 12
    // units; a stretch of no length is treated as length 1.
    for (const GraphPoint& p : limits.filling) series << FillingMark(p, halfWidth);
    if (limits.staticHead)
        series << LimitLine("Статический напор", "staticHead", kStaticHeadColour, Qt::DashDotDotLine,
                            GraphPolyline{{fromX, *limits.staticHead}, {toX, *limits.staticHead}});
    // Supply runs come before return runs, all under one title; ShowLegend keeps only the first
    // marker with a given label.
    for (const std::vector<GraphPolyline>* runs : {&limits.supplyViolations, &limits.returnViolations})
        for (const GraphPolyline& run : *runs)
            series << LimitLine("Нарушение пределов", "violationRun", kViolationColour, Qt::SolidLine, run,
                                kViolationWidth);
    // A white border sets the red circles apart from the red violation runs beneath them.
    if (!limits.violatedHeads.empty()) {
        QScatterSeries* heads = Marks("Нарушение пределов", "violatedHeads", limits.violatedHeads);
        heads->setMarkerShape(QScatterSeries::MarkerShapeCircle);
        heads->setMarkerSize(kViolatedHeadSize);
        heads->setColor(kViolationColour);
        heads->setBorderColor(Qt::white);
        series << heads;
    }
    return series;
}
