// Tests of the display format, the general format, the rounding of stored results and the number parsers.
#include "model/number_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <iterator>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr long double kInf = std::numeric_limits<long double>::infinity();
constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();

struct FormatCase {
    int decimals;
    int width;
    long double value;
    const char* expected;
};

TEST(FormatNumberTest, DisplayFormat) {
    const FormatCase cases[] = {
        // grouping, decimals, trailing zeros
        {3, 0, 1234567.891L, "1`234`567.891"},
        {3, 0, 0.5L, "0.500"},
        {0, 0, 1234, "1`234"},
        {9, 0, 1.234567L, "1.234567000"},
        {9, 0, 1.234567, "1.234567000"},  // a stored double
        {3, 0, 123, "123.000"},
        {3, 0, 123456, "123`456.000"},
        {3, 0, -1234.5L, "-1`234.500"},
        {0, 0, 100000000000000000.0L, "100`000`000`000`000`000"},
        {3, 0, 1234567890123456.0L, "1`234`567`890`123`456.000"},
        // ties go away from zero on the decimal expansion
        {3, 0, -42.0625L, "-42.063"},
        {0, 0, 2.5L, "3"},
        {0, 0, -2.5L, "-3"},
        {0, 0, 0.5L, "1"},
        {3, 0, 0.0005L, "0.001"},
        {3, 0, -0.0005L, "-0.001"},
        {3, 0, 999.9995L, "1`000.000"},  // binary value lies just below the tie; 18 digits make it a tie
        {2, 0, 2.675L, "2.68"},
        {3, 0, 0.0004999L, "-"},
        {2, 0, 0.996L, "1.00"},
        // zero and what rounds to zero
        {3, 0, 0, "-"},
        {3, 0, -0.0L, "-"},
        {3, 0, 0.0004L, "-"},
        {3, 0, -0.0004L, "-"},
        {0, 0, 0.4L, "-"},
        {3, 0, 1e-30L, "-"},
        {9, 0, 4e-10L, "-"},
        // no decimals for zero or fewer
        {-2, 0, 2.5L, "3"},
        {0, 0, 7.25L, "7"},
        // width cuts, never pads
        {3, 4, 1234.5L, "1`23"},
        {3, 100, 1234.5L, "1`234.500"},
        {3, 9, 1234.5L, "1`234.500"},
        {3, 1, 0, "-"},
        // too large or not finite: general format with 15 digits
        {3, 0, 1e18L, "1E18"},
        {3, 0, 1e20L, "1E20"},
        {3, 0, 1.5e20L, "1.5E20"},
        {3, 0, -1e20L, "-1E20"},
        {3, 0, 123456789012345678901.0L, "1.23456789012346E20"},
        {3, 0, kInf, "INF"},
        {3, 0, -kInf, "-INF"},
        {3, 0, kNaN, "NAN"},
        {3, 2, -kInf, "-I"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(FormatNumber(c.decimals, c.width, c.value), c.expected)
            << "decimals " << c.decimals << ", width " << c.width << ", value " << static_cast<double>(c.value);
        if (c.width != 0) continue;
        char room[kNumberTextRoom];
        char* end = FormatNumberTo(room, c.decimals, c.value);
        ASSERT_NE(end, nullptr) << c.expected;
        EXPECT_EQ(std::string(room, end), c.expected);
    }
}

// A text longer than the room is refused whole, nothing written past it.
TEST(FormatNumberTest, TextLongerThanTheRoomIsRefused) {
    char room[kNumberTextRoom + 8];
    std::fill(std::begin(room), std::end(room), '#');
    EXPECT_EQ(FormatNumberTo(room, 70, 1.5L), nullptr);  // "1." and 70 digits
    EXPECT_EQ(std::count(std::begin(room), std::end(room), '#'), static_cast<long>(std::size(room)));
    char* end = FormatNumberTo(room, 61, 1.5L);  // 63 characters fit
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(std::string(room, end), FormatNumber(61, 0, 1.5L));
}

// Values for the comparison of FormatNumber with its full-expansion reference, drawn from a fixed seed.
class FormatSamples {
public:
    // A long double with a full random 64-bit mantissa between about 1e-13 and 1e19, of either sign.
    long double anyExtended() {
        return withRandomSign(std::ldexp(static_cast<long double>(next() | kTopBit), exponent()));
    }
    // The same for a stored double: its 53-bit mantissa widened.
    long double anyDouble() {
        return withRandomSign(static_cast<double>(std::ldexp(static_cast<long double>(next() | kTopBit), exponent())));
    }
    // Near the decimal tie m + 1/2 at `places`: the tie itself as a long double or as a double, moved by a few
    // or a few hundred units of the last place, where the 18-digit expansion decides the side.
    long double nearTie(int places) {
        const long double tie = (static_cast<long double>(below(kMaxUnits >> below(48))) + 0.5L) / Power(places);
        long double value = next() % 2 == 0 ? tie : static_cast<double>(tie);
        const int steps = next() % 2 == 0 ? static_cast<int>(below(7)) - 3 : static_cast<int>(below(401)) - 200;
        const long double toward = steps < 0 ? 0.0L : std::numeric_limits<long double>::infinity();
        for (int i = 0; i < std::abs(steps); ++i) value = std::nextafter(value, toward);
        return withRandomSign(value);
    }
    // Whole numbers of any size below 1e18.
    long double integer() {
        return withRandomSign(static_cast<long double>(below(1000000000000000000ULL >> below(60))));
    }
    // Subnormal doubles and long doubles.
    long double subnormal() {
        const long double value =
            next() % 2 == 0 ? static_cast<long double>(std::numeric_limits<double>::denorm_min()) * below(1000)
                            : std::numeric_limits<long double>::denorm_min() * below(1000);
        return withRandomSign(value);
    }
    uint64_t below(uint64_t bound) { return bound == 0 ? 0 : next() % bound; }

private:
    static constexpr uint64_t kTopBit = uint64_t{1} << 63;
    static constexpr uint64_t kMaxUnits = 100000000000000ULL;  // the ties go up to 1e14 units
    static long double Power(int places) { return std::pow(10.0L, static_cast<long double>(places)); }
    int exponent() { return static_cast<int>(below(107)) - 107; }  // 2^-44 .. 2^63 times the mantissa / 2^63
    long double withRandomSign(long double value) { return next() % 2 == 0 ? value : -value; }
    uint64_t next() { return engine_(); }
    std::mt19937_64 engine_{20240611};
};

// The quick integer path of FormatNumber must give exactly the bytes of the full expansion: random values of
// every kind at the decimals in use and a few more, with extra weight on the neighbourhood of decimal ties.
TEST(FormatNumberTest, SameTextAsTheFullExpansion) {
    FormatSamples samples;
    const int decimalsInUse[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1, 12, 17, 18, 19};
    int mismatches = 0;
    for (int i = 0; i < 600000 && mismatches < 10; ++i) {
        const int decimals = decimalsInUse[samples.below(std::size(decimalsInUse))];
        long double value = 0;
        switch (samples.below(8)) {
            case 0:
                value = samples.anyExtended();
                break;
            case 1:
                value = samples.anyDouble();
                break;
            case 2:
                value = samples.integer();
                break;
            case 3:
                value = samples.subnormal();
                break;
            default:
                value = samples.nearTie(decimals < 0 ? 0 : std::min(decimals, 9));
                break;
        }
        const std::string quick = FormatNumber(decimals, 0, value);
        const std::string exact = FormatNumberExact(decimals, 0, value);
        char room[kNumberTextRoom];
        char* end = FormatNumberTo(room, decimals, value);
        if (quick != exact || end == nullptr || std::string(room, end) != exact) {
            ++mismatches;
            ADD_FAILURE() << "decimals " << decimals << ", value " << std::setprecision(21) << value << ": quick "
                          << quick << ", exact " << exact;
        }
    }
}

// The GUI library switches the C locale to the user's; a comma locale must not change the program's texts.
TEST(FormatNumberTest, IndependentOfTheProcessLocale) {
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    const char* commaLocale = nullptr;
    for (const char* name : {"ru_RU.UTF-8", "ru_RU.utf8", "de_DE.UTF-8", "de_DE.utf8"}) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            commaLocale = name;
            break;
        }
    }
    if (commaLocale == nullptr) GTEST_SKIP() << "no locale with a decimal comma is installed";
    const std::string text = FormatNumber(3, 0, -1234.5625L);
    const std::string general = FormatGeneral(2.0L / 3.0L, 15);
    double parsed = 0;
    const bool ok = ParseFloat("1.25", parsed);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(text, "-1`234.563") << commaLocale;
    EXPECT_EQ(general, "0.666666666666667") << commaLocale;
    EXPECT_TRUE(ok);
    EXPECT_EQ(parsed, 1.25);
}

