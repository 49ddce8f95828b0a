// "Проверка режима" driven from the main window's result tabs on the demo scheme: its rows, order, filter and
// summary, the way to a node's consumer or segment, the table's files, a calculation first when the results are
// stale, the limits of set.cfg (damaged ones reported) and the results workbook's sheet "Режим".
#include "regime/regime_window.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "common/file_dialogs.h"
#include "grids/scheme_grid.h"
#include "main/main_window.h"
#include "main/main_window_fixture.h"
#include "model/settings_file.h"

using namespace mainwindowtest;

namespace {

// Runs `inspect` on the regime window opened by `open`, then closes it unless `inspect` did; false when no regime
// window showed.
bool WithRegimeWindow(const std::function<void()>& open, const std::function<void(RegimeWindow&)>& inspect) {
    bool shown = false;
    WhenWindowShows("regimeWindow", [&](QWidget* window) {
        shown = true;
        auto* regime = static_cast<RegimeWindow*>(window);
        inspect(*regime);
        if (regime->isVisible()) regime->reject();
    });
    open();
    StopWatchingModals();
    return shown;
}

QByteArray ZipMember(const QString& archive, const QString& member) {
    QProcess unzip;
    unzip.start("unzip", {"-p", archive, member});
    unzip.waitForFinished(10000);
    return unzip.readAllStandardOutput();
}

// A double click on `column` of the table's row `row`.
void DoubleClick(QTableView* table, int row, int column) {
    const QModelIndex index = table->model()->index(row, column);
    table->scrollTo(index);
    const QPoint centre = table->visualRect(index).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, centre);
}

}  // namespace

class RegimeWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QVERIFY(main_.show());
        QVERIFY(main_.window->firstShowing(main_.folder->copy("demo.tvr")));
        settingsFile_ = main_.window->document().settingsFile().toStdString();
    }

    void cleanup() {
        SetFileDialogAnswerer({});
        main_.close();
    }

    // The demo under the default limits: a row per node a main line reaches, worst margin first, red where
    // negative, the summary naming each violated check.
    void rowsSortedByTheWorstMarginWithTheSummary() {
        main_.window->showPage(MainWindow::Page::SegmentResults);
        QVERIFY(main_.window->document().resultsCurrent());
        const bool shown = WithRegimeWindow(
            [&] { QTest::mouseClick(main_.window->findChild<QPushButton*>("segmentResultsRegime"), Qt::LeftButton); },
            [](RegimeWindow& w) {
                RegimeTableModel* model = w.tableModel();
                const RegimeResult& result = w.result();
                QCOMPARE(w.windowTitle(), QString("Проверка режима"));
                QCOMPARE(model->rowCount(), int(result.nodes.size()));
                QVERIFY(model->rowCount() > 10);
                std::optional<double> previous;
                int negative = 0;  // rows with a negative worst margin
                for (int row = 0; row < model->rowCount(); ++row) {
                    std::optional<double> worst;
                    for (int c = RegimeTableModel::FillingMargin; c <= RegimeTableModel::PumpInletMargin; ++c) {
                        const std::optional<double> m = model->marginAt(row, c);
                        if (m && (!worst || *m < *worst)) worst = m;
                        const QVariant colour = model->data(model->index(row, c), Qt::ForegroundRole);
                        QCOMPARE(colour.isValid(), m && *m < 0);
                    }
                    QVERIFY(worst);
                    if (previous) QVERIFY(*previous <= *worst);
                    previous = worst;
                    if (*worst < 0) ++negative;
                }
                // The demo breaks some checks under the default limits: they lead the table and the summary.
                QVERIFY(result.violatedNodes > 0);
                QCOMPARE(negative, result.violatedNodes);
                const QStringList lines = w.summaryText().split('\n');
                QCOMPARE(
                    lines.value(0),
                    QString("Режим: нарушения в %1 узлах из %2").arg(result.violatedNodes).arg(result.nodes.size()));
                for (NodeCheck check : kNodeChecks) {
                    const bool listed = w.summaryText().contains(QString(NodeCheckTitle(check)) + " — узлов: ");
                    QCOMPARE(listed, result.over(check).violations > 0);
                }

                // "только нарушения": the violated nodes alone, in the same order.
                const QString firstNode = model->data(model->index(0, 0)).toString();
                QTest::mouseClick(w.findChild<QCheckBox*>("onlyViolationsBox"), Qt::LeftButton);
                QCOMPARE(model->rowCount(), result.violatedNodes);
                QCOMPARE(model->data(model->index(0, 0)).toString(), firstNode);
                for (int row = 0; row < model->rowCount(); ++row) {
                    bool broken = false;
                    for (int c = RegimeTableModel::FillingMargin; c <= RegimeTableModel::PumpInletMargin; ++c)
                        broken = broken || model->marginAt(row, c).value_or(0) < 0;
                    QVERIFY(broken);
                }
                QTest::mouseClick(w.findChild<QCheckBox*>("onlyViolationsBox"), Qt::LeftButton);
                QCOMPARE(model->rowCount(), int(result.nodes.size()));
                QTest::mouseClick(w.findChild<QPushButton*>("closeButton"), Qt::LeftButton);
            });
        QVERIFY(shown);
        QCOMPARE(main_.window->currentPage(), MainWindow::Page::SegmentResults);
    }

    void noViolationsUnderWideLimits() {
        RegimeLimits wide;
        wide.fillReserve = wide.boilingReserve = wide.minReturnHead = wide.minInletHead = 0;
        wide.maxSystemHead = wide.maxSupplyHead = 1000;
        QVERIFY(WriteRegimeLimits(settingsFile_, wide));
        QVERIFY(WithRegimeWindow([&] { main_.window->regimeCheckCommand(); },
                                 [](RegimeWindow& w) {
                                     QCOMPARE(w.result().limits.maxSystemHead, 1000.0);
                                     QCOMPARE(w.summaryText().split('\n').value(0), QString("Режим: нарушений нет"));
                                     QTest::mouseClick(w.findChild<QCheckBox*>("onlyViolationsBox"), Qt::LeftButton);
                                     QCOMPARE(w.tableModel()->rowCount(), 0);
                                 }));
    }

    // A double click (or Enter) closes the window on the node's row: the consumers' cell leads to the node's first
    // consumer in the consumer result grid, any other cell to its first segment in the segment result grid.
    void doubleClickLeadsToTheConsumerOrTheSegment() {
        struct Case {
            bool consumerCell;
            bool byKey;
        };
        for (const Case c : {Case{true, false}, Case{false, false}, Case{false, true}}) {
            int expectedRow = -1;
            QVERIFY(WithRegimeWindow([&] { main_.window->regimeCheckCommand(); },
                                     [&](RegimeWindow& w) {
                                         RegimeTableModel* model = w.tableModel();
                                         int row = 0;
                                         while (row < model->rowCount() &&
                                                (model->nodeAt(row).firstConsumerRow < 0) == c.consumerCell)
                                             ++row;
                                         QVERIFY(row < model->rowCount());
                                         const NodeRegime& n = model->nodeAt(row);
                                         expectedRow = c.consumerCell ? n.firstConsumerRow : n.segmentRow;
                                         const int column = c.consumerCell ? RegimeTableModel::ConsumersColumn
                                                                           : RegimeTableModel::TerrainColumn;
                                         if (c.byKey) {
                                             w.table()->setCurrentIndex(model->index(row, column));
                                             QTest::keyClick(w.table(), Qt::Key_Return);
                                         } else {
                                             DoubleClick(w.table(), row, column);
                                         }
                                         QVERIFY(!w.isVisible());
                                     }));
            const GridKind kind = c.consumerCell ? GridKind::ConsumerResults : GridKind::SegmentResults;
            QCOMPARE(main_.window->currentPage(),
                     c.consumerCell ? MainWindow::Page::ConsumerResults : MainWindow::Page::SegmentResults);
            SchemeGrid* grid = main_.window->grid(kind);
            QCOMPARE(grid->currentIndex().row(), expectedRow);
            QCOMPARE(grid->tableModel()->cursorRow(), expectedRow);
            QCOMPARE(main_.window->focusWidget(), grid);  // the window's focus, whichever window is active
        }
    }

    void theTableSavedAsCsvAndWorkbook() {
        const QString csv = QDir(main_.folder->path()).filePath("режим");  // the suffix is added
        const QString workbook = QDir(main_.folder->path()).filePath("режим.xlsx");
        SetFileDialogAnswerer([&](const QString& caption) { return caption.contains("CSV") ? csv : workbook; });
        int rows = 0;
        QVERIFY(WithRegimeWindow([&] { main_.window->regimeCheckCommand(); },
                                 [&](RegimeWindow& w) {
                                     QTest::mouseClick(w.findChild<QCheckBox*>("onlyViolationsBox"), Qt::LeftButton);
                                     rows = w.tableModel()->rowCount();
                                     QTest::mouseClick(w.findChild<QPushButton*>("csvButton"), Qt::LeftButton);
                                     QTest::mouseClick(w.findChild<QPushButton*>("xlsxButton"), Qt::LeftButton);
                                 }));
        QFile file(csv + ".csv");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), rows + 1);  // the rows shown, under their headings
        QVERIFY2(lines[0].startsWith("Узел,Потребители,\"z, м\",\"Подающий мин., м\""), qPrintable(lines[0]));
        QVERIFY(lines[0].contains("Запас до вскипания"));
        QVERIFY(lines.value(1).contains(",-"));  // a negative margin, with a point
        const QByteArray book = ZipMember(workbook, "xl/workbook.xml");
        QVERIFY(book.contains("name=\"Режим\""));
        QVERIFY(ZipMember(workbook, "xl/sharedStrings.xml").contains("Запас до"));

        // An existing file is replaced only when the user agrees.
        ScriptedMessages refuse({2});
        QVERIFY(WithRegimeWindow(
            [&] { main_.window->regimeCheckCommand(); },
            [&](RegimeWindow& w) { QTest::mouseClick(w.findChild<QPushButton*>("csvButton"), Qt::LeftButton); }));
        QCOMPARE(refuse.calls().size(), size_t{1});
        QCOMPARE(refuse.calls()[0].lines.value(1), QString("Перезаписать ?"));
        QFile again(csv + ".csv");
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll().count('\n'), rows + 1);
    }

    // Stale results are calculated first, as "Печать" does; a refused calculation refuses the window with reasons.
    void calculatesFirstWhenTheResultsAreStale() {
        main_.window->document().markEdited();
        QVERIFY(WithRegimeWindow(
            [&] {
                QAction* action =
                    main_.window->grid(GridKind::ConsumerResults)->findChild<QAction*>("consumerResultsRegimeAction");
                QVERIFY(action);
                action->trigger();
            },
            [&](RegimeWindow&) { QVERIFY(!main_.window->document().recalcNeeded()); }));

        ScriptedMessages messages({2});  // "Не сохранять" the calculated demo
        QVERIFY(main_.window->loadScheme(main_.folder->copy("demo_no_outlet_head.tvr"), true));
        WhenModalShows([](QDialog*) {});  // the summary of the refused calculation
        main_.window->regimeCheckCommand();
        StopWatchingModals();
        QVERIFY(messages.anyTextContains("Проверка режима невозможна: последний расчет не произведен."));
        QVERIFY(!main_.window->findChild<RegimeWindow*>());
    }

    // Damaged limits in set.cfg: the defaults, and a message naming them.
    void damagedLimitsFallBackToTheDefaultsWithAMessage() {
        QVERIFY(WriteSetting(settingsFile_, "regime_max_system_head", "C", Value{std::string("много")}));
        QVERIFY(WriteSetting(settingsFile_, "regime_boiling_reserve", "F", Value{-3.0}));
        ScriptedMessages messages;
        QVERIFY(WithRegimeWindow([&] { main_.window->regimeCheckCommand(); },
                                 [](RegimeWindow& w) { QCOMPARE(w.result().limits, RegimeLimits{}); }));
        QCOMPARE(messages.calls().size(), size_t{1});
        QCOMPARE(messages.calls()[0].lines.size(), 2);
        QVERIFY(messages.calls()[0].lines[0].contains("Наибольший напор в системах потребителей"));
        QVERIFY(messages.calls()[0].lines[1].contains("Запас напора до вскипания"));
    }

    // The results workbook of "Экспорт в Excel…" carries the sheet "Режим" under the limits of set.cfg.
    void theResultsWorkbookHasTheRegimeSheet() {
        RegimeLimits low;
        low.maxSystemHead = 1;
        QVERIFY(WriteRegimeLimits(settingsFile_, low));
        WhenModalShows([](QDialog*) {});  // the summary, which the workbook's sheet "Сводка" repeats
        QVERIFY(main_.window->runCalculation(true));
        StopWatchingModals();
        const QString workbook = QDir(main_.folder->path()).filePath("результаты.xlsx");
        SetFileDialogAnswerer([&](const QString&) { return workbook; });
        ScriptedMessages messages({2});  // "Ok" after the workbook is written
        main_.window->exportWorkbookCommand();
        QCOMPARE(messages.calls().size(), size_t{1});
        QCOMPARE(messages.calls()[0].lines.value(0), QString("Результаты расчета записаны в книгу Excel"));
        QVERIFY2(ZipMember(workbook, "xl/workbook.xml").contains("name=\"Режим\""),
                 ZipMember(workbook, "xl/workbook.xml").constData());
        QVERIFY(ZipMember(workbook, "xl/sharedStrings.xml").contains("system_max"));
    }

private:
    ShownMainWindow main_;
    std::string settingsFile_;
};

QTEST_MAIN(RegimeWindowTest)
#include "regime_window_test.moc"
