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
    // In a file that mixes the two encodings: the lines (1-based) not in the dialect's encoding, each read in its own.
    std::vector<int> otherEncodingLines;
    bool ok() const { return error.empty(); }
};

// The most fields of a record and the most records of a file the reader takes: far more than any table of the
// program has, and few enough that a file of one long line or of millions keeps within memory.
constexpr size_t kMaxCsvFields = 1000;
constexpr size_t kMaxCsvRecords = 200000;

// Reads CSV bytes. The encoding is told line by line: a line that is valid UTF-8 is read as UTF-8, any other as
// Windows-1251; the dialect's encoding is that of most lines holding letters beyond ASCII (UTF-8 after a byte-order
// mark, which is dropped, or when as many lines hold either). UTF-16 and UTF-32 files and files holding NUL bytes
// are refused. The separator is the one of ";",
// "," and tab that occurs most often, outside quotes, in the first record (";" when there is none). Quoted fields
// may hold separators, doubled quotes and line breaks. An empty file or one without a record is refused, and so is a
// record of more than kMaxCsvFields fields or a file of more than kMaxCsvRecords records.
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

// A piece of outside input as a message quotes it: on one line, blanks trimmed, at most `limit` characters (a
// longer text keeps its beginning and ends with "…"), in guillemets: «abc».
std::string QuotedPiece(std::string_view text, size_t limit = 40);
// The same without the guillemets, for a cell or a heading shown in a table.
std::string ShortPiece(std::string_view text, size_t limit);

// Blanks (spaces, tabs, no-break spaces) removed at both ends.
std::string_view TrimCsvBlanks(std::string_view text);