struct GeneralCase {
    long double value;
    const char* expected;
};

TEST(FormatGeneralTest, FifteenSignificantDigits) {
    const GeneralCase cases[] = {
        {0, "0"},
        {-0.0L, "0"},
        {1, "1"},
        {-7, "-7"},
        {1234.5L, "1234.5"},
        {2.0L / 3.0L, "0.666666666666667"},
        {-2.0L / 3.0L, "-0.666666666666667"},
        {2.0 / 3.0, "0.666666666666667"},
        {0.1, "0.1"},  // stored doubles come back as they were typed
        {0.1L, "0.1"},
        {1.1, "1.1"},
        {100.35, "100.35"},
        {-0.00012L, "-0.00012"},
        {0.0001L, "0.0001"},
        {0.00001L, "1E-5"},
        {1.23456789e-7L, "1.23456789E-7"},
        {123456789012345.0L, "123456789012345"},
        {1e15L, "1E15"},
        {999999999999999.9L, "1E15"},
        {1e20L, "1E20"},
        {1.5e20L, "1.5E20"},
        {-2.5e-300L, "-2.5E-300"},
        {1.23456789012345678L, "1.23456789012346"},
        {kInf, "INF"},
        {-kInf, "-INF"},
        {kNaN, "NAN"},
    };
    for (const GeneralCase& c : cases) {
        EXPECT_EQ(FormatGeneral(c.value, 15), c.expected) << static_cast<double>(c.value);
    }
}

