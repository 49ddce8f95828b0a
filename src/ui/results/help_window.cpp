// The program's own help window: the help pages in a text browser, opened at a topic's anchor.
#include "results/help_window.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "model/shipped_files.h"

namespace {

// The help pages shipped with the program (beside it, or in the installed share folder), else the copy
// compiled into it.
QUrl HelpPage() {
    // FindShippedFile is given the executable's folder as the place to start looking; it returns
    // an empty string when no copy of the pages is found on disk.
    const std::string page = FindShippedFile("help/index.html", QCoreApplication::applicationDirPath().toStdString());
    // An empty path selects the copy in the Qt resources, so the window always has pages to show.
    return page.empty() ? QUrl("qrc:/help/index.html") : QUrl::fromLocalFile(QString::fromStdString(page));
}

}  // namespace

// The Qt::Window flag makes this a top-level window even when it has a parent, rather than a child
// drawn inside the parent.
HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("helpWindow");
    setWindowTitle("Помощь");
    resize(760, 600);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName("helpBrowser");
    browser_->setOpenExternalLinks(true);
    auto* back = new QPushButton("Назад", this);
    auto* contents = new QPushButton("Содержание", this);
    auto* close = new QPushButton("Закрыть", this);
    // The Back button follows the browser's own history. The backwardAvailable signal switches it
    // on and off.
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    // Contents goes through showTopic, so anchor_ is updated and the window is raised just as for
    // any other topic.
    connect(contents, &QPushButton::clicked, this, [this] { showTopic("main"); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Back stays disabled until the browser reports that it has history.
    back->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(contents);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_);
}

void HelpWindow::showTopic(const QString& topic) {
    // An empty topic falls back to "main", so after the first call currentAnchor never returns an
    // empty string.
    anchor_ = topic.isEmpty() ? QStringLiteral("main") : topic;
    QUrl url = HelpPage();
    url.setFragment(anchor_);
    browser_->setSource(url);
    browser_->scrollToAnchor(anchor_);
    // show, raise and activate together bring the window to the front even when it is already open
    // behind others.
    show();
    raise();
    activateWindow();
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
    // Esc closes the window. Every other key goes to the default QWidget handling.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
