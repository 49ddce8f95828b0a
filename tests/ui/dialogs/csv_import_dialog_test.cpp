// "Импорт из CSV…": the preview of every row with its problems, importing only a clean file, the template, the file
// dialogs, and the commands on the segment and consumer tabs.
#include "dialogs/csv_import_dialog.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "base/text_codec.h"
#include "common/file_dialogs.h"
#include "dialogs/dialog_fixture.h"
#include "dialogs/dialog_layout_check.h"
#include "main/main_window.h"
#include "main/main_window_fixture.h"

using dialogtest::CheckModal;
using mainwindowtest::ScriptedMessages;

namespace {

struct Fixture {
    // One segment exists from the start; the second data row of the bad file is reported as
    // clashing with an existing segment.
    Fixture() { dialogtest::AddSegment(scheme, 1, 2); }

    // A file of the folder holding `text` in Windows-1251.
    QString file(const QString& name, const std::string& text) const {
        // The text is converted to Windows-1251 bytes before writing. If the file cannot be
        // opened, nothing is written but the path is still returned.
        const QString path = QDir(folder.path()).filePath(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(QByteArray::fromStdString(Utf8ToCp1251(text)));
        return path;
    }

    // The folder comes first so it exists before any file is written into it. The dialog comes
    // last, after the scheme it is given.
    QTemporaryDir folder;
    Scheme scheme;
    CalcSettings settings;  // one-pipe
    CsvImportDialog dialog{scheme, ImportTarget::Segments};
};

// The header names six columns and ends with CR LF, as each data row below does.
const std::string kHeader = "Номер узла вход;Номер узла выход;Диаметр подающего трубоп-да (м);lp;gp1;konec\r\n";

// Collects the text of every cell in a row, which requires an item in each of them.
QStringList Row(const QTableWidget& table, int row) {
    QStringList cells;
    for (int c = 0; c < table.columnCount(); ++c) cells << table.item(row, c)->text();
    return cells;
}

}  // namespace

class CsvImportDialogTest : public QObject {
    Q_OBJECT
public:
    // QTest's initMain hook runs before the application object is created, so the small screen is
    // in effect from the start.
    static void initMain() { dialogtest::UseSmallScreen(); }

private slots:
    // Runs after every test and drops the answerer, whose lambda captures a local path that no
    // longer exists.
    void cleanup() { SetFileDialogAnswerer({}); }

    void everyRowIsShownWithItsProblemsAndNothingIsImported() {
        Fixture f;
        const QString path = f.file("bad.csv", kHeader + "2;3;0,1;50;;0\r\n2;1;0,1;1 200;;нет\r\n");
        // CheckModal's callback runs while the dialog is modal inside run, so run returns only
        // once the callback is done.
        CheckModal([&f, &path](QDialog*) {
            f.dialog.openFile(path);
            const CsvImportDialog& d = f.dialog;
            QCOMPARE(d.fileLabel->text(), QDir::toNativeSeparators(path));
            QCOMPARE(d.dialectLabel->text(),
                     QString("Разделитель полей «;», десятичная запятая или точка, кодировка Windows-1251."));
            QCOMPARE(d.previewTable->rowCount(), 2);
            // The first cell is the file line number, 2 for the first data row. The second cell
            // holds the problems, empty here. The six file fields follow as written.
            QCOMPARE(Row(*d.previewTable, 0), (QStringList{"2", "", "2", "3", "0,1", "50", "", "0"}));
            QCOMPARE(d.previewTable->item(1, 1)->text(),
                     QString("«Номер узла вход»: Участок с этим номером уже существует !; «lp»: число с разделителем "
                             "разрядов (уберите разделители): «1 200»"));
            // The cell of the field with a problem, "Номер узла вход" in column 3, is drawn in
            // red.
            QCOMPARE(d.previewTable->item(1, 3)->foreground().color(), QColor(Qt::red));
            QVERIFY(d.problemList->isVisible());
            QVERIFY(d.problemList->toPlainText().startsWith(
                "строка 3, столбец «Номер узла вход»: Участок с этим номером уже существует !\n"));
            QVERIFY(d.summaryLabel->text().startsWith("Строк в файле: 2, с ошибками: 1"));
            QVERIFY(!d.importButton->isEnabled());
            QCOMPARE(dialogtest::Focused(d), QString("previewTable"));
        });
        // run returns 0 with the file still holding problems. The segment count stays 1 and the
        // scheme stays unmodified.
        QCOMPARE(f.dialog.run(f.settings, f.folder.path()), 0);
        QCOMPARE(f.scheme.segments.RecordCount(), 1);
        QVERIFY(!f.scheme.modified);
    }

