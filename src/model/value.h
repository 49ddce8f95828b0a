// Typed field values of the in-memory tables: null, integer, float, text, boolean or date.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

// A calendar date; the tables support it although no scheme table uses it.
struct Date {
    int year = 0;
    int month = 0;
    int day = 0;
    bool operator==(const Date&) const = default;
    auto operator<=>(const Date&) const = default;
};

// The kinds of stored fields; each maps to one letter of the scheme file.
enum class FieldKind { Text, Integer, Float, Boolean, Date };

// A field value; std::monostate is the null of a field never given a value.
using Value = std::variant<std::monostate, int32_t, double, std::string, bool, Date>;

inline bool IsNull(const Value& v) { return std::holds_alternative<std::monostate>(v); }

// Conversions callers rely on: null reads as 0, 0.0, "" or false.
int32_t ValueToInteger(const Value& v);  // floats round half to even
double ValueToFloat(const Value& v);
std::string ValueToText(const Value& v);  // numbers in general format with "."
bool ValueToBoolean(const Value& v);
Date ValueToDate(const Value& v);

// Date as the short date text "dd.mm.yy" and back (two-digit years read as 1950..2049).
std::string DateToText(const Date& d);
bool TextToDate(const std::string& text, Date& out);
