// What stopped the reading or the writing of a scheme file, and where in the file it happened.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "model/atomic_file.h"

enum class SchemeFileErrorKind {
    CannotRead,      // the file does not exist or cannot be read
    NotAFile,        // the path names a folder, a device or a pipe, which is never read as a scheme
    EmptyFile,       // the file holds no bytes
    NotAScheme,      // the file is neither of the current format nor of the older one
    UnknownVersion,  // the file's header names a version this program does not read (`detail`)
    ExtraBytes,      // bytes follow the last record of the last table
    CannotWrite,     // the file cannot be written; the file on disk stays as it was (`write` says why)
    DamagedHeader,   // the file's header does not hold together (more tables than the file can hold)
    DamagedTable,    // a table's description or its record count does not hold together
    BadValue,        // a float or a date cell that is not one
    UnknownField,    // a stored field the table in memory does not have
    MissingTable,    // the older format fills Param, Shem and Abonent, and one of them was not given
    CannotDescribe,  // a table to be written that is closed or whose fields the format cannot describe
    Unexpected,      // anything else (memory ran out, say)
};

struct SchemeFileError {
    SchemeFileError(SchemeFileErrorKind kind = SchemeFileErrorKind::Unexpected, std::string table = {},
                    int64_t record = 0, std::string field = {}, std::string detail = {})
        : kind(kind), table(std::move(table)), record(record), field(std::move(field)), detail(std::move(detail)) {}
    // A write that failed, and why.
    static SchemeFileError Write(FileWriteProblem problem) {
        SchemeFileError error(SchemeFileErrorKind::CannotWrite);
        error.write = problem;
        return error;
    }

    SchemeFileErrorKind kind;
    std::string table;   // the table concerned, as the file or the program names it; empty when none
    int64_t record;      // the record within that table, counted from 1; 0 when none
    std::string field;   // the field concerned; empty when none
    std::string detail;  // UnknownVersion: the version text the file names (its first characters at most)
    FileWriteProblem write = FileWriteProblem::None;  // CannotWrite: why

    // In Russian, for the user and the log: "таблица Shem, запись 12, поле dp: значение не является числом или
    // датой", "файл не является схемой тепловой сети".
    std::string text() const;

    bool operator==(const SchemeFileError&) const = default;
};

// What a load or a save of a scheme file came to: success, or the error that stopped it.
class [[nodiscard]] SchemeFileResult {
public:
    SchemeFileResult() = default;  // success
    SchemeFileResult(SchemeFileError error) : error_(std::move(error)) {}

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }
    const SchemeFileError& error() const { return *error_; }  // only when not ok()

private:
    std::optional<SchemeFileError> error_;
};
