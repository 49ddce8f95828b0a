// CSV reading: the two spreadsheet forms told apart, quoting, refusals, and numbers with their problems.
#include "design/csv_reader.h"

#include <gtest/gtest.h>

#include "base/text_codec.h"

using namespace std::string_view_literals;

namespace {

// Each case gives the raw bytes and the separator, encoding flag and first field that ParseCsv
// must infer from them. The first case turns its text into the one-byte encoding, so it alone
// expects windows1251 true. The last case has no separator at all and expects ';'.
TEST(CsvReader, DialectIsToldFromTheFile) {
    const struct {
        std::string bytes;
        char separator;
        bool windows1251;
        const char* firstField;
    } cases[] = {
        {Utf8ToCp1251("Узел;Диаметр\r\n1;0,2\r\n"), ';', true, "Узел"},
        {"Узел,Диаметр\n1,0.2\n", ',', false, "Узел"},
        {"\xEF\xBB\xBFУзел;Диаметр\n1;0,2\n", ';', false, "Узел"},
        {"a\tb\n1\t2\n", '\t', false, "a"},
        {"\"a;b\",c,d\n1,2,3\n", ',', false, "a;b"},  // separators inside quotes do not count
        {"single\n1\n", ';', false, "single"},
    };
    // ASSERT_TRUE returns from the whole test, so one failed parse ends the loop; the first field
    // is streamed into each EXPECT to show which case failed.
    for (const auto& c : cases) {
        const CsvText csv = ParseCsv(c.bytes);
        ASSERT_TRUE(csv.ok()) << csv.error;
        EXPECT_EQ(csv.dialect.separator, c.separator) << c.firstField;
        EXPECT_EQ(csv.dialect.windows1251, c.windows1251) << c.firstField;
        // The same literal is expected whatever the file's encoding, so fields come back as that
        // literal's text even when the input was converted to the one-byte form.
        EXPECT_EQ(csv.records.at(0).fields.at(0), c.firstField);
    }
}

TEST(CsvReader, QuotedFieldsAndLineNumbers) {
    // Physical lines: 1 header, 2–3 the second record (its second quoted field holds a CRLF), 4
    // blank, 5 only a separator and spaces, 6 "x;y" with no final newline.
    const CsvText csv = ParseCsv("h1;h2\r\n\"a \"\"b\"\";c\";\"two\r\nlines\"\r\n\r\n;  \r\nx;y");
    ASSERT_TRUE(csv.ok()) << csv.error;
    ASSERT_EQ(csv.records.size(), 3u);  // the blank line and the line of blank fields are left out
    EXPECT_EQ(csv.records[1].fields, (std::vector<std::string>{"a \"b\";c", "two\r\nlines"}));
    EXPECT_EQ(csv.records[1].line, 2);
    EXPECT_EQ(csv.records[2].line, 6);
    EXPECT_EQ(csv.records[2].fields, (std::vector<std::string>{"x", "y"}));
}

TEST(CsvReader, UnreadableTextIsRefused) {
    EXPECT_EQ(ParseCsv("").error, "файл пуст");
    EXPECT_EQ(ParseCsv(" ;\r\n\r\n").error, "файл пуст");
    // The sv literals keep the zero bytes that a plain const char* would end the string at.
    EXPECT_EQ(ParseCsv("\xFF\xFEU\0z\0"sv).error,
              "файл записан в кодировке UTF-16 (\"текст Юникод\"); сохраните его в формате CSV");
    EXPECT_EQ(ParseCsv("PK\x03\x04\0\0"sv).error, "файл не является текстом CSV (в нем есть двоичные данные)");
    EXPECT_EQ(ParseCsv("a;b\n1;\"open\n2;3\n").error, "строка 2: кавычка не закрыта до конца файла");
    EXPECT_EQ(ReadCsvFile("/no/such/file.csv").error, "не удалось прочитать файл");

    // A file of one long line of separators, or of millions of lines, is refused rather than held in memory.
    EXPECT_EQ(ParseCsv("a;b\n" + std::string(kMaxCsvFields, ';') + "\n").error, "строка 2: в строке больше 1000 полей");
    EXPECT_TRUE(ParseCsv("a\n" + std::string(kMaxCsvFields - 1, ';') + "\n").ok());
    std::string lines = "a\n";
    for (size_t i = 1; i < kMaxCsvRecords; ++i) lines += "1\n";
    EXPECT_TRUE(ParseCsv(lines).ok());
    EXPECT_EQ(ParseCsv(lines + "1\n").error, "строка 200001: в файле больше 200000 строк; разделите его на части");
}

// Outside text is quoted by its beginning only, on one line, cut at a character, with "…" where it was cut.
TEST(CsvReader, PiecesOfInputAreQuotedShort) {
    EXPECT_EQ(QuotedPiece("  abc \r\n"), "«abc»");
    EXPECT_EQ(QuotedPiece("a\nb"), "«a b»");
    EXPECT_EQ(QuotedPiece(std::string(40, 'x')), "«" + std::string(40, 'x') + "»");
    // 41 characters are cut to 39 plus the ellipsis, so a quoted piece never exceeds 40
    // characters.
    EXPECT_EQ(QuotedPiece(std::string(41, 'x')), "«" + std::string(39, 'x') + "…»");
    std::string cyrillic;
    for (int i = 0; i < 50; ++i) cyrillic += "ж";
    std::string kept;
    for (int i = 0; i < 9; ++i) kept += "ж";
    // The limit of 10 counts characters, not bytes: nine two-byte letters (18 bytes) are kept, no
    // letter is split, and the ellipsis takes the tenth place.
    EXPECT_EQ(ShortPiece(cyrillic, 10), kept + "…");
    // Leading blanks are counted before anything is dropped: the first 10 characters are spaces,
    // the x is never reached, and only the ellipsis is left.
    EXPECT_EQ(ShortPiece(std::string(1 << 20, ' ') + "x", 10), "…");
}

TEST(CsvReader, NumbersAndWhyTheyAreRefused) {
    // The ';' dialect accepts both a comma and a point as the decimal mark. In the ',' dialect a
    // comma reads as grouping, so "1,5" is refused there.
    const CsvDialect russian{';', true};
    const CsvDialect international{',', false};
    const struct {
        const char* text;
        const CsvDialect& dialect;
        CsvNumberProblem problem;
        double value;
    } cases[] = {
        {"1,5", russian, CsvNumberProblem::None, 1.5},
        {" 0.207 ", russian, CsvNumberProblem::None, 0.207},
        {"-2", international, CsvNumberProblem::None, -2},
        {"12.5", international, CsvNumberProblem::None, 12.5},
        {"1 234,5", russian, CsvNumberProblem::Grouped, 0},
        {"1\xC2\xA0"
         "234,5",
         russian, CsvNumberProblem::Grouped, 0},
        {"1`234.5", international, CsvNumberProblem::Grouped, 0},
        {"1.234,5", russian, CsvNumberProblem::Grouped, 0},
        {"1,234.5", international, CsvNumberProblem::Grouped, 0},
        {"1,5", international, CsvNumberProblem::Grouped, 0},
        {"1.234.567", russian, CsvNumberProblem::Grouped, 0},
        {"1,5E+03", russian, CsvNumberProblem::Exponent, 0},
        {"2e-3", international, CsvNumberProblem::Exponent, 0},
        {"", russian, CsvNumberProblem::NotANumber, 0},
        {"abc", russian, CsvNumberProblem::NotANumber, 0},
        {"12 мм", russian, CsvNumberProblem::NotANumber, 0},
        {"1e", international, CsvNumberProblem::NotANumber, 0},
    };
    for (const auto& c : cases) {
        // value starts at 0, so each refused text must leave it at 0. "1e" has no digits after the
        // e and is NotANumber, not Exponent, and "12 мм" is NotANumber despite its space.
        double value = 0;
        EXPECT_EQ(ParseCsvNumber(c.text, c.dialect, value), c.problem) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(CsvReader, LinesAreQuotedWhereNeeded) {
    const CsvDialect russian{';', true};
    // Only fields holding the separator or a quote are quoted, and their quotes are doubled; the
    // empty last field stays bare, and the line ends in CRLF.
    EXPECT_EQ(CsvLine({"a", "b;c", "say \"hi\"", ""}, russian), "a;\"b;c\";\"say \"\"hi\"\"\";\r\n");
    // Text is converted to the one-byte encoding only when the dialect says windows1251; otherwise
    // it is written as given.
    EXPECT_EQ(CsvEncode("Узел", russian), Utf8ToCp1251("Узел"));
    EXPECT_EQ(CsvEncode("Узел", CsvDialect{',', false}), "Узел");
}

}  // namespace
