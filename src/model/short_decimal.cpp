// Short plain decimals read by one exact division.
#include "model/short_decimal.h"

#include <cstdint>

namespace {

constexpr int kMaxSignificantDigits = 15;  // below 2^53: every such whole number is an exact double
constexpr int kMaxFractionDigits = 22;     // 10^22 is the largest power of ten a double holds exactly
constexpr double kPowersOfTen[kMaxFractionDigits + 1] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace

// "-0.207" gives negative, whole 207 and fraction 3, so out is -(207 / 1e3).
bool ParseShortDecimal(std::string_view text, double& out) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    uint64_t whole = 0;
    int digits = 0, significant = 0, fraction = 0;
    bool point = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            whole = whole * 10 + static_cast<uint64_t>(c - '0');
            ++digits;
            // Leading zeros do not count: "0.000123" has 3 significant digits. The limit of 15
            // also keeps whole far below 2^64.
            if (whole != 0) ++significant;
            if (point) ++fraction;
            if (significant > kMaxSignificantDigits || fraction > kMaxFractionDigits) return false;
        } else if ((c == '.' || c == ',') && !point && digits > 0) {
            point = true;
        } else {
            return false;
        }
    }
    // Empty text and a lone "-" have no digits and fail.
    if (digits == 0 || (point && fraction == 0)) return false;
    const double exact = static_cast<double>(whole);
    const double magnitude = fraction == 0 ? exact : exact / kPowersOfTen[fraction];
    out = negative ? -magnitude : magnitude;
    return true;
}
