// Importing segments or consumers from a spreadsheet's CSV file: columns matched by heading, every row read and
// checked as the editors check an entry, and the rows appended as one change only when every row passes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "design/csv_reader.h"
#include "design/import_columns.h"
#include "model/calc_settings.h"
#include "model/scheme.h"
#include "model/value.h"

// A problem of one row: its line in the file, the column (its heading as the file has it; empty for the row as a
// whole) and the reason.
struct ImportProblem {
    int line = 0;
    std::string column;
    std::string reason;
    int field = -1;  // the ImportColumns(target) entry it concerns; -1 for the row as a whole or a column left out
};

struct ImportRow {
    int line = 0;
    std::vector<std::string> cells;  // as the file has them, one per heading, each cut to a few dozen characters
    std::vector<Value> values;       // per ImportColumns(target) entry: what the row writes (null where not given)
    std::vector<ImportProblem> problems;
};

struct ImportPreview {
    std::string path;
    ImportTarget target = ImportTarget::Segments;
    CsvDialect dialect;
    std::vector<std::string> headings;  // the file's header cells, each cut to a few dozen characters
    std::vector<int> columnOf;          // per heading: index into ImportColumns(target), -1 for a column left out
    std::vector<ImportRow> rows;
    // Why the file cannot be imported at all: "<file>, строка N, столбец M: <reason>" (unreadable, empty, unknown
    // or repeated headings, a missing column). Empty when the rows could be read. Every piece of the file a message
    // quotes is cut to a few dozen characters.
    std::string error;
    // What the user should know that does not stand in the way: the lines of a file that mixes two encodings.
    std::vector<std::string> notes;

    int problemCount() const;
    // Nothing stands in the way: the file was read, it has rows and no row has a problem.
    bool ok() const { return error.empty() && !rows.empty() && problemCount() == 0; }
};

// Reads and checks the CSV file at `path` for `target`, against the records `scheme` already holds (duplicates) and
// the scheme kind of `settings` (the return pipe is required in a two-pipe scheme). Without a column of the
// terminal mark, a segment is terminal when it has a supply flow and one of its nodes, other than the network
// pump's, joins no other segment of the scheme or the file. Every problem of a row is listed, in the order of the
// file's columns; a cell that cannot be read skips only the editors' checks of its own field. Changes nothing.
ImportPreview PrepareImport(const std::string& path, ImportTarget target, const Scheme& scheme,
                            const CalcSettings& settings);
// The same for CSV bytes; `fileName` names the file in the messages.
ImportPreview PrepareImportBytes(std::string_view bytes, const std::string& fileName, ImportTarget target,
                                 const Scheme& scheme, const CalcSettings& settings);

// Appends the rows of a preview that is ok() to the segments or the consumers as one change, each written as an editor
// writes its record, re-sorts the table (segments by their nodes, consumers by node), makes the first imported record
// current and sets the modified and recalculation-needed marks. Returns the number of records appended; 0, changing
// nothing, when the preview is not ok().
int ApplyImport(Scheme& scheme, const ImportPreview& preview);

// A CSV file with the heading line of the table's columns for the scheme kind (the return pipe's columns only in
// a two-pipe scheme), in the form spreadsheets of a Russian locale read: ";" separators, Windows-1251.
std::string ImportTemplate(ImportTarget target, const CalcSettings& settings);

// The problems of a preview as lines "строка N, столбец «…»: reason", the file-level error and the notes first.
std::vector<std::string> ImportProblemLines(const ImportPreview& preview);
