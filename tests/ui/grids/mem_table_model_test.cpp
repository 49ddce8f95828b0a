// MemTableModel: the model contract under table changes, cell texts, and the cursor kept in step with views.
#include "grids/mem_table_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "model/scheme_tables.h"

namespace {

// The label reads "inlet-outlet", for example "3-5", so the tests can tell rows apart by their
// first column.
void AddSegment(SegmentTable& t, int inlet, int outlet, double diameter) {
    t.Append();
    t.field(SegmentField::InletNode).setInteger(inlet);
    t.field(SegmentField::OutletNode).setInteger(outlet);
    t.field(SegmentField::Label).setString(std::to_string(inlet) + "-" + std::to_string(outlet));
    t.field(SegmentField::SupplyDiameter).setFloat(diameter);
    t.Post();
}

// A grid column over `field`, as the grids name their fields.
GridColumn Column(SegmentField field, const QString& heading) {
    // The column is named by the field's stored name, converted from UTF-8 bytes.
    return GridColumn{QString::fromUtf8(StoredName(field).data(), StoredName(field).size()), heading};
}

std::vector<GridColumn> SegmentColumns() {
    GridColumn loss = Column(SegmentField::SupplySpecificLoss, "потери");
    // The loss column has its thousands grouping turned off; the diameter column keeps the
    // default.
    loss.grouped = false;
    return {Column(SegmentField::Label, "№"), Column(SegmentField::InletNode, "вход"),
            Column(SegmentField::SupplyDiameter, "диаметр"), loss};
}

}  // namespace

class MemTableModelTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // Each test gets a fresh, opened "Shem" table with its fields defined.
        shem_ = std::make_unique<SegmentTable>("Shem");
        DefineTable(*shem_);
        shem_->Open();
    }

    void contractHoldsThroughEveryKindOfChange() {
        MemTableModel model(*shem_, SegmentColumns());
        // The tester checks the model's consistency after every signal, and in QtTest mode it
        // reports any breach as a test failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        AddSegment(*shem_, 3, 5, 0.1);
        AddSegment(*shem_, 1, 9, 0.2);
        AddSegment(*shem_, 1, 2, 0.3);
        QCOMPARE(model.rowCount(), 3);
        // Record numbers start at 1, so record 2 is model row 1.
        shem_->SetRecNo(2);
        shem_->Edit();
        shem_->field(SegmentField::SupplyDiameter).setFloat(0.25);
        shem_->Post();
        QCOMPARE(model.index(1, 2).data().toString(), QString("0.25"));
        // Sorted by inlet, then outlet, the rows read 1-2, 1-9, 3-5. Deleting record 2 removes
        // 1-9, which leaves 3-5 in row 1.
        shem_->sortBy(SegmentField::InletNode, SegmentField::OutletNode);
        QCOMPARE(model.index(0, 0).data().toString(), QString("1-2"));
        shem_->SetRecNo(2);
        shem_->Delete();  // a row in the middle
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.index(1, 0).data().toString(), QString("3-5"));
        shem_->Last();
        shem_->Delete();  // the last row
        QCOMPARE(model.rowCount(), 1);
        // A closed table shows no rows and no cell data; after reopening, appends are seen again.
        shem_->Close();
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!model.index(0, 0).data().isValid());
        shem_->Open();
        AddSegment(*shem_, 7, 8, 0.4);
        QCOMPARE(model.rowCount(), 1);
    }

    void changesWhileControlsAreOffArriveAsOneReset() {
        MemTableModel model(*shem_, SegmentColumns());
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        // While controls are off the model keeps its old row count. Re-enabling them sends a
        // single reset, not one insert per new record.
        shem_->DisableControls();
        AddSegment(*shem_, 1, 2, 0.1);
        AddSegment(*shem_, 2, 3, 0.1);
        QCOMPARE(model.rowCount(), 0);          // the views were told nothing yet
        // With no rows known to the model, even an index well out of range stays invalid.
        QVERIFY(!model.index(5, 0).isValid());  // and out-of-range rows stay invalid
        shem_->EnableControls();
        QCOMPARE(inserts.count(), 0);
        QCOMPARE(resets.count(), 1);
        QCOMPARE(model.rowCount(), 2);
    }

    void cellTextsFollowTheFieldKinds() {
        MemTableModel model(*shem_, SegmentColumns());
        AddSegment(*shem_, 12, 13, 1234.5678);
        shem_->Edit();
        shem_->field(SegmentField::SupplySpecificLoss).setFloat(4321.25);
        shem_->Post();
        QCOMPARE(model.index(0, 0).data().toString(), QString("12-13"));
        QCOMPARE(model.index(0, 1).data().toString(), QString("12"));
        // 1234.5678 is rounded to three decimals and grouped in thousands with a backtick. The
        // edit role keeps the unrounded value.
        QCOMPARE(model.index(0, 2).data().toString(), QString("1`234.568"));
        QCOMPARE(model.index(0, 3).data().toString(), QString("4321.25"));  // "####0.###": not grouped
        QCOMPARE(model.index(0, 2).data(Qt::EditRole).toDouble(), 1234.5678);
        QVERIFY(model.index(0, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QString("диаметр"));
        // Only four columns exist, so the header for column 9 is invalid.
        QVERIFY(!model.headerData(9, Qt::Horizontal).isValid());
    }

    void formatCellNumber_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << 3 << true << "0";
        // -0.0001 rounds to zero and is shown without a minus sign.
        QTest::newRow("negative zero") << -0.0001 << 3 << true << "0";
        // Trailing zeros after the point are dropped: 0.2 with 3 decimals shows "0.2", not
        // "0.200".
        QTest::newRow("trailing zeros") << 0.2 << 3 << true << "0.2";
        QTest::newRow("rounded") << 0.12345 << 3 << true << "0.123";
        QTest::newRow("thousands") << 1234567.5 << 3 << true << "1`234`567.5";
        QTest::newRow("negative thousands") << -1234.0 << 3 << true << "-1`234";
        // Three digits or fewer get no separator, sign or not.
        QTest::newRow("three digits") << -123.0 << 3 << true << "-123";
        QTest::newRow("ungrouped") << 12345.678 << 3 << false << "12345.678";
        // With no decimals, 2.5 rounds away from zero to 3.
        QTest::newRow("tie away from zero") << 2.5 << 0 << true << "3";
    }

    void formatCellNumber() {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(bool, grouped);
        QFETCH(QString, text);
        QCOMPARE(FormatCellNumber(value, decimals, grouped), text);
    }

    void viewAndCursorMoveTogether() {
        MemTableModel model(*shem_, SegmentColumns());
        for (int i = 1; i <= 4; ++i) AddSegment(*shem_, i, i + 1, 0.1);
        QTableView first, second;
        first.setModel(&model);
        second.setModel(&model);
        // Binding ties each view's current row to the table cursor both ways: the cursor moves the
        // views, and a view moves the cursor.
        model.bindView(&first);
        model.bindView(&second);
        // Record 4 is model row 3.
        QCOMPARE(first.currentIndex().row(), 3);  // Post left the cursor on the last record

        shem_->SetRecNo(2);
        QCOMPARE(first.currentIndex().row(), 1);
        QCOMPARE(second.currentIndex().row(), 1);

        first.setCurrentIndex(model.index(2, 0));
        // Row 2 in one view moves the cursor to record 3, and the other view follows.
        QCOMPARE(shem_->RecNo(), 3);
        QCOMPARE(second.currentIndex().row(), 2);

        // While a scan owns the cursor, a click in the grid must not move it.
        shem_->DisableControls();
        shem_->First();
        first.setCurrentIndex(model.index(3, 0));
        QCOMPARE(shem_->RecNo(), 1);
        shem_->EnableControls();
        QCOMPARE(first.currentIndex().row(), 0);  // the view follows the cursor when the scan ends
    }

private:
    std::unique_ptr<SegmentTable> shem_;
};

QTEST_MAIN(MemTableModelTest)
#include "mem_table_model_test.moc"
