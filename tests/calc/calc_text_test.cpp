// Tests of the calculation text writer: Windows-1251 bytes, CR LF ends, line and part writes, file names.
#include "calc/calc_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/text_codec.h"
#include "scheme_fixture.h"

namespace {

TEST(CalcTextTest, WritesWindows1251WithCrLf) {
    ScratchFolder folder;
    const std::string path = folder.file("t.txt");
    CalcText text;
    ASSERT_TRUE(text.open(path));
    text.CalcTextLine("Участок №12-13");
    text.CalcTextLine("v=0.885 (м/c)");
    EXPECT_TRUE(text.close());
    const std::string expected =
        "\xD3\xF7\xE0\xF1\xF2\xEE\xEA \xB9"
        "12-13\r\n"
        "v=0.885 (\xEC/c)\r\n";
    EXPECT_EQ(ReadBytes(path), expected);
}

// Every letter А..я, the characters of the code page's upper half, ones it lacks and malformed bytes come out
// exactly as the general converter makes them.
TEST(CalcTextTest, ConversionMatchesTheCodec) {
    std::string alphabet;
    for (char32_t c = 0x0410; c <= 0x044F; ++c) {
        alphabet.push_back(static_cast<char>(0xC0 | (c >> 6)));
        alphabet.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    const std::string samples[] = {
        alphabet,
        "Ёлка ёж №5 «кавычки» — €, 中文 и ☃",
        "Школа №2: расчет",
        std::string("broken \xD0 tail \xD1\x90\xD0 end \xE2\x84 \xFF\xD0\x90"),
        "\xD0",
    };
    for (const std::string& sample : samples) {
        ScratchFolder folder;
        const std::string path = folder.file("t.txt");
        CalcText text;
        ASSERT_TRUE(text.open(path));
        text.CalcTextPart(sample);
        text.close();
        EXPECT_EQ(ReadBytes(path), Utf8ToCp1251(sample)) << sample;
    }
}

TEST(CalcTextTest, LineAndPartSemantics) {
    ScratchFolder folder;
    const std::string path = folder.file("t.txt");
    CalcText text;
    ASSERT_TRUE(text.open(path));
    text.CalcTextLine("");            // an empty line
    text.CalcTextLine("a", "");       // an empty second text adds nothing
    text.CalcTextLine("b", "c");      // two lines
    text.CalcTextPart("[1] ");        // no line end
    text.CalcTextPart("x", "");       // still no line end
    text.CalcTextPart(" - ", "[2]");  // a second text ends the line
    text.CalcTextPart("tail");
    text.CalcTextLine("");  // ends the line begun by a part
    text.close();
    EXPECT_EQ(ReadBytes(path), "\r\na\r\nb\r\nc\r\n[1] x - [2]\r\ntail\r\n");
}

TEST(CalcTextTest, NothingIsWrittenWhileClosedAndCloseTwiceIsHarmless) {
    ScratchFolder folder;
    const std::string path = folder.file("t.txt");
    CalcText text;
    text.CalcTextLine("before");
    ASSERT_TRUE(text.open(path));
    EXPECT_TRUE(text.isOpen());
    text.CalcTextLine("inside");
    text.close();
    text.close();
    EXPECT_FALSE(text.isOpen());
    text.CalcTextLine("after");
    EXPECT_EQ(ReadBytes(path), "inside\r\n");
}

TEST(CalcTextTest, LongTextIsWrittenCompletelyAndInOrder) {
    ScratchFolder folder;
    const std::string path = folder.file("t.txt");
    const int count = 200000;  // several times the buffer
    {
        CalcText text;
        ASSERT_TRUE(text.open(path));
        for (int i = 0; i < count; ++i) text.CalcTextLine("Строка " + std::to_string(i));
    }  // the destructor writes the rest
    const std::vector<std::string> lines = ReadCp1251Lines(path);
    ASSERT_EQ(lines.size(), static_cast<size_t>(count));
    EXPECT_EQ(lines.front(), "Строка 0");
    EXPECT_EQ(lines[123457], "Строка 123457");
    EXPECT_EQ(lines.back(), "Строка " + std::to_string(count - 1));
}

TEST(CalcTextTest, PieceLargerThanTheBuffer) {
    ScratchFolder folder;
    const std::string path = folder.file("t.txt");
    std::string huge;
    for (int i = 0; i < 300000; ++i) huge += "Узел " + std::to_string(i) + "; ";  // several megabytes at once
    CalcText text;
    ASSERT_TRUE(text.open(path));
    text.CalcTextPart("начало ");
    text.CalcTextLine(huge);
    text.CalcTextLine("конец");
    text.close();
    EXPECT_EQ(ReadBytes(path), Utf8ToCp1251("начало " + huge + "\r\nконец\r\n"));
}

// A disk that takes nothing (/dev/full): the text's end, whether still buffered or written on the way, is missed and
// closing says so.
TEST(CalcTextTest, CloseTellsWhenTheDiskDidNotTakeTheText) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    for (const size_t lines : {size_t{1}, size_t{200000}}) {
        CalcText text;
        ASSERT_TRUE(text.open("/dev/full"));
        for (size_t i = 0; i < lines; ++i) text.CalcTextLine("Участок №12-13: потери напора");
        EXPECT_FALSE(text.close()) << lines << " lines";
        EXPECT_FALSE(text.isOpen());
    }
}

TEST(CalcTextTest, OpenFailsInAMissingFolder) {
    ScratchFolder folder;
    CalcText text;
    EXPECT_FALSE(text.open(folder.file("missing/t.txt")));
    EXPECT_FALSE(text.isOpen());
}

TEST(CalcTextTest, OpenEmptiesAnExistingFile) {
    ScratchFolder folder;
    const std::string path = folder.file("t.txt");
    std::ofstream(path) << "old content";
    CalcText text;
    ASSERT_TRUE(text.open(path));
    text.close();
    EXPECT_EQ(ReadBytes(path), "");
}

TEST(TempFileNameTest, FirstFreeNumber) {
    ScratchFolder folder;
    const auto name = [&](int k, const char* ext) {
        return (std::filesystem::path(folder.path()) / ("_ot" + std::to_string(k) + "." + ext)).string();
    };
    EXPECT_EQ(TempFileName(folder.path(), "txt"), name(1, "txt"));
    std::ofstream(name(1, "txt")) << "";
    EXPECT_EQ(TempFileName(folder.path(), "txt"), name(2, "txt"));
    std::ofstream(name(3, "txt")) << "";
    EXPECT_EQ(TempFileName(folder.path(), "txt"), name(2, "txt")) << "the smallest free number, gaps included";
    EXPECT_EQ(TempFileName(folder.path(), " doc "), name(1, "doc")) << "blanks trimmed, numbered per extension";
}

TEST(TrimBlanksTest, Cases) {
    EXPECT_EQ(TrimBlanks("  12-13  "), "12-13");
    EXPECT_EQ(TrimBlanks("\t Дом 1 \r\n"), "Дом 1");
    EXPECT_EQ(TrimBlanks("   "), "");
    EXPECT_EQ(TrimBlanks(""), "");
}

}  // namespace
