// The scheme commands of the menu "Схема" (new, load, save, save as and the recent schemes, with their dialogs and
// messages), and the schemes opened without it: one handed over by a later start, and the demo.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <utility>

#include "common/file_dialogs.h"
#include "common/number_edit.h"
#include "main/main_window.h"
#include "main/settings_page.h"
#include "model/atomic_file.h"
#include "small_windows/message_box.h"

namespace {

const QString kSchemeFilter = "Гидравлические сети (*.tvr)";
// How often a scheme handed over looks whether the window is free for it.
constexpr int kIdleCheckMilliseconds = 250;

// A path as a message shows it: one handed over by another program may be thousands of characters long.
QString ShownPath(const QString& path) {
    constexpr qsizetype kKept = 120;  // characters kept at each end of a longer path
    const QString shown = QDir::toNativeSeparators(path);
    return shown.size() <= 2 * kKept ? shown : shown.left(kKept) + "…" + shown.right(kKept);
}

// The save dialog's default extension.
QString WithSchemeExtension(const QString& path) {
    return QFileInfo(path).suffix().isEmpty() ? path + ".tvr" : path;
}

}  // namespace

void MainWindow::showNoSchemeMessage() {
    ShowMessageBox({"Схема еще не создана и не открыта. ", "Выберите \"Новая\" для создания новой схемы",
                    "или \"Загрузить\" для загрузки уже существующей", "схемы тепловых сетей."},
                   {"      Ок      "}, "", MessageIcon::SignalLamp);
}

void MainWindow::showSavedMessage() {
    ShowMessageBox({"Схема тепловых сетей успешно записана !"}, {"      Ок      "}, "Запись", MessageIcon::InfoSign);
}

bool MainWindow::showSaveFailedMessage(const QString& path, const SchemeFileResult& failure) {
    const QString shown = QDir::toNativeSeparators(path);
    const FileWriteProblem problem = failure.error().write;
    if (problem == FileWriteProblem::ReadOnly) {
        const int answer = ShowMessageBox(
            {QString::fromStdString(FileWriteMessage(shown.toStdString(), problem)), "Сохраните схему в другой файл."},
            {"  Сохранить как…  ", "     Отмена     "}, "Запись", MessageIcon::SignalLamp);
        return answer == 1 && saveSchemeAs();
    }
    QStringList lines = {"Не удалось записать схему в файл", shown};
    if (problem != FileWriteProblem::None && problem != FileWriteProblem::Other) {
        QString reason = QString::fromStdString(FileWriteProblemText(problem));
        reason[0] = reason[0].toUpper();
        lines << reason;
    }
    ShowMessageBox(lines, {"      Ок      "}, "Ошибка", MessageIcon::SignalLamp);
    return false;
}

bool MainWindow::saveScheme() {
    const SchemeFileResult saved = document_.save(settings_->values());
    return saved.ok() || showSaveFailedMessage(document_.path(), saved);
}

// The save question before the open scheme is replaced; asked only when there are changes to lose. Esc or the
// close box cancel.
MainWindow::SaveAnswer MainWindow::askSaveQuestion() {
    if (!document_.modified() || !document_.isOpen()) return SaveAnswer::DontSave;
    const int answer =
        ShowMessageBox({"   В схеме были сделаны изменения. Сохранить ? "},
                       {"   Сохранить   ", "   Не сохранять  ", "     Отмена    "}, "Внимание", MessageIcon::InfoSign);
    return answer == 1 ? SaveAnswer::Save : answer == 2 ? SaveAnswer::DontSave : SaveAnswer::Cancel;
}

// Carries out the answer once the command goes on; false when it was cancelled or the wanted save failed, so that
// the changes are not lost.
bool MainWindow::saveIfAnswered(SaveAnswer answer) {
    if (answer == SaveAnswer::Cancel) return false;
    return answer == SaveAnswer::DontSave || saveScheme();
}

bool MainWindow::loadScheme(const QString& path, bool showError) {
    if (!saveIfAnswered(askSaveQuestion())) return false;
    return loadSchemeFile(path, showError);
}

bool MainWindow::loadSchemeFile(const QString& path, bool showError) {
    CalcSettings settings = settings_->values();
    const SchemeFileResult loaded = document_.open(path, settings);
    if (loaded) settings_->setValues(settings);
    // A file that did not load leaves the scheme that was open (if any) open.
    setTabsShown(document_.isOpen());
    if (!loaded && showError) {
        QString reason = QString::fromStdString(loaded.error().text());
        reason[0] = reason[0].toUpper();
        ShowMessageBox({"   Схема отсутствует или повреждена !", ShownPath(path), reason,
                        " Попробуйте загрузить другую схему или создать новую"},
                       {"      Ок      "}, "Ошибка", MessageIcon::SignalLamp);
    }
    return loaded.ok();
}

