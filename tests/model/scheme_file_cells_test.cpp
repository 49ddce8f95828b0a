// Scheme file cells as the fields store them, records that fail part-way, and files larger than a piece of reading
// or writing.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "model/number_format.h"
#include "model/scheme.h"
#include "model/scheme_file.h"
#include "base/text_codec.h"
#include "scheme_file_builder.h"

using namespace testing_scheme;

namespace {

// The same value, a float's sign and NaN bits included.
bool Identical(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (const double* x = std::get_if<double>(&a))
        return std::bit_cast<uint64_t>(*x) == std::bit_cast<uint64_t>(std::get<double>(b));
    return a == b;
}

std::string Shown(const Value& v) {
    if (const double* x = std::get_if<double>(&v)) return FormatGeneral(*x, 17) + (std::signbit(*x) ? " (-)" : "");
    return IsNull(v) ? "null" : ValueToText(v);
}

class SchemeFileCellsTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::string path = folder.file("scheme.tvr");
};

// Each cell read into a field of its own kind, or converted as setValue converts into a field of another kind.
TEST_F(SchemeFileCellsTest, CellsLoadAsTheirFieldsStoreThem) {
    struct Case {
        std::string letter;
        int width;
        std::string cell;  // Windows-1251 bytes
        FieldKind kind;
        int size;  // of a text field
        Value expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"F", 16, "-0", FieldKind::Float, 0, Value{-0.0}},
        {"F", 16, "12,5", FieldKind::Float, 0, Value{12.5}},
        {"F", 16, "0.66666666666667", FieldKind::Float, 0, Value{0.66666666666667}},
        {"F", 16, "1E-7", FieldKind::Float, 0, Value{1e-7}},
        {"F", 16, "NAN", FieldKind::Float, 0, Value{nan}},
        {"F", 16, "2.5", FieldKind::Integer, 0, Value{int32_t{2}}},  // half to even
        {"F", 16, "3.5", FieldKind::Text, 10, Value{std::string("3.5")}},
        {"I", 12, "-42", FieldKind::Integer, 0, Value{int32_t{-42}}},
        {"I", 12, "-42", FieldKind::Float, 0, Value{-42.0}},
        {"I", 12, "7", FieldKind::Boolean, 0, Value{true}},
        {"S", 20, Utf8ToCp1251("Абвгдежзийклмноп"), FieldKind::Text, 12, Value{std::string("Абвгдежзийкл")}},
        {"S", 12, "\x98x", FieldKind::Text, 12, Value{std::string("\xEF\xBF\xBDx")}},
        {"S", 12, "12", FieldKind::Integer, 0, Value{int32_t{12}}},
        {"S", 12, "4,25", FieldKind::Float, 0, Value{0.0}},  // a text converts only with a point
        {"S", 12, "4.25", FieldKind::Float, 0, Value{4.25}},
        {"B", 1, "1", FieldKind::Boolean, 0, Value{true}},
        {"B", 1, "1", FieldKind::Integer, 0, Value{int32_t{1}}},
        {"B", 1, "0", FieldKind::Text, 5, Value{std::string("False")}},
        {"D", 10, "15.04.03", FieldKind::Date, 0, Value{Date{2003, 4, 15}}},
        {"D", 10, "", FieldKind::Date, 0, Value{}},
        {"D", 10, "15.04.03", FieldKind::Text, 8, Value{std::string("15.04.03")}},
    };
    for (const Case& c : cases) {
        MemTable t("T");
        t.addField("v", c.kind, c.size);
        t.Open();
        WriteBytes(path, BuildSchemeFile({{"T", {{"v", c.letter, c.width}}, {{c.cell}}, ""}}));
        ASSERT_TRUE(LoadTables(path, {&t})) << c.letter << " '" << c.cell << "'";
        ASSERT_EQ(t.RecordCount(), 1);
        EXPECT_TRUE(Identical(t.valueAt(0, 0), c.expected))
            << c.letter << " '" << c.cell << "' gave " << Shown(t.valueAt(0, 0)) << ", not " << Shown(c.expected);
    }
}

