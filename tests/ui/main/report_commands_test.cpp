// "Печать", "Сохранить отчет как..." and "Печать расчета": results calculated afresh when older than the input,
// no report of a failed calculation, a report kept where the user wants it, the result tab kept.
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "common/file_dialogs.h"
#include "common/number_edit.h"
#include "main/main_window.h"
#include "main/main_window_fixture.h"
#include "main/settings_page.h"

using namespace mainwindowtest;

class ReportCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        opened_.clear();
        opens_ = true;
        folder_ = std::make_unique<FixtureFolder>();
        window_ = std::make_unique<MainWindow>(folder_->path(), folder_->templatePath());
        window_->resize(1000, 700);
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        ScriptedMessages quiet;
        QVERIFY(window_->firstShowing(folder_->copy("demo.tvr")));
        window_->setDocumentOpener([this](const QString& path) {
            opened_ << path;
            return opens_;
        });
    }

    void cleanup() {
        StopWatchingModals();
        SetFileDialogAnswerer({});
        ScriptedMessages discard({}, 2);
        window_.reset();
        folder_.reset();
    }

    // The demo arrives with recalcNeeded set and no calculation made, so "Печать" has to calculate
    // first. The test expects the mark to be cleared, a calculation text file to be named, exactly
    // one report handed to the opener, and no message box on the way.
    void printCalculatesResultsOlderThanTheInput() {
        QVERIFY(window_->scheme().recalcNeeded);  // loaded, never calculated
        ScriptedMessages messages;
        window_->printReportCommand();
        QVERIFY(!window_->scheme().recalcNeeded);
        QVERIFY(!window_->calcState().CalcTextFile.empty());
        QCOMPARE(opened_.size(), 1);
        QVERIFY(messages.calls().empty());
    }

    // A calculation refused after the input changed: "Печать" and "Сохранить отчет как..." make no report of the
    // older results and say why.
    void noReportOfAFailedCalculation_data() {
        QTest::addColumn<bool>("saveAs");
        QTest::newRow("Печать") << false;
        QTest::newRow("Сохранить отчет как...") << true;
    }

    void noReportOfAFailedCalculation() {
        QFETCH(bool, saveAs);
        ScriptedMessages messages;
        WhenModalShows([](QDialog*) {});  // the summary
        window_->calculateCommand();
        QVERIFY(!window_->calcState().CalcFailed);
        NumberEdit* head = window_->settingsPage()->outletHeadEdit;
        head->setFocus();
        head->selectAll();
        QTest::keyClick(head, Qt::Key_0);  // no outlet head: "Расчет" is refused
        WhenModalShows([](QDialog*) {});   // the summary of the refusal
        window_->calculateCommand();
        QVERIFY(window_->calcState().CalcFailed);

        bool asked = false;
        SetFileDialogAnswerer([&asked](const QString&) {
            asked = true;
            return QString();
        });
        const size_t before = messages.calls().size();
        // The first calculation succeeds and the second is refused, so CalcFailed is set while
        // older results still exist. Either command must then refuse: nothing reaches the opener,
        // no file dialog is asked for, and exactly one message is added.
        if (saveAs)
            window_->saveReportAsCommand();
        else
            window_->printReportCommand();
        QVERIFY(opened_.isEmpty());
        QVERIFY(!asked);
        QCOMPARE(messages.calls().size(), before + 1);
        const MessageBoxCall& refusal = messages.calls().back();
        QCOMPARE(refusal.lines.value(0), QString("Отчет не создан: последний расчет не произведен."));
        QVERIFY(refusal.lines.contains("Вы забыли ввести Выходной напор сетевого насоса !"));
        QVERIFY(QDir(window_->tempFolder()).entryList({"*.doc"}).isEmpty());
    }

    // With opens_ false the opener reports failure, and the scripted answer 1 takes the first
    // button, which must read "Сохранить отчет как...". The answerer returns target only for the
    // dialog with that caption. The saved file must be byte for byte the report the opener was
    // given.
    void withoutAnApplicationTheReportCanBeSaved() {
        opens_ = false;
        const QString target = QDir(folder_->path()).filePath("отчет.doc");
        SetFileDialogAnswerer(
            [target](const QString& caption) { return caption == "Сохранить отчет как" ? target : QString(); });
        ScriptedMessages messages({1});
        window_->printReportCommand();
        QCOMPARE(opened_.size(), 1);
        QCOMPARE(messages.calls().size(), size_t(1));
        QVERIFY(messages.calls()[0].buttons.value(0).contains("Сохранить отчет как..."));
        QVERIFY(QFileInfo(target).size() > 0);
        QCOMPARE(ReadFile(target), ReadFile(opened_[0]));
    }

    void saveReportAsBesidePrint_data() {
        QTest::addColumn<MainWindow::Page>("page");
        QTest::addColumn<QString>("button");
        QTest::newRow("segment results") << MainWindow::Page::SegmentResults << "segmentResultsSaveReport";
        QTest::newRow("consumer results") << MainWindow::Page::ConsumerResults << "consumerResultsSaveReport";
    }

    void saveReportAsBesidePrint() {
        QFETCH(MainWindow::Page, page);
        QFETCH(QString, button);
        const QString target = QDir(folder_->path()).filePath("report");
        SetFileDialogAnswerer([target](const QString&) { return target; });
        ScriptedMessages messages;
        window_->showPage(page);
        auto* save = window_->findChild<QPushButton*>(button);
        QVERIFY(save && save->isVisible());
        QCOMPARE(save->text(), QString("Сохранить отчет как..."));
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(opened_.isEmpty());
        QVERIFY(QFileInfo(target + ".doc").size() > 0);
        QVERIFY(ReadFile(target + ".doc").startsWith("{\\rtf"));
        QCOMPARE(window_->currentPage(), page);

        // An existing file is replaced only when the user says so.
        const QByteArray first = ReadFile(target + ".doc");
        // Cutting the file to 3 bytes makes any rewrite visible. After answer 2 the size must
        // still be 3. After answer 1 the content must equal the first report again.
        QFile(target + ".doc").resize(3);
        ScriptedMessages keep({2});
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(keep.calls().size(), size_t(1));
        QCOMPARE(QFileInfo(target + ".doc").size(), 3);
        ScriptedMessages replace({1});
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(ReadFile(target + ".doc"), first);

        // A file nobody may write is left as it is, and the message says why.
        QFile(target + ".doc").resize(3);
        // Only read bits are left, so the write fails. The two scripted answers cover the replace
        // question and then the error. The second message lists a heading, the full path and the
        // reason, and the 3-byte file must be untouched.
        QVERIFY(QFile::setPermissions(target + ".doc", QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        ScriptedMessages refused({1, 1});
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(refused.calls().size(), size_t(2));
        QCOMPARE(refused.calls()[1].lines,
                 QStringList({"Не удалось записать отчет в файл", target + ".doc", "файл только для чтения"}));
        QCOMPARE(QFileInfo(target + ".doc").size(), 3);
    }

    // A calculation made on the way (the tab opened, "Печать расчета", "Печать") keeps the result tab the user is
    // on.
    void theConsumerResultTabIsKept() {
        // "Печать расчета" shows the calcTextViewer dialog and must leave the consumer results tab
        // current. setRecalcNeeded then makes "Печать" calculate again, which also must not switch
        // tabs. Only the explicit "Расчет" command moves to the segment results.
        ScriptedMessages messages;
        window_->showPage(MainWindow::Page::ConsumerResults);
        QCOMPARE(window_->currentPage(), MainWindow::Page::ConsumerResults);
        bool viewed = false;
        WhenModalShows([&viewed](QDialog* d) { viewed = d->objectName() == "calcTextViewer"; });
        window_->printCalculationCommand();
        QVERIFY(viewed);
        QCOMPARE(window_->currentPage(), MainWindow::Page::ConsumerResults);
        window_->document().setRecalcNeeded();
        window_->printReportCommand();
        QCOMPARE(window_->currentPage(), MainWindow::Page::ConsumerResults);
        // "Расчет" itself shows the segment results, as before.
        WhenModalShows([](QDialog*) {});
        window_->calculateCommand();
        QCOMPARE(window_->currentPage(), MainWindow::Page::SegmentResults);
    }

private:
    // Returns an empty array when the file cannot be opened, so a comparison with a missing file
    // fails on content rather than on an exception.
    static QByteArray ReadFile(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Declared before window_, so if cleanup did not reset them the window would still be
    // destroyed before the folder it works in.
    std::unique_ptr<FixtureFolder> folder_;
    std::unique_ptr<MainWindow> window_;
    // Every path passed to the document opener, in call order; reset in init.
    QStringList opened_;
    // The opener's return value: tests set it false to play an opener that fails.
    bool opens_ = true;
};

QTEST_MAIN(ReportCommandsTest)
#include "report_commands_test.moc"
