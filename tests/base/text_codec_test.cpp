// Tests of the Windows-1251 codec, UTF-8 character counting and Russian case folding.
#include "base/text_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

struct CodecCase {
    const char* cp1251;
    const char* utf8;
};

TEST(TextCodecTest, KnownCharacters) {
    const CodecCase cases[] = {
        {"Plain ASCII 0-9 `~", "Plain ASCII 0-9 `~"},
        {"\xD0\xE0\xF1\xF7\xE5\xF2", "Расчет"},
        {"\xC0\xDF\xE0\xFF", "АЯая"},
        {"\xA8\xB8", "Ёё"},
        {"\xB9 \x96\x97", "№ –—"},
        {"\x88\x99\xAB\xBB\xB0\xB1", "€™«»°±"},
        {"\xA5\xB4\xAA\xBA\xAF\xBF\xB2\xB3\xA1\xA2", "ҐґЄєЇїІіЎў"},
        {"\x80\x90\x8A\x9A", "ЂђЉљ"},
        {"\xA0", "\u00A0"},
    };
    for (const CodecCase& c : cases) {
        const std::string bytes(c.cp1251);
        const std::string utf8(c.utf8);
        EXPECT_EQ(Cp1251ToUtf8(bytes), utf8) << c.utf8;
        EXPECT_EQ(Utf8ToCp1251(utf8), bytes) << c.utf8;
    }
    const std::string withZero("a\0b", 3);  // a zero byte is text like any other
    EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(withZero)), withZero);
}

TEST(TextCodecTest, EveryDefinedByteSurvivesTheRoundTrip) {
    for (int byte = 0; byte < 256; ++byte) {
        if (byte == 0x98) continue;
        const std::string one(1, static_cast<char>(byte));
        const std::string utf8 = Cp1251ToUtf8(one);
        EXPECT_EQ(Utf8Left(utf8, 1), utf8) << byte;  // one character
        EXPECT_EQ(Utf8ToCp1251(utf8), one) << byte;
    }
}

TEST(TextCodecTest, UndefinedByteBecomesReplacementCharacter) {
    EXPECT_EQ(Cp1251ToUtf8("a\x98z"), "a\uFFFDz");
    EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8("a\x98z")), "a?z");  // written back as "?", never as 0x98
}

TEST(TextCodecTest, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    const CodecCase cases[] = {
        {"?", "日"}, {"?", "😀"}, {"caf?", "café"}, {"?", "\uFFFD"}, {"x?y", "x\u0098y"}, {"\xC0?", "Аǅ"},
    };
    for (const CodecCase& c : cases) EXPECT_EQ(Utf8ToCp1251(c.utf8), c.cp1251) << c.utf8;
}

TEST(TextCodecTest, MalformedUtf8BecomesQuestionMarks) {
    const CodecCase cases[] = {
        {"?", "\xFF"},
        {"a?b",
         "a\x80"
         "b"},
        {"a?", "a\xD0"},  // cut off at the end
        {"?A",
         "\xE2\x82"
         "A"},                         // one mark for the whole broken piece
        {"??", "\xC0\xAF"},            // overlong form
        {"???", "\xED\xA0\x80"},       // surrogate
        {"????", "\xF4\x90\x80\x80"},  // above U+10FFFF
        {"?\xD0",
         "\xF0\x9F\x98"
         "Р"},  // broken four-byte piece before a good character
        {"??", "\xC1\xBF"},
    };
    for (const CodecCase& c : cases) {
        EXPECT_EQ(Utf8ToCp1251(c.utf8), c.cp1251) << c.cp1251;
        // one byte per character: the text has exactly as many characters as bytes come out
        const size_t bytes = std::string(c.cp1251).size();
        EXPECT_EQ(Utf8Left(c.utf8, bytes), c.utf8) << c.cp1251;
        EXPECT_NE(Utf8Left(c.utf8, bytes - 1), c.utf8) << c.cp1251;
    }
}

