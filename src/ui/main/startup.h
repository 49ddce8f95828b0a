// The start of the program: single instance, splash window, program folder, number settings, main window.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class MainWindow;
class SingleInstance;

struct StartupOptions {
    QString programFolder;  // empty: ProgramFolder() of the executable
    QString lockFolder;     // empty: the user's runtime folder, else the temp folder
    int splashMilliseconds = 1000;
};

// Where set.cfg and TEMP live: the folder of the executable for a portable copy or the build tree when it is
// writable; otherwise, and always for an installed program, the per-user data folder (created when missing).
QString ProgramFolder(const QString& executableFolder);

// blank.rtf in the program folder (a copy the user edited), else the one shipped with the program (beside the
// executable, in the installed share folder or in the sources); empty when there is none.
QString FindReportTemplate(const QString& programFolder);

// The first scheme path among the command-line `arguments` (after the program's name), made absolute against the
// current folder; empty when none.
QString SchemeArgument(const QStringList& arguments);

// Process-wide number settings: "." as decimal point in every conversion (the grave-accent grouping and the
// date formats are the core's own).
void SetNumberSettings();

class Startup {
public:
    Startup();
    ~Startup();

    // Runs the start steps up to the maximized main window on page 0. False when the program is to end at
    // once with exitCode(): a copy is running already and took the scheme named in `arguments` (0), a copy is
    // running already and no scheme was named or it could not take it (1), or blank.rtf is missing (0).
    bool start(const QStringList& arguments, const StartupOptions& options = {});
    int exitCode() const { return exitCode_; }
    MainWindow* mainWindow() const { return window_.get(); }

private:
    std::unique_ptr<SingleInstance> instance_;  // held while the program runs
    std::unique_ptr<MainWindow> window_;
    int exitCode_ = 0;
};
