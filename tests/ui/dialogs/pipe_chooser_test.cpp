// The "Труба…" chooser: filtering by DN or outer diameter, the keyboard, writing into the segment editor and the
// group change, the catalogue's skipped rows told once, and the segment grids' tooltip naming the pipe.
#include "dialogs/pipe_chooser.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "common/number_edit.h"
#include "common/program_pipe_catalogue.h"
#include "dialogs/dialog_fixture.h"
#include "dialogs/dialog_layout_check.h"
#include "dialogs/group_change.h"
#include "dialogs/segment_editor.h"
#include "grids/scheme_grid.h"
#include "main/main_window.h"
#include "main/main_window_fixture.h"

using dialogtest::CheckModal;
using dialogtest::Type;
using mainwindowtest::ScriptedMessages;

namespace {

// The labels the chooser's list shows.
QStringList ShownPipes(const PipeChooser& chooser) {
    // Walks every row of the list in order and keeps those not hidden. Filtering is therefore seen
    // as hiding rows, and the result keeps the catalogue's own order.
    QStringList shown;
    for (int i = 0; i < chooser.pipeList->count(); ++i)
        if (!chooser.pipeList->item(i)->isHidden()) shown << chooser.pipeList->item(i)->text();
    return shown;
}

// Types `filter` into the chooser on screen, moves `down` rows, ticks the roughness when asked and presses Enter.
void ChooseInModal(const QString& filter, int down = 0, bool roughness = false) {
    // The lambda runs later, once the chooser is open as a modal dialog, so call this before the
    // click or key that opens it. `[=]` copies `filter`, `down` and `roughness`, because by then
    // this function has returned and references to its parameters would dangle.
    CheckModal([=](QDialog* d) {
        auto* chooser = qobject_cast<PipeChooser*>(d);
        QVERIFY(chooser);
        Type(chooser->filterEdit, filter);
        // The Down keys go to the filter edit, yet they move the list's current row. Return in the
        // same edit then accepts that row.
        for (int i = 0; i < down; ++i) QTest::keyClick(chooser->filterEdit, Qt::Key_Down);
        // Set directly rather than clicked, so the box ends in the asked state whatever it was
        // before.
        chooser->roughnessCheck->setChecked(roughness);
        QTest::keyClick(chooser->filterEdit, Qt::Key_Return);
    });
}

}  // namespace

class PipeChooserTest : public QObject {
    Q_OBJECT
public:
    // QTEST_MAIN calls `initMain` before it creates the application object, so the small-screen
    // setting is already in force for every window the tests make.
    static void initMain() { dialogtest::UseSmallScreen(); }

private slots:
    // `init` runs before every test function. Resetting the folder keeps the temporary folder set
    // by `damagedCatalogueIsToldOnce` from reaching tests that run after it.
    void init() { SetPipeCatalogueFolder({}); }

