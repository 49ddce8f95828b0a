// The piezometric graph window driven offscreen: widths, redrawing, a new stretch, pictures, clipboard, spreadsheet.
#include "graph/piezometric_graph.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QImageReader>
#include <QLabel>
#include <QLineSeries>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <numeric>

#include "common/file_dialogs.h"
#include "common/help.h"
#include "graph/main_line_choice.h"
#include "main/main_window_fixture.h"

using namespace mainwindowtest;

namespace {

// A calculated chain 1-2-...-n (50 m segments, supply heads falling from 80 m, return heads rising from 40 m,
// terrain rising from 10 m) with a consumer at its end, and its one main line.
struct ChainScheme {
    // Node n links to n+1 through segment n. For segment 1 the supply head falls from 80 to 79 m,
    // the return head rises from 40 to 41 m and the terrain goes from 11 to 12 m. Before and after
    // values are set equal, so no head jump shows at any node.
    explicit ChainScheme(int nodes) {
        settings.schemeKind = SchemeKind::TwoPipe;
        settings.consumersMode = ConsumersMode::With;
        SegmentTable& t = scheme.segments;
        for (int n = 1; n < nodes; ++n) {
            t.Append();
            t.field(SegmentField::InletNode).setInteger(n);
            t.field(SegmentField::OutletNode).setInteger(n + 1);
            t.field(SegmentField::SupplyLength).setFloat(50);
            t.field(SegmentField::InletTerrain).setFloat(10 + n);
            t.field(SegmentField::OutletTerrain).setFloat(11 + n);
            for (SegmentField f : {SegmentField::SupplyHeadInletBefore, SegmentField::SupplyHeadInletAfter})
                t.field(f).setFloat(81 - n);
            for (SegmentField f : {SegmentField::SupplyHeadOutletBefore, SegmentField::SupplyHeadOutletAfter})
                t.field(f).setFloat(80 - n);
            for (SegmentField f : {SegmentField::ReturnHeadInletBefore, SegmentField::ReturnHeadInletAfter})
                t.field(f).setFloat(39 + n);
            for (SegmentField f : {SegmentField::ReturnHeadOutletBefore, SegmentField::ReturnHeadOutletAfter})
                t.field(f).setFloat(40 + n);
            t.Post();
        }
        scheme.consumers.Append();
        scheme.consumers.field(ConsumerField::Node).setInteger(nodes);
        scheme.consumers.field(ConsumerField::Name).setString("Дом на конце");
        scheme.consumers.field(ConsumerField::BuildingHeight).setFloat(12);
        scheme.consumers.Post();
        // MainLine(nodes) holds `nodes` entries that iota numbers 1..n. The second line holds just
        // the first two nodes, so the choice offers two lines.
        MainLine line(nodes);
        std::iota(line.begin(), line.end(), 1);
        lines = {line, MainLine(line.begin(), line.begin() + 2)};
    }
    Scheme scheme;
    CalcSettings settings;
    std::vector<MainLine> lines;
};

// The graph of `chain`'s first line, shown at a fixed size.
struct ShownGraph {
    // Shows lines[0], the whole chain. The folder goes in twice; the spreadsheet test passes a
    // missing folder as the last argument and expects no workbook to be written there.
    ShownGraph(ChainScheme& chain, const QString& folder, int width = 1000)
        : window(chain.scheme, chain.settings, chain.lines, chain.lines[0], folder, folder) {
        window.show();
        window.resize(width, 600);
        // Offscreen windows are exposed at once; the tests check what is drawn.
        static_cast<void>(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        // Drawing again after the resize makes the chart sizes follow the final window size.
        window.redraw();
    }
    PiezometricGraph window;
};

QPushButton* Button(QWidget* w, const char* name) {
    return w->findChild<QPushButton*>(name);
}

// Runs the external unzip program with -p, which writes one member of the archive to standard
// output. If the program or the member is missing, the result is empty data and the callers'
// checks fail.
QByteArray ZipMember(const QString& archive, const QString& member) {
    QProcess unzip;
    unzip.start("unzip", {"-p", archive, member});
    unzip.waitForFinished(10000);
    return unzip.readAllStandardOutput();
}

}  // namespace

class PiezometricGraphTest : public QObject {
    Q_OBJECT
private slots:
    // Clears the modal handlers and the file-dialog answerer, whose lambdas capture locals of the
    // finished test.
    void cleanup() {
        StopWatchingModals();
        SetFileDialogAnswerer({});
    }

