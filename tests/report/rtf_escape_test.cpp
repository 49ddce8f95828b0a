// Escaping of cell texts for RTF.
#include "report/rtf_escape.h"

#include <gtest/gtest.h>

namespace {

TEST(RtfEscape, EscapesEverythingThatCouldBreakTheDocument) {
    struct Case {
        const char* text;
        const char* rtf;
    };
    const Case cases[] = {
        {"", ""},
        {"1`234.500", "1`234.500"},
        {"a{b}c\\d", "a\\{b\\}c\\\\d"},
        {"}}}{", "\\}\\}\\}\\{"},
        {"\\par", "\\\\par"},
        {"Баня", "\\'c1\\'e0\\'ed\\'ff"},
        {"ё№", "\\'b8\\'b9"},
        {"λ=0.025", "\\u955?=0.025"},
        {"€", "\\'88"},
        {"a\tb\nc\rd\x01", "a\\tab b\\line cd"},
        {"\xF0\x9F\x98\x80", "\\u-10179?\\u-8704?"},  // beyond the basic plane: a surrogate pair
        {"bad\xC3(", "bad?("},
        {"\xED\xA0\x80", "???"},  // an encoded surrogate is malformed, byte by byte
    };
    for (const Case& c : cases) EXPECT_EQ(RtfEscape(c.text), c.rtf) << c.text;
}

}  // namespace
