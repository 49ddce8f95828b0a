// ParseShortDecimal: the quick reading gives the full parser's bits or declines.
#include "model/short_decimal.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>

#include "model/number_format.h"

namespace {

// What the full parser reads, a comma taken as a point as the scheme reader takes it.
bool ParsedInFull(std::string text, double& out) {
    for (char& c : text)
        if (c == ',') c = '.';
    return ParseFloat(text, out);
}

void ExpectSameAsFullParser(const std::string& text) {
    double quick = 0, full = 0;
    if (!ParseShortDecimal(text, quick)) return;
    ASSERT_TRUE(ParsedInFull(text, full)) << "'" << text << "'";
    EXPECT_EQ(std::bit_cast<uint64_t>(quick), std::bit_cast<uint64_t>(full)) << "'" << text << "'";
}

TEST(ShortDecimal, ReadsWhatItTakesAsTheFullParserDoes) {
    struct Case {
        const char* text;
        bool quick;  // read by the quick path
    };
    const Case cases[] = {
        {"0", true},
        {"-0", true},  // negative zero keeps its sign
        {"-0.0", true},
        {"7", true},
        {"12,5", true},
        {"0.1", true},
        {"0.207", true},
        {"-98765.4321", true},
        {"000123.4500", true},
        {"123456789012345", true},             // 15 significant digits
        {"0.666666666666667", true},           // 15 significant digits after a zero
        {"0.0000000000000000000001", true},    // 22 fraction digits
        {"1234567890123456", false},           // 16 significant digits
        {"0.00000000000000000000001", false},  // 23 fraction digits
        {"9007199254740993", false},           // beyond the exact whole numbers of a double
        {"1E5", false},
        {"+1", false},
        {".5", false},
        {"5.", false},
        {"1,2,3", false},
        {"1.2.3", false},
        {"-", false},
        {"", false},
        {"1 2", false},
        {"NAN", false},
    };
    for (const Case& c : cases) {
        double out = 42;
        EXPECT_EQ(ParseShortDecimal(c.text, out), c.quick) << "'" << c.text << "'";
        if (!c.quick) {
            EXPECT_EQ(out, 42) << "'" << c.text << "' changed the value it declined";
        }
        ExpectSameAsFullParser(c.text);
    }
}

// Texts of digits with a point, a comma, a sign or an exponent here and there: whatever the quick path reads, the
// full parser reads to the same bits.
TEST(ShortDecimal, RandomTextsReadAsTheFullParserReads) {
    std::mt19937_64 random(5);
    const std::string others = ".,-+e";
    for (int i = 0; i < 200000; ++i) {
        std::string text;
        const int length = 1 + static_cast<int>(random() % 24);
        for (int j = 0; j < length; ++j)
            text += random() % 10 == 0 ? others[random() % others.size()] : static_cast<char>('0' + random() % 10);
        ExpectSameAsFullParser(text);
    }
}

}  // namespace
