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
    const char* field;
    double value;
};

void AddSegment(MemTable& t, const QString& label, std::initializer_list<FieldValue> values) {
    t.Append();
    t.FieldByName("n_uch").setString(label.toStdString());
    for (const FieldValue& v : values) t.FieldByName(v.field).setFloat(v.value);
    t.Post();
}

}  // namespace

class SchemeGridTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        shem_ = std::make_unique<MemTable>("Shem");
        DefineShem(*shem_);
        shem_->Open();
    }

    void markedCells_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariantList>("values");  // field, value, field, value...
        QTest::addColumn<QString>("text");         // what the cell shows
        QTest::addColumn<bool>("red");
        const int segments = int(GridKind::Segments), results = int(GridKind::SegmentResults);
        QTest::newRow("zero flow blanked") << segments << "gp1" << QVariantList{"gp1", 0.0} << "" << false;
        QTest::newRow("entered flow shown") << segments << "gp1" << QVariantList{"gp1", 5.0} << "5" << false;
        QTest::newRow("zero return flow blanked") << segments << "go1" << QVariantList{"go1", 0.0} << "" << false;
        QTest::newRow("zero diameter not blanked") << segments << "dp" << QVariantList{"dp", 0.0} << "0" << false;
        QTest::newRow("inlet pump pair") << results << "naporp11" << QVariantList{"naporp11", 45.12, "naporp12", 65.12}
                                         << "45.120/65.120" << false;
        QTest::newRow("inlet head after devices negative")
            << results << "naporp11" << QVariantList{"naporp11", -2.5, "naporp12", -2.5} << "-2.5" << true;
        QTest::newRow("pair wins over red")
            << results << "naporp11" << QVariantList{"naporp11", 3.0, "naporp12", -1.0} << "3.000/-1.000" << false;
        QTest::newRow("outlet head negative")
            << results << "naporp22" << QVariantList{"naporp21", -1.5, "naporp22", -1.5} << "-1.5" << true;
        QTest::newRow("negative head in the general format")
            << results << "naporp22" << QVariantList{"naporp21", -1234.5, "naporp22", -1234.5} << "-1234.5" << true;
        QTest::newRow("outlet pair") << results << "naporp22" << QVariantList{"naporp21", 20.0, "naporp22", 10.0}
                                     << "20.000/10.000" << false;
        QTest::newRow("plain outlet head")
            << results << "naporp22" << QVariantList{"naporp21", 20.0, "naporp22", 20.0} << "20" << false;
        QTest::newRow("return inlet pair")
            << results << "naporo11" << QVariantList{"naporo11", 30.0, "naporo12", 36.0} << "30.000/36.000" << false;
        QTest::newRow("return outlet pair")
            << results << "naporo22" << QVariantList{"naporo21", 31.5, "naporo22", 25.0} << "31.500/25.000" << false;
        QTest::newRow("negative return head is not red")
            << results << "naporo22" << QVariantList{"naporo21", -4.0, "naporo22", -4.0} << "-4" << false;
        QTest::newRow("no consumer loss blanked")
            << results << "Abonent" << QVariantList{"Abonent", 0.0} << "" << false;
        QTest::newRow("consumer loss shown") << results << "Abonent" << QVariantList{"Abonent", 12.0} << "12" << false;
        QTest::newRow("result flow zero is shown") << results << "gp" << QVariantList{"gp", 0.0} << "0" << false;
    }

    // What a cell shows and its colour come from the model; copying reads the same text.
    void markedCells() {
        QFETCH(int, kind);
        QFETCH(QString, column);
        QFETCH(QVariantList, values);
        QFETCH(QString, text);
        QFETCH(bool, red);
        shem_->Append();
        shem_->FieldByName("n_uch").setString("1-2");
        for (int i = 0; i + 1 < values.size(); i += 2)
            shem_->FieldByName(values[i].toString().toStdString()).setFloat(values[i + 1].toDouble());
        shem_->Post();
        SchemeGrid grid(GridKind(kind), *shem_);
        const QModelIndex index = grid.model()->index(0, grid.tableModel()->columnOfField(column));
        QCOMPARE(index.data(Qt::DisplayRole).toString(), text);
        QCOMPARE(index.data(Qt::ForegroundRole).value<QColor>() == QColor(Qt::red), red);
        grid.selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
        QCOMPARE(grid.selectedCellsText(), text);
    }

    void columnSetsAndHeadings() {
        SchemeGrid results(GridKind::SegmentResults, *shem_);
        results.showFieldsFor(0, 0, false);
        QStringList shown;
        for (int c = 0; c < results.model()->columnCount(); ++c)
            if (!results.isColumnHidden(c)) shown << results.tableModel()->columns()[c].field;
        QCOMPARE(shown, QStringList({"n_uch", "gp", "dp", "lp", "zp", "kp", "vp", "rp", "lamp", "dh", "naporp11",
                                     "naporp22", "poteri"}));
        results.showFieldsFor(1, 1, false);
        QVERIFY(results.isFieldVisible("poterio") && results.isFieldVisible("Abonent"));
        QVERIFY(!results.isFieldVisible("uz1"));  // the node column is never shown
        QCOMPARE(results.horizontalHeader()->sizeHint().height(), HeadingView::kHeight);
        const QString zp =
            results.model()->headerData(results.tableModel()->columnOfField("zp"), Qt::Horizontal).toString();
        QCOMPARE(zp, QString("Местные\nсопротивл.\nна подающем\nтрубоп-де"));
        SchemeGrid segments(GridKind::Segments, *shem_);
        QVERIFY(segments.model()->headerData(7, Qt::Horizontal).toString().startsWith("Коэф.мест.\n"));
        // No column is narrower than the widest line of its heading.
        const QFontMetrics fm(results.horizontalHeader()->font());
        for (int c = 0; c < results.model()->columnCount(); ++c)
            for (const QString& line : results.model()->headerData(c, Qt::Horizontal).toString().split('\n'))
                QVERIFY2(results.columnWidth(c) >= fm.horizontalAdvance(line), qPrintable(line));
    }

    void copyGivesTabSeparatedCells() {
        AddSegment(*shem_, "1-2", {{"gp", 1234.5}, {"dp", 0.2}, {"naporp11", 40.0}, {"naporp12", 50.0}});
        AddSegment(*shem_, "2-3", {{"gp", 7.0}, {"dp", 0.15}, {"naporp11", 30.0}, {"naporp12", 30.0}});
        SchemeGrid grid(GridKind::SegmentResults, *shem_);
        grid.showFieldsFor(0, 0, false);
        const int gp = grid.tableModel()->columnOfField("gp"), head = grid.tableModel()->columnOfField("naporp11");
        QItemSelection selection(grid.model()->index(0, gp), grid.model()->index(1, head));
        grid.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        // Hidden columns inside the block are left out; fields never set are empty; marked cells give what they show.
        QCOMPARE(grid.selectedCellsText(), QString("1`234.5\t0.2\t\t\t\t\t\t\t\t40.000/50.000\n"
                                                   "7\t0.15\t\t\t\t\t\t\t\t30"));
    }

    void searchPanelFindsByTheStartOfTheName() {
        FixtureFolder folder;
        ScriptedMessages messages;
        MainWindow window(folder.path(), folder.templatePath());
        window.resize(1000, 700);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(window.firstShowing(folder.copy("demo.tvr")));
        window.showPage(MainWindow::Page::Segments);
        SchemeGrid* grid = window.grid(GridKind::Segments);
        grid->setFocus();
        SearchPanel* panel = window.searchPanel();
        MemTable& shem = window.scheme().Shem;
        auto current = [&shem] { return QString::fromStdString(shem.FieldByName("n_uch").asString()); };
        shem.Last();

        QTest::keyClicks(grid, "1");
        QCOMPARE(current(), QString("1-2"));
        QTest::keyClicks(grid, "0");
        QCOMPARE(current(), QString("10-11"));
        QCOMPARE(panel->searchText(), QString("10"));
        QVERIFY(panel->isVisible());
        // The caption says what is searched, the text searched below it, both whole inside the panel.
        QCOMPARE(panel->text(), QString("Поиск участка:<br><b>10</b>"));
        QVERIFY(panel->width() >= panel->sizeHint().width() && panel->height() >= panel->sizeHint().height());
        QCOMPARE(panel->parentWidget(), window.pages()->currentWidget());
        QCOMPARE(grid->currentIndex().row(), shem.RecNo() - 1);
        QCOMPARE(QApplication::focusWidget(), grid);

        QTest::keyClicks(grid, "Z");  // nothing starts with "10Z": the record and the text stay
        QCOMPARE(current(), QString("10-11"));
        QCOMPARE(panel->searchText(), QString("10"));
        QTest::keyClicks(grid, "-1");
        QCOMPARE(current(), QString("10-11"));
        QTest::keyClicks(grid, "4");
        QCOMPARE(current(), QString("10-14"));

        QTest::keyClick(grid, Qt::Key_Down);  // a navigation key ends the search
        QVERIFY(!panel->isVisible());
        QVERIFY(panel->searchText().isEmpty());

        QTest::keyClicks(grid, "2");
        QVERIFY(panel->isVisible());
        QTest::keyClick(grid, Qt::Key_Escape);
        QVERIFY(!panel->isVisible());

        // The consumer page searches the names, letter case ignored.
        window.showPage(MainWindow::Page::Consumers);
        SchemeGrid* consumers = window.grid(GridKind::Consumers);
        consumers->setFocus();
        for (const QString letter : {"б", "а", "Н"}) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, letter);
            QApplication::sendEvent(consumers, &press);
        }
        QCOMPARE(QString::fromStdString(window.scheme().Abonent.FieldByName("potreb").asString()), QString("Баня"));
        QCOMPARE(panel->searchText(), QString("БАН"));
        QCOMPARE(panel->text(), QString("Поиск потребителя:<br><b>БАН</b>"));
    }

private:
    std::unique_ptr<MemTable> shem_;
};

QTEST_MAIN(SchemeGridTest)
#include "scheme_grid_test.moc"
