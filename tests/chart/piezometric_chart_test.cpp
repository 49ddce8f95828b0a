// The piezometric chart built from plotted values, and its pictures written to files.
#include "chart/piezometric_chart.h"

#include <sys/resource.h>

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QImageReader>
#include <QLineSeries>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>
#include <csignal>
#include <memory>

#include "chart/chart_picture.h"

namespace {

// Three nodes of a two-pipe scheme with consumers: a booster pump at node 2, consumers at 2 and 3.
PiezometricProfile ThreeNodes() {
    // The chart tests rely on both display flags being on, so the return line and the consumer
    // bars are built. extentX is the farthest x, 150. highestSupply is 76, the supply head leaving
    // node 2 after the pump. The chart derives its extent point from these two: 150 × 1.1 = 165
    // and 76 × 1.1 = 83.6.
    PiezometricProfile p;
    p.returnShown = true;
    p.consumersShown = true;
    p.points = {
        {.node = 1, .terrain = 10, .supplyIn = 70, .supplyOut = 70, .returnIn = 40, .returnOut = 40},
        {.node = 2,
         .terrain = 12,
         .length = 100,
         .distance = 100,
         .x = 100,
         .supplyIn = 68,
         .supplyOut = 76,
         .returnIn = 41,
         .returnOut = 41,
         .hasConsumer = true,
         .consumer = "Дом @yPoint",
         .buildingHeight = 15},
        {.node = 3,
         .terrain = 11,
         .length = 50,
         .distance = 150,
         .x = 150,
         .supplyIn = 74,
         .supplyOut = 74,
         .returnIn = 42,
         .returnOut = 42,
         .hasConsumer = true,
         .consumer = "Школа",
         .buildingHeight = 9},
    };
    p.extentX = 150;
    p.highestSupply = 76;
    return p;
}

// Returns the series at zero-based position index among those whose objectName matches. Because of
// &&, index is counted down only on a name match, so index 1 is the second match. Gives nullptr
// when there are fewer matches or when the match is not of type Series.
template <typename Series>
Series* Find(QChart* chart, const QString& objectName, int index = 0) {
    for (QAbstractSeries* s : chart->series())
        if (s->objectName() == objectName && index-- == 0) return qobject_cast<Series*>(s);
    return nullptr;
}

// Each matching name adds the bool comparison as 1, so the result is the number of series with
// that objectName.
int Count(QChart* chart, const QString& objectName) {
    int n = 0;
    for (QAbstractSeries* s : chart->series()) n += s->objectName() == objectName;
    return n;
}

// Every file written while it lives can grow to `bytes` bytes only, as on a full disk (for any user, root
// included): writes beyond fail instead of raising SIGXFSZ.
class DiskFullAfter {
public:
    // The current limits are saved first so the destructor can put them back. SIGXFSZ is ignored
    // before the limit is lowered, so a write past the limit fails with an error instead of ending
    // the test process. Only the soft limit is changed; the hard limit stays as it was, which is
    // why raising it back later needs no privilege.
    explicit DiskFullAfter(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The size limit is put back first, then the previous signal handler, reversing the order of
    // the constructor.
    ~DiskFullAfter() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // Copying is forbidden so only one object restores the saved limit and handler.
    DiskFullAfter(const DiskFullAfter&) = delete;
    DiskFullAfter& operator=(const DiskFullAfter&) = delete;

private:
    // The limits in force before construction, written back by the destructor.
    rlimit saved_{};
    // The SIGXFSZ handler that std::signal returned, reinstalled by the destructor.
    void (*previousHandler_)(int) = nullptr;
};

// Size of the one page of a PDF written by Qt, in points.
QSizeF PdfPageSize(const QByteArray& pdf) {
    // The first "/MediaBox [0 0 w h]" in the bytes, read as Latin-1, gives the page width and
    // height.
    const QRegularExpressionMatch m =
        QRegularExpression(R"(/MediaBox \[0 0 ([0-9.]+) ([0-9.]+)\])").match(QString::fromLatin1(pdf));
    // With no MediaBox the result is QSizeF(), which is (-1, -1), so a size comparison against it
    // fails.
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

}  // namespace

class PiezometricChartTest : public QObject {
    Q_OBJECT
private slots:
    void seriesKindsAndLooks() {
        // Six series are expected: terrain, supply, return, one bar for each of the two consumers,
        // and the extent point.
        std::unique_ptr<QChart> chart(BuildPiezometricChart(ThreeNodes()));
        QCOMPARE(chart->title(), QString("Пьезометр"));
        QVERIFY(!chart->legend()->isVisible());
        QCOMPARE(chart->series().size(), 6);  // terrain, supply, return, two bars, extent

        auto* terrain = Find<QAreaSeries>(chart.get(), "terrainSeries");
        QVERIFY(terrain);
        QCOMPARE(terrain->name(), QString("Грунт"));
        QCOMPARE(terrain->brush().style(), Qt::BDiagPattern);
        QCOMPARE(terrain->brush().color(), QColor(255, 128, 64));
        // The terrain outline has one point per node at (x, terrain).
        QCOMPARE(terrain->upperSeries()->points(), (QList<QPointF>{{0, 10}, {100, 12}, {150, 11}}));

        struct Line {
            const char* objectName;
            QString title;
            QColor colour;
            QList<QPointF> points;
        };
        // Each head line has two points per node, inlet head then outlet head, at the same x. A
        // head change at a node therefore draws a vertical segment: node 2 supply goes from 68 to
        // 76.
        const Line lines[] = {
            {"supplySeries",
             "Прямой трубопровод",
             Qt::red,
             {{0, 70}, {0, 70}, {100, 68}, {100, 76}, {150, 74}, {150, 74}}},
            {"returnSeries",
             "Обратный трубопровод",
             Qt::blue,
             {{0, 40}, {0, 40}, {100, 41}, {100, 41}, {150, 42}, {150, 42}}},
        };
        for (const Line& line : lines) {
            auto* s = Find<QLineSeries>(chart.get(), line.objectName);
            QVERIFY(s);
            QCOMPARE(s->name(), line.title);
            QCOMPARE(s->pen().color(), line.colour);
            QCOMPARE(s->pen().width(), 2);
            QCOMPARE(s->points(), line.points);  // a vertical step at the booster pump of node 2
            QVERIFY(s->pointLabelsVisible());
            QCOMPARE(s->pointLabelsFormat(), QString("@yPoint"));
        }
    }

