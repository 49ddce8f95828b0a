// SchemeDocument: the open scheme as the window, the editors and the commands share it: its tables and file, the
// scheme-modified and recalculation-needed marks, the current calculation and the list of recent schemes.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "calc/calc_context.h"
#include "model/calc_settings.h"
#include "model/scheme.h"
#include "model/scheme_file_error.h"

class SchemeDocument : public QObject {
    Q_OBJECT
public:
    // `programFolder` holds set.cfg (the remembered schemes) and TEMP (the calculation's and the report's files).
    explicit SchemeDocument(const QString& programFolder, QObject* parent = nullptr);

    Scheme& scheme() { return scheme_; }
    const Scheme& scheme() const { return scheme_; }
    CalcState& calcState() { return calcState_; }
    const CalcState& calcState() const { return calcState_; }

    QString programFolder() const { return programFolder_; }
    QString settingsFile() const;
    QString tempFolder() const;

    // The scheme file; no scheme is open while its path is empty.
    bool isOpen() const { return !scheme_.path.empty(); }
    QString path() const { return QString::fromStdString(scheme_.path); }
    QString fileName() const;
    QString folder() const;

    bool modified() const { return scheme_.modified; }
    bool recalcNeeded() const { return scheme_.recalcNeeded; }
    void setModified();
    void setRecalcNeeded();
    // An edit of the input: the scheme is modified and its results are older than it.
    void markEdited();
    // The state before the first scheme opens: none open, nothing modified, a calculation needed.
    void reset();

    // The file operations of the core. Each says what it came to; a failure is logged, and the caller tells the
    // user. A scheme opened, written or created is remembered first in the recent schemes.
    // Loads `path`, filling `settings` from it; its stored results may be older than its input, so a calculation
    // is needed. The file is read aside first: on failure the open scheme, its path, marks and `settings` stay as
    // they were.
    SchemeFileResult open(const QString& path, CalcSettings& settings);
    // Writes the open scheme with `settings` to its file; each table keeps its current record.
    SchemeFileResult save(const CalcSettings& settings);
    // Writes the open scheme to `path`, which becomes its file (and the scheme opened last) once written there; a
    // failed write keeps the old path, so that a later save still writes where the scheme came from.
    SchemeFileResult saveAs(const QString& path, const CalcSettings& settings);
    // Starts a new, empty scheme at `path` and writes it at once; `settings` get a new scheme's values.
    SchemeFileResult create(const QString& path, CalcSettings& settings);

    // Removes the temporary files that saves killed midway left in the program folder and beside the recent schemes.
    void removeLeftoverTemporaries() const;

    // The schemes opened or saved last, newest first.
    QStringList recentSchemes() const;
    void forgetRecentScheme(const QString& path);

    // Calculates the open scheme with `settings`, showing what it does through `host`; the results are then as
    // current as the input, right or not.
    bool calculate(const CalcSettings& settings, CalcHost& host, bool showResults);
    bool calculating() const { return calcState_.running; }
    // Whether the results are those of a successful calculation of the scheme as it stands.
    bool resultsCurrent() const;

signals:
    // The path or the modified mark may have changed: what names the scheme (the window's title) follows.
    void marksChanged();

private:
    void remember(const QString& path);

    QString programFolder_;
    Scheme scheme_;
    CalcState calcState_;
};
