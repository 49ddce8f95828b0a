// SchemeDocument: the core's scheme operations with the marks, the log of failures and the recent schemes.
#include "main/scheme_document.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include "calc/calculate_network.h"
#include "model/recent_schemes.h"
#include "model/scheme_ops.h"
#include "model/settings_file.h"
#include "model/table_guards.h"
#include "model/temporary_file.h"

namespace {

// What went wrong with a scheme file, for the log; the user's message stays short.
void LogSchemeFileError(const char* what, const QString& path, const SchemeFileResult& result) {
    qWarning().noquote() << what << path << "-" << QString::fromStdString(result.error().text());
}

}  // namespace

// Only the folder is kept. The paths of set.cfg and TEMP are built from it on every call, so
// nothing here reads or creates those files.
SchemeDocument::SchemeDocument(const QString& programFolder, QObject* parent)
    : QObject(parent), programFolder_(programFolder) {}

QString SchemeDocument::settingsFile() const {
    return QDir(programFolder_).filePath("set.cfg");
}

QString SchemeDocument::tempFolder() const {
    return QDir(programFolder_).filePath("TEMP");
}

QString SchemeDocument::fileName() const {
    return QFileInfo(path()).fileName();
}

QString SchemeDocument::folder() const {
    return QFileInfo(path()).absolutePath();
}

void SchemeDocument::setModified() {
    scheme_.modified = true;
    emit marksChanged();
}

void SchemeDocument::setRecalcNeeded() {
    // This emits no signal, because marksChanged concerns only the path and the modified mark, and
    // this changes neither.
    scheme_.recalcNeeded = true;
}

void SchemeDocument::markEdited() {
    // The recalculation mark is set before setModified emits marksChanged, so a listener already
    // sees both marks set.
    setRecalcNeeded();
    setModified();
}

void SchemeDocument::reset() {
    scheme_.modified = false;
    // With recalcNeeded set, resultsCurrent() reports false until a calculation runs.
    scheme_.recalcNeeded = true;
    scheme_.path.clear();
    calcState_.density = 1000;
    emit marksChanged();
}

void SchemeDocument::remember(const QString& path) {
    // The absolute path is stored, so a name relative to the current folder (which the file
    // dialogs change) still finds the file later.
    RememberRecentScheme(settingsFile().toStdString(), QFileInfo(path).absoluteFilePath().toStdString());
}

SchemeFileResult SchemeDocument::open(const QString& path, CalcSettings& settings) {
    // Read aside: a file that does not load leaves the open scheme with its path and marks as it was.
    Scheme read;
    // A copy, so the caller's `settings` changes only on success, at the assignment further down.
    CalcSettings readSettings = settings;
    SchemeFileResult loaded = ::LoadScheme(read, path.toStdString(), readSettings, settingsFile().toStdString());
    if (!loaded) {
        LogSchemeFileError("Схема не загружена:", path, loaded);
        return loaded;
    }
    // Only the records change hands: the table objects of scheme_ stay the same ones, and the
    // records that were open go into `read`, which ends with this call.
    scheme_.settings.swapRecords(read.settings);
    scheme_.segments.swapRecords(read.segments);
    scheme_.consumers.swapRecords(read.consumers);
    scheme_.devices.swapRecords(read.devices);
    scheme_.path = read.path;
    scheme_.modified = false;
    settings = readSettings;
    // A loaded file counts as unmodified but not calculated: its stored results may be older than
    // its input.
    setRecalcNeeded();
    remember(path);
    emit marksChanged();
    return loaded;
}

SchemeFileResult SchemeDocument::save(const CalcSettings& settings) {
    SchemeFileResult saved;
    {
        // The file is written record by record: each grid keeps the record the user was on.
        const TableScan segments(scheme_.segments), consumers(scheme_.consumers), devices(scheme_.devices);
        // The braces end the three scans before remember() and the signal run.
        saved = ::SaveScheme(scheme_, settings);
    }
    if (saved)
        remember(path());
    else
        LogSchemeFileError("Схема не записана:", path(), saved);
    // The signal is sent whether or not the write succeeded.
    emit marksChanged();
    return saved;
}

SchemeFileResult SchemeDocument::saveAs(const QString& path, const CalcSettings& settings) {
    const std::string previous = scheme_.path;
    // SaveScheme takes no path of its own and writes to scheme_.path, so the new path must be set
    // before the call and restored if it fails.
    scheme_.path = path.toStdString();
    SchemeFileResult saved = ::SaveScheme(scheme_, settings);
    if (!saved) {
        LogSchemeFileError("Схема не записана:", path, saved);
        scheme_.path = previous;
        emit marksChanged();
        return saved;
    }
    WriteSetting(settingsFile().toStdString(), "name_shema", "c", Value{scheme_.path});
    remember(path);
    // After a save-as, every table that has records stands on its first one, unlike save(), which
    // keeps each table's current record. Empty tables are skipped.
    for (MemTable* t : {static_cast<MemTable*>(&scheme_.settings), static_cast<MemTable*>(&scheme_.segments),
                        static_cast<MemTable*>(&scheme_.consumers), static_cast<MemTable*>(&scheme_.devices)})
        if (t->RecordCount() > 0) t->First();
    emit marksChanged();
    return saved;
}

SchemeFileResult SchemeDocument::create(const QString& path, CalcSettings& settings) {
    // Unlike open(), the new scheme is built in scheme_ itself. The recalculation mark and the
    // signal follow whether or not the write succeeded.
    SchemeFileResult written = ::NewScheme(scheme_, path.toStdString(), settings, settingsFile().toStdString());
    setRecalcNeeded();
    if (written)
        remember(path);
    else
        LogSchemeFileError("Схема не записана:", path, written);
    emit marksChanged();
    return written;
}

void SchemeDocument::removeLeftoverTemporaries() const {
    RemoveLeftoverTemporariesIn(programFolder_.toStdString());
    // The recent list is read from set.cfg on each call, so a scheme forgotten earlier is no
    // longer cleaned here.
    for (const QString& path : recentSchemes()) RemoveLeftoverTemporaries(path.toStdString());
}

QStringList SchemeDocument::recentSchemes() const {
    QStringList paths;
    for (const std::string& path : ReadRecentSchemes(settingsFile().toStdString()))
        paths << QString::fromStdString(path);
    return paths;
}

void SchemeDocument::forgetRecentScheme(const QString& path) {
    ForgetRecentScheme(settingsFile().toStdString(), path.toStdString());
}

bool SchemeDocument::calculate(const CalcSettings& settings, CalcHost& host, bool showResults) {
    const bool ok = ::CalculateNetwork(scheme_, settings, calcState_, host, tempFolder().toStdString(), showResults);
    // The mark is cleared even when the calculation fails. resultsCurrent() then still reports
    // false through CalcFailed.
    scheme_.recalcNeeded = false;
    emit marksChanged();
    return ok;
}

bool SchemeDocument::resultsCurrent() const {
    // For example, after a successful calculation followed by markEdited(), recalcNeeded is true
    // and this returns false. After a failed calculation, recalcNeeded is false but CalcFailed is
    // true, so it also returns false.
    return !calcState_.CalcFailed && !calcState_.CalcTextFile.empty() && !scheme_.recalcNeeded;
}
