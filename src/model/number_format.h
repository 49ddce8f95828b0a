// Number <-> text conversions of the program: display format, rounding of stored results, parsing of entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/rounding.h"

// The display format: `decimals` digits after "." (0 or less: no decimal point), the integer part grouped by
// thousands with the grave accent "`", a lone "-" for zero or for anything that rounds to zero. The value is
// expanded to 18 significant digits and then rounded on that decimal expansion, ties away from zero.
// Magnitudes of 1e18 or more, infinities and NaN come out in the general format with 15 significant digits.
// `width` > 0 cuts the text to its first `width` characters (it never pads).
std::string FormatNumber(int decimals, int width, long double value);

// Room that FormatNumberTo may fill.
constexpr size_t kNumberTextRoom = 64;

// FormatNumber(decimals, 0, value) written at `out`, which has kNumberTextRoom bytes of room, for texts made in
// large amounts; returns the end of what was written, or nullptr, writing nothing, when the text is longer
// than that room (only with very many decimals).
char* FormatNumberTo(char* out, int decimals, long double value);

// The same text as FormatNumber, always through the full 18-digit decimal expansion. FormatNumber takes a
// quicker integer path wherever it gives the same bytes; this one is its reference and fallback.
std::string FormatNumberExact(int decimals, int width, long double value);

// The general format: the shorter of plain decimal and exponent form with at most `significantDigits`
// significant digits, no grouping, no trailing zeros: "0.666666666666667", "1E-5", "1.5E20", "INF", "NAN".
// Plain form is used while the decimal exponent fits the precision and the value is at least 1e-4.
std::string FormatGeneral(long double value, int significantDigits);

// FormatGeneral written at `out`, which has kNumberTextRoom bytes of room; returns the end of what was written.
char* FormatGeneralTo(char* out, long double value, int significantDigits);

// FormatGeneralTo of a double, without long double arithmetic where a short decimal gives the text: for texts made
// in large amounts.
char* FormatDoubleGeneralTo(char* out, double value, int significantDigits);

// The same text as FormatGeneral, always through the full 18-digit expansion. FormatGeneral takes a short decimal
// that reads back as the double instead wherever it gives the same bytes; this one is its reference.
std::string FormatGeneralExact(long double value, int significantDigits);

// FormatNumber(3, 0, value): the calculation text and the report print heads, losses, flows and diameters so.
std::string F3(long double value);

// `value` rounded to an integer: a non-negative tie rounds up (2.5 -> 3), a negative tie to the even
// neighbour (-2.5 -> -2). Throws std::range_error for NaN, infinities and values outside the 64-bit range.
int64_t RoundHalf(long double value);

// The first `width` characters (UTF-8 characters, not bytes) of `s`; `s` unchanged when it is not longer.
std::string CutToWidth(std::string_view s, int width);

// A decimal number: optional sign, digits with an optional "." and an optional exponent ("1.5e-3");
// surrounding blanks are ignored, nothing else is accepted; empty text or a value outside double's
// range is not a number. `out` is written only on success.
bool ParseFloat(std::string_view text, double& out);

// A 32-bit signed integer: optional sign and digits, surrounding blanks ignored; `out` written only on success.
bool ParseInteger(std::string_view text, int32_t& out);
