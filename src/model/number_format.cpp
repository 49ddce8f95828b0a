// Number <-> text conversions: display format with grave-accent grouping, half-up rounding, strict parsing.
#include "model/number_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "base/text_codec.h"

namespace {

constexpr char kThousandsSeparator = '`';
constexpr char kDecimalSeparator = '.';
// Digits a value is expanded to before any decimal rounding (what 80-bit extended precision carries).
constexpr int kExpansionDigits = 18;
// Beyond this magnitude the display format gives way to the general format.
constexpr long double kLargestFixed = 1e18L;
constexpr int kGeneralDigitsOfDisplay = 15;

// A non-negative decimal value 0.d1d2d3... x 10^pointPosition; no digits at all (count 0) means zero.
struct DecimalDigits {
    char digits[kExpansionDigits];
    int count = 0;
    int pointPosition = 0;
};

// The magnitude of a finite non-zero `value` to kExpansionDigits significant digits, rounded to nearest. A value a
// double holds exactly is expanded by to_chars, which gives the digits printf gives without its slow long double
// path (files and texts of millions of numbers hold doubles).
DecimalDigits ExpandDigits(long double value) {
    const long double magnitude = std::fabs(value);
    DecimalDigits result;
    result.count = kExpansionDigits;
    char buffer[64];
    const double narrow = magnitude <= std::numeric_limits<double>::max() ? static_cast<double>(magnitude) : 0;
    if (narrow == magnitude) {
        // "d.ddddddddddddddddde+XX": the first digit, the point, the other digits, then the exponent.
        const char* const end =
            std::to_chars(buffer, buffer + sizeof buffer, narrow, std::chars_format::scientific, kExpansionDigits - 1)
                .ptr;
        result.digits[0] = buffer[0];
        std::memcpy(result.digits + 1, buffer + 2, kExpansionDigits - 1);
        const char* const exponent = buffer + kExpansionDigits + 2;  // the sign after the 'e'
        int power = 0;
        std::from_chars(exponent + (*exponent == '+' ? 1 : 0), end, power);
        result.pointPosition = power + 1;
        return result;
    }
    // The point is whatever the C locale of the process makes it: only the digits are read.
    const char* const end = buffer + std::snprintf(buffer, sizeof buffer, "%.*Le", kExpansionDigits - 1, magnitude);
    const char* p = buffer;
    int count = 0;
    for (; p < end && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9' && count < kExpansionDigits) result.digits[count++] = *p;
    }
    result.count = count;
    result.pointPosition = std::atoi(p + 1) + 1;
    return result;
}

// The integer `whole` (0 <= whole < 2^62) as uint64_t. With a 64-bit significand, whole + 2^63 is stored
// exactly and its significand bits are 2^63 + whole: read them rather than convert through the FPU.
uint64_t WholeToUnsigned(long double whole) {
    if constexpr (std::numeric_limits<long double>::digits == 64 && std::endian::native == std::endian::little) {
        const long double shifted = whole + kTwoTo63;
        uint64_t significand = 0;
        std::memcpy(&significand, &shifted, sizeof significand);
        return significand - (uint64_t{1} << 63);
    } else {
        return static_cast<uint64_t>(whole);
    }
}

// 10^0 .. 10^Last as numbers of type T.
template <typename T, int Last>
constexpr std::array<T, Last + 1> PowersOfTen() {
    std::array<T, Last + 1> powers{};
    T power = 1;
    for (T& entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}

// Powers of ten as integers, 10^0 .. 10^18; as long doubles they are exact too (5^18 < 2^64).
constexpr int kQuickMaxPlaces = 18;
constexpr std::array<uint64_t, kQuickMaxPlaces + 1> kIntegerPowersOfTen = PowersOfTen<uint64_t, kQuickMaxPlaces>();

// Scaled magnitudes from here on are left to the full decimal expansion.
constexpr long double kQuickLimit = 1e15L;

// How close to one half the fraction of the scaled magnitude x = |value| * 10^places may come before the
// quick path cannot tell the side of the tie. Two things move the true position away from the computed one:
//  - the product x is rounded once: |error| <= x * epsilon / 2 (epsilon of long double, 2^-63 on x86-64);
//  - the display rounds the 18-digit expansion, not the value: with |value| in [10^k, 10^(k+1)) the 18th
//    digit has the unit 10^(k-17) <= |value| * 1e-17, so the expansion lies within half of that, i.e. within
//    x * 5e-18 after scaling.
// Their sum is at most x * (5e-18 + epsilon / 2); the margin x * (1e-17 + epsilon) is twice that, which also
// covers the rounding of the margin itself and the use of the computed x in place of the true one. Below
// kQuickLimit the margin stays under 0.01 + 1e15 * epsilon, far from one half.
long double TieMargin(long double scaled) {
    return scaled * (1e-17L + std::numeric_limits<long double>::epsilon());
}

// `units` divided by 10^places, the remainder in `fraction`. The places the program prints most get divisions
// by a constant, which compile to multiplications instead of a slow division.
uint64_t SplitFraction(uint64_t units, int places, uint64_t& fraction) {
    switch (places) {
        case 3:
            fraction = units % 1000;
            return units / 1000;
        case 4:
            fraction = units % 10000;
            return units / 10000;
        default:
            fraction = units % kIntegerPowersOfTen[places];
            return units / kIntegerPowersOfTen[places];
    }
}

// Room for the longest text FixedText makes: below kQuickLimit units, at most kQuickMaxPlaces places.
constexpr size_t kFixedTextRoom = 48;

// `units` (the magnitude in units of the last place) as "-" for zero, or the grouped integer part, "." and
// `places` digits, with `negative` adding the sign; written backwards so that it ends at `end`. Returns its start.
char* FixedText(char* end, uint64_t units, int places, bool negative) {
    char* p = end;
    if (units == 0) {
        *--p = '-';
        return p;
    }
    uint64_t integerPart = units;
    if (places > 0) {
        uint64_t fraction = 0;
        integerPart = SplitFraction(units, places, fraction);
        for (int i = 0; i < places; ++i) {
            *--p = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        *--p = kDecimalSeparator;
    }
    int written = 0;
    do {
        if (written > 0 && written % 3 == 0) *--p = kThousandsSeparator;
        *--p = static_cast<char>('0' + integerPart % 10);
        integerPart /= 10;
        ++written;
    } while (integerPart != 0);
    if (negative) *--p = '-';
    return p;
}

// The display text of `value` at `places` decimals by integer arithmetic, when the scaled magnitude is small
// enough and its fraction clearly away from one half (see TieMargin); the text is then the one the full
// expansion gives. Written backwards to end at `end` (kFixedTextRoom bytes before it); returns its start, or
// nullptr, writing nothing, for zero, non-finite values, huge or too many places, and near ties.
char* FormatFixedQuickly(char* end, int places, long double value) {
    if (places > kQuickMaxPlaces || value == 0) return nullptr;
    const long double scaled = std::fabs(value) * static_cast<long double>(kIntegerPowersOfTen[places]);
    if (!(scaled < kQuickLimit)) return nullptr;
    const long double nearest = NearestEven(scaled);
    const long double whole = nearest > scaled ? nearest - 1 : nearest;  // the floor
    const long double fraction = scaled - whole;                         // exact
    const long double fromHalf = fraction - 0.5L;  // exact for fractions from 1/4 on; farther ones pass anyway
    if (std::fabs(fromHalf) <= TieMargin(scaled)) return nullptr;
    const uint64_t units = WholeToUnsigned(whole) + (fromHalf > 0 ? 1 : 0);
    return FixedText(end, units, places, value < 0);
}

// Keeps the first `keep` digits; when the first dropped digit is 5 or more the kept part goes up by one unit
// (ties away from zero). Rounding below the first digit gives zero or a single "1".
void RoundDigitsAt(DecimalDigits& number, int keep) {
    if (keep >= number.count) return;
    if (keep < 0) {
        number.count = 0;
        return;
    }
    const bool up = number.digits[keep] >= '5';
    number.count = keep;
    if (!up) return;
    int i = keep - 1;
    while (i >= 0 && number.digits[i] == '9') number.digits[i--] = '0';
    if (i >= 0) {
        ++number.digits[i];
    } else {
        // 9...9 carried into a new leading digit: a "1" and zeros, which DigitAt supplies.
        number.digits[0] = '1';
        number.count = 1;
        ++number.pointPosition;
    }
    // The digits stay non-empty and start with a non-zero digit.
}

// Precisions up to this one may take a short decimal that reads back as the double (see ShortDecimalDigits).
constexpr int kShortDecimalPrecision = 15;
// Powers of ten as doubles, 10^0 .. 10^22, all of them exact.
constexpr int kExactPowersOfTen = 22;
constexpr std::array<double, kExactPowersOfTen + 1> kDoublePowersOfTen = PowersOfTen<double, kExactPowersOfTen>();

// About the decade of the positive normal double `v`: 10^p <= v < 10^(p+1) for p this or one more.
int RoughDecade(double v) {
    const int binary = static_cast<int>((std::bit_cast<uint64_t>(v) >> 52) & 0x7FF) - 1023;
    return (binary * 1233) >> 12;  // 1233 / 4096 is just below log10(2)
}

// The digits of `magnitude` (a positive double) rounded at `precision` (<= 15) significant digits, found
// without the 18-digit expansion when a decimal D of at most `precision` significant digits reads back as the double
// (as the values typed in and the results rounded to a few places do). Such a D is found as a whole number M below
// 10^15 and a power 10^k with M / 10^k == magnitude: both are exact doubles, so the division is D correctly rounded.
// D then is the rounded expansion: with the value in [10^p, 10^(p+1)), D lies within half a unit in the last place,
// at most 1.12 * 10^(p-15), of the value, the 18-digit expansion within 0.5 * 10^(p-17) of it; both together stay
// under half a unit of the 15th digit, 5 * 10^(p-15), and D is a whole number of such units, so the rounding lands
// on D and never on a tie. False, `out` undefined, when no such D is found.
bool ShortDecimalDigits(double magnitude, int precision, DecimalDigits& out) {
    // Below the normal range the unit in the last place no longer shrinks with the value; NaN and infinities fail.
    if (precision > kShortDecimalPrecision || !(magnitude >= std::numeric_limits<double>::min()) ||
        !(magnitude <= std::numeric_limits<double>::max()))
        return false;
    int power = kShortDecimalPrecision - 1 - RoughDecade(magnitude);  // M of 15 digits, or 16 for the next decade
    if (power < 0 || power > kExactPowersOfTen) return false;
    double scaled = magnitude * kDoublePowersOfTen[power];
    if (scaled >= 1e15 && power > 0) scaled = magnitude * kDoublePowersOfTen[--power];
    if (!(scaled < 1e15)) return false;
    const uint64_t whole = static_cast<uint64_t>(scaled + 0.5);
    if (whole >= 1000000000000000 || static_cast<double>(whole) / kDoublePowersOfTen[power] != magnitude) return false;
    // M without its trailing zeros (at most 14 of them), in steps that each cost a multiplication, not a loop.
    uint64_t significant = whole;
    int zeros = 0;
    for (const auto& [divisor, digits] : {std::pair<uint64_t, int>{100000000, 8}, {10000, 4}, {100, 2}, {10, 1}}) {
        if (significant % divisor != 0) continue;
        significant /= divisor;
        zeros += digits;
    }
    char text[24];
    const int count = static_cast<int>(std::to_chars(text, text + sizeof text, significant).ptr - text);
    if (count > precision) return false;
    std::memcpy(out.digits, text, static_cast<size_t>(count));
    out.count = count;
    out.pointPosition = count + zeros - power;
    return true;
}

// The digits of the finite non-zero `value` rounded at `precision` significant digits (ties away from zero).
DecimalDigits RoundedDigits(long double value, int precision, bool allowShortDecimal) {
    DecimalDigits number;
    const long double magnitude = std::fabs(value);
    if (allowShortDecimal && magnitude <= std::numeric_limits<double>::max()) {
        const double narrow = static_cast<double>(magnitude);
        if (narrow == magnitude && ShortDecimalDigits(narrow, precision, number)) return number;
    }
    number = ExpandDigits(value);
    RoundDigitsAt(number, precision);
    return number;
}

// The digit at `index` of the expansion, with the implied zeros on both sides.
char DigitAt(const DecimalDigits& number, int index) {
    if (index < 0 || index >= number.count) return '0';
    return number.digits[index];
}

// Integer part of the number (at least "0"), grouped in threes from the right by the thousands separator.
std::string GroupedIntegerPart(const DecimalDigits& number) {
    if (number.pointPosition <= 0) return "0";
    std::string grouped;
    for (int i = 0; i < number.pointPosition; ++i) {
        if (i > 0 && (number.pointPosition - i) % 3 == 0) grouped.push_back(kThousandsSeparator);
        grouped.push_back(DigitAt(number, i));
    }
    return grouped;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Skips a run of digits from `pos`; returns how many there were.
size_t SkipDigits(std::string_view text, size_t& pos) {
    const size_t start = pos;
    while (pos < text.size() && IsDigit(text[pos])) ++pos;
    return pos - start;
}

// sign? digits? ("." digits?)? (e sign? digits)? with at least one mantissa digit.
bool IsDecimalNumber(std::string_view text) {
    size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
    size_t mantissaDigits = SkipDigits(text, pos);
    if (pos < text.size() && text[pos] == kDecimalSeparator) {
        ++pos;
        mantissaDigits += SkipDigits(text, pos);
    }
    if (mantissaDigits == 0) return false;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
        if (SkipDigits(text, pos) == 0) return false;
    }
    return pos == text.size();
}

}  // namespace

std::string FormatNumber(int decimals, int width, long double value) {
    char buffer[kFixedTextRoom];
    char* const end = buffer + sizeof buffer;
    char* const start = FormatFixedQuickly(end, decimals > 0 ? decimals : 0, value);
    if (start == nullptr) return FormatNumberExact(decimals, width, value);
    std::string text(start, end);
    return width > 0 ? CutToWidth(text, width) : text;
}

char* FormatNumberTo(char* out, int decimals, long double value) {
    char buffer[kFixedTextRoom];
    char* const end = buffer + sizeof buffer;
    char* const start = FormatFixedQuickly(end, decimals > 0 ? decimals : 0, value);
    if (start != nullptr) return std::copy(start, end, out);
    const std::string text = FormatNumberExact(decimals, 0, value);
    if (text.size() > kNumberTextRoom) return nullptr;
    return std::copy(text.begin(), text.end(), out);
}

std::string FormatNumberExact(int decimals, int width, long double value) {
    std::string text;
    if (!std::isfinite(value) || std::fabs(value) >= kLargestFixed) {
        text = FormatGeneral(value, kGeneralDigitsOfDisplay);
    } else if (value == 0) {
        text.assign(1, '-');
    } else {
        const int places = decimals > 0 ? decimals : 0;
        DecimalDigits number = ExpandDigits(value);
        RoundDigitsAt(number, number.pointPosition + places);
        if (number.count == 0) {
            text.assign(1, '-');
        } else {
            if (value < 0) text.push_back('-');
            text += GroupedIntegerPart(number);
            if (places > 0) {
                text.push_back(kDecimalSeparator);
                for (int i = 0; i < places; ++i) text.push_back(DigitAt(number, number.pointPosition + i));
            }
        }
    }
    return width > 0 ? CutToWidth(text, width) : text;
}

namespace {

int GeneralPrecision(int significantDigits) {
    return significantDigits < 1 ? 1 : std::min(significantDigits, kExpansionDigits);
}

// The general text of a non-zero value, from its sign and its digits rounded at `precision`, written at `out`;
// returns the end of what was written.
char* GeneralLayout(char* out, bool negative, const DecimalDigits& number, int precision) {
    const auto put = [&out](const char* text, size_t length) {
        std::memcpy(out, text, length);
        out += length;
    };
    int count = number.count;
    while (count > 1 && number.digits[count - 1] == '0') --count;
    const char* const digits = number.digits;

    if (negative) *out++ = '-';
    const int point = number.pointPosition;
    if (point > precision || point < -3) {
        *out++ = digits[0];
        if (count > 1) {
            *out++ = kDecimalSeparator;
            put(digits + 1, static_cast<size_t>(count - 1));
        }
        *out++ = 'E';
        return std::to_chars(out, out + 8, point - 1).ptr;
    }
    if (point <= 0) {
        *out++ = '0';
        *out++ = kDecimalSeparator;
        out = std::fill_n(out, -point, '0');
        put(digits, static_cast<size_t>(count));
        return out;
    }
    if (count <= point) {  // a whole number: its digits, then the zeros up to the point
        put(digits, static_cast<size_t>(count));
        return std::fill_n(out, point - count, '0');
    }
    put(digits, static_cast<size_t>(point));
    *out++ = kDecimalSeparator;
    put(digits + point, static_cast<size_t>(count - point));
    return out;
}

// FormatGeneralTo, through a short decimal that reads back as the double where it gives the same text.
char* GeneralText(char* out, long double value, int significantDigits, bool allowShortDecimal) {
    if (std::isnan(value)) {
        std::memcpy(out, "NAN", 3);
        return out + 3;
    }
    if (std::isinf(value)) {
        if (value < 0) *out++ = '-';
        std::memcpy(out, "INF", 3);
        return out + 3;
    }
    if (value == 0) {
        *out++ = '0';
        return out;
    }
    const int precision = GeneralPrecision(significantDigits);
    return GeneralLayout(out, value < 0, RoundedDigits(value, precision, allowShortDecimal), precision);
}

}  // namespace

char* FormatGeneralTo(char* out, long double value, int significantDigits) {
    return GeneralText(out, value, significantDigits, true);
}

char* FormatDoubleGeneralTo(char* out, double value, int significantDigits) {
    if (value == 0) {
        *out++ = '0';
        return out;
    }
    const int precision = GeneralPrecision(significantDigits);
    DecimalDigits number;
    if (ShortDecimalDigits(std::fabs(value), precision, number))
        return GeneralLayout(out, value < 0, number, precision);
    return FormatGeneralTo(out, value, significantDigits);
}

std::string FormatGeneral(long double value, int significantDigits) {
    char text[kNumberTextRoom];
    return std::string(text, FormatGeneralTo(text, value, significantDigits));
}

std::string FormatGeneralExact(long double value, int significantDigits) {
    char text[kNumberTextRoom];
    return std::string(text, GeneralText(text, value, significantDigits, false));
}

int64_t RoundHalf(long double value) {
    if (!std::isfinite(value)) throw std::range_error("RoundHalf: value is not a finite number");
    // From 2^63 on the value is whole already.
    const long double rounded = std::fabs(value) < kTwoTo63 ? NearestPositiveTiesUp(value) : value;
    if (rounded >= kTwoTo63 || rounded < -kTwoTo63) throw std::range_error("RoundHalf: value outside 64-bit range");
    return static_cast<int64_t>(rounded);
}

std::string F3(long double value) {
    return FormatNumber(3, 0, value);
}

std::string CutToWidth(std::string_view s, int width) {
    return Utf8Left(s, width > 0 ? static_cast<size_t>(width) : 0);
}

bool ParseFloat(std::string_view text, double& out) {
    text = TrimBlanks(text);
    if (!IsDecimalNumber(text)) return false;
    if (text.front() == '+') text.remove_prefix(1);  // from_chars takes no plus sign
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

bool ParseInteger(std::string_view text, int32_t& out) {
    text = TrimBlanks(text);
    size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
    if (SkipDigits(text, pos) == 0 || pos != text.size()) return false;
    if (text.front() == '+') text.remove_prefix(1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}