    void shownAsItsOwnWindow() {
        QTemporaryDir dir;
        ChainScheme chain(5);
        ShownGraph graph(chain, dir.path());
        QCOMPARE(graph.window.windowTitle(), QString("Пьезометр"));
        QCOMPARE(CurrentHelpTopic(), QString("shag7"));
        // Five nodes give five profile points.
        QCOMPARE(graph.window.profile().points.size(), size_t(5));
        // The chart view is expected to be 40 px shorter than its scroll area.
        QCOMPARE(graph.window.chartView()->height(), graph.window.chartArea()->height() - 40);
        QTest::mouseClick(Button(&graph.window, "exitButton"), Qt::LeftButton);
        QVERIFY(!graph.window.isVisible());
    }

    void widthFollowsTheNodes() {
        QTemporaryDir dir;
        ChainScheme few(5);
        ShownGraph small(few, dir.path());
        // With 5 nodes the chart fills the area less 10 px. With 100 nodes it is 4000 px wide,
        // wider than the area, so the horizontal scroll bar gets a range.
        QCOMPARE(small.window.chartView()->width(), small.window.chartArea()->width() - 10);
        ChainScheme many(100);
        ShownGraph large(many, dir.path());
        QCOMPARE(large.window.chartView()->width(), 4000);
        QVERIFY(large.window.chartArea()->horizontalScrollBar()->maximum() > 0);
    }

    void narrowerStopsAt550AndWiderGrows() {
        QTemporaryDir dir;
        ChainScheme chain(5);
        ShownGraph graph(chain, dir.path());
        // From 890 px each click takes off 60 px: 830, 770, 710, 650, 590, 530. Below 550 further
        // clicks change nothing, and one "wider" click brings it back to 590.
        graph.window.chartView()->resize(890, graph.window.chartView()->height());
        for (int i = 0; i < 10; ++i) QTest::mouseClick(Button(&graph.window, "narrowerButton"), Qt::LeftButton);
        QCOMPARE(graph.window.chartView()->width(), 530);  // 590 was still wider than 550
        QTest::mouseClick(Button(&graph.window, "widerButton"), Qt::LeftButton);
        QCOMPARE(graph.window.chartView()->width(), 590);
    }

    void equalSpacingRedrawsOnACleanChart() {
        QTemporaryDir dir;
        ChainScheme chain(4);
        ShownGraph graph(chain, dir.path());
        // A QPointer becomes null when its QChart is deleted, so the check below proves the redraw
        // built a new chart.
        QPointer<QChart> before = graph.window.chartView()->chart();
        const int seriesCount = before->series().size();
        // The last point lies 3 segments × 50 m = 150 m from the start. With equal spacing it sits
        // at 3, one unit per node.
        QCOMPARE(graph.window.profile().points.back().x, 150.0);
        // The label reads with the check box: clicking it ticks the box.
        QTest::mouseClick(graph.window.findChild<QLabel*>("equalSpacingLabel"), Qt::LeftButton);
        QVERIFY(graph.window.findChild<QCheckBox*>("equalSpacingBox")->isChecked());
        QVERIFY(before.isNull());
        QCOMPARE(graph.window.chartView()->chart()->series().size(), seriesCount);
        QCOMPARE(graph.window.profile().points.back().x, 3.0);
        // Space on the box unticks it, and the distances in metres come back.
        QTest::keyClick(graph.window.findChild<QCheckBox*>("equalSpacingBox"), Qt::Key_Space);
        QCOMPARE(graph.window.profile().points.back().x, 150.0);
    }

