// The scheme file: fixed-width, scrambled dump of the scheme tables, and the reader of the older format.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/mem_table.h"
#include "model/scheme_file_error.h"

// One-byte constant every byte of the scheme file and of the settings file is XOR-ed with.
constexpr unsigned char kScrambleKey = 0xA7;

// Widest record a table may have, in bytes; a file describing a wider one is damaged.
constexpr int kMaxRecordWidth = 60000;

// Version text of the current format.
inline constexpr const char* kSchemeFileVersion = "3.3";

// Removes leading and trailing bytes with codes up to 32, keeps the first `n` bytes, then pads with spaces to
// exactly `n` bytes. Works on Windows-1251 text, one byte per character.
std::string PadToWidth(std::string_view text, int n);

// XORs every byte with kScrambleKey; applying it twice gives the original bytes.
std::string Scramble(std::string bytes);

// Writes the tables, in list order, with their declared fields, as a file of the current format under the
// version text. The file is replaced whole or not at all (WriteFileAtomically): an error leaves an existing file
// untouched and says why (SchemeFileError::write).
// Reads the records without moving the cursor; each table ends as a scan from First to Eof leaves it: on its last
// record, at Eof.
SchemeFileResult SaveTables(const std::string& path, const std::vector<MemTable*>& tables, const std::string& version);

// Reads a file of the current format (version "3.3") or of the older, unversioned one (told by its first record
// count, a number where the current format has its version). What is neither is refused before any table is
// touched: a path that is no regular file (a folder, a device, a named pipe, never waited on), an empty file, a
// header naming another version (UnknownVersion with the version text), anything else (NotAScheme); so are a
// current-format file that holds none of the tables asked for or bytes after its last record. Tables are matched by
// name ignoring letter case. The first damage found stops the reading and is returned, with the table, record and
// field where it was found; the tables may then hold part of the file.
SchemeFileResult LoadTables(const std::string& path, const std::vector<MemTable*>& tables);

// The file's version text (its first 30 bytes, unscrambled and trimmed); nothing when the file cannot be read.
std::optional<std::string> ReadFileVersion(const std::string& path);

// The current format. Stored tables no listed table is named after are read and dropped.
SchemeFileResult LoadTables33(const std::string& path, const std::vector<MemTable*>& tables);

// The older, unversioned format with its three tables, converted into Param (emptied first, one record with
// the old settings and the defaults uznasos 1, naporvh 10, t_voda 80), Shem and Abonent (records appended).
SchemeFileResult LoadTablesOld(const std::string& path, MemTable& param, MemTable& shem, MemTable& abonent);