// Values a double holds are expanded by a quicker route than the other long doubles: their 18 digits must be the
// ones printf gives. Two different texts of 18 significant digits never read back as the same long double.
TEST(FormatGeneralTest, DoublesExpandAsPrintfExpandsThem) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-300, 300);
    std::vector<double> values = {0.1,
                                  1e15,
                                  999999999999999.5,
                                  9.99999999999999949e-5,
                                  0.30000000000000004,
                                  5e-324,
                                  1.7976931348623157e308,
                                  -1e100,
                                  123456789012345678.0};
    for (int i = 0; i < 20000; ++i) {
        const double v = mantissa(random) * std::pow(10.0, exponent(random) / 10);
        values.push_back(v);
        values.push_back(static_cast<double>(RoundDecimals(3, v)));
        values.push_back(std::ldexp(static_cast<double>(random() >> 11), exponent(random) / 5));
    }
    for (double v : values) {
        char printed[64];
        std::snprintf(printed, sizeof printed, "%.17Le", static_cast<long double>(v));
        EXPECT_EQ(std::strtold(FormatGeneral(v, 18).c_str(), nullptr), std::strtold(printed, nullptr))
            << std::hexfloat << v << " " << FormatGeneral(v, 18) << " " << printed;
    }
}

// A double that a short decimal reads back as takes that decimal instead of the 18-digit expansion: the text must be
// the expansion's at every precision, near powers of ten, at the ends of the range and for neighbours of decimals.
TEST(FormatGeneralTest, ShortDecimalsGiveTheExpansionsText) {
    std::mt19937_64 random(11);
    std::vector<double> values = {1e-8,
                                  9.99999999999999e-9,
                                  1e15,
                                  999999999999999.0,
                                  999999999999999.5,
                                  0.1,
                                  0.3,
                                  1e22,
                                  1e23,
                                  2.5,
                                  -0.5,
                                  100.35,
                                  123456789012345.0,
                                  1.7976931348623157e308,
                                  2.2250738585072014e-308,
                                  4.9e-324,
                                  1e-310};
    std::uniform_int_distribution<int> digits(1, 17), places(0, 22), exponent(-330, 330);
    for (int i = 0; i < 3000; ++i) {
        const double decimal = static_cast<double>(random() % static_cast<uint64_t>(std::pow(10.0, digits(random)))) /
                               std::pow(10.0, places(random));
        values.insert(values.end(), {decimal, -decimal, std::nextafter(decimal, 1e300), std::nextafter(decimal, -1e300),
                                     std::bit_cast<double>(random()), decimal * std::pow(10.0, exponent(random) / 10)});
    }
    for (double v : values) {
        for (int precision = 1; precision <= 18; ++precision) {
            const std::string exact = FormatGeneralExact(v, precision);
            ASSERT_EQ(FormatGeneral(v, precision), exact) << std::hexfloat << v << " at " << precision;
            char room[kNumberTextRoom];
            ASSERT_EQ(std::string(room, FormatDoubleGeneralTo(room, v, precision)), exact)
                << std::hexfloat << v << " at " << precision;
        }
    }
}

