// The main window's settings tab with every control on show, and its start panel with the demo's offer, on a
// 1024 x 768 screen in the usual font and in one half as large again: every visible control whole inside its parent
// and clear of the controls beside it. (The pages as a scheme shows them are walked with every other window.)
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "common/number_edit.h"
#include "main/main_window.h"
#include "main/main_window_fixture.h"
#include "main/settings_page.h"
#include "main/start_panel.h"

using namespace mainwindowtest;

namespace {

// The area a window may take on a 1024 x 768 screen: the caption bar and a panel take the rest.
const QSize kSmallScreenWindow(1024, 700);

// What a user reads or works: the controls, not the inner parts of a grid or a group.
bool IsControl(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QGroupBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w);
}

bool InsideAGrid(const QWidget* w, const QWidget* top) {
    for (const QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p)) return true;
    return false;
}

// The controls under `top` that are clipped by their parent or overlap a visible control beside them.
QStringList Misplaced(QWidget* top) {
    QStringList found;
    QList<QWidget*> controls;
    for (QWidget* w : top->findChildren<QWidget*>())
        if (w->isVisible() && IsControl(w) && !InsideAGrid(w, top)) controls << w;
    const auto name = [](const QWidget* w) {
        return w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName();
    };
    for (qsizetype i = 0; i < controls.size(); ++i) {
        QWidget* w = controls[i];
        if (!w->parentWidget()->rect().contains(w->geometry())) found << name(w) + " clipped";
        if (w->width() < w->minimumSizeHint().width() && !qobject_cast<QAbstractItemView*>(w))
            found << name(w) + " squeezed";
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            const QWidget* other = controls[j];
            if (other->parentWidget() == w->parentWidget() && other->geometry().intersects(w->geometry()))
                found << name(w) + " over " + name(other);
        }
    }
    return found;
}

}  // namespace

class PageLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void init() { font_ = QApplication::font(); }
    void cleanup() {
        main_.close();
        QApplication::setFont(font_);
    }

    void settingsTabFitsASmallScreen_data() {
        QTest::addColumn<double>("fontScale");
        QTest::newRow("usual font") << 1.0;
        QTest::newRow("font 1.5 times") << 1.5;
    }

    void settingsTabFitsASmallScreen() {
        QFETCH(double, fontScale);
        ScaleFont(fontScale);
        QVERIFY(main_.show(kSmallScreenWindow));
        ScriptedMessages messages;
        QVERIFY(main_.window->firstShowing(main_.folder->copy("demo.tvr")));
        // Every control of the settings tab on show.
        SettingsPage* s = main_.window->settingsPage();
        s->schemeKindChoice->setItemIndex(1, true);
        s->consumersChoice->setItemIndex(1, true);
        s->returnMethodChoice->setItemIndex(1, true);
        s->heatCheck->setChecked(true);
        emit s->heatCheck->clicked(true);
        main_.window->showPage(MainWindow::Page::Settings);
        QTest::qWait(30);
        for (QWidget* w : {static_cast<QWidget*>(s->inletHeadEdit), static_cast<QWidget*>(s->returnTemperatureEdit)})
            QVERIFY(w->isVisible());
        const QStringList misplaced = Misplaced(s);
        QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced.join(", ")));
    }

    void startPanelFitsASmallScreen_data() { settingsTabFitsASmallScreen_data(); }

    void startPanelFitsASmallScreen() {
        QFETCH(double, fontScale);
        ScaleFont(fontScale);
        QVERIFY(main_.show(kSmallScreenWindow));
        StartPanel* panel = main_.window->startPanel();
        panel->setDemoOffered(true);
        QTest::qWait(30);
        QVERIFY(panel->isVisible());
        const QStringList misplaced = Misplaced(panel);
        QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced.join(", ")));
        QVERIFY(main_.window->centralWidget()->rect().contains(panel->geometry()));
    }

private:
    void ScaleFont(double scale) {
        QFont f = font_;
        f.setPointSizeF(f.pointSizeF() * scale);
        QApplication::setFont(f);
    }

    QFont font_;
    ShownMainWindow main_;
};

QTEST_MAIN(PageLayoutTest)
#include "page_layout_test.moc"
