// "Подбор диаметров": the preview of every pipe, the limits from and to set.cfg, the segments chosen in the grid,
// limits that cannot be used, "Применить" and "Отмена", and the command on the segment tab.
#include "dialogs/diameter_selection_dialog.h"

#include <QDir>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "common/number_edit.h"
#include "common/program_pipe_catalogue.h"
#include "dialogs/dialog_fixture.h"
#include "dialogs/dialog_layout_check.h"
#include "grids/scheme_grid.h"
#include "main/main_window.h"
#include "main/main_window_fixture.h"
#include "main/settings_page.h"

using dialogtest::CheckModal;
using dialogtest::Type;
using mainwindowtest::ScriptedMessages;

namespace {

// Pump at 1: 1-2 (100 m), 2-3 (300 m, 50 t/h) and 2-4 (50 m, 30 t/h), every pipe 0.1 m: the trunk is 1-2-3.
void AddBranchedScheme(Scheme& s) {
    // Each pipe is 0.1 m across with roughness 0.5 and level ground; 2-3 and 2-4 are the ends, 1-2
    // is not.
    dialogtest::AddSegment(s, 1, 2);
    dialogtest::AddSegment(s, 2, 3, 0, 0, true);
    dialogtest::AddSegment(s, 2, 4, 0, 0, true);
    // Indexed by record. 1-2 gets no entered flow of its own, yet the preview expects 80 on it:
    // the 50 and 30 of the two ends it feeds.
    const double flows[] = {0, 50, 30};
    // These replace the 50 m that AddSegment gives. The trunk 1-2-3 is then 100 + 300 = 400 m, as
    // the summary expects.
    const double lengths[] = {100, 300, 50};
    for (int r = 0; r < 3; ++r) {
        // Records are numbered from 1 here, while floatAt and the grid count rows from 0.
        s.segments.SetRecNo(r + 1);
        // Edit is needed before the field writes, and Post keeps them.
        s.segments.Edit();
        for (SegmentField f : {SegmentField::EnteredSupplyFlow, SegmentField::EnteredReturnFlow})
            s.segments.field(f).setFloat(flows[r]);
        for (SegmentField f : {SegmentField::SupplyLength, SegmentField::ReturnLength})
            s.segments.field(f).setFloat(lengths[r]);
        s.segments.Post();
    }
}

// The pump sits at node 1, where 1-2 starts, so the flows run 1 → 2 → 3 and 2 → 4.
CalcSettings TwoPipe() {
    CalcSettings s;
    s.schemeKind = SchemeKind::TwoPipe;
    s.pumpNode = 1;
    return s;
}

// Every row must hold an item in `column`. Its texts come back top to bottom.
QStringList Column(const QTableWidget& table, int column) {
    QStringList texts;
    for (int r = 0; r < table.rowCount(); ++r) texts << table.item(r, column)->text();
    return texts;
}

// Members are built in declaration order. `folder` comes before the path made from it, and
// `scheme` before the dialog that is given it. The constructor body fills the scheme after the
// dialog exists, so the dialog must read the scheme in run(), not when it is built.
struct Fixture {
    Fixture() {
        AddBranchedScheme(scheme);
        // Only the first test checks that this is not null. The others dereference it.
        catalogue = UsablePipeCatalogue();
    }
    QTemporaryDir folder;
    // The file is not there until something writes it. It goes away with the temporary folder.
    QString settingsFile = QDir(folder.path()).filePath("set.cfg");
    Scheme scheme;
    const PipeCatalogue* catalogue = nullptr;
    DiameterSelectionDialog dialog{scheme};
};

}  // namespace

class DiameterSelectionDialogTest : public QObject {
    Q_OBJECT
public:
    // initMain runs before the application exists. This gives the platform the small-screen file
    // to read at start.
    static void initMain() { dialogtest::UseSmallScreen(); }

private slots:
    // Runs before each test slot, so each starts from the same catalogue folder setting.
    void init() { SetPipeCatalogueFolder({}); }