TEST(FormatGeneralTest, OtherPrecisions) {
    EXPECT_EQ(FormatGeneral(2.0L / 3.0L, 3), "0.667");
    EXPECT_EQ(FormatGeneral(12345.0L, 3), "1.23E4");
    EXPECT_EQ(FormatGeneral(999.0L, 3), "999");
    EXPECT_EQ(FormatGeneral(9999.0L, 3), "1E4");
    EXPECT_EQ(FormatGeneral(2.0L / 3.0L, 18), "0.666666666666666667");
}

struct RoundCase {
    int decimals;
    long double value;
    long double expected;
};

TEST(RoundDecimalsTest, PositiveTiesUpNegativeTiesToEven) {
    const RoundCase cases[] = {
        {3, 1.23456L, 1.235L}, {2, 0.125L, 0.13L},
        {2, 0.375L, 0.38L},    {2, -0.125L, -0.12L},
        {2, -0.375L, -0.38L},  {3, -42.0625L, -42.062L},
        {3, 1.9996L, 2},       {3, -1.9996L, -2},
        {0, 2.5L, 3},          {0, -2.5L, -2},
        {0, -3.5L, -3},  // the tie is decided on the fraction alone: -0.5 goes to the even 0
        {3, 0.0004L, 0},       {9, 0.0123456789012L, 0.012345679L},
        {3, 17, 17},
    };
    for (const RoundCase& c : cases) {
        const long double result = RoundDecimals(c.decimals, c.value);
        // Stored values are doubles: the rounded result must land on the double of the expected value.
        EXPECT_EQ(static_cast<double>(result), static_cast<double>(c.expected))
            << "decimals " << c.decimals << ", value " << static_cast<double>(c.value);
        EXPECT_NEAR(static_cast<double>(result), static_cast<double>(c.expected), 1e-15);
    }
}

TEST(RoundDecimalsTest, IntegerPartKeepsItsPrecision) {
    const long double large = 1e15L + 0.125L;
    // 0.125 is a positive tie: 0.13, not 0.12, while the long integer part stays whole
    EXPECT_NEAR(static_cast<double>((RoundDecimals(2, large) - 1e15L) * 100), 13.0, 0.01);
    EXPECT_EQ(RoundDecimals(3, 123456789012345678.0L), 123456789012345678.0L);
}

