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

class ExportWorkbookTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        folder_ = std::make_unique<FixtureFolder>();
        window_ = std::make_unique<MainWindow>(folder_->path(), folder_->templatePath());
        window_->resize(1000, 700);
        window_->show();
        QVERIFY(window_->firstShowing(folder_->copy("demo.tvr")));
        workbook_ = QDir(folder_->path()).filePath("результаты.xlsx");
        SetFileDialogAnswerer(
            [this](const QString& caption) { return caption == "Экспорт в Excel" ? workbook_ : QString(); });
    }

    void cleanup() {
        SetFileDialogAnswerer({});
        ScriptedMessages discard({}, 2);
        window_.reset();
        folder_.reset();
    }

    void refusedUntilACalculationSucceeded() {
        ScriptedMessages messages;
        window_->exportWorkbookCommand();
        QCOMPARE(messages.calls().size(), size_t{1});
        QCOMPARE(messages.calls()[0].lines.value(0), QString("Книга Excel не создана: расчет не произведен."));
        QVERIFY(!QFile::exists(workbook_));
    }

    void writtenAfterACalculationAndOpenedOnRequest() {
        QVERIFY(window_->runCalculation(false));
        QStringList opened;
        window_->setDocumentOpener([&opened](const QString& path) {
            opened << path;
            return true;
        });
        ScriptedMessages messages({1});  // "Открыть"
        QTest::mouseClick(window_->findChild<QPushButton*>("segmentResultsExport"), Qt::LeftButton);
        QFile file(workbook_);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(2), QByteArray("PK"));
        QCOMPARE(messages.calls().size(), size_t{1});
        QCOMPARE(messages.calls()[0].lines.value(0), QString("Результаты расчета записаны в книгу Excel"));
        QCOMPARE(opened, QStringList{workbook_});

        // A change of the scheme makes the results stale: refused again until the next calculation.
        window_->setRecalcNeeded();
        ScriptedMessages refused;
        window_->exportWorkbookCommand();
        QCOMPARE(refused.calls()[0].lines.value(0), QString("Книга Excel не создана: расчет не произведен."));
    }

    void anExistingFileIsReplacedOnlyWhenTheUserAgrees() {
        QVERIFY(window_->runCalculation(false));
        {
            QFile old(workbook_);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        ScriptedMessages messages({2});  // "Отмена"
        window_->exportWorkbookCommand();
        QCOMPARE(messages.calls()[0].lines.value(1), QString("Перезаписать ?"));
        QCOMPARE(QFileInfo(workbook_).size(), 3);
        ScriptedMessages agree({1, 2});  // "Перезаписать", then "Ok"
        window_->exportWorkbookCommand();
        QVERIFY(QFileInfo(workbook_).size() > 3);
    }

    void bothResultGridsOfferItInTheirContextMenu() {
        for (GridKind kind : {GridKind::SegmentResults, GridKind::ConsumerResults}) {
            SchemeGrid* grid = window_->grid(kind);
            QAction* action = nullptr;
            for (QAction* a : grid->actions())
                if (a->text() == "Экспорт в Excel…") action = a;
            QVERIFY(action);
            QCOMPARE(grid->contextMenuPolicy(), Qt::ActionsContextMenu);
            ScriptedMessages messages;
            action->trigger();
            QVERIFY(messages.anyTextContains("Книга Excel не создана"));
        }
        QVERIFY(window_->findChild<QPushButton*>("consumerResultsExport"));
    }

private:
    std::unique_ptr<FixtureFolder> folder_;
    std::unique_ptr<MainWindow> window_;
    QString workbook_;
};

QTEST_MAIN(ExportWorkbookTest)
#include "export_workbook_test.moc"
