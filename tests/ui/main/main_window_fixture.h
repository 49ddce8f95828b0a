// Shared pieces of the main-window tests: a program folder with fixtures, scripted message boxes, modal dialogs.
#pragma once

#include <QDialog>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "small_windows/message_box.h"

class MainWindow;
class Startup;

namespace mainwindowtest {

// A program folder in a temporary directory holding blank.rtf and copies of the fixtures asked for.
class FixtureFolder {
public:
    explicit FixtureFolder(bool withTemplate = true);
    QString path() const { return dir_.path(); }
    QString templatePath() const;
    // Copies resources/<name> or tests/data/<name> into the folder; returns the copy's path.
    QString copy(const QString& name) const;

private:
    QTemporaryDir dir_;
};

// Answers every ShowMessageBox from a queue of answers (then `fallback`) and records the calls.
class ScriptedMessages {
public:
    explicit ScriptedMessages(std::deque<int> answers = {}, int fallback = 1);
    ~ScriptedMessages();
    const std::vector<MessageBoxCall>& calls() const { return calls_; }
    bool anyTextContains(const QString& part) const;

private:
    std::deque<int> answers_;
    int fallback_;
    std::vector<MessageBoxCall> calls_;
};

// Runs `inspect` on the next modal dialog as soon as it shows, then closes it with accept().
void WhenModalShows(std::function<void(QDialog*)> inspect);
// Drops the watches of WhenModalShows and WhenWindowShows whose window never came.
void StopWatchingModals();

// Runs `act` once on the first visible top-level window whose object name or class is `window`, as soon as it
// shows and `ready` holds for it (inside whatever modal loop is running then).
void WhenWindowShows(const QString& window, std::function<void(QWidget*)> act,
                     std::function<bool(QWidget*)> ready = {});

// A main window on a fresh program folder, shown and active: where most window tests start.
struct ShownMainWindow {
    std::unique_ptr<FixtureFolder> folder;
    std::unique_ptr<MainWindow> window;

    // False when the window never became active.
    bool show(QSize size = QSize(1000, 700));
    // What a test leaves goes with the window: modal watches, the file dialog's answers, and changes to the
    // scheme ("Не сохранять").
    void close();
};

// The program started as a user starts it, with the demo scheme as the scheme opened last.
struct ProgramWithDemo {
    std::unique_ptr<FixtureFolder> folder;
    std::unique_ptr<Startup> startup;
    MainWindow* window = nullptr;

    // False when the program did not start or its window never became active.
    bool start();
    void close();
};

}  // namespace mainwindowtest