TEST(RoundDecimalsTest, UnusualArguments) {
    EXPECT_TRUE(std::isnan(RoundDecimals(3, kNaN)));
    EXPECT_EQ(RoundDecimals(3, kInf), kInf);
    EXPECT_EQ(RoundDecimals(3, -kInf), -kInf);
    EXPECT_EQ(RoundDecimals(3, 1e30L), 1e30L);         // beyond 64 bits: nothing to round
    EXPECT_EQ(RoundDecimals(40, 0.123L), 0.123L);      // scale too fine to matter
    EXPECT_EQ(RoundDecimals(-1, 12.75L), 12.0L);       // negative decimals keep the integer part
    EXPECT_EQ(RoundDecimals(-5000, -12.75L), -12.0L);  // and never divide by a vanished power
    EXPECT_FALSE(std::signbit(RoundDecimals(3, -0.0L)));  // a rounded -0 is 0
    EXPECT_TRUE(std::signbit(RoundDecimals(-1, -0.0L)));  // but the integer part of -0 is -0
}

TEST(RoundHalfTest, Ties) {
    const struct {
        long double value;
        int64_t expected;
    } cases[] = {
        {0, 0},
        {0.5L, 1},
        {1.5L, 2},
        {2.5L, 3},
        {3.5L, 4},
        {-0.5L, 0},
        {-1.5L, -2},
        {-2.5L, -2},
        {-3.5L, -4},
        {2.4999L, 2},
        {2.5001L, 3},
        {-2.6L, -3},
        {-2.4L, -2},
        {0.49999L, 0},
        {-9223372036854775808.0L, std::numeric_limits<int64_t>::min()},
        {9223372036854775806.5L, 9223372036854775807LL},
    };
    for (const auto& c : cases) EXPECT_EQ(RoundHalf(c.value), c.expected) << static_cast<double>(c.value);
}

// The rounding read literally: std::trunc, the fraction compared with one half, std::fmod for the parity.
int64_t ReferenceRoundHalf(long double value) {
    const long double whole = std::trunc(value);
    const long double fraction = value - whole;
    long double rounded = whole;
    if (fraction >= 0.5L)
        rounded = whole + 1;
    else if (fraction < -0.5L)
        rounded = whole - 1;
    else if (fraction == -0.5L && std::fmod(whole, 2.0L) != 0)
        rounded = whole - 1;
    return static_cast<int64_t>(rounded);
}

long double ReferenceRoundDecimals(int decimals, long double value) {
    if (!std::isfinite(value)) return value;
    const long double whole = std::trunc(value);
    if (decimals < 0) return whole;
    const long double scale = std::pow(10.0L, static_cast<long double>(decimals));
    const long double scaled = (value - whole) * scale;
    if (!(std::fabs(scaled) < 4611686018427387904.0L)) return value;
    return whole + static_cast<long double>(ReferenceRoundHalf(scaled)) / scale;
}