    void newGraphOffersTheLinesAgain() {
        QTemporaryDir dir;
        ChainScheme chain(6);
        ShownGraph graph(chain, dir.path());
        QStringList offered;
        // Collects the text in column 0 of each row, then builds from a different pair of nodes on
        // the chosen line.
        WhenModalShows([&offered](QDialog* d) {
            auto* choice = qobject_cast<MainLineChoice*>(d);
            for (int row = 0; row < choice->lineList()->rowCount(); ++row)
                offered << choice->lineList()->item(row, 0)->text();
            choice->showChosenLine();
            // First-node index 4 with last-node index 2 is expected to give the stretch {3, 4, 5},
            // with one profile point per node.
            choice->firstNodeList()->setCurrentIndex(4);
            choice->lastNodeList()->setCurrentIndex(2);
            choice->build();
        });
        QTest::mouseClick(Button(&graph.window, "newGraphButton"), Qt::LeftButton);
        QCOMPARE(offered.size(), 2);
        QCOMPARE(graph.window.stretch(), (MainLine{3, 4, 5}));
        QCOMPARE(graph.window.profile().points.size(), size_t(3));

        // Rejecting the choice leaves the graph on its previous stretch.
        WhenModalShows([](QDialog* d) { d->reject(); });
        graph.window.newGraph();
        QCOMPARE(graph.window.stretch(), (MainLine{3, 4, 5}));
    }

    void picturesReadBackAtTheChartsSize() {
        QTemporaryDir dir;
        ChainScheme chain(5);
        ShownGraph graph(chain, dir.path());
        const QSize size = graph.window.chartView()->size();
        // For the two image formats the saved picture must read back at the chart view's size; for
        // the PDF only the file header is checked.
        for (const char* name : {"graph.bmp", "graph.png", "graph.pdf"}) {
            const QString path = dir.filePath(name);
            SetFileDialogAnswerer([&path](const QString&) { return path; });
            QTest::mouseClick(Button(&graph.window, "saveButton"), Qt::LeftButton);
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), name);
            if (path.endsWith(".pdf")) {
                QVERIFY(file.readAll().startsWith("%PDF-"));
            } else {
                // The size is taken before saving, so the check also shows that saving does not
                // resize the chart.
                QCOMPARE(QImage(path).size(), size);
            }
        }
        // The reader judges the format from the content, so this shows the .bmp file really is a
        // BMP and not a PNG under another name.
        QCOMPARE(QImageReader(dir.filePath("graph.bmp")).format(), QByteArray("bmp"));