void MainWindow::newSchemeCommand() {
    const SaveAnswer answer = askSaveQuestion();
    if (answer == SaveAnswer::Cancel) return;
    const QString chosen = AskSaveFileName(this, QString(), document_.programFolder(), kSchemeFilter);
    QDir::setCurrent(document_.programFolder());
    if (chosen.trimmed().isEmpty() || !saveIfAnswered(answer)) return;
    CalcSettings settings = settings_->values();
    const QString path = WithSchemeExtension(chosen.trimmed());
    const SchemeFileResult written = document_.create(path, settings);
    settings_->setValues(settings);
    setTabsShown(true);
    refreshFromSettings();
    if (!written) showSaveFailedMessage(path, written);
}

void MainWindow::loadSchemeCommand() {
    const SaveAnswer answer = askSaveQuestion();
    if (answer == SaveAnswer::Cancel) return;
    const QString chosen =
        AskOpenFileName(this, "Загрузить гидравлическую схему", document_.programFolder(), kSchemeFilter);
    QDir::setCurrent(document_.programFolder());
    if (chosen.trimmed().isEmpty() || !saveIfAnswered(answer)) return;
    loadSchemeFile(chosen.trimmed(), true);
    refreshFromSettings();
}

void MainWindow::openRecentScheme(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        document_.forgetRecentScheme(path);
        ShowMessageBox({"Файл схемы не найден:", path, "Он убран из списка последних схем."}, {"      Ок      "},
                       "Загрузка", MessageIcon::SignalLamp);
        return;
    }
    if (!loadScheme(path, true)) return;
    refreshFromSettings();
}

bool MainWindow::saveSchemeCommand() {
    if (!document_.isOpen()) {
        showNoSchemeMessage();
        return false;
    }
    if (!saveScheme()) return false;
    showSavedMessage();
    return true;
}

void MainWindow::saveSchemeAsCommand() {
    if (!document_.isOpen()) {
        showNoSchemeMessage();
        return;
    }
    if (saveSchemeAs()) showSavedMessage();
}

bool MainWindow::saveSchemeAs() {
    const QString chosen = AskSaveFileName(this, QString(), document_.programFolder(), kSchemeFilter);
    if (chosen.trimmed().isEmpty()) return false;
    QDir::setCurrent(document_.programFolder());
    const QString path = WithSchemeExtension(chosen.trimmed());
    if (QFileInfo::exists(path)) {
        const int answer = ShowMessageBox({"Файл " + path + " уже существует", "Перезаписать ?"},
                                          {"  Перезаписать  ", "    Отмена    "}, "Запись", MessageIcon::InfoSign);
        if (answer != 1) return false;
    }
    const SchemeFileResult saved = document_.saveAs(path, settings_->values());
    if (!saved) return showSaveFailedMessage(path, saved);
    setTabsShown(true);
    return true;
}

// ---- schemes opened without the menu: handed over by a later start, the demo ----

void MainWindow::showOpenedScheme() {
    refreshFromSettings();
    showPage(Page::Settings);
    settings_->outletHeadEdit->setFocus();
}

void MainWindow::openHandedOverScheme(const QString& path) {
    waitingScheme_ = path;
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
    openWaitingSchemeWhenIdle();
}

void MainWindow::openWaitingSchemeWhenIdle() {
    if (waitingScheme_.isEmpty()) return;
    // A dialog works on the current records and a calculation walks the tables: the new scheme waits for both.
    const bool busy = !firstShown_ || QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
                      document_.calculating();
    if (busy) {
        if (!waitingSchemeTimer_) {
            waitingSchemeTimer_ = new QTimer(this);
            waitingSchemeTimer_->setSingleShot(true);
            waitingSchemeTimer_->setInterval(kIdleCheckMilliseconds);
            connect(waitingSchemeTimer_, &QTimer::timeout, this, &MainWindow::openWaitingSchemeWhenIdle);
        }
        waitingSchemeTimer_->start();
        return;
    }
    const QString path = std::exchange(waitingScheme_, QString());
    // The user did not ask for this scheme here: the question cancelled or closed unanswered keeps the open one as
    // it is.
    if (!saveIfAnswered(askSaveQuestion())) return;
    loadSchemeFile(path, true);
    showOpenedScheme();
}

void MainWindow::openDemoScheme() {
    if (demoScheme_.isEmpty()) return;
    // The demo opens from the program folder, where it can be saved; a copy already there (perhaps changed by
    // the user) is opened as it is.
    const QString copy = QDir(document_.programFolder()).filePath(QFileInfo(demoScheme_).fileName());
    if (!QFileInfo::exists(copy)) {
        if (!QFile::copy(demoScheme_, copy)) {
            ShowMessageBox(
                {"Не удалось скопировать пример схемы", demoScheme_, "в папку программы", document_.programFolder()},
                {"      Ок      "}, "Ошибка", MessageIcon::SignalLamp);
            return;
        }
        QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    loadScheme(copy, true);
    showOpenedScheme();
}
