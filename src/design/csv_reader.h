// CSV files as spreadsheets write them: the Russian form (";" separators, decimal commas, Windows-1251) and the
// international one ("," and ".", UTF-8), told apart from the file itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct CsvDialect {
    char separator = ';';      // ";", "," or a tab
    bool windows1251 = false;  // the file's text is Windows-1251; otherwise UTF-8
    // A decimal comma is read wherever the comma does not separate fields.
    bool decimalComma() const { return separator != ','; }
};

// One record of the file: its fields (UTF-8, quotes removed) and the 1-based line it starts on.
struct CsvRecord {
    int line = 0;
    std::vector<std::string> fields;
};

struct CsvText {
    CsvDialect dialect;
    std::vector<CsvRecord> records;  // records whose fields are all blank are left out
    std::string error;               // why the bytes cannot be read as CSV (with the line where it applies)
    bool ok() const { return error.empty(); }
};

// Reads CSV bytes. The encoding is UTF-8 when the bytes are valid UTF-8 (a byte-order mark is dropped), otherwise
// Windows-1251; UTF-16 and UTF-32 files and files holding NUL bytes are refused. The separator is the one of ";",
// "," and tab that occurs most often, outside quotes, in the first record (";" when there is none). Quoted fields
// may hold separators, doubled quotes and line breaks. An empty file or one without a record is refused.
CsvText ParseCsv(std::string_view bytes);

// ParseCsv of a whole file; an unreadable or missing file is refused with a message naming it.
CsvText ReadCsvFile(const std::string& path);

// Why a field is not a number.
enum class CsvNumberProblem {
    None,
    NotANumber,  // empty, letters, several signs...
    Grouped,     // thousands separated by blanks, apostrophes, grave accents or both "," and "."
    Exponent,    // exponent form such as "1,5E+03"
};

// A plain decimal number with a decimal point, or a decimal comma in the dialects that allow it; blanks around it
// are ignored. `out` is written only on success.
CsvNumberProblem ParseCsvNumber(std::string_view text, const CsvDialect& dialect, double& out);

// The reason shown for a field that is not a number: "не число", "число с разделителем разрядов", ...
std::string CsvNumberProblemText(CsvNumberProblem problem);

// One line of a CSV file in `dialect` (UTF-8, CR LF at the end); fields holding the separator, quotes or line
// breaks are quoted.
std::string CsvLine(const std::vector<std::string>& fields, const CsvDialect& dialect);

// `utf8` in the dialect's encoding.
std::string CsvEncode(const std::string& utf8, const CsvDialect& dialect);

// Blanks (spaces, tabs, no-break spaces) removed at both ends.
std::string_view TrimCsvBlanks(std::string_view text);
