// Conversions between field values of different kinds.
#include "value.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "number_format.h"

namespace {
// Maps NaN to 0 and saturates at the int32 limits before rounding, so the cast never sees an
// out-of-range value.
int32_t clampToInt32(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (v <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(std::nearbyint(v));  // halves go to the even neighbour
}

// Expects month 1..12, since it indexes days[month - 1]. Gregorian leap rule: 2000 has 29
// February, 1900 has 28.
int daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}
}  // namespace

int32_t ValueToInteger(const Value& v) {
    if (auto p = std::get_if<int32_t>(&v)) return *p;
    if (auto p = std::get_if<double>(&v)) return clampToInt32(*p);
    if (auto p = std::get_if<bool>(&v)) return *p ? 1 : 0;
    if (auto p = std::get_if<std::string>(&v)) {
        int32_t i = 0;
        // Text is tried as an integer first, then as a float: "2.5" gives 2 and "3e9" clamps to
        // the int32 maximum.
        if (ParseInteger(*p, i)) return i;
        double d = 0;
        return ParseFloat(*p, d) ? clampToInt32(d) : 0;
    }
    // Null and Date give 0.
    return 0;
}

double ValueToFloat(const Value& v) {
    if (auto p = std::get_if<double>(&v)) return *p;
    if (auto p = std::get_if<int32_t>(&v)) return *p;
    if (auto p = std::get_if<bool>(&v)) return *p ? 1.0 : 0.0;
    if (auto p = std::get_if<std::string>(&v)) {
        double d = 0;
        return ParseFloat(*p, d) ? d : 0.0;
    }
    // Null and Date give 0.0.
    return 0.0;
}

std::string ValueToText(const Value& v) {
    if (auto p = std::get_if<std::string>(&v)) return *p;
    if (auto p = std::get_if<int32_t>(&v)) return std::to_string(*p);
    if (auto p = std::get_if<double>(&v)) return FormatGeneral(*p, 15);
    if (auto p = std::get_if<bool>(&v)) return *p ? "True" : "False";
    if (auto p = std::get_if<Date>(&v)) return DateToText(*p);
    return {};
}

bool ValueToBoolean(const Value& v) {
    if (auto p = std::get_if<bool>(&v)) return *p;
    if (auto p = std::get_if<int32_t>(&v)) return *p != 0;
    if (auto p = std::get_if<double>(&v)) return *p != 0.0;
    // Only these exact spellings are true, so " 1" or "yes" read as false.
    if (auto p = std::get_if<std::string>(&v)) return *p == "1" || *p == "True" || *p == "true";
    return false;
}

Date ValueToDate(const Value& v) {
    if (auto p = std::get_if<Date>(&v)) return *p;
    if (auto p = std::get_if<std::string>(&v)) {
        Date d;
        if (TextToDate(*p, d)) return d;
    }
    // Null, numbers, booleans and unparsable text all give the default Date {0, 0, 0}.
    return Date{};
}

std::string DateToText(const Date& d) {
    char buf[32];
    // Each field is taken mod 100. The year's extra +100 keeps negatives at two digits: year -1
    // prints "99", and 2024 prints "24".
    std::snprintf(buf, sizeof buf, "%02d.%02d.%02d", d.day % 100, d.month % 100, ((d.year % 100) + 100) % 100);
    return buf;
}

bool TextToDate(const std::string& text, Date& out) {
    int day = 0, month = 0, year = 0;
    char tail = 0;
    // The trailing " %c" catches anything after the year, so "1.2.24x" converts four items and is
    // refused.
    if (std::sscanf(text.c_str(), " %d.%d.%d %c", &day, &month, &year, &tail) != 3) return false;
    if (year < 0) return false;
    // Two-digit years: 49 becomes 2049 and 50 becomes 1950. Years of 100 or more are kept as
    // written.
    if (year < 100) year += year < 50 ? 2000 : 1900;
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return false;
    out = Date{year, month, day};
    return true;
}