        ScriptedMessages messages;
        // A path in a folder that does not exist makes the write fail. One message captioned
        // "Запись" naming the path is expected, and after a cancel no further message appears.
        SetFileDialogAnswerer([&dir](const QString&) { return dir.filePath("missing/graph.png"); });
        graph.window.saveToFile();
        QCOMPARE(messages.calls().size(), size_t(1));
        QCOMPARE(messages.calls()[0].caption, QString("Запись"));
        QVERIFY(messages.anyTextContains("missing/graph.png"));
        SetFileDialogAnswerer([](const QString&) { return QString(); });  // cancelled
        graph.window.saveToFile();
        QCOMPARE(messages.calls().size(), size_t(1));
    }

    void copyPutsThePictureOnTheClipboard() {
        QTemporaryDir dir;
        ChainScheme chain(5);
        ShownGraph graph(chain, dir.path());
        // Cleared first, so that a stale image cannot satisfy the size check.
        QApplication::clipboard()->clear();
        QTest::mouseClick(Button(&graph.window, "copyButton"), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->image().size(), graph.window.chartView()->size());
    }

    void spreadsheetGetsTheValuesAndThePicture() {
        QTemporaryDir dir;
        ChainScheme chain(5);
        ShownGraph graph(chain, dir.path());
        QString opened;
        // The opener is replaced to capture the workbook path instead of launching an application;
        // returning true reports success.
        graph.window.setDocumentOpener([&opened](const QString& path) {
            opened = path;
            return true;
        });
        ScriptedMessages messages;
        QTest::mouseClick(Button(&graph.window, "spreadsheetButton"), Qt::LeftButton);
        QVERIFY(messages.calls().empty());
        QVERIFY(opened.startsWith(dir.path()) && opened.endsWith(".xlsx"));
        const QByteArray sheet = ZipMember(opened, "xl/worksheets/sheet1.xml");
        // Row 6 holds the last of the five nodes, which lies 4 segments × 50 m = 200 m from the
        // start.
        QVERIFY(sheet.contains("<c r=\"A6\" s=\"2\"><v>5</v></c>"));    // the last node, a number
        QVERIFY(sheet.contains("<c r=\"B6\" s=\"3\"><v>200</v></c>"));  // 200 m from the start
        // Texts such as the consumer name live in the workbook's shared strings, not in the sheet
        // itself.
        QVERIFY(ZipMember(opened, "xl/sharedStrings.xml").contains("Дом на конце"));
        QImage picture;
        QVERIFY(picture.loadFromData(ZipMember(opened, "xl/media/image1.png"), "PNG"));
        QCOMPARE(picture.size(), graph.window.chartView()->size());
    }

    void spreadsheetFailureSaysWhatToDo() {
        QTemporaryDir dir;
        ChainScheme chain(5);
        ShownGraph graph(chain, dir.path());
        // An opener that fails stands for a system without the spreadsheet application.
        graph.window.setDocumentOpener([](const QString&) { return false; });
        QChart* chart = graph.window.chartView()->chart();
        ScriptedMessages messages;
        // The log keeps where the workbook was written, for copying it by hand.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Передать в Excel: .*/_ot1\\.xlsx$"));
        graph.window.passToSpreadsheet();
        QCOMPARE(messages.calls().size(), size_t(1));
        const MessageBoxCall& call = messages.calls()[0];
        QCOMPARE(call.lines, (QStringList{"Microsoft Excel в системе не установлен !",
                                          "Скопируйте график в буфер обмена и вставьте в другое приложение."}));
        QCOMPARE(call.buttons, QStringList{"   Отмена   "});
        QCOMPARE(call.caption, QString("Внимание"));
        QCOMPARE(call.icon, MessageIcon::SignalLamp);
        QCOMPARE(graph.window.chartView()->chart(), chart);  // the graph stays as it was

        // A workbook that cannot be written: the same message, and nothing is opened.
        ChainScheme other(3);
        // The last folder argument does not exist, so the workbook cannot be written and the
        // opener is never reached.
        PiezometricGraph nowhere(other.scheme, other.settings, other.lines, other.lines[0], dir.path(),
                                 dir.filePath("no_such_folder"));
        nowhere.show();
        QVERIFY(QTest::qWaitForWindowExposed(&nowhere));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Передать в Excel: .*no_such_folder"));
        bool tried = false;
        // The assignment sets the flag and returns true, so any call to the opener is seen.
        nowhere.setDocumentOpener([&tried](const QString&) { return tried = true; });
        nowhere.passToSpreadsheet();
        QVERIFY(!tried);
        QCOMPARE(messages.calls().size(), size_t(2));
    }

    void pointingAtANodeShowsItsValues() {
        QTemporaryDir dir;
        ChainScheme chain(5);
        ShownGraph graph(chain, dir.path());
        QChart* chart = graph.window.chartView()->chart();
        // Node 3 is the end of the second segment: 2 × 50 m = 100 m from the start. The pointer
        // goes 3 px to its right, so a point near the node must also bring up the tooltip.
        const QPointF node3 = chart->mapToPosition(QPointF(100, 50));
        const QPoint at = graph.window.chartView()->mapFromScene(node3 + QPointF(3, 0));
        QTest::mouseMove(graph.window.chartView()->viewport(), at);
        // QTRY_VERIFY polls, because a tooltip appears only after a delay.
        QTRY_VERIFY(QToolTip::isVisible());
        // Index 2 is the zero-based position of node 3. Its return head is the outlet head of
        // segment 2: 40 + 2 = 42 m.
        QCOMPARE(QToolTip::text(), PiezometricGraph::pointDescription(graph.window.profile(), 2));
        QVERIFY(QToolTip::text().startsWith("Узел 3\nРасстояние от начала: 100.000 м\n"));
        QVERIFY(QToolTip::text().contains("Обратный трубопровод: 42.000 м"));
    }
};

QTEST_MAIN(PiezometricGraphTest)
#include "piezometric_graph_test.moc"
