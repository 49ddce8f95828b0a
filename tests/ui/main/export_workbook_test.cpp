// "Экспорт в Excel…" of the result tabs: refused without a successful calculation, the workbook written after one,
// the overwrite question, and the context menu of both result grids.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

#include "common/file_dialogs.h"
#include "grids/scheme_grid.h"
#include "main/main_window.h"
#include "main/main_window_fixture.h"

using namespace mainwindowtest;

// Tests the command that exports calculation results to an Excel workbook. Each test starts from a
// shown main window holding a copy of the demo scheme, and the file dialog is scripted to return
// one fixed path in the fixture folder. ScriptedMessages records each message box and answers it
// with the next scripted button number. The tests check that export is refused before a successful
// calculation and again once the results are stale, that the workbook is written and opened on
// request, that an existing file is replaced only after the user agrees, and that both result
// grids offer the export in their context menu.
class ExportWorkbookTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QVERIFY(main_.show());
        QVERIFY(main_.window->firstShowing(main_.folder->copy("demo.tvr")));
        workbook_ = QDir(main_.folder->path()).filePath("результаты.xlsx");
        // Only the export dialog's caption gets the workbook path; a dialog with any other caption
        // gets an empty QString.
        SetFileDialogAnswerer(
            [this](const QString& caption) { return caption == "Экспорт в Excel" ? workbook_ : QString(); });
    }

    void cleanup() { main_.close(); }

    void refusedUntilACalculationSucceeded() {
        ScriptedMessages messages;
        main_.window->exportWorkbookCommand();
        // No calculation has run yet, so the command shows exactly one message, the refusal, and
        // writes no file.
        QCOMPARE(messages.calls().size(), size_t{1});
        QCOMPARE(messages.calls()[0].lines.value(0), QString("Книга Excel не создана: расчет не произведен."));
        QVERIFY(!QFile::exists(workbook_));
    }

    void writtenAfterACalculationAndOpenedOnRequest() {
        QVERIFY(main_.window->runCalculation(false));
        QStringList opened;
        main_.window->setDocumentOpener([&opened](const QString& path) {
            opened << path;
            return true;
        });
        // Button 1 of the success message asks for the workbook to be opened, so the opener below
        // should receive the path.
        ScriptedMessages messages({1});  // "Открыть"
        QTest::mouseClick(main_.window->findChild<QPushButton*>("segmentResultsExport"), Qt::LeftButton);
        QFile file(workbook_);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // An xlsx workbook is a zip archive, and every zip archive begins with the bytes "PK".
        QCOMPARE(file.read(2), QByteArray("PK"));
        QCOMPARE(messages.calls().size(), size_t{1});
        QCOMPARE(messages.calls()[0].lines.value(0), QString("Результаты расчета записаны в книгу Excel"));
        QCOMPARE(opened, QStringList{workbook_});

        // A change of the scheme makes the results stale: refused again until the next calculation.
        main_.window->document().setRecalcNeeded();
        ScriptedMessages refused;
        main_.window->exportWorkbookCommand();
        QCOMPARE(refused.calls()[0].lines.value(0), QString("Книга Excel не создана: расчет не произведен."));
    }

    void anExistingFileIsReplacedOnlyWhenTheUserAgrees() {
        QVERIFY(main_.window->runCalculation(false));
        {
            QFile old(workbook_);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        ScriptedMessages messages({2});  // "Отмена"
        main_.window->exportWorkbookCommand();
        QCOMPARE(messages.calls()[0].lines.value(1), QString("Перезаписать ?"));
        // The file still holds only the three bytes "old", so choosing Cancel left it untouched.
        QCOMPARE(QFileInfo(workbook_).size(), 3);
        // The first answer goes to the overwrite question and the second to the message that
        // follows the write.
        ScriptedMessages agree({1, 2});  // "Перезаписать", then "Ok"
        main_.window->exportWorkbookCommand();
        QVERIFY(QFileInfo(workbook_).size() > 3);
    }

    void bothResultGridsOfferItInTheirContextMenu() {
        for (GridKind kind : {GridKind::SegmentResults, GridKind::ConsumerResults}) {
            SchemeGrid* grid = main_.window->grid(kind);
            QAction* action = nullptr;
            for (QAction* a : grid->actions())
                if (a->text() == "Экспорт в Excel…") action = a;
            QVERIFY(action);
            // With this policy the grid's own actions form its right-click menu, so the action
            // found above is what the user sees there.
            QCOMPARE(grid->contextMenuPolicy(), Qt::ActionsContextMenu);
            ScriptedMessages messages;
            action->trigger();
            // No calculation ran in this test, so both grids' actions lead to the refusal.
            QVERIFY(messages.anyTextContains("Книга Excel не создана"));
        }
        QVERIFY(main_.window->findChild<QPushButton*>("consumerResultsExport"));
    }

private:
    ShownMainWindow main_;
    QString workbook_;
};

QTEST_MAIN(ExportWorkbookTest)
#include "export_workbook_test.moc"
