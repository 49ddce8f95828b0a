// The cells of a report row: a value, its format letter and decimals, and the text it gives.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

// A cell value: a text, a number (extended precision, as the totals are summed) or an integer.
using ReportValue = std::variant<std::string, long double, int32_t>;

struct ReportCell {
    std::string name;  // the cell's field in the report rows: n1 ... n13
    ReportValue value;
    char format = 'c';  // F number, I integer, D date, anything else text; letter case ignored
    int decimals = 0;   // digits after the point for F; 4 asks for a four-digit year for D
};

// The text of a cell:
//   F  FormatNumber(decimals, 0, value): "1`234.500", "-" for zero;
//   I  the value as a plain decimal integer (a number rounds half to even);
//   D  the value as a date counted in days from 30.12.1899, "dd.mm.yyyy" for decimals 4, else "dd.mm.yy";
//   other letters: a text as it is, a number in the general format.
// A text under F, I or D is read as a number first; one that is not a number throws std::invalid_argument.
std::string FormatReportCell(const ReportValue& value, char format, int decimals);
