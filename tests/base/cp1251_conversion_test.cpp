// Tests of the conversion of the calculation text into Windows-1251: the same bytes as the general converter.
#include "base/cp1251_conversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "base/text_codec.h"

namespace {

using Converter = char* (*)(std::string_view, char*);

struct NamedConverter {
    const char* name;
    Converter convert;
};

const NamedConverter kConverters[] = {{"ConvertToCp1251", ConvertToCp1251},
                                      {"ConvertToCp1251Plain", ConvertToCp1251Plain}};

// The converted bytes, written into a buffer of exactly utf8.size() bytes (the sanitizer builds catch any write
// beyond it).
std::string Converted(Converter convert, std::string_view utf8) {
    std::vector<char> buffer(utf8.size());
    char* end = convert(utf8, buffer.data());
    return std::string(buffer.data(), end);
}

// Pieces of text: ASCII, Russian letters, other characters of the code page, characters it lacks, malformed
// UTF-8 (lone continuations, cut sequences, overlong forms, bytes never used in UTF-8).
const char* const kFragments[] = {
    "a",
    "Z",
    "7",
    " ",
    "=",
    "\r\n",
    "0.380",
    "(м/c)",
    "А",
    "я",
    "п",
    "р",
    "Ж",
    "Ё",
    "ё",
    "Ђ",
    "ѐ",
    "ѿ",
    "№",
    "—",
    "…",
    "€",
    "™",
    "«",
    "»",
    "é",
    "中",
    "\xF0\x9F\x98\x80",
    "\xD0",
    "\xD1",
    "\xE2",
    "\x84",
    "\x90",
    "\xBF",
    "\xFF",
    "\xC0\x80",
    "\xE2\x84",
    "\xED\xA0\x80",
    "\xF4\x90\x80\x80",
    "Расход воды по подающему трубопроводу gp=",
};

TEST(Cp1251ConversionTest, RandomTextAsTheGeneralConverterMakesIt) {
    std::mt19937_64 random(1251);
    for (int sample = 0; sample < 20000; ++sample) {
        std::string text;
        const int fragments = static_cast<int>(random() % 60);
        // Mostly text as the calculation writes it, sometimes anything at all.
        const bool wild = random() % 4 == 0;
        for (int i = 0; i < fragments; ++i) {
            const uint64_t pick = random() % std::size(kFragments);
            text += wild || pick < 14 || random() % 8 == 0 ? kFragments[pick] : kFragments[random() % 14];
        }
        const std::string expected = Utf8ToCp1251(text);
        for (const NamedConverter& converter : kConverters) {
            ASSERT_EQ(Converted(converter.convert, text), expected) << converter.name << ": " << text;
        }
    }
}

// Runs of Russian letters shifted across the 16-byte steps, so that a letter is cut by every step boundary,
// and the letter next to each end of the А..я range.
TEST(Cp1251ConversionTest, LettersAcrossStepBoundaries) {
    const std::string letters = "абвгдежзийклмнопрстуфхцчшщъыьэюяАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";
    for (const char* neighbour : {"Ё", "ё", "Ѐ", "ѐ", "Ѓ", "ѓ", "№", "\xD0", "x"}) {
        for (size_t shift = 0; shift < 20; ++shift) {
            for (size_t at = 0; at <= letters.size(); at += 2) {
                const std::string text =
                    std::string(shift, '-') + letters.substr(0, at) + neighbour + letters.substr(at);
                const std::string expected = Utf8ToCp1251(text);
                for (const NamedConverter& converter : kConverters) {
                    ASSERT_EQ(Converted(converter.convert, text), expected)
                        << converter.name << ", shift " << shift << ", at " << at << ": " << text;
                }
            }
        }
    }
}

TEST(Cp1251ConversionTest, EmptyAndCutTexts) {
    for (const NamedConverter& converter : kConverters) {
        EXPECT_EQ(Converted(converter.convert, ""), "") << converter.name;
        const std::string letter = "Ж";
        EXPECT_EQ(Converted(converter.convert, letter.substr(0, 1)), "?") << converter.name;
        const std::string sign = "№";
        EXPECT_EQ(Converted(converter.convert, sign.substr(0, 2)), "?") << converter.name;
        EXPECT_EQ(Converted(converter.convert, std::string(16, 'x') + letter.substr(0, 1)), std::string(16, 'x') + "?")
            << converter.name;
    }
}

}  // namespace
