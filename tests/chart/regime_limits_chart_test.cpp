// The piezometric chart with the regime limits over it: the limit lines and marks, the legend, the red stretches.
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QTest>
#include <QValueAxis>
#include <memory>

#include "chart/limit_series.h"
#include "chart/piezometric_chart.h"

namespace {

// Three nodes of a two-pipe scheme at 0, 100 and 200 m on flat ground, a consumer at node 2; the return head dips
// to 2 m at node 3.
PiezometricProfile ThreeNodes() {
    PiezometricProfile p;
    p.returnShown = true;
    p.consumersShown = true;
    p.points = {
        {.node = 1, .supplyIn = 70, .supplyOut = 70, .returnIn = 40, .returnOut = 40},
        {.node = 2,
         .length = 100,
         .distance = 100,
         .x = 100,
         .supplyIn = 65,
         .supplyOut = 65,
         .returnIn = 40,
         .returnOut = 40,
         .hasConsumer = true,
         .consumer = "Дом",
         .buildingHeight = 15},
        {.node = 3,
         .length = 100,
         .distance = 200,
         .x = 200,
         .supplyIn = 60,
         .supplyOut = 60,
         .returnIn = 2,
         .returnOut = 2},
    };
    p.extentX = 200;
    p.highestSupply = 70;
    return p;
}

// The limits of ThreeNodes as the checks would give them: the return pipe below its lowest head (5 m) at node 3.
StretchLimits Limits() {
    StretchLimits l;
    l.boiling = {{0, 5}, {100, 5}, {200, 5}};
    l.maxSystem = {{0, 60}, {100, 60}, {200, 60}};
    l.minReturn = {{0, 5}, {100, 5}, {200, 5}};
    l.filling = {{100, 20}};
    l.staticHead = 50;
    l.returnViolations = {{{100 + 100 * 35.0 / 38, 5}, {200, 2}}};
    l.violatedHeads = {{200, 2}};
    return l;
}

template <typename Series>
Series* Find(QChart* chart, const QString& objectName, int index = 0) {
    for (QAbstractSeries* s : chart->series())
        if (s->objectName() == objectName && index-- == 0) return qobject_cast<Series*>(s);
    return nullptr;
}

QStringList LegendLabels(QChart* chart) {
    QStringList labels;
    for (QLegendMarker* marker : chart->legend()->markers())
        if (marker->isVisible()) labels << marker->label();
    return labels;
}

// The colour drawn at the graph's point `p` of a rendered `view`.
QColor ColourAt(QChartView& view, const QImage& image, QPointF p) {
    const QPoint pixel = view.mapFromScene(view.chart()->mapToPosition(p));
    return image.pixelColor(pixel);
}

bool Reddish(const QColor& c) {
    return c.red() > 200 && c.green() < 80 && c.blue() < 80;
}

}  // namespace

