// The about box and its system lines, the splash window, and the help window with its topics.
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include "common/help.h"
#include "results/help_window.h"
#include "small_windows/about_box.h"
#include "small_windows/splash_window.h"
#include "small_windows/system_info.h"

namespace {

// Lines in the "Key:   value kB" form; SwapFree is 0, so a present zero can be told apart from a
// missing key.
const QString kMeminfo =
    "MemTotal:       16384000 kB\n"
    "MemFree:         1234567 kB\n"
    "MemAvailable:   12345678 kB\n"
    "SwapFree:              0 kB\n";

// ShowHelp returns nothing, so its window is found among the top-level widgets: the first
// HelpWindow wins, and nullptr means none is open.
HelpWindow* FindHelpWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* help = qobject_cast<HelpWindow*>(w)) return help;
    }
    return nullptr;
}

}  // namespace

class AboutHelpTest : public QObject {
    Q_OBJECT
private slots:
    void memoryLines() {
        // A known key yields its number in kilobytes; "SwapFree" gives 0 rather than an empty
        // optional.
        QCOMPARE(MeminfoKilobytes(kMeminfo, "MemTotal"), std::optional<qint64>(16384000));
        QCOMPARE(MeminfoKilobytes(kMeminfo, "SwapFree"), std::optional<qint64>(0));
        // "Mem" is only a prefix of several keys, and it must match none of them. A value that is
        // not a number, like "lots", gives no result either.
        QVERIFY(!MeminfoKilobytes(kMeminfo, "Mem"));
        QVERIFY(!MeminfoKilobytes("MemFree: lots kB\n", "MemFree"));
        // Digits are grouped in threes with a backtick: 12345678 becomes 12`345`678.
        QCOMPARE(AvailableMemoryLine(kMeminfo), QString("12`345`678 Кб Оперативной памяти свободно"));
        QCOMPARE(FreePhysicalMemoryLine(kMeminfo), QString("1`234`567 Кб Физической памяти свободно"));
        // With no meminfo text at all, the number is shown as "?".
        QCOMPARE(AvailableMemoryLine(""), QString("? Кб Оперативной памяти свободно"));
    }

    void systemLineNamesSystemAndProcessor() {
        const QString line = SystemLine();
        // Only the first word of the product name is compared, so the rest of the line may differ
        // in wording.
        QVERIFY(line.startsWith(QSysInfo::prettyProductName().section(' ', 0, 0)));
        QVERIFY(line.contains("Процессор") || line.contains("Неизвестный процессор"));
    }

    void aboutBoxShowsAndClosesOnAnyKey() {
        // The QPointer becomes null once the box is deleted, so QTRY_VERIFY(box.isNull()) shows
        // that each way of closing also destroys the box.
        QPointer<AboutBox> box = ShowAboutBox(nullptr);
        QVERIFY(box->isVisible());
        QCOMPARE(box->windowTitle(), QString("О программе"));
        QCOMPARE(box->size(), QSize(474, 309));
        QVERIFY(box->findChild<QLabel*>("availableMemoryLine")->text().endsWith(" Кб Оперативной памяти свободно"));
        QVERIFY(box->findChild<QLabel*>("freeMemoryLine")->text().endsWith(" Кб Физической памяти свободно"));
        // Even an ordinary letter key on the Ok button closes the box, not only Return or Space.
        QTest::keyClick(box->findChild<QPushButton*>("okButton"), Qt::Key_X);
        QTRY_VERIFY(box.isNull());

        box = ShowAboutBox(nullptr);
        QTest::mouseClick(box->findChild<QPushButton*>("okButton"), Qt::LeftButton);
        QTRY_VERIFY(box.isNull());

        box = ShowAboutBox(nullptr);
        // A click on the box's own surface at (300, 250), away from the button, closes it too.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(300, 250));
        QTRY_VERIFY(box.isNull());
    }

    void splashHoldsPictureAndVersion() {
        SplashWindow splash;
        QVERIFY(splash.width() >= 436);
        QVERIFY(splash.height() >= 340);
        QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
        // versionText is static, so the version can be read without building a window.
        QCOMPARE(SplashWindow::versionText(), QString("Версия 3.5.2"));
    }

    void helpPagesHaveEveryTopic() {
        // Every topic that SetHelpTopic may name must have an anchor in the help page; QVERIFY2
        // reports the topic that is missing.
        QFile page(":/help/index.html");
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(page.readAll());
        for (const char* topic : {"main", "shag2", "shag3", "shag4", "shag5", "shag6", "shag7"}) {
            QVERIFY2(html.contains(QString("<a name=\"%1\">").arg(topic)), topic);
        }
    }

    void helpOpensAtTheCurrentTopic() {
        SetHelpTopic("shag4");
        QCOMPARE(CurrentHelpTopic(), QString("shag4"));
        ShowHelp();
        HelpWindow* help = FindHelpWindow();
        QVERIFY(help);
        QVERIFY(help->isVisible());
        // The topic set beforehand becomes both the window's anchor and the fragment of the
        // browser's source URL.
        QCOMPARE(help->currentAnchor(), QString("shag4"));
        QCOMPARE(help->browser()->source().fragment(), QString("shag4"));
        QVERIFY(help->browser()->toPlainText().contains("Подкачивающие насосы"));
        // An empty topic falls back to "main". The same window is reused, since the earlier help
        // pointer still reads the new anchor.
        SetHelpTopic("");
        ShowHelp();
        QCOMPARE(help->currentAnchor(), QString("main"));
    }

    void f1OpensHelpInAWindowWithTheKey() {
        QWidget window;
        // InstallHelpKey gives the window an F1 handler that opens help at the current topic. The
        // window must be active first, so that the F1 key press reaches it.
        InstallHelpKey(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        SetHelpTopic("shag5");
        QTest::keyClick(&window, Qt::Key_F1);
        HelpWindow* help = FindHelpWindow();
        QVERIFY(help);
        QCOMPARE(help->currentAnchor(), QString("shag5"));
    }
};

QTEST_MAIN(AboutHelpTest)
#include "about_help_test.moc"