    void consumerBarsAndTheExtentPoint() {
        // A bar runs from the node's terrain up by the building height: node 2 from 12 to 12 + 15
        // = 27, node 3 from 11 to 11 + 9 = 20. The bars are named Series4 and Series5 after their
        // 1-based place among the chart's series.
        std::unique_ptr<QChart> chart(BuildPiezometricChart(ThreeNodes()));
        QCOMPARE(Count(chart.get(), "consumerBar"), 2);
        struct Bar {
            QString name;
            QList<QPointF> points;
            QString label;
        };
        // The label is expected with a word joiner (U+2060) after "@". The consumer name "Дом
        // @yPoint" then stays literal text instead of being replaced by the point's y value.
        const Bar bars[] = {{"Series4", {{100, 12}, {100, 27}}, "Дом @\u2060yPoint"},
                            {"Series5", {{150, 11}, {150, 20}}, "Школа"}};
        for (int i = 0; i < 2; ++i) {
            auto* bar = Find<QLineSeries>(chart.get(), "consumerBar", i);
            QCOMPARE(bar->name(), bars[i].name);
            QCOMPARE(bar->points(), bars[i].points);
            QCOMPARE(bar->pen().color(), QColor(0, 128, 0));
            QCOMPARE(bar->pen().width(), 4);
            QCOMPARE(bar->pointLabelsFormat(), bars[i].label);  // the name, shown as it is, at the top only
            // The bottom point's label is hidden, so the name shows only at the top of the bar.
            QCOMPARE(bar->pointConfiguration(0).value(QXYSeries::PointConfiguration::LabelVisibility), QVariant(false));
        }
        auto* extent = Find<QLineSeries>(chart.get(), "extentPoint");
        QCOMPARE(extent->name(), QString("Series6"));
        QCOMPARE(extent->pen().style(), Qt::NoPen);
        QCOMPARE(extent->points().size(), 1);
        // The extent point sits at 10 % past the farthest x and the highest supply head: 150 × 1.1
        // = 165 and 76 × 1.1.
        QCOMPARE(extent->at(0).x(), 165.0);
        QCOMPARE(extent->at(0).y(), 76 * 1.1);
    }