    // Each row gives the typed filter and the exact labels expected, in list order. In "DN or
    // outer", DN 25 matches by its outer diameter 32, DN 32 by its DN, and DN 300 because its
    // outer diameter 325 begins with 32. The order stays by DN, not by the kind of match.
    void filtersByDnOrOuterDiameter_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("DN") << "200" << QStringList{"DN 200 — 219×6, dвн = 0.207 м"};
        QTest::newRow("outer diameter") << "219" << QStringList{"DN 200 — 219×6, dвн = 0.207 м"};
        QTest::newRow("size with x") << "159x4,5" << QStringList{"DN 150 — 159×4.5, dвн = 0.150 м"};
        QTest::newRow("with DN") << "DN 1"
                                 << QStringList{"DN 100 — 108×4, dвн = 0.100 м",    "DN 125 — 133×4, dвн = 0.125 м",
                                                "DN 150 — 159×4.5, dвн = 0.150 м",  "DN 1000 — 1020×11, dвн = 0.998 м",
                                                "DN 1200 — 1220×14, dвн = 1.192 м", "DN 1400 — 1420×16, dвн = 1.388 м"};
        QTest::newRow("DN or outer") << "32"
                                     << QStringList{"DN 25 — 32×3, dвн = 0.026 м", "DN 32 — 38×3, dвн = 0.032 м",
                                                    "DN 300 — 325×7, dвн = 0.311 м"};
        QTest::newRow("nothing") << "17" << QStringList{};
    }

    void filtersByDnOrOuterDiameter() {
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        const PipeCatalogue* catalogue = UsablePipeCatalogue();
        QVERIFY(catalogue);
        PipeChooser chooser;
        // The lambda runs while `choose()` below holds the dialog open. It presses nothing, so
        // `choose()` is expected to report no choice.
        CheckModal([&](QDialog*) {
            Type(chooser.filterEdit, typed);
            QCOMPARE(ShownPipes(chooser), shown);
            // The first pipe shown is chosen; with none, "Выбрать" cannot be pressed.
            QCOMPARE(chooser.chooseButton->isEnabled(), !shown.isEmpty());
            if (!shown.isEmpty()) QCOMPARE(chooser.pipeList->currentItem()->text(), shown.first());
        });
        // 0.1 is the present diameter that the chooser is opened with.
        QVERIFY(!chooser.choose(*catalogue, 0.1, "Труба подающего трубопровода"));
    }

    // On a 1024 x 768 screen, also with a font half as large again, the list holds the longest pipe's line whole
    // and every control is whole; Tab goes from the filter through the list and the tick to "Выбрать".
    void fitsASmallScreen() {
        const PipeCatalogue* catalogue = UsablePipeCatalogue();
        QVERIFY(catalogue);
        // Both the font and the chooser live only for one pass. The second pass builds a fresh
        // chooser under the larger font. The chooser is declared after the font, so it is
        // destroyed before the font goes.
        for (double fontScale : {1.0, 1.5}) {
            dialogtest::ScaledFont font(fontScale);
            PipeChooser chooser;
            CheckModal([&chooser](QDialog* d) {
                QCOMPARE(dialogtest::LayoutProblems(*d), QStringList());
                QCOMPARE(dialogtest::OffScreen(*d), QString());
                QCOMPARE(dialogtest::OutOfReadingOrder(*d), QString());
                QCOMPARE(dialogtest::TabChain(*d),
                         QStringList({"filterEdit", "pipeList", "roughnessCheck", "chooseButton"}));
                // `visualItemRect` gives each row's rectangle in viewport coordinates. A row wider
                // than the viewport would be cut or would need horizontal scrolling.
                QListWidget* list = chooser.pipeList;
                int widest = 0;
                for (int i = 0; i < list->count(); ++i)
                    widest = std::max(widest, list->visualItemRect(list->item(i)).width());
                QVERIFY2(widest <= list->viewport()->width(),
                         qPrintable(QString("%1 of %2").arg(widest).arg(list->viewport()->width())));
            });
            // The result is ignored: this test looks only at the layout checks inside the lambda.
            chooser.choose(*catalogue, 0.1, "Труба подающего трубопровода");
        }
    }

    void opensOnThePresentPipeAndChoosesFromTheKeyboard() {
        const PipeCatalogue* catalogue = UsablePipeCatalogue();
        PipeChooser chooser;
        CheckModal([&](QDialog*) {
            QCOMPARE(chooser.windowTitle(), QString("Труба обратного трубопровода"));
            // The present diameter 0.25 (see `choose` below) falls between catalogue sizes, so the
            // row shown is DN 250 with dвн 0.259, the next larger.
            QCOMPARE(chooser.pipeList->currentItem()->text(), QString("DN 250 — 273×7, dвн = 0.259 м"));
            QCOMPARE(dialogtest::Focused(chooser), QString("filterEdit"));
            QTest::keyClick(chooser.filterEdit, Qt::Key_Down);  // the arrows move in the list while typing
            QCOMPARE(chooser.roughnessCheck->text(), QString("Записать также шероховатость трубы 0.5 мм"));
            QTest::keyClick(chooser.filterEdit, Qt::Key_Return);
        });
        // 0.25 m is no catalogue size: the next larger pipe is offered.
        QVERIFY(chooser.choose(*catalogue, 0.25, "Труба обратного трубопровода"));
        // One Down from the DN 250 row moved to DN 300, and Return accepted that row.
        QCOMPARE(chooser.chosenPipe().dn, 300);
    }

    void segmentEditorWritesDiameterAndTickedRoughness() {
        Scheme scheme;
        SchemeKind kind = SchemeKind::TwoPipe;
        // The lambda reads `kind` by reference each time it is called. Changing `kind` further
        // down and calling `showFieldsForScheme` therefore switches the editor to a one-pipe form.
        SegmentEditor editor(scheme, [&kind] { return kind; });
        editor.setMode(EditMode::Add);
        QVERIFY(dialogtest::ShowActive(editor));
        // Both roughnesses start at 0.2 so that an unticked choice, which keeps them, can be told
        // from a ticked one, which writes 0.5.
        editor.supplyRoughnessEdit->setValue(0.2);
        editor.returnRoughnessEdit->setValue(0.2);

        // Armed before the click, because the click opens the chooser modally.
        ChooseInModal("219", 0, false);
        QTest::mouseClick(editor.supplyPipeButton, Qt::LeftButton);
        // "219" leaves only DN 200, whose inner diameter 0.207 m becomes the supply diameter.
        QCOMPARE(editor.supplyDiameterEdit->value(), 0.207);
        QCOMPARE(editor.supplyRoughnessEdit->value(), 0.2);  // not ticked: kept
        QCOMPARE(dialogtest::Focused(editor), QString("supplyDiameterEdit"));

        // F4 in the return diameter opens its chooser.
        editor.returnDiameterEdit->setFocus();
        ChooseInModal("DN 80", 0, true);
        QTest::keyClick(editor.returnDiameterEdit, Qt::Key_F4);
        // "DN 80" with the tick writes 0.081 and 0.5 into the return pipe only; the supply
        // diameter stays at 0.207.
        QCOMPARE(editor.returnDiameterEdit->value(), 0.081);
        QCOMPARE(editor.returnRoughnessEdit->value(), 0.5);
        QCOMPARE(editor.supplyDiameterEdit->value(), 0.207);

        // A return pipe like the supply pipe follows it, and its own button rests.
        editor.sameReturnCheck->setChecked(true);
        QVERIFY(!editor.returnPipeButton->isEnabled());
        // With the return pipe locked to the supply, the supply choice "530" carries its inner
        // diameter 0.514 and the ticked roughness 0.5 into the return fields as well.
        ChooseInModal("530", 0, true);
        QTest::mouseClick(editor.supplyPipeButton, Qt::LeftButton);
        QCOMPARE(editor.returnDiameterEdit->value(), 0.514);
        QCOMPARE(editor.returnRoughnessEdit->value(), 0.5);

        // "Записать" stays the button Enter presses.
        QVERIFY(!editor.supplyPipeButton->autoDefault() && !editor.returnPipeButton->autoDefault());
        kind = SchemeKind::OnePipe;
        editor.showFieldsForScheme();
        QVERIFY(editor.returnPipeButton->isHidden());
        QVERIFY(!editor.supplyPipeButton->isHidden());
        editor.reject();
    }

    void groupChangeTicksTheRowsItWrites() {
        Scheme scheme;
        // One segment, so the group change has a row set to write into.
        dialogtest::AddSegment(scheme, 1, 2);
        GroupChange dialog(scheme, [] { return SchemeKind::TwoPipe; });
        QVERIFY(dialogtest::ShowActive(dialog));
        ChooseInModal("273", 0, true);
        // Choosing a return pipe with the tick fills two fields, edits 4 and 8, and ticks their
        // boxes. The box of each written edit is ticked, and edit 4 is enabled, while boxes 3 and
        // 7 stay clear.
        QTest::mouseClick(dialog.returnPipeButton, Qt::LeftButton);
        QCOMPARE(dialog.edit(4)->value(), 0.259);
        QVERIFY(dialog.checkBox(4)->isChecked());
        QVERIFY(dialog.edit(4)->isEnabled());
        QCOMPARE(dialog.edit(8)->value(), 0.5);
        QVERIFY(dialog.checkBox(8)->isChecked());
        QVERIFY(!dialog.checkBox(3)->isChecked() && !dialog.checkBox(7)->isChecked());
        dialog.reject();
    }

    // A catalogue the user spoiled: the skipped rows are told once per reading; one without pipes stops the chooser.
    void damagedCatalogueIsToldOnce() {
        // QTemporaryDir deletes the folder and the file when it goes out of scope at the end of
        // the test.
        QTemporaryDir folder;
        const QString path = QDir(folder.path()).filePath("pipes.csv");
        // Each call truncates and rewrites the file. The QFile closes as the lambda returns, so
        // the bytes are on disk before the catalogue is read.
        auto write = [&path](const QByteArray& bytes) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        };
        // Row 3 has "seven" as its wall thickness, so it is skipped and one pipe remains.
        write("DN,D,s,d,k\n200,219,6,0.207,0.5\n250,273,seven,0.259,0.5\n");
        SetPipeCatalogueFolder(folder.path());
        {
            // Scoped in braces so that this recorder counts only the messages of the first
            // reading. A second recorder is made for the rewritten file.
            ScriptedMessages messages;
            const PipeCatalogue* catalogue = UsablePipeCatalogue();
            QVERIFY(catalogue);
            QCOMPARE(catalogue->pipes.size(), size_t{1});
            // A second request for the unchanged file must not report again, which keeps the
            // message count at one.
            QVERIFY(UsablePipeCatalogue());
            QCOMPARE(messages.calls().size(), size_t{1});
            // `value(1)` gives an empty string if the message has fewer lines, so a short message
            // fails the comparison instead of reading past the end.
            QCOMPARE(messages.calls()[0].lines.value(1),
                     QString("pipes.csv, строка 3: толщина стенки: не число; строка пропущена"));
        }
        // A header with no rows, so the catalogue holds no pipe at all.
        write("DN,D,s,d,k\n");  // read again: the file changed
        ScriptedMessages messages;
        // With no usable pipe the catalogue comes back null, which stops the chooser.
        QVERIFY(!UsablePipeCatalogue());
        QCOMPARE(messages.calls().size(), size_t{1});
        QCOMPARE(messages.calls()[0].lines.value(0), QString("pipes.csv: в каталоге нет ни одной пригодной трубы"));
    }

    void segmentGridsNameTheCataloguePipeOfADiameter() {
        mainwindowtest::FixtureFolder folder;
        MainWindow window(folder.path(), folder.templatePath());
        Scheme& scheme = window.scheme();
        dialogtest::AddSegment(scheme, 1, 2);  // 0.1 m: DN 100
        // The field is changed between `Edit` and `Post` on the current record, which is the
        // segment just added.
        scheme.segments.Edit();
        // 0.0905 m matches no catalogue inner diameter, so the return diameter must get no
        // tooltip.
        scheme.segments.field(SegmentField::ReturnDiameter).setFloat(0.0905);  // no catalogue pipe
        scheme.segments.Post();
        // Both grids show segment diameters, and each must name the pipe in the same way.
        for (GridKind kind : {GridKind::Segments, GridKind::SegmentResults}) {
            MemTableModel* model = window.grid(kind)->tableModel();
            auto tip = [model](SegmentField field) {
                // An index with no tooltip returns an invalid QVariant, which is what the
                // `isValid` checks below test for.
                return model->index(0, model->columnOf(field)).data(Qt::ToolTipRole);
            };
            QCOMPARE(tip(SegmentField::SupplyDiameter).toString(), QString("DN 100 — 108×4, dвн = 0.100 м"));
            QVERIFY(!tip(SegmentField::ReturnDiameter).isValid());
            // The length is not a diameter, so it never names a pipe.
            QVERIFY(!tip(SegmentField::SupplyLength).isValid());
        }
    }
};

// QTEST_MAIN builds the application, calls `initMain` first, then runs the private slots in order,
// calling `init` before each of them.
QTEST_MAIN(PipeChooserTest)
#include "pipe_chooser_test.moc"