class RegimeLimitsChartTest : public QObject {
    Q_OBJECT
private slots:
    void limitLinesMarksAndLegend() {
        const StretchLimits limits = Limits();
        std::unique_ptr<QChart> chart(BuildPiezometricChart(ThreeNodes(), &limits));
        const struct {
            const char* objectName;
            QString title;
            QColor colour;
            QList<QPointF> points;
        } lines[] = {
            {"boilingLimit", "Граница вскипания", kBoilingColour, {{0, 5}, {100, 5}, {200, 5}}},
            {"maxSystemLimit", "Наиб. напор в системах", kMaxSystemColour, {{0, 60}, {100, 60}, {200, 60}}},
            {"minReturnLimit", "Наим. напор в обратном", kMinReturnColour, {{0, 5}, {100, 5}, {200, 5}}},
            {"staticHead", "Статический напор", kStaticHeadColour, {{0, 50}, {200, 50}}},
        };
        for (const auto& line : lines) {
            auto* s = Find<QLineSeries>(chart.get(), line.objectName);
            QVERIFY2(s, line.objectName);
            QCOMPARE(s->name(), line.title);
            QCOMPARE(s->pen().color(), line.colour);
            QVERIFY(s->pen().style() != Qt::SolidLine);  // told from the head lines by their dashes
            QCOMPARE(s->points(), line.points);
        }
        auto* filling = Find<QLineSeries>(chart.get(), "fillingMark");
        QVERIFY(filling);
        QCOMPARE(filling->count(), 2);  // a short level mark across the consumer's bar
        QCOMPARE(filling->at(0).y(), 20.0);
        QCOMPARE(filling->at(1).y(), 20.0);
        QVERIFY(filling->at(0).x() < 100 && filling->at(1).x() > 100 && filling->at(1).x() - filling->at(0).x() < 10);

        auto* run = Find<QLineSeries>(chart.get(), "violationRun");
        QVERIFY(run);
        QCOMPARE(run->pen().color(), QColor(Qt::red));
        QVERIFY(run->pen().width() > Find<QLineSeries>(chart.get(), "returnSeries")->pen().width());
        QCOMPARE(run->points(), (QList<QPointF>{{100 + 100 * 35.0 / 38, 5}, {200, 2}}));
        QCOMPARE(Find<QScatterSeries>(chart.get(), "violatedHeads")->points(), (QList<QPointF>{{200, 2}}));

        QChartView view(chart.release());  // the legend's markers show once it is on screen
        view.resize(900, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(view.chart()->legend()->isVisible());
        QCOMPARE(
            LegendLabels(view.chart()),
            (QStringList{"Прямой трубопровод", "Обратный трубопровод", "Граница вскипания", "Наиб. напор в системах",
                         "Наим. напор в обратном", "Заполнение систем", "Статический напор", "Нарушение пределов"}));
        // The limit lines are within the graph: the highest, 60 m, lifts the axis above the heads' 1.1 x 70 m.
        auto* heights = qobject_cast<QValueAxis*>(view.chart()->axes(Qt::Vertical).value(0));
        QVERIFY(heights->max() >= 77);
        QVERIFY(heights->min() <= 0);
    }

    void withoutViolationsOrStaticHeadNoneOfTheirSeries() {
        StretchLimits limits = Limits();
        limits.returnViolations.clear();
        limits.violatedHeads.clear();
        limits.staticHead.reset();
        limits.minReturn.clear();  // a one-pipe scheme
        QChartView view(BuildPiezometricChart(ThreeNodes(), &limits));
        for (const char* none : {"violationRun", "violatedHeads", "staticHead", "minReturnLimit"})
            QVERIFY2(!Find<QAbstractSeries>(view.chart(), none), none);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(!LegendLabels(view.chart()).contains("Нарушение пределов"));
        QVERIFY(LegendLabels(view.chart()).contains("Граница вскипания"));
    }

    // Drawn: the return line is red exactly on its violated stretch and blue elsewhere.
    void theViolatedStretchIsDrawnRed() {
        const StretchLimits limits = Limits();
        QChartView view(BuildPiezometricChart(ThreeNodes(), &limits));
        view.resize(900, 600);
        const QImage image = view.grab().toImage();
        QVERIFY(Reddish(ColourAt(view, image, {195, 2 + 38 * 0.05})));  // on the stretch, near its end
        const QColor sound = ColourAt(view, image, {50, 40});           // the return line between nodes 1 and 2
        QVERIFY2(sound.blue() > 150 && sound.red() < 100, qPrintable(sound.name()));

        QChartView plain(BuildPiezometricChart(ThreeNodes()));
        plain.resize(900, 600);
        const QImage without = plain.grab().toImage();
        QVERIFY(!Reddish(ColourAt(plain, without, {195, 2 + 38 * 0.05})));
    }
};

QTEST_MAIN(RegimeLimitsChartTest)
#include "regime_limits_chart_test.moc"
