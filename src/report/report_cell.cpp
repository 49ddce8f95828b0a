// Rendering of report cells by their format letters.
#include "report/report_cell.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "model/number_format.h"

namespace {

// An int32_t widens to long double. A text goes through ParseFloat into a double, so it carries
// only double precision, and text that is not a number throws std::invalid_argument quoting that
// text.
long double AsNumber(const ReportValue& value) {
    if (const auto* number = std::get_if<long double>(&value)) return *number;
    if (const auto* integer = std::get_if<int32_t>(&value)) return *integer;
    double parsed = 0;
    const std::string& text = std::get<std::string>(value);
    if (!ParseFloat(text, parsed)) throw std::invalid_argument("Ячейка отчета: не число \"" + text + "\"");
    return parsed;
}

std::string IntegerText(const ReportValue& value) {
    if (const auto* integer = std::get_if<int32_t>(&value)) return std::to_string(*integer);
    // For example, 2.5 gives 2 and 3.5 gives 4.
    const long double rounded = std::nearbyint(AsNumber(value));  // the default mode: half to even
    // The 9.2e18 bound keeps the cast to long long within its range, whose largest value is about
    // 9.22e18.
    if (!std::isfinite(rounded) || std::fabs(rounded) > 9.2e18L) {
        throw std::invalid_argument("Ячейка отчета: число вне диапазона целых");
    }
    return std::to_string(static_cast<long long>(rounded));
}

// Days since 30.12.1899 (the fraction is the time of day and is dropped).
std::string DateText(const ReportValue& value, int decimals) {
    // Flooring drops the time of day. For example, 45000.75 gives 45000, while -0.5 gives -1,
    // which is 29.12.1899.
    const long double days = std::floor(AsNumber(value));
    // A limit of three million days either side keeps the cast to long and the resulting year,
    // roughly -6300 to 10100, within year_month_day's range.
    if (!std::isfinite(days) || std::fabs(days) > 3.0e6L) {
        throw std::invalid_argument("Ячейка отчета: число вне диапазона дат");
    }
    using namespace std::chrono;
    // The count is added to 30.12.1899, so day 2 gives 01.01.1900.
    const year_month_day date{sys_days{year{1899} / December / 30} + std::chrono::days{static_cast<long>(days)}};
    const int fullYear = static_cast<int>(date.year());
    char buffer[32];
    if (decimals == 4) {
        std::snprintf(buffer, sizeof buffer, "%02u.%02u.%04d", static_cast<unsigned>(date.day()),
                      static_cast<unsigned>(date.month()), fullYear);
    } else {
        std::snprintf(buffer, sizeof buffer, "%02u.%02u.%02d", static_cast<unsigned>(date.day()),
                      static_cast<unsigned>(date.month()), ((fullYear % 100) + 100) % 100);
    }
    return buffer;
}

std::string PlainText(const ReportValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* integer = std::get_if<int32_t>(&value)) return std::to_string(*integer);
    return FormatGeneral(std::get<long double>(value), 15);
}

}  // namespace

std::string FormatReportCell(const ReportValue& value, char format, int decimals) {
    switch (format) {
        case 'F':
        case 'f':
            return FormatNumber(decimals, 0, AsNumber(value));
        case 'I':
        case 'i':
            return IntegerText(value);
        case 'D':
        case 'd':
            return DateText(value, decimals);
        default:
            return PlainText(value);
    }
}