    void aCleanFileIsImportedFromTheKeyboard() {
        Fixture f;
        const QString path = f.file("good.csv", kHeader + "2;3;0,1;50;12,5;да\r\n");
        // The answerer returns the file only for the import caption; any other file dialog gets an
        // empty answer.
        SetFileDialogAnswerer(
            [&path](const QString& caption) { return caption == "Импорт из CSV" ? path : QString(); });
        CheckModal([&f](QDialog* dialog) {
            QCOMPARE(dialogtest::Focused(*dialog), QString("openButton"));
            QVERIFY(f.dialog.summaryLabel->text().startsWith("Откройте файл CSV"));
            // Space presses the focused open button, which asks through the answerer and loads the
            // clean file. The focus then moves to importButton, so Return imports and closes the
            // dialog with 1.
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Space);  // "Открыть файл…"
            QVERIFY(f.dialog.importButton->isEnabled());
            QVERIFY(f.dialog.problemList->isHidden());
            QCOMPARE(dialogtest::Focused(*dialog), QString("importButton"));
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
        });
        QCOMPARE(f.dialog.run(f.settings, f.folder.path()), 1);
        QCOMPARE(f.scheme.segments.RecordCount(), 2);
        // The label is built from the two node numbers, and "12,5" with a decimal comma reads as
        // 12.5.
        QCOMPARE(f.scheme.segments.field(SegmentField::Label).asString(), std::string("2-3"));
        QCOMPARE(f.scheme.segments.field(SegmentField::EnteredSupplyFlow).asFloat(), 12.5);
        QVERIFY(f.scheme.modified && f.scheme.recalcNeeded);
    }

    // On a 1024 x 768 screen, also with a font half as large again, a file with problems shows every control whole,
    // and Tab goes through them as the eye reads.
    void fitsASmallScreen() {
        // Each scale gets its own font and a fresh Fixture, so the dialog is built anew at that
        // size.
        for (double fontScale : {1.0, 1.5}) {
            dialogtest::ScaledFont font(fontScale);
            Fixture f;
            const QString path = f.file("bad.csv", kHeader + "2;3;0,1;50;;0\r\n2;1;0,1;1 200;;нет\r\n");
            CheckModal([&f, &path](QDialog* d) {
                f.dialog.openFile(path);
                QVERIFY(f.dialog.problemList->isVisible());
                QCOMPARE(dialogtest::LayoutProblems(*d), QStringList());
                QCOMPARE(dialogtest::OffScreen(*d), QString());
                QCOMPARE(dialogtest::OutOfReadingOrder(*d), QString());
                QCOMPARE(dialogtest::TabChain(*d),
                         QStringList({"openButton", "templateButton", "previewTable", "problemList", "cancelButton"}));
            });
            f.dialog.run(f.settings, f.folder.path());
        }
    }

    // The template file is removed first, so the first click saves without any question. Shrinking
    // the file to 3 bytes marks it: a size still of 3 after the second click shows it was not
    // rewritten. Only one message is recorded, the overwrite question at the second click.
    void templateIsSavedAndReadBack() {
        Fixture f;
        const QString path = QDir(f.folder.path()).filePath("участки.csv");
        QFile::remove(path);
        SetFileDialogAnswerer([&path](const QString& caption) { return caption == "Шаблон CSV" ? path : QString(); });
        ScriptedMessages messages({2});  // the second time: "Отмена" to the overwrite question
        CheckModal([&f, &path](QDialog*) {
            QTest::mouseClick(f.dialog.templateButton, Qt::LeftButton);
            QVERIFY(QFile::exists(path));
            QFile::resize(path, 3);
            QTest::mouseClick(f.dialog.templateButton, Qt::LeftButton);
            QCOMPARE(QFileInfo(path).size(), 3);  // kept: the user declined
            QFile::remove(path);
            QVERIFY(f.dialog.saveTemplate(path));
            f.dialog.openFile(path);
            QCOMPARE(f.dialog.summaryLabel->text(),
                     path + ", строка 1: после строки заголовков нет ни одной строки данных");
            QCOMPARE(f.dialog.previewTable->columnCount(), 2 + 8);  // the one-pipe columns
        });
        f.dialog.run(f.settings, f.folder.path());
        QCOMPARE(messages.calls().size(), size_t{1});
        QCOMPARE(messages.calls()[0].lines.value(1), QString("Перезаписать ?"));
        // saveTemplate returns false when the folder in the path does not exist.
        QVERIFY(!f.dialog.saveTemplate(QDir(f.folder.path()).filePath("no/such/t.csv")));
    }

    void segmentAndConsumerTabsOpenTheirImport() {
        mainwindowtest::FixtureFolder folder;
        MainWindow window(folder.path(), folder.templatePath());
        window.resize(1000, 700);
        window.show();
        QVERIFY(window.firstShowing(folder.copy("demo.tvr")));
        const std::pair<const char*, const char*> commands[] = {{"segmentImport", "Импорт участков из CSV"},
                                                                {"consumerImport", "Импорт потребителей из CSV"}};
        // Each command's button is looked up by object name on its own page. The modal dialog it
        // opens records its title through CheckModal.
        for (const auto& [name, title] : commands) {
            window.showPage(QString(name) == "segmentImport" ? MainWindow::Page::Segments
                                                             : MainWindow::Page::Consumers);
            auto* button = window.findChild<QPushButton*>(name);
            QVERIFY(button && button->isVisible());
            QString shown;
            CheckModal([&shown](QDialog* dialog) { shown = dialog->windowTitle(); });
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(shown, QString(title));
        }
        ScriptedMessages discard({}, 2);
    }
};

QTEST_MAIN(CsvImportDialogTest)
#include "csv_import_dialog_test.moc"
