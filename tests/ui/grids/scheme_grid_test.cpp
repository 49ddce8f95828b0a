// The grids: marked cells, column sets, headings, copying, and the incremental search panel.
#include "grids/scheme_grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTabWidget>
#include <QTest>

#include "grids/search_panel.h"
#include "main/main_window.h"
#include "main/main_window_fixture.h"
#include "model/scheme_tables.h"

using namespace mainwindowtest;

namespace {

struct FieldValue {
    SegmentField field;
    double value;
};

// Sets only the label and the listed fields, so every other field of the record is never set.
void AddSegment(SegmentTable& t, const QString& label, std::initializer_list<FieldValue> values) {
    t.Append();
    t.field(SegmentField::Label).setString(label.toStdString());
    for (const FieldValue& v : values) t.field(v.field).setFloat(v.value);
    t.Post();
}

// The settings of a scheme `kind` with or without consumers, no heat.
CalcSettings SettingsOf(SchemeKind kind, ConsumersMode consumers) {
    CalcSettings s;
    s.schemeKind = kind;
    s.consumersMode = consumers;
    return s;
}

// The fields the segment grid shows, in column order.
QList<SegmentField> ShownFields(const SchemeGrid& grid) {
    QList<SegmentField> shown;
    for (int c = 0; c < grid.model()->columnCount(); ++c)
        if (!grid.isColumnHidden(c)) shown << SegmentField(grid.tableModel()->fieldIndexOfColumn(c));
    return shown;
}

}  // namespace

class SchemeGridTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // Each test gets a fresh, opened "Shem" table with its fields defined.
        shem_ = std::make_unique<SegmentTable>("Shem");
        DefineTable(*shem_);
        shem_->Open();
    }

    void markedCells_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("column");
        // Each pair is a field number followed by the value written to it, because a field list
        // cannot travel through QTest data otherwise.
        QTest::addColumn<QVariantList>("values");  // field, value, field, value...
        QTest::addColumn<QString>("text");         // what the cell shows
        QTest::addColumn<bool>("red");
        using F = SegmentField;
        // Grid kinds and fields are passed as ints, which QTest data columns can carry.
        const int segments = int(GridKind::Segments), results = int(GridKind::SegmentResults);
        // Zero entered flows are shown blank, while a zero diameter still shows "0"; blanking
        // depends on the field.
        QTest::newRow("zero flow blanked")
            << segments << int(F::EnteredSupplyFlow) << QVariantList{int(F::EnteredSupplyFlow), 0.0} << "" << false;
        QTest::newRow("entered flow shown")
            << segments << int(F::EnteredSupplyFlow) << QVariantList{int(F::EnteredSupplyFlow), 5.0} << "5" << false;
        QTest::newRow("zero return flow blanked")
            << segments << int(F::EnteredReturnFlow) << QVariantList{int(F::EnteredReturnFlow), 0.0} << "" << false;
        QTest::newRow("zero diameter not blanked")
            << segments << int(F::SupplyDiameter) << QVariantList{int(F::SupplyDiameter), 0.0} << "0" << false;
        // When the before and after heads differ, the cell shows both with three decimals, joined
        // by "/". When they are equal it shows one number in the general format.
        QTest::newRow("inlet pump pair") << results << int(F::SupplyHeadInletBefore)
                                         << QVariantList{int(F::SupplyHeadInletBefore), 45.12,
                                                         int(F::SupplyHeadInletAfter), 65.12}
                                         << "45.120/65.120" << false;
        // Equal and negative inlet supply heads turn the cell red.
        QTest::newRow("inlet head after devices negative")
            << results << int(F::SupplyHeadInletBefore)
            << QVariantList{int(F::SupplyHeadInletBefore), -2.5, int(F::SupplyHeadInletAfter), -2.5} << "-2.5" << true;
        // Differing heads still show as a pair, and the cell stays uncoloured even though the
        // after value is negative.
        QTest::newRow("pair wins over red")
            << results << int(F::SupplyHeadInletBefore)
            << QVariantList{int(F::SupplyHeadInletBefore), 3.0, int(F::SupplyHeadInletAfter), -1.0} << "3.000/-1.000"
            << false;
        QTest::newRow("outlet head negative")
            << results << int(F::SupplyHeadOutletAfter)
            << QVariantList{int(F::SupplyHeadOutletBefore), -1.5, int(F::SupplyHeadOutletAfter), -1.5} << "-1.5"
            << true;
        QTest::newRow("negative head in the general format")
            << results << int(F::SupplyHeadOutletAfter)
            << QVariantList{int(F::SupplyHeadOutletBefore), -1234.5, int(F::SupplyHeadOutletAfter), -1234.5}
            << "-1234.5" << true;
        QTest::newRow("outlet pair") << results << int(F::SupplyHeadOutletAfter)
                                     << QVariantList{int(F::SupplyHeadOutletBefore), 20.0,
                                                     int(F::SupplyHeadOutletAfter), 10.0}
                                     << "20.000/10.000" << false;
        QTest::newRow("plain outlet head")
            << results << int(F::SupplyHeadOutletAfter)
            << QVariantList{int(F::SupplyHeadOutletBefore), 20.0, int(F::SupplyHeadOutletAfter), 20.0} << "20" << false;
        QTest::newRow("return inlet pair")
            << results << int(F::ReturnHeadInletBefore)
            << QVariantList{int(F::ReturnHeadInletBefore), 30.0, int(F::ReturnHeadInletAfter), 36.0} << "30.000/36.000"
            << false;
        QTest::newRow("return outlet pair")
            << results << int(F::ReturnHeadOutletAfter)
            << QVariantList{int(F::ReturnHeadOutletBefore), 31.5, int(F::ReturnHeadOutletAfter), 25.0}
            << "31.500/25.000" << false;
        // Return heads are never red, even when negative.
        QTest::newRow("negative return head is not red")
            << results << int(F::ReturnHeadOutletAfter)
            << QVariantList{int(F::ReturnHeadOutletBefore), -4.0, int(F::ReturnHeadOutletAfter), -4.0} << "-4" << false;
        QTest::newRow("no consumer loss blanked")
            << results << int(F::ConsumerResistance) << QVariantList{int(F::ConsumerResistance), 0.0} << "" << false;
        QTest::newRow("consumer loss shown")
            << results << int(F::ConsumerResistance) << QVariantList{int(F::ConsumerResistance), 12.0} << "12" << false;
        // A zero result flow shows "0", unlike a zero entered flow, which is blanked.
        QTest::newRow("result flow zero is shown")
            << results << int(F::SupplyFlow) << QVariantList{int(F::SupplyFlow), 0.0} << "0" << false;
    }

    // What a cell shows and its colour come from the model; copying reads the same text.
    void markedCells() {
        QFETCH(int, kind);
        QFETCH(int, column);
        QFETCH(QVariantList, values);
        QFETCH(QString, text);
        QFETCH(bool, red);
        shem_->Append();
        shem_->field(SegmentField::Label).setString("1-2");
        // The `i + 1 < size` test skips a trailing field that has no value after it.
        for (int i = 0; i + 1 < values.size(); i += 2)
            shem_->field(SegmentField(values[i].toInt())).setFloat(values[i + 1].toDouble());
        shem_->Post();
        SchemeGrid grid(GridKind(kind), *shem_);
        const QModelIndex index = grid.model()->index(0, grid.tableModel()->columnOf(SegmentField(column)));
        QCOMPARE(index.data(Qt::DisplayRole).toString(), text);
        // The foreground must be exactly Qt::red for `red` rows and anything else for the others.
        QCOMPARE(index.data(Qt::ForegroundRole).value<QColor>() == QColor(Qt::red), red);
        grid.selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
        // Copying a single selected cell gives exactly what the cell shows.
        QCOMPARE(grid.selectedCellsText(), text);
    }

    void columnSetsAndHeadings() {
        SchemeGrid results(GridKind::SegmentResults, *shem_);
        // For a one-pipe scheme without consumers the grid shows 13 columns. The inlet-before and
        // outlet-after head fields stand for the two pair columns.
        results.showFieldsFor(SettingsOf(SchemeKind::OnePipe, ConsumersMode::Without));
        using F = SegmentField;
        QCOMPARE(
            ShownFields(results),
            QList<SegmentField>({F::Label, F::SupplyFlow, F::SupplyDiameter, F::SupplyLength, F::SupplyLocalResistance,
                                 F::SupplyRoughness, F::SupplyVelocity, F::SupplySpecificLoss, F::SupplyFriction,
                                 F::TotalLoss, F::SupplyHeadInletBefore, F::SupplyHeadOutletAfter, F::LossFromSource}));
        // Switching to two pipes with consumers brings in the return and consumer columns.
        results.showFieldsFor(SettingsOf(SchemeKind::TwoPipe, ConsumersMode::With));
        QVERIFY(results.isFieldVisible(SegmentField::ReturnLossFromSource) &&
                results.isFieldVisible(SegmentField::ConsumerResistance));
        QVERIFY(!results.isFieldVisible(SegmentField::InletNode));  // the node column is never shown
        // The heading height is the fixed HeadingView::kHeight.
        QCOMPARE(results.horizontalHeader()->sizeHint().height(), HeadingView::kHeight);
        const QString zp =
            results.model()
                ->headerData(results.tableModel()->columnOf(SegmentField::SupplyLocalResistance), Qt::Horizontal)
                .toString();
        QCOMPARE(zp, QString("Местные\nсопротивл.\nна подающем\nтрубоп-де"));
        SchemeGrid segments(GridKind::Segments, *shem_);
        // Column 7 of the segment grid carries a different heading text in its own line-broken
        // form.
        QVERIFY(segments.model()->headerData(7, Qt::Horizontal).toString().startsWith("Коэф.мест.\n"));
        // No column is narrower than the widest line of its heading.
        const QFontMetrics fm(results.horizontalHeader()->font());
        // Each line of every heading is measured in the header font, so no heading line is
        // clipped.
        for (int c = 0; c < results.model()->columnCount(); ++c)
            for (const QString& line : results.model()->headerData(c, Qt::Horizontal).toString().split('\n'))
                QVERIFY2(results.columnWidth(c) >= fm.horizontalAdvance(line), qPrintable(line));
    }

    void copyGivesTabSeparatedCells() {
        using F = SegmentField;
        AddSegment(*shem_, "1-2",
                   {{F::SupplyFlow, 1234.5},
                    {F::SupplyDiameter, 0.2},
                    {F::SupplyHeadInletBefore, 40.0},
                    {F::SupplyHeadInletAfter, 50.0}});
        AddSegment(*shem_, "2-3",
                   {{F::SupplyFlow, 7.0},
                    {F::SupplyDiameter, 0.15},
                    {F::SupplyHeadInletBefore, 30.0},
                    {F::SupplyHeadInletAfter, 30.0}});
        SchemeGrid grid(GridKind::SegmentResults, *shem_);
        // From SupplyFlow to SupplyHeadInletBefore the one-pipe grid shows 10 columns: flow,
        // diameter, 7 fields never set, and the head. The second row's equal heads of 30 show a
        // single "30".
        grid.showFieldsFor(SettingsOf(SchemeKind::OnePipe, ConsumersMode::Without));
        const int gp = grid.tableModel()->columnOf(F::SupplyFlow);
        const int head = grid.tableModel()->columnOf(F::SupplyHeadInletBefore);
        // A block of rows 0-1 spanning the columns from flow to head. It also covers hidden
        // columns, which the copy leaves out.
        QItemSelection selection(grid.model()->index(0, gp), grid.model()->index(1, head));
        grid.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        // Hidden columns inside the block are left out; fields never set are empty; marked cells give what they show.
        QCOMPARE(grid.selectedCellsText(), QString("1`234.5\t0.2\t\t\t\t\t\t\t\t40.000/50.000\n"
                                                   "7\t0.15\t\t\t\t\t\t\t\t30"));
    }

    void searchPanelFindsByTheStartOfTheName() {
        FixtureFolder folder;
        ScriptedMessages messages;
        // The search panel needs the whole main window, so a real window is built on a fixture
        // folder.
        MainWindow window(folder.path(), folder.templatePath());
        window.resize(1000, 700);
        window.show();
        window.activateWindow();
        // The window must be active for key clicks to reach the focused grid.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(window.firstShowing(folder.copy("demo.tvr")));
        window.showPage(MainWindow::Page::Segments);
        SchemeGrid* grid = window.grid(GridKind::Segments);
        grid->setFocus();
        SearchPanel* panel = window.searchPanel();
        SegmentTable& shem = window.scheme().segments;
        auto current = [&shem] { return QString::fromStdString(shem.field(SegmentField::Label).asString()); };
        // With the cursor on the last record, typing "1" still lands on "1-2", so the search does
        // not merely look forward from the cursor.
        shem.Last();

        QTest::keyClicks(grid, "1");
        QCOMPARE(current(), QString("1-2"));
        // The typed text builds up: "10" moves on to "10-11".
        QTest::keyClicks(grid, "0");
        QCOMPARE(current(), QString("10-11"));
        QCOMPARE(panel->searchText(), QString("10"));
        QVERIFY(panel->isVisible());
        // The caption says what is searched, the text searched below it, both whole inside the panel.
        QCOMPARE(panel->text(), QString("Поиск участка:<br><b>10</b>"));
        QVERIFY(panel->width() >= panel->sizeHint().width() && panel->height() >= panel->sizeHint().height());
        // On the page searched, under the grid: no row of the grid hidden behind it.
        QVERIFY(window.pages()->currentWidget()->isAncestorOf(panel));
        QTRY_VERIFY(!QRect(grid->mapTo(&window, QPoint(0, 0)), grid->size())
                         .intersects(QRect(panel->mapTo(&window, QPoint(0, 0)), panel->size())));
        // The grid's current row follows the cursor, which is record number minus 1.
        QCOMPARE(grid->currentIndex().row(), shem.RecNo() - 1);
        QCOMPARE(QApplication::focusWidget(), grid);

        QTest::keyClicks(grid, "Z");  // nothing starts with "10Z": the record and the text stay
        QCOMPARE(current(), QString("10-11"));
        QCOMPARE(panel->searchText(), QString("10"));
        // After "Z" is dropped the text becomes "10-1", which still matches 10-11; adding "4"
        // moves on to 10-14.
        QTest::keyClicks(grid, "-1");
        QCOMPARE(current(), QString("10-11"));
        QTest::keyClicks(grid, "4");
        QCOMPARE(current(), QString("10-14"));

        QTest::keyClick(grid, Qt::Key_Down);  // a navigation key ends the search
        QVERIFY(!panel->isVisible());
        QVERIFY(panel->searchText().isEmpty());

        QTest::keyClicks(grid, "2");
        QVERIFY(panel->isVisible());
        // Escape also hides the panel.
        QTest::keyClick(grid, Qt::Key_Escape);
        QVERIFY(!panel->isVisible());

        // The consumer page searches the names, letter case ignored.
        window.showPage(MainWindow::Page::Consumers);
        SchemeGrid* consumers = window.grid(GridKind::Consumers);
        consumers->setFocus();
        // Each event carries key code 0 and only the letter as text, so the Cyrillic letters reach
        // the grid as typed text. The search text is kept in upper case, "БАН", and matches
        // "Баня".
        for (const QString letter : {"б", "а", "Н"}) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, letter);
            QApplication::sendEvent(consumers, &press);
        }
        QCOMPARE(QString::fromStdString(window.scheme().consumers.field(ConsumerField::Name).asString()),
                 QString("Баня"));
        QCOMPARE(panel->searchText(), QString("БАН"));
        QCOMPARE(panel->text(), QString("Поиск потребителя:<br><b>БАН</b>"));
    }

private:
    std::unique_ptr<SegmentTable> shem_;
};

QTEST_MAIN(SchemeGridTest)
#include "scheme_grid_test.moc"