    void previewShowsEveryPipeAndApplyWritesTheChoice() {
        Fixture f;
        QVERIFY(f.catalogue);
        // Written before run, so the dialog opens with trunk 5, branch 40 and velocity 2.5 taken
        // from the file.
        QVERIFY(WriteSelectionLimits(f.settingsFile.toStdString(), {5, 40, 2.5}));
        ScriptedMessages messages;
        // The checks are queued before run because run blocks in the modal loop. They execute
        // inside that loop once the dialog is shown.
        CheckModal([&f](QDialog*) {
            DiameterSelectionDialog& d = f.dialog;
            QCOMPARE(d.maxLossMainEdit->value(), 5.0);
            QCOMPARE(d.maxLossBranchEdit->value(), 40.0);
            QCOMPARE(d.maxVelocityEdit->value(), 2.5);
            QVERIFY(d.allSegmentsRadio->isChecked());
            // Two rows per segment, supply then return, in the scheme's order: 3 segments give 6
            // rows.
            QCOMPARE(Column(*d.previewTable, DiameterSelectionDialog::SegmentColumn),
                     (QStringList{"1-2", "1-2", "2-3", "2-3", "2-4", "2-4"}));
            QCOMPARE(d.previewTable->item(0, DiameterSelectionDialog::PipeColumn)->text(),
                     QString("подающий, магистраль"));
            QCOMPARE(d.previewTable->item(5, DiameterSelectionDialog::PipeColumn)->text(), QString("обратный"));
            QCOMPARE(Column(*d.previewTable, DiameterSelectionDialog::FlowColumn),
                     (QStringList{"80.000", "80.000", "50.000", "50.000", "30.000", "30.000"}));
            QCOMPARE(d.previewTable->item(0, DiameterSelectionDialog::PresentColumn)->text(),
                     QString("DN 100 — 108×4"));
            // Row 4 is the supply pipe of 2-4, off the trunk, so its limit is the branch value 40.
            QCOMPARE(d.previewTable->item(4, DiameterSelectionDialog::LimitColumn)->text(), QString("40.000"));
            QVERIFY(d.summaryLabel->text().startsWith("Магистраль: 1-2-3 (400 м по подающему трубопроводу)."));
            QVERIFY(d.applyButton->isEnabled());
            // Every shown choice keeps within its limits.
            for (const PipeChoice& c : d.selection().pipes) {
                QVERIFY(c.fits);
                QVERIFY(c.specificLoss <= c.maxLoss && c.velocity <= 2.5);
            }
            QTest::mouseClick(d.applyButton, Qt::LeftButton);
        });
        // run returns the number of segments written. The test expects it to match what the
        // selection itself counts as changed.
        const int applied = f.dialog.run(TwoPipe(), f.settingsFile, {}, *f.catalogue);
        QVERIFY(applied > 0);
        QCOMPARE(applied, f.dialog.selection().changedSegments(*f.catalogue));
        QVERIFY(
            messages.anyTextContains("Подобранные диаметры записаны для " + QString::number(applied) + " участков."));
        QVERIFY(f.scheme.modified && f.scheme.recalcNeeded);
        for (const PipeChoice& c : f.dialog.selection().pipes) {
            const SegmentField field =
                c.side == PipeSide::Supply ? SegmentField::SupplyDiameter : SegmentField::ReturnDiameter;
            // Each choice's row and side pick the field that must now hold the proposed diameter.
            QCOMPARE(f.scheme.segments.floatAt(c.row, field), c.proposedDiameter(*f.catalogue));
        }
        // Applying stores the limits used back into set.cfg.
        QCOMPARE(ReadSelectionLimits(f.settingsFile.toStdString()), (SelectionLimits{5, 40, 2.5}));
    }