// Same value and same sign of zero, or both NaN.
bool SameLongDouble(long double a, long double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

// The quick rounding (no FPU control-word switches) must give exactly what the literal reading gives.
TEST(RoundDecimalsTest, SameResultAsTheLiteralReading) {
    FormatSamples samples;
    const int decimalsInUse[] = {0, 1, 2, 3, 4, 5, 6, 9, -1, 12, 17, 18, 19, 25};
    int mismatches = 0;
    for (int i = 0; i < 400000 && mismatches < 10; ++i) {
        const int decimals = decimalsInUse[samples.below(std::size(decimalsInUse))];
        long double value = 0;
        switch (samples.below(6)) {
            case 0:
                value = samples.anyExtended();
                break;
            case 1:
                value = samples.anyDouble();
                break;
            case 2:
                value = samples.integer() + (samples.below(2) == 0 ? 0.5L : -0.5L);
                break;
            case 3:
                value = samples.subnormal();
                break;
            default:
                value = samples.nearTie(decimals < 0 ? 0 : std::min(decimals, 9));
                break;
        }
        const long double quick = RoundDecimals(decimals, value);
        const long double literal = ReferenceRoundDecimals(decimals, value);
        if (!SameLongDouble(quick, literal)) {
            ++mismatches;
            ADD_FAILURE() << "decimals " << decimals << ", value " << std::setprecision(21) << value << ": quick "
                          << quick << ", literal " << literal;
        }
        const long double whole = std::fabs(value) < 4e18L ? value : 0.25L;
        if (RoundHalf(whole) != ReferenceRoundHalf(whole)) {
            ++mismatches;
            ADD_FAILURE() << "RoundHalf of " << std::setprecision(21) << whole;
        }
    }
    for (long double edge : {0.0L, -0.0L, -0.3L, 0.3L, 4611686018427387903.5L, -4611686018427387903.5L,
                             9223372036854775806.5L, -9223372036854775807.5L, 1e19L, -1e19L}) {
        for (int decimals : {-1, 0, 3}) {
            EXPECT_TRUE(SameLongDouble(RoundDecimals(decimals, edge), ReferenceRoundDecimals(decimals, edge)))
                << decimals << " " << std::setprecision(21) << edge;
        }
    }
}

TEST(RoundHalfTest, OutOfRangeIsReported) {
    for (long double value : {kNaN, kInf, -kInf, 1e19L, -1e19L, 9223372036854775807.5L}) {
        EXPECT_THROW(RoundHalf(value), std::range_error) << static_cast<double>(value);
    }
}

TEST(CutToWidthTest, CountsCharactersNotBytes) {
    EXPECT_EQ(CutToWidth("Расчет", 3), "Рас");
    EXPECT_EQ(CutToWidth("Расчет", 6), "Расчет");
    EXPECT_EQ(CutToWidth("Расчет", 7), "Расчет");
    EXPECT_EQ(CutToWidth("abc", 2), "ab");
    EXPECT_EQ(CutToWidth("abc", 0), "");
    EXPECT_EQ(CutToWidth("", 4), "");
}

TEST(ParseFloatTest, AcceptsDecimalNumbers) {
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"1.5", 1.5},       {" -2.25 ", -2.25},
        {"+3", 3},          {"1e3", 1000},
        {"1.5E-3", 0.0015}, {".5", 0.5},
        {"5.", 5},          {"\t7\r\n", 7},
        {"0", 0},           {"-0", 0},
        {"0.1", 0.1},       {"1e+2", 100},
        {"007.50", 7.5},    {"-1.7976931348623157e308", -1.7976931348623157e308},
    };
    for (const auto& c : cases) {
        double value = -99;
        EXPECT_TRUE(ParseFloat(c.text, value)) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
    }
}

TEST(ParseFloatTest, RejectsEverythingElse) {
    for (const char* text : {"",    "   ",   "1,5",   "1.5.2", "abc", "1e",   "e5",  "+-1", "inf", "nan", "0x10",
                             "1 2", "1e400", "1`000", ".",     "-",   "1.5x", "--1", "1e+", "1.e", "١"}) {
        double value = -99;
        EXPECT_FALSE(ParseFloat(text, value)) << '"' << text << '"';
        EXPECT_EQ(value, -99) << "untouched on failure: " << text;
    }
}

TEST(ParseIntegerTest, AcceptsThirtyTwoBitIntegers) {
    const struct {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"42", 42},   {" -17 ", -17}, {"+5", 5}, {"0", 0}, {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
        {"0012", 12},
    };
    for (const auto& c : cases) {
        int32_t value = -99;
        EXPECT_TRUE(ParseInteger(c.text, value)) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
    }
}

TEST(ParseIntegerTest, RejectsEverythingElse) {
    for (const char* text : {"", "  ", "2147483648", "-2147483649", "99999999999999999999", "1.0", "1e3", "12a", "+",
                             "-", "- 1", "1 2", "+-3", "0x1F"}) {
        int32_t value = -99;
        EXPECT_FALSE(ParseInteger(text, value)) << '"' << text << '"';
        EXPECT_EQ(value, -99) << "untouched on failure: " << text;
    }
}

}  // namespace