// Blanks are the bytes up to 32; a fixed-width cell's padding of spaces is skipped eight bytes at a time, so paddings
// of every length, mixed with other blanks, behind texts with long runs of spaces inside and high bytes at their ends,
// must trim alike.
TEST(TextCodecTest, TrimBlanksDropsEveryBlankAtBothEnds) {
    const std::string bodies[] = {"",
                                  "x",
                                  "Дом 1",
                                  "\xFF",
                                  "!",
                                  "a b",
                                  std::string("a\0b", 3),
                                  std::string("a").append(9, ' ') + "b",
                                  std::string("Узел").append(16, ' ') + "7"};
    const std::string blanks[] = {" ", "\t", std::string(1, '\0'), "\x1F", "\r\n"};
    for (const std::string& body : bodies) {
        for (size_t length = 0; length < 20; ++length) {
            for (const std::string& other : blanks) {
                std::string padding(length, ' ');
                if (length > 0) padding.replace(length / 2, std::min(other.size(), length - length / 2), other);
                for (const std::string& text :
                     {body + padding, padding + body + padding, other + body + std::string(length, ' ')}) {
                    EXPECT_EQ(TrimBlanks(text), body) << "'" << text << "'";
                }
            }
        }
    }
}

TEST(Utf8Test, Left) {
    EXPECT_EQ(Utf8Left("Узел №5 😀", 8), "Узел №5 ");
    EXPECT_EQ(Utf8Left("Узел №5 😀", 9), "Узел №5 😀");
    EXPECT_EQ(Utf8Left("Расчет", 3), "Рас");
    EXPECT_EQ(Utf8Left("Расчет", 0), "");
    EXPECT_EQ(Utf8Left("Расчет", 100), "Расчет");
    EXPECT_EQ(Utf8Left("a😀b", 2), "a😀");
    EXPECT_EQ(Utf8Left("a\xE2\x82"
                       "b",
                       2),
              "a\xE2\x82");  // a broken piece is one character, kept as it is
}

TEST(Utf8Test, UpperCase) {
    const CodecCase cases[] = {
        {"ABCXYZ 123", "abcXYZ 123"},
        {"РАСЧЁТ", "расчёт"},
        {"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", "абвгдеёжзийклмнопрстуфхцчшщъыьэюя"},
        {"ҐЇЄІЎЂЉЊЋЌЏЈЅ", "ґїєіўђљњћќџјѕ"},
        {"NAPORP11", "naporp11"},
        {"ß µ № €", "ß µ № €"},
        {"A\xFF"
         "B",
         "a\xFF"
         "b"},
    };
    for (const CodecCase& c : cases) EXPECT_EQ(Utf8ToUpper(c.utf8), c.cp1251) << c.utf8;
}

TEST(Utf8Test, EqualityIgnoresCase) {
    EXPECT_TRUE(EqualsIgnoreCase("uz1", "UZ1"));
    EXPECT_TRUE(EqualsIgnoreCase("Ёлка", "ёЛКА"));
    EXPECT_TRUE(EqualsIgnoreCase("", ""));
    EXPECT_FALSE(EqualsIgnoreCase("uz1", "uz2"));
    EXPECT_FALSE(EqualsIgnoreCase("uz1", "uz1 "));
    EXPECT_FALSE(EqualsIgnoreCase("е", "ё"));
    EXPECT_FALSE(EqualsIgnoreCase("\xFF", "\xFE"));
    EXPECT_FALSE(EqualsIgnoreCase("\xE2\x82", "\xE2\x83"));
}

TEST(Utf8Test, OrderFollowsTheAlphabet) {
    // each text sorts before the next one
    const char* ordered[] = {"",      "1",   "A",    "abc", "ABCD", "b",   "Z", "а",   "Б",
                             "вагон", "Ель", "ель2", "ёж",  "Ёжик", "жук", "Я", "\xFF"};
    for (size_t i = 0; i + 1 < std::size(ordered); ++i) {
        EXPECT_LT(CompareIgnoreCase(ordered[i], ordered[i + 1]), 0) << ordered[i] << " < " << ordered[i + 1];
        EXPECT_GT(CompareIgnoreCase(ordered[i + 1], ordered[i]), 0) << ordered[i + 1] << " > " << ordered[i];
    }
}

}  // namespace
