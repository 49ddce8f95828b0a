// A spreadsheet workbook (.xlsx) of tables: each sheet a grid of numbers and texts, optionally under a heading row
// that is frozen and filtered, with number formats of a given number of decimals and widths fitted to the contents.
// General enough for any table the program hands to a spreadsheet.
#pragma once

#include <string>
#include <vector>

struct XlsxCell {
    enum class Kind { Empty, Number, Text };
    Kind kind = Kind::Empty;
    double number = 0;
    std::string text;      // UTF-8
    int decimals = 0;      // Number: the decimals of its format ("0.000" for 3)
    bool grouped = false;  // Number: thousands grouped in its format ("#,##0.000")
    bool red = false;      // red text
    bool bold = false;
    std::string comment;  // a note on the cell; none when empty

    static XlsxCell Number(double value, int decimals, bool grouped = false);
    static XlsxCell Text(std::string text);
};

struct XlsxSheet {
    std::string name;  // at most 31 characters, none of the characters [ ] : * ? / and backslash
    // One entry per column: the lines of its heading. Empty for a sheet without a heading row; otherwise the
    // heading row is frozen with the first `frozenColumns` columns and carries the filter buttons.
    std::vector<std::vector<std::string>> headings;
    int frozenColumns = 0;
    std::vector<std::vector<XlsxCell>> rows;
};

// Writes the sheets, in order, as a workbook at `path`. The workbook is made in a temporary file and put in place
// only when complete, so a failure leaves an existing file at `path` as it was. Numbers are written with "." as
// the decimal point whatever the locale. Returns an error text naming the file, empty on success.
std::string WriteXlsxWorkbook(const std::string& path, const std::vector<XlsxSheet>& sheets);