// The records before the one that fails stay; the failing one is not added, whichever of its cells fails.
TEST_F(SchemeFileCellsTest, ARecordThatFailsPartWayIsNotAppended) {
    struct Case {
        std::vector<StoredFieldLayout> fields;
        std::vector<std::vector<std::string>> records;
        SchemeFileError expected;
    };
    const Case cases[] = {
        {{{"a", "I", 12}, {"b", "F", 16}, {"c", "S", 5}},
         {{"1", "2", "x"}, {"3", "4x", "y"}, {"5", "6", "z"}},
         {SchemeFileErrorKind::BadValue, "T", 2, "b"}},
        {{{"a", "I", 12}, {"c", "S", 5}, {"d", "D", 10}},
         {{"1", "x", "15.04.03"}, {"2", "y", "31.02.03"}},
         {SchemeFileErrorKind::BadValue, "T", 2, "d"}},
        {{{"a", "I", 12}, {"b", "F", 16}}, {{"1", "2"}, {"3", ""}}, {SchemeFileErrorKind::BadValue, "T", 2, "b"}},
    };
    for (const Case& c : cases) {
        MemTable t("T");
        t.addField("a", FieldKind::Integer);
        t.addField("b", FieldKind::Float);
        t.addField("c", FieldKind::Text, 5);
        t.addField("d", FieldKind::Date);
        t.Open();
        WriteBytes(path, BuildSchemeFile({{"T", c.fields, c.records, ""}}));
        const SchemeFileResult result = LoadTables(path, {&t});
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error(), c.expected) << result.error().text();
        ASSERT_EQ(t.RecordCount(), 1) << result.error().text();
        EXPECT_EQ(t.valueAt(0, 0), Value{int32_t{1}});
    }
}

// A table of wide records, a few megabytes of them: the writer makes them in blocks and hands them on in pieces, the
// reader takes them in pieces that end inside records. The bytes are exactly those of the layout, and every value
// comes back.
TEST_F(SchemeFileCellsTest, FilesLargerThanOnePieceSaveAndLoadWhole) {
    constexpr int kRecords = 500;
    // Its records: a long name, a number, an integer and a mark.
    const auto openWide = [](MemTable& t) {
        t.addField("name", FieldKind::Text, 5000);
        t.addField("x", FieldKind::Float);
        t.addField("n", FieldKind::Integer);
        t.addField("flag", FieldKind::Boolean);
        t.Open();
    };
    MemTable wide("Wide");
    openWide(wide);
    StoredTableLayout layout{"Wide", {{"name", "S", 5000}, {"x", "F", 16}, {"n", "I", 12}, {"flag", "B", 1}}, {}, ""};
    for (int k = 0; k < kRecords; ++k) {
        std::string name = "Узел " + std::to_string(k);
        while (name.size() < static_cast<size_t>(k % 61) * 80) name += " и ещё узел";
        // A value its own 15-digit text reads back as, so that it comes back whole.
        const std::string text = FormatGeneral(k % 3 == 0 ? k * 0.1 : (k % 3 == 1 ? -k / 8.0 : k * 1e-9), 15);
        double x = 0;
        ASSERT_TRUE(ParseFloat(text, x));
        const int32_t n = k * 7919 - 1000000;
        wide.AppendRecord({0, 1, 2, 3}, {name, x, n, k % 2 == 0});
        layout.records.push_back({Utf8ToCp1251(name), text, std::to_string(n), k % 2 == 0 ? "1" : "0"});
    }
    wide.First();
    ASSERT_TRUE(SaveTables(path, {&wide}, "3.3"));
    EXPECT_EQ(wide.RecNo(), kRecords);
    EXPECT_TRUE(wide.Eof());
    const std::string expected = BuildSchemeFile({layout});
    ASSERT_GT(expected.size(), size_t{2} << 20);
    ASSERT_TRUE(ReadBytes(path) == expected);

    MemTable back("Wide");
    openWide(back);
    ASSERT_TRUE(LoadTables(path, {&back}));
    ASSERT_EQ(back.RecordCount(), kRecords);
    for (int row = 0; row < kRecords; ++row)
        for (int f = 0; f < 4; ++f)
            ASSERT_TRUE(Identical(back.valueAt(row, f), wide.valueAt(row, f))) << "record " << row << " field " << f;
}

}  // namespace
