// "Пределы режима" on the piezometric graph: off as before, on with the limit lines and the red stretches, the
// choice remembered in set.cfg, and the pictures drawn with them.
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QLegend>
#include <QLineSeries>
#include <QTemporaryDir>
#include <QTest>
#include <QXYSeries>
#include <numeric>

#include "graph/piezometric_graph.h"
#include "main/main_window_fixture.h"
#include "model/settings_file.h"

using namespace mainwindowtest;

namespace {

// A calculated chain 1-2-...-n of 50 m segments: terrain rising 1 m and the supply head falling 1 m per node from
// 10 m and 80 m, the return head at 40 m, a consumer at the end. Hot water (150 °C, 38.2 m of saturation head)
// boils where the supply head is less than 43.2 m above the terrain: from node 15 on.
struct ChainScheme {
    explicit ChainScheme(int nodes) {
        settings.schemeKind = SchemeKind::TwoPipe;
        settings.consumersMode = ConsumersMode::With;
        settings.supplyTemperature = 150;
        settings.pumpNode = 1;
        SegmentTable& t = scheme.segments;
        for (int n = 1; n < nodes; ++n) {
            t.Append();
            t.field(SegmentField::InletNode).setInteger(n);
            t.field(SegmentField::OutletNode).setInteger(n + 1);
            t.field(SegmentField::SupplyLength).setFloat(50);
            t.field(SegmentField::InletTerrain).setFloat(9 + n);
            t.field(SegmentField::OutletTerrain).setFloat(10 + n);
            for (SegmentField f : {SegmentField::SupplyHeadInletBefore, SegmentField::SupplyHeadInletAfter})
                t.field(f).setFloat(81 - n);
            for (SegmentField f : {SegmentField::SupplyHeadOutletBefore, SegmentField::SupplyHeadOutletAfter})
                t.field(f).setFloat(80 - n);
            for (SegmentField f : {SegmentField::ReturnHeadInletBefore, SegmentField::ReturnHeadInletAfter,
                                   SegmentField::ReturnHeadOutletBefore, SegmentField::ReturnHeadOutletAfter})
                t.field(f).setFloat(40);
            t.Post();
        }
        scheme.consumers.Append();
        scheme.consumers.field(ConsumerField::Node).setInteger(nodes);
        scheme.consumers.field(ConsumerField::Name).setString("Дом на конце");
        scheme.consumers.field(ConsumerField::BuildingHeight).setFloat(12);
        scheme.consumers.Post();
        scheme.settings.Append();
        scheme.settings.Post();
        MainLine line(nodes);
        std::iota(line.begin(), line.end(), 1);
        lines = {line};
    }
    Scheme scheme;
    CalcSettings settings;
    std::vector<MainLine> lines;
};

struct ShownGraph {
    ShownGraph(ChainScheme& chain, const QString& folder)
        : window(chain.scheme, chain.settings, chain.lines, chain.lines[0], folder, folder) {
        window.show();
        window.resize(1000, 600);
        static_cast<void>(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        window.redraw();
    }
    QCheckBox* limitsBox() const { return window.findChild<QCheckBox*>("regimeLimitsBox"); }
    QList<QAbstractSeries*> series(const QString& objectName) const {
        QList<QAbstractSeries*> found;
        for (QAbstractSeries* s : window.chartView()->chart()->series())
            if (s->objectName() == objectName) found << s;
        return found;
    }
    PiezometricGraph window;
};

int Remembered(const QString& folder) {
    return ValueToInteger(ReadSetting(QDir(folder).filePath("set.cfg").toStdString(), kGraphLimitsKey, Value{-1}));
}

}  // namespace

class GraphLimitsTest : public QObject {
    Q_OBJECT
private slots:
    void offUntilChosenThenRemembered() {
        QTemporaryDir dir;
        ChainScheme chain(25);
        {
            ShownGraph graph(chain, dir.path());
            QVERIFY(graph.limitsBox());
            QCOMPARE(graph.limitsBox()->text(), QString("Пределы режима"));
            QVERIFY(!graph.limitsBox()->isChecked());
            QVERIFY(graph.series("boilingLimit").isEmpty());
            QVERIFY(!graph.window.chartView()->chart()->legend()->isVisible());
            QVERIFY(!graph.window.regime());
            const QImage plain = graph.window.chartView()->grab().toImage();

            QTest::mouseClick(graph.limitsBox(), Qt::LeftButton);
            QCOMPARE(Remembered(dir.path()), 1);
            for (const char* name : {"boilingLimit", "maxSystemLimit", "minReturnLimit", "fillingMark"})
                QCOMPARE(graph.series(name).size(), 1);
            QVERIFY(graph.window.chartView()->chart()->legend()->isVisible());
            QVERIFY(graph.window.chartView()->grab().toImage() != plain);

            // The hot supply water boils on the far stretch: one red stretch of the supply line, from where it
            // crosses the boiling limit between nodes 14 and 15 to the end. The building at the end is not filled
            // (a red head, no stretch: the check is the node's own).
            const RegimeResult& regime = *graph.window.regime();
            QCOMPARE(regime.over(NodeCheck::Boiling).violations, 11);
            const double held = regime.find(14)->check(NodeCheck::Boiling).margin;
            const double broken = regime.find(15)->check(NodeCheck::Boiling).margin;
            QVERIFY(held > 0 && broken < 0);
            const QList<QAbstractSeries*> runs = graph.series("violationRun");
            QCOMPARE(runs.size(), 1);
            auto* run = static_cast<QLineSeries*>(runs[0]);
            const double x14 = graph.window.profile().points[13].x;
            QCOMPARE(run->at(0).x(), x14 + held / (held - broken) * 50);
            QCOMPARE(regime.over(NodeCheck::Filling).violations, 1);
            QCOMPARE(static_cast<QXYSeries*>(graph.series("violatedHeads").value(0))->count(), 12);
            QCOMPARE(run->at(run->count() - 1).x(), graph.window.profile().points.back().x);

            QTest::mouseClick(graph.limitsBox(), Qt::LeftButton);
            QCOMPARE(Remembered(dir.path()), 0);
            QVERIFY(graph.series("boilingLimit").isEmpty());
            QCOMPARE(graph.window.chartView()->grab().toImage(), plain);
            QTest::mouseClick(graph.limitsBox(), Qt::LeftButton);
        }
        ShownGraph again(chain, dir.path());
        QVERIFY(again.limitsBox()->isChecked());
        QCOMPARE(again.series("boilingLimit").size(), 1);

        // The clipboard gets the picture as shown, limits and all.
        again.window.copyToClipboard();
        QCOMPARE(QApplication::clipboard()->image(), again.window.chartView()->grab().toImage());
    }
};

QTEST_MAIN(GraphLimitsTest)
#include "graph_limits_test.moc"
