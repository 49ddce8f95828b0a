// The empty main window: the hint what to do first, the demo offered on a first start, and opening it.
#include "main/start_panel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "main/main_window.h"
#include "main/main_window_fixture.h"
#include "model/settings_file.h"

using namespace mainwindowtest;

namespace {

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class StartPanelTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        folder_ = std::make_unique<FixtureFolder>();
        window_ = std::make_unique<MainWindow>(folder_->path(), folder_->templatePath());
        window_->resize(1024, 740);
        window_->show();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }

    void cleanup() {
        ScriptedMessages discard({}, 2);
        window_.reset();
        folder_.reset();
    }

    void theDemoIsOfferedOnAFirstStartOnly_data() {
        QTest::addColumn<QString>("remembered");  // the scheme set.cfg names; "" for none
        QTest::addColumn<bool>("shipped");        // the program came with a demo
        QTest::addColumn<bool>("offered");
        QTest::newRow("first start") << "" << true << true;
        QTest::newRow("remembered scheme gone") << "/no/such/folder/gone.tvr" << true << false;
        QTest::newRow("no demo shipped") << "" << false << false;
    }

    void theDemoIsOfferedOnAFirstStartOnly() {
        QFETCH(QString, remembered);
        QFETCH(bool, shipped);
        QFETCH(bool, offered);
        if (!remembered.isEmpty())
            QVERIFY(WriteSetting(settingsFile().toStdString(), "name_shema", "c", Value{remembered.toStdString()}));
        window_->setDemoScheme(shipped ? QString(MORVIKA_RESOURCES) + "/demo.tvr" : QString());
        ScriptedMessages messages;
        QVERIFY(window_->firstShowing());
        QVERIFY(messages.calls().empty());

        StartPanel* panel = window_->startPanel();
        QVERIFY(panel->isVisible());
        QVERIFY(!window_->pages()->isVisible());
        QVERIFY(panel->hintLabel->isVisible());
        QVERIFY(panel->hintLabel->text().contains("«Новая»"));
        QCOMPARE(panel->demoButton->isVisible(), offered);
        QCOMPARE(panel->demoButton->text(), QString("Открыть пример"));
        if (offered) QCOMPARE(QApplication::focusWidget(), panel->demoButton);
    }

    void openingTheDemoCopiesItIntoTheProgramFolder() {
        const QString shipped = QString(MORVIKA_RESOURCES) + "/demo.tvr";
        const QByteArray pristine = Bytes(shipped);
        window_->setDemoScheme(shipped);
        ScriptedMessages messages;
        QVERIFY(window_->firstShowing());

        // The keyboard alone: the offer has the focus, Space presses it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        const QString copy = QDir(folder_->path()).filePath("demo.tvr");
        QCOMPARE(QString::fromStdString(window_->scheme().path), copy);
        QVERIFY(window_->pages()->isVisible());
        QVERIFY(!window_->startPanel()->isVisible());
        QCOMPARE(window_->currentPage(), MainWindow::Page::Settings);
        QVERIFY(QFileInfo(copy).isWritable());
        QCOMPARE(Bytes(shipped), pristine);
        QVERIFY(messages.calls().empty());

        // The next start opens it as the last scheme; the offer is gone.
        QCOMPARE(QString::fromStdString(
                     ValueToText(ReadSetting(settingsFile().toStdString(), "name_shema", Value{std::string()}))),
                 copy);
    }

    void aCopyAlreadyInTheProgramFolderIsOpenedAsItIs() {
        // The user's earlier copy, changed since: it is opened, never overwritten by the shipped demo.
        const QString own = folder_->copy("demo_no_outlet_head.tvr");
        const QString copy = QDir(folder_->path()).filePath("demo.tvr");
        QVERIFY(QFile::rename(own, copy));
        const QByteArray changed = Bytes(copy);
        window_->setDemoScheme(QString(MORVIKA_RESOURCES) + "/demo.tvr");
        ScriptedMessages messages;
        QVERIFY(window_->firstShowing());
        QTest::mouseClick(window_->startPanel()->demoButton, Qt::LeftButton);
        QCOMPARE(QString::fromStdString(window_->scheme().path), copy);
        QCOMPARE(Bytes(copy), changed);
        QVERIFY(messages.calls().empty());
    }

    void theHintComesBackWhenASchemeFailsToLoad() {
        window_->setDemoScheme(QString(MORVIKA_RESOURCES) + "/demo.tvr");
        ScriptedMessages messages;
        QVERIFY(window_->firstShowing(folder_->copy("demo.tvr")));
        QVERIFY(!window_->startPanel()->isVisible());
        window_->loadScheme(folder_->copy("damaged.tvr"), true);
        QVERIFY(window_->startPanel()->isVisible());
        QVERIFY(!window_->startPanel()->demoButton->isVisible());  // offered on a first start only
    }

private:
    QString settingsFile() const { return QDir(folder_->path()).filePath("set.cfg"); }

    std::unique_ptr<FixtureFolder> folder_;
    std::unique_ptr<MainWindow> window_;
};

QTEST_MAIN(StartPanelTest)
#include "start_panel_test.moc"