    void limitsTypedRefreshThePreviewAndUnusableOnesStopApplying() {
        Fixture f;
        CheckModal([&f](QDialog* dialog) {
            DiameterSelectionDialog& d = f.dialog;
            // Row 2 is the supply pipe of 2-3, which lies on the trunk.
            const QString before = d.previewTable->item(2, DiameterSelectionDialog::ProposedColumn)->text();
            d.maxLossMainEdit->selectAll();
            // The text was selected first, so typing replaces it. The trunk limit falls from 5 to
            // 1.
            Type(d.maxLossMainEdit, "1");  // a stricter trunk limit: a larger pipe on 2-3
            QVERIFY(d.previewTable->item(2, DiameterSelectionDialog::ProposedColumn)->text() != before);
            d.maxVelocityEdit->selectAll();
            // A zero velocity cannot be used: the preview empties and Apply is disabled.
            Type(d.maxVelocityEdit, "0");
            QVERIFY(!d.applyButton->isEnabled());
            QCOMPARE(d.summaryLabel->text(), QString("Скорость воды должна быть больше нуля !"));
            QCOMPARE(d.previewTable->rowCount(), 0);
            // Escape rejects the dialog, so run returns 0 and nothing is written.
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QCOMPARE(f.dialog.run(TwoPipe(), f.settingsFile, {}, *f.catalogue), 0);
        QVERIFY(!f.scheme.modified);
        // Row 1 is 2-3, still at the 0.1 m AddSegment gave it.
        QCOMPARE(f.scheme.segments.floatAt(1, SegmentField::SupplyDiameter), 0.1);
        QVERIFY(!QFile::exists(f.settingsFile));  // limits are remembered only when applied
    }

    // Grid rows 0 and 2 are 1-2 and 2-4. The dialog starts on that choice, and the radio caption
    // shows their count.
    void severalRowsSelectedInTheGridAreTheChoice() {
        Fixture f;
        CheckModal([&f](QDialog*) {
            DiameterSelectionDialog& d = f.dialog;
            QVERIFY(d.selectedSegmentsRadio->isChecked());
            QCOMPARE(d.selectedSegmentsRadio->text(), QString("выделенные в таблице участки (2)"));
            QCOMPARE(Column(*d.previewTable, DiameterSelectionDialog::SegmentColumn),
                     (QStringList{"1-2", "1-2", "2-4", "2-4"}));
            d.allSegmentsRadio->setChecked(true);
            // Choosing all segments brings back all 6 rows.
            QCOMPARE(d.previewTable->rowCount(), 6);
        });
        // The result is not checked: CheckModal rejects the dialog once its checks end.
        f.dialog.run(TwoPipe(), f.settingsFile, {0, 2}, *f.catalogue);
    }

    void onePipeSchemeWithoutFlowsChangesNothing() {
        Fixture f;
        CalcSettings onePipe = TwoPipe();
        onePipe.schemeKind = SchemeKind::OnePipe;
        // With no segment at node 9 nothing gets a flow, so every proposed pipe equals the present
        // one.
        onePipe.pumpNode = 9;  // no segment at the pump: no main line, no flow
        CheckModal([&f](QDialog*) {
            DiameterSelectionDialog& d = f.dialog;
            QCOMPARE(d.previewTable->rowCount(), 3);  // the supply pipes only
            QCOMPARE(d.previewTable->item(0, DiameterSelectionDialog::ProposedColumn)->text(),
                     QString("без расхода: не меняется"));
            QVERIFY(!d.applyButton->isEnabled());
            QCOMPARE(d.summaryLabel->text(), QString("Подобранные трубы совпадают с нынешними: менять нечего."));
        });
        QCOMPARE(f.dialog.run(onePipe, f.settingsFile, {}, *f.catalogue), 0);
    }

    // On a 1024 x 768 screen, also with a font half as large again, every control is whole and Tab goes through
    // the limits, the choice of segments, the preview and the buttons as the eye reads them.
    void fitsASmallScreen() {
        // Each pass makes its font before its Fixture, so the dialog is built with that font.
        for (double fontScale : {1.0, 1.5}) {
            dialogtest::ScaledFont font(fontScale);
            Fixture f;
            CheckModal([](QDialog* d) {
                QCOMPARE(dialogtest::LayoutProblems(*d), QStringList());
                QCOMPARE(dialogtest::OffScreen(*d), QString());
                QCOMPARE(dialogtest::OutOfReadingOrder(*d), QString());
                // With no grid rows passed, selectedSegmentsRadio is not among the Tab stops.
                QCOMPARE(dialogtest::TabChain(*d),
                         QStringList({"maxLossMainEdit", "maxLossBranchEdit", "maxVelocityEdit", "allSegmentsRadio",
                                      "previewTable", "applyButton", "cancelButton"}));
            });
            f.dialog.run(TwoPipe(), f.settingsFile, {}, *f.catalogue);
        }
    }

    void segmentTabCommandOffersTheRowsSelectedInTheGrid() {
        mainwindowtest::FixtureFolder folder;
        MainWindow window(folder.path(), folder.templatePath());
        window.resize(1000, 700);
        window.show();
        QVERIFY(window.firstShowing(folder.copy("demo.tvr")));
        window.showPage(MainWindow::Page::Segments);
        SchemeGrid* grid = window.grid(GridKind::Segments);
        auto* selection = grid->selectionModel();
        // The two added rows join row 0, which the grid already holds as selected, hence {0, 1,
        // 4}.
        selection->select(grid->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        selection->select(grid->model()->index(4, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QCOMPARE(window.selectedSegmentRows(), (std::vector<int>{0, 1, 4}));
        auto* button = window.findChild<QPushButton*>("selectDiameters");
        QVERIFY(button && button->isVisible());
        CheckModal([](QDialog* dialog) {
            auto* d = qobject_cast<DiameterSelectionDialog*>(dialog);
            QVERIFY(d);
            QVERIFY(d->selectedSegmentsRadio->isChecked());
            // The three selected rows, with two pipes each.
            QCOMPARE(d->previewTable->rowCount(), 6);  // three segments of a two-pipe scheme
        });
        // The click blocks in the modal loop until CheckModal closes the dialog.
        QTest::mouseClick(button, Qt::LeftButton);
        ScriptedMessages discard({}, 2);
    }
};

// QTEST_MAIN calls initMain before it creates the application.
QTEST_MAIN(DiameterSelectionDialogTest)
#include "diameter_selection_dialog_test.moc"
