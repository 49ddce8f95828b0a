// The main window's menu bar: "Схема" with the scheme commands, "Расчет" and the recent schemes; help, about, exit.
#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <functional>

#include "common/help.h"
#include "main/main_window.h"
#include "small_windows/about_box.h"

void MainWindow::createMenu() {
    // The titles carry mnemonics (Alt+С, Alt+П, Alt+О, Alt+В), so that the keyboard reaches every one of them.
    schemeMenu_ = menuBar()->addMenu("&Схема");
    schemeMenu_->setObjectName("menuScheme");
    struct Item {
        const char* text;
        const char* name;
        QStyle::StandardPixmap picture;
        QKeySequence keys;
        std::function<void()> command;
    };
    const Item items[] = {
        {"Новая", "newSchemeAction", QStyle::SP_FileIcon, QKeySequence(Qt::CTRL | Qt::Key_N),
         [this] { newSchemeCommand(); }},
        {"Загрузить", "loadSchemeAction", QStyle::SP_DialogOpenButton, QKeySequence(Qt::CTRL | Qt::Key_O),
         [this] { loadSchemeCommand(); }},
        {"Сохранить", "saveSchemeAction", QStyle::SP_DialogSaveButton, QKeySequence(Qt::CTRL | Qt::Key_S),
         [this] { saveSchemeCommand(); }},
        {"Сохранить как...", "saveSchemeAsAction", QStyle::SP_DriveFDIcon,
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { saveSchemeAsCommand(); }},
    };
    for (const Item& item : items) {
        QAction* action = schemeMenu_->addAction(style()->standardIcon(item.picture), item.text);
        action->setObjectName(item.name);
        action->setShortcut(item.keys);
        connect(action, &QAction::triggered, this, item.command);
    }
    schemeMenu_->addSeparator();
    // "Расчет" from any tab, as the result tabs' button does it.
    QAction* calculate = schemeMenu_->addAction("Расчет");
    calculate->setObjectName("calculateAction");
    calculate->setShortcut(Qt::Key_F9);
    connect(calculate, &QAction::triggered, this, [this] {
        if (document_.isOpen())
            calculateCommand();
        else
            showNoSchemeMessage();
    });
    // The limits of the regime checks are settings of the program, as the calculation's are of the scheme.
    QAction* regimeLimits = schemeMenu_->addAction("Пределы режима…");
    regimeLimits->setObjectName("regimeLimitsAction");
    connect(regimeLimits, &QAction::triggered, this, &MainWindow::regimeLimitsCommand);
    // The recent schemes follow the last separator; they are read from set.cfg whenever the menu opens.
    schemeMenu_->addSeparator()->setObjectName("recentSchemesSeparator");
    connect(schemeMenu_, &QMenu::aboutToShow, this, &MainWindow::fillRecentSchemes);

    connect(menuBar()->addAction("&Помощь"), &QAction::triggered, this, [this] {
        SetHelpTopic("main");
        ShowHelp(this);
    });
    // The about box is not modal and frees itself when it closes.
    connect(menuBar()->addAction("&О программе"), &QAction::triggered, this, [this] { ShowAboutBox(this); });
    connect(menuBar()->addAction("&Выход"), &QAction::triggered, this, &QWidget::close);
}

void MainWindow::fillRecentSchemes() {
    for (QAction* a : schemeMenu_->actions())
        if (a->objectName().startsWith("recentScheme")) delete a;
    const QStringList recent = document_.recentSchemes();
    for (qsizetype i = 0; i < recent.size(); ++i) {
        const QString& path = recent[i];
        const QString shown = fontMetrics().elidedText(QDir::toNativeSeparators(path), Qt::ElideMiddle, 480);
        QAction* a = schemeMenu_->addAction(QString("&%1  %2").arg(i + 1).arg(QString(shown).replace("&", "&&")));
        a->setObjectName(QString("recentScheme%1").arg(i + 1));
        a->setToolTip(path);
        connect(a, &QAction::triggered, this, [this, path] { openRecentScheme(path); });
    }
    for (QAction* a : schemeMenu_->actions())
        if (a->isSeparator() && a->objectName() == "recentSchemesSeparator") a->setVisible(!recent.empty());
}