    void axesSpanEveryPointWithNodeNumbersBelow() {
        PiezometricProfile profile = ThreeNodes();
        // A return head of 90 above the highest supply head of 76 must still be inside the graph.
        // The vertical maximum becomes 90, while the extent point keeps 76 × 1.1, which comes from
        // highestSupply alone.
        profile.points[0].returnIn = 90;  // a return head above every supply head widens the axis, not the headroom
        std::unique_ptr<QChart> chart(BuildPiezometricChart(profile));
        auto* nodes = qobject_cast<QCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
        auto* heights = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0));
        QVERIFY(nodes && heights);
        QCOMPARE(nodes->titleText(), QString("Номера участков"));
        QCOMPARE(heights->titleText(), QString("Высота, давление (м)"));
        QVERIFY(nodes->titleFont().bold());
        // There is one category per node, labelled with its node number. Each category ends at its
        // node's x, so "2" ends at 100. The axis runs from 0 to the extent point's 165.
        QCOMPARE(nodes->categoriesLabels(), (QStringList{"1", "2", "3"}));
        QCOMPARE(nodes->endValue("2"), 100.0);
        QCOMPARE(nodes->min(), 0.0);
        QCOMPARE(nodes->max(), 165.0);
        QCOMPARE(heights->max(), 90.0);
        QVERIFY(heights->min() < 10);  // some ground shows under the lowest terrain point
        QCOMPARE(Find<QLineSeries>(chart.get(), "extentPoint")->at(0).y(), 76 * 1.1);
    }

    void nodesSharingAPositionShareALabel() {
        PiezometricProfile profile = ThreeNodes();
        // Nodes 2 and 3 both at x 100 collapse into a single category whose label joins their
        // numbers with "/".
        profile.points[2].x = 100;  // its segment was entered against the line: no length
        std::unique_ptr<QChart> chart(BuildPiezometricChart(profile));
        auto* nodes = qobject_cast<QCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
        QCOMPARE(nodes->categoriesLabels(), (QStringList{"1", "2/3"}));
    }

    void crowdedNodeNumbersStandUpright() {
        std::unique_ptr<QChart> spacious(BuildPiezometricChart(ThreeNodes()));
        QCOMPARE(spacious->axes(Qt::Horizontal).value(0)->labelsAngle(), 0);
        PiezometricProfile crowded = ThreeNodes();
        // A long node number 2 m from its neighbour on a 150 m axis cannot be laid flat. The
        // labels are turned to -90 degrees, while the spacious profile keeps 0.
        crowded.points[1].node = 12345;
        crowded.points[1].x = 2;  // 2 m after the first node of a 150 m stretch
        std::unique_ptr<QChart> chart(BuildPiezometricChart(crowded));
        QCOMPARE(chart->axes(Qt::Horizontal).value(0)->labelsAngle(), -90);
    }

    void onePipeWithoutConsumers() {
        PiezometricProfile profile = ThreeNodes();
        // With the return line hidden, its series still exists but has no points, so the series
        // positions do not shift. The extent point is then fourth (terrain, supply, return,
        // extent) and is named Series4.
        profile.returnShown = false;
        profile.consumersShown = false;
        std::unique_ptr<QChart> chart(BuildPiezometricChart(profile));
        QCOMPARE(Find<QLineSeries>(chart.get(), "returnSeries")->count(), 0);
        QCOMPARE(Count(chart.get(), "consumerBar"), 0);
        QCOMPARE(Find<QLineSeries>(chart.get(), "extentPoint")->name(), QString("Series4"));
    }

    void oneNodeAndEmptyStretch() {
        PiezometricProfile one = ThreeNodes();
        // A single node with extentX 0 would give an axis of zero width; the chart still produces
        // a range with max above min.
        one.points.resize(1);
        one.extentX = 0;
        one.highestSupply = 70;
        std::unique_ptr<QChart> chart(BuildPiezometricChart(one));
        auto* nodes = qobject_cast<QCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
        QVERIFY(nodes->max() > nodes->min());
        // A default profile with no points produces a chart with no series at all.
        std::unique_ptr<QChart> empty(BuildPiezometricChart(PiezometricProfile{}));
        QVERIFY(empty->series().isEmpty());
    }

    void picturesReadBackAtTheChartsSize() {
        QTemporaryDir dir;
        QChartView view(BuildPiezometricChart(ThreeNodes()));
        view.resize(640, 420);
        // The format follows the extension regardless of letter case: "g.PNG" is read back as png.
        // The image has the view's pixel size and a white pixel near the corner.
        for (const char* name : {"g.bmp", "g.png", "g.PNG"}) {
            const QString path = dir.filePath(name);
            QCOMPARE(SaveChartPicture(&view, path), QString());
            QImageReader reader(path);
            QCOMPARE(reader.format(), QByteArray(name).endsWith("bmp") ? QByteArray("bmp") : QByteArray("png"));
            const QImage image = reader.read();
            QCOMPARE(image.size(), QSize(640, 420));
            QCOMPARE(image.pixelColor(2, 2), QColor(Qt::white));
        }
        const QString pdf = dir.filePath("g.pdf");
        QCOMPARE(SaveChartPicture(&view, pdf), QString());
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        // Qt's PDF page is the view size at 96 dpi converted to points at 72 per inch: 640 × 72/96
        // = 480 and 420 × 72/96 = 315.
        QCOMPARE(PdfPageSize(bytes), QSizeF(480, 315));  // 640 x 420 px at 96 dpi, in points
    }

    void failedPictureLeavesNothingBehind() {
        QTemporaryDir dir;
        QChartView view(BuildPiezometricChart(ThreeNodes()));
        view.resize(300, 200);
        // Saving into a directory that does not exist returns a message naming the path. An
        // unsupported extension such as .gif also returns a non-empty message.
        QVERIFY(SaveChartPicture(&view, dir.filePath("missing/g.png")).contains("missing/g.png"));
        QVERIFY(!SaveChartPicture(&view, dir.filePath("g.gif")).isEmpty());
        // A disk that fills up while the picture is written: the picture already there stays as it was.
        for (const char* name : {"kept.png", "kept.bmp", "kept.pdf"}) {
            const QString kept = dir.filePath(name);
            QCOMPARE(SaveChartPicture(&view, kept), QString());
            QFile before(kept);
            QVERIFY(before.open(QIODevice::ReadOnly));
            const QByteArray bytes = before.readAll();
            // Enlarging the view makes the second picture bigger than the 1000-byte limit below,
            // so its write fails partway.
            view.resize(900, 600);
            {
                // The braces end the limit's scope before the file is read back, so reading and
                // later saves run under the saved limits again.
                const DiskFullAfter full(1000);
                QVERIFY(!SaveChartPicture(&view, kept).isEmpty());
            }
            view.resize(300, 200);
            QFile after(kept);
            QVERIFY(after.open(QIODevice::ReadOnly));
            // After the failed save the earlier file holds exactly its old bytes.
            QCOMPARE(after.readAll(), bytes);
        }
        // QDir lists by name by default. Only the three kept pictures remain, so neither the
        // failed saves nor the interrupted writes left any file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{"kept.bmp", "kept.pdf", "kept.png"}));
    }
};

QTEST_MAIN(PiezometricChartTest)
#include "piezometric_chart_test.moc"
