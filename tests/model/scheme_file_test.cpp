// Scheme file: padding and scrambling, exact layout and sizes, save/load round trip, both readers, damaged files.
#include "model/scheme_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "model/number_format.h"
#include "model/scheme.h"
#include "base/text_codec.h"
#include "scheme_file_builder.h"

using namespace testing_scheme;

// Test failures show an error by its text.
void PrintTo(const SchemeFileError& error, std::ostream* out) {
    *out << static_cast<int>(error.kind) << " " << error.text();
}

namespace {

// The error `result` came to; a success shows as an Unexpected error with the table "(none)".
SchemeFileError ErrorOf(const SchemeFileResult& result) {
    return result.ok() ? SchemeFileError{SchemeFileErrorKind::Unexpected, "(none)"} : result.error();
}

std::vector<MemTable*> StoredTables(Scheme& s) {
    return {&s.settings, &s.segments, &s.consumers, &s.devices};
}

// The text a file holds for a float field set to `value`: a table of that one field saved, its one cell read back.
std::string StoredFloatCell(double value) {
    MemTable table("T");
    table.addField("x", FieldKind::Float);
    table.Open();
    table.Append();
    table.FieldByName("x").setFloat(value);
    table.Post();
    TempFolder folder;
    const std::string path = folder.file("cell.tvr");
    EXPECT_TRUE(SaveTables(path, {&table}, "3.3"));
    const std::string bytes = Scramble(ReadBytes(path));  // every piece is scrambled alike: this unscrambles them all
    return std::string(TrimBlanks(std::string_view(bytes).substr(bytes.size() - 16)));
}

void AppendParam(Scheme& s) {
    s.settings.Append();
    s.settings.Post();
}

void AppendSegment(Scheme& s, int uz1, int uz2) {
    s.segments.Append();
    s.segments.FieldByName("n_uch").setString(std::to_string(uz1) + "-" + std::to_string(uz2));
    s.segments.FieldByName("uz1").setInteger(uz1);
    s.segments.FieldByName("uz2").setInteger(uz2);
    s.segments.FieldByName("dp").setFloat(0.207);
    s.segments.Post();
}

void AppendConsumer(Scheme& s, int uz, const std::string& name) {
    s.consumers.Append();
    s.consumers.FieldByName("uz").setInteger(uz);
    s.consumers.FieldByName("potreb").setString(name);
    s.consumers.FieldByName("gi").setFloat(12.5);
    s.consumers.Post();
}

void AppendPump(Scheme& s, int uz, double napor) {
    s.devices.Append();
    s.devices.FieldByName("uz").setInteger(uz);
    s.devices.FieldByName("napor").setFloat(napor);
    s.devices.Post();
}

// A value for every stored field of every record, different per field and per record, all of them
// representable in their cells: negative numbers, exponent forms, Cyrillic text, both booleans.
Value SampleValue(const FieldDef& f, int field, int row) {
    switch (f.kind) {
        case FieldKind::Integer:
            return Value{int32_t(field * 1000 - row * 7 - 3)};
        case FieldKind::Float: {
            static const double kFloats[] = {1234.5678, -0.001, 1e-7,   1.5e20, 98765.4321,  -7,   0.125, 2.5e-12,
                                             -3.25e-30, 42,     0.3333, 7e15,   -123456.789, 1e-4, 65.5,  -0.07};
            return Value{kFloats[(field + 5 * row) % 16]};
        }
        case FieldKind::Boolean:
            return Value{(field + row) % 2 == 0};
        case FieldKind::Text:
            return Value{"Щёлк " + std::to_string(row) + " Узел"};
        case FieldKind::Date:
            return Value{Date{2003, 4, 15}};
    }
    return Value{};
}

void FillEveryField(MemTable& t, int records) {
    for (int r = 0; r < records; ++r) {
        t.Append();
        for (int i = 0; i < t.storedFieldCount(); ++i) t.FieldAt(i).setValue(SampleValue(t.fields()[i], i, r));
        t.Post();
    }
}

// What a record field holds after a save and a load: the value itself, or for a null the kind's zero.
Value AfterRoundTrip(const FieldDef& f, const Value& v) {
    if (!IsNull(v)) return v;
    switch (f.kind) {
        case FieldKind::Integer:
            return Value{int32_t(0)};
        case FieldKind::Float:
            return Value{0.0};
        case FieldKind::Boolean:
            return Value{false};
        case FieldKind::Text:
            return Value{std::string()};
        case FieldKind::Date:
            return Value{};
    }
    return v;
}

std::string Unscrambled(const std::string& path) {
    return Scramble(ReadBytes(path));
}

class SchemeFileTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::string path = folder.file("scheme.tvr");
    Scheme scheme;
};

}  // namespace

TEST(SchemeFileBasics, PadToWidthTrimsCutsAndPads) {
    struct Case {
        std::string text;
        int n;
        std::string expected;
    };
    const Case cases[] = {
        {"3.3", 30, "3.3" + std::string(27, ' ')},
        {"  ab\t\r\n", 4, "ab  "},
        {"abcdef", 3, "abc"},
        {"", 2, "  "},
        {"abc", 0, ""},
        {"\xD3\xE7\xE5\xEB", 6, "\xD3\xE7\xE5\xEB  "},  // Windows-1251 bytes above 127 are not blanks
    };
    for (const auto& c : cases) EXPECT_EQ(PadToWidth(c.text, c.n), c.expected) << c.text;
}

TEST(SchemeFileBasics, ScrambleXorsWithTheConstantAndUndoesItself) {
    EXPECT_EQ(kScrambleKey, 0xA7);
    const std::string text = std::string("3.3\0\xFF", 5);
    const std::string once = Scramble(text);
    ASSERT_EQ(once.size(), text.size());
    EXPECT_EQ(static_cast<unsigned char>(once[0]), '3' ^ 0xA7);
    EXPECT_EQ(static_cast<unsigned char>(once[3]), 0xA7);
    EXPECT_EQ(Scramble(once), text);
}

TEST(SchemeFileBasics, FloatCellsFitSixteenCharacters) {
    struct Case {
        double value;
        std::string expected;
    };
    const Case cases[] = {
        {2.0 / 3.0, "0.66666666666666"},
        {-2.0 / 3.0, "-0.6666666666666"},
        {0.0, "0"},
        {12.5, "12.5"},
        {1e-7, "1E-7"},
        {123456789012345.0, "123456789012345"},
        {-12345678901234.5, "-12345678901234"},  // the cut never leaves a bare decimal point
    };
    for (const auto& c : cases) EXPECT_EQ(StoredFloatCell(c.value), c.expected) << c.value;

    // Exponent forms lose digits, never the exponent, and read back as nearly the same number.
    for (double v : {-1.23456789012345e-100, 2.0 / 3.0 * 1e300, -1.0 / 3.0 * 1e-5, 9.99999999999999e-100}) {
        const std::string text = StoredFloatCell(v);
        EXPECT_LE(text.size(), 16u) << text;
        double back = 0;
        ASSERT_TRUE(ParseFloat(text, back)) << text;
        EXPECT_NEAR(back / v, 1.0, 1e-7) << text;
    }
}

TEST_F(SchemeFileTest, SizesFollowTheRecordWidths) {
    AppendParam(scheme);
    ASSERT_TRUE(SaveTables(path, StoredTables(scheme), "3.3"));
    EXPECT_EQ(std::filesystem::file_size(path), 2950u);

    AppendSegment(scheme, 1, 2);
    AppendSegment(scheme, 2, 3);
    AppendConsumer(scheme, 3, "Школа");
    AppendPump(scheme, 2, 12);
    ASSERT_TRUE(SaveTables(path, StoredTables(scheme), "3.3"));
    EXPECT_EQ(std::filesystem::file_size(path), 2950u + 2 * 598 + 297 + 70);
}

TEST_F(SchemeFileTest, HeaderAndDescriptorsBeforeScrambling) {
    AppendParam(scheme);
    AppendSegment(scheme, 1, 2);
    ASSERT_TRUE(SaveTables(path, StoredTables(scheme), "3.3"));
    const std::string plain = Unscrambled(path);
    const std::string expectedStart = "3.3" + std::string(27, ' ') + "4" + std::string(4, ' ') + "Param" +
                                      std::string(25, ' ') + "10" + std::string(3, ' ') + "1" + std::string(19, ' ') +
                                      "napor" + std::string(25, ' ') + "F" + "16  ";
    EXPECT_EQ(plain.substr(0, expectedStart.size()), expectedStart);

    const size_t shem = 35 + 405;  // the header, then Param's descriptor
    EXPECT_EQ(plain.substr(shem, 55), "Shem" + std::string(26, ' ') + "40   " + "1" + std::string(19, ' '));
    EXPECT_EQ(plain.substr(shem + 55, 35), "n_uch" + std::string(25, ' ') + "S" + "12  ");
    EXPECT_EQ(plain.substr(shem + 55 + 35, 35), "uz1" + std::string(27, ' ') + "I" + "12  ");

    // The segment record is the last 598 bytes: its label, its nodes, then "0" for the floats never set.
    const std::string record = plain.substr(plain.size() - 598);
    EXPECT_EQ(record.substr(0, 12 + 12 + 12 + 16),
              PadToWidth("1-2", 12) + PadToWidth("1", 12) + PadToWidth("2", 12) + PadToWidth("0", 16));
}

TEST_F(SchemeFileTest, SaveThenLoadGivesIdenticalTables) {
    for (MemTable* t : StoredTables(scheme)) FillEveryField(*t, 3);
    // One record of every table keeps null fields: they come back as zeros.
    for (MemTable* t : StoredTables(scheme)) {
        t->Append();
        t->FieldAt(0).setValue(SampleValue(t->fields()[0], 0, 9));
        t->Post();
    }
    ASSERT_TRUE(SaveTables(path, StoredTables(scheme), "3.3"));

    Scheme loaded;
    ASSERT_TRUE(LoadTables(path, StoredTables(loaded)));
    auto original = StoredTables(scheme);
    auto copy = StoredTables(loaded);
    for (size_t t = 0; t < original.size(); ++t) {
        ASSERT_EQ(copy[t]->RecordCount(), original[t]->RecordCount()) << original[t]->name();
        for (int r = 0; r < original[t]->RecordCount(); ++r)
            for (int f = 0; f < original[t]->storedFieldCount(); ++f)
                EXPECT_EQ(copy[t]->valueAt(r, f), AfterRoundTrip(original[t]->fields()[f], original[t]->valueAt(r, f)))
                    << original[t]->name() << " row " << r << " field " << original[t]->fields()[f].name;
    }
}

TEST_F(SchemeFileTest, PendingRecordsAreWrittenAndCounted) {
    AppendParam(scheme);
    AppendSegment(scheme, 1, 2);
    scheme.segments.Append();
    scheme.segments.FieldByName("uz1").setInteger(5);  // appended, not yet posted
    scheme.settings.Edit();
    scheme.settings.FieldByName("napor").setFloat(33);  // edited, not yet posted
    ASSERT_TRUE(SaveTables(path, StoredTables(scheme), "3.3"));
    EXPECT_EQ(std::filesystem::file_size(path), 2950u + 2 * 598);

    Scheme loaded;
    ASSERT_TRUE(LoadTables(path, StoredTables(loaded)));
    ASSERT_EQ(loaded.segments.RecordCount(), 2);
    EXPECT_EQ(loaded.segments.FieldByName("uz1").asInteger(), 5);
    EXPECT_EQ(loaded.settings.FieldByName("napor").asFloat(), 33);
}

TEST_F(SchemeFileTest, WriterLeavesCursorsOnTheLastRecordAndKeepsDates) {
    MemTable dated("Dates");
    dated.addField("day", FieldKind::Date);
    dated.Open();
    dated.Append();
    dated.FieldByName("day").setDate(Date{2003, 4, 15});
    dated.Post();
    dated.Append();
    dated.Post();  // a date never set
    dated.First();
    ASSERT_TRUE(SaveTables(path, {&dated}, "3.3"));
    EXPECT_EQ(dated.RecNo(), 2);

    MemTable back("dates");
    back.addField("DAY", FieldKind::Date);
    back.Open();
    ASSERT_TRUE(LoadTables33(path, {&back}));
    ASSERT_EQ(back.RecordCount(), 2);
    EXPECT_EQ(back.valueAt(0, 0), (Value{Date{2003, 4, 15}}));
    EXPECT_TRUE(IsNull(back.valueAt(1, 0)));
}

TEST_F(SchemeFileTest, TablesAndFieldsAreMatchedByNameIgnoringCase) {
    // "SHEM" in capitals, fields in another order, an extra stored table that nobody asked for, and
    // no "Abonent" field: it stays null and reads as 0.
    const std::vector<StoredTableLayout> tables = {
        {"Unknown", {{"x", "I", 12}}, {{"5"}}, ""},
        {"SHEM",
         {{"uz2", "I", 12}, {"N_UCH", "S", 12}, {"uz1", "I", 12}, {"gp1", "F", 16}, {"konec", "B", 1}},
         {{"9", "1-9", "1", "12,5", "1"}, {"2", "1-2", "1", "3", "0"}},
         ""},
    };
    WriteBytes(path, BuildSchemeFile(tables));
    scheme.segments.Append();
    scheme.segments.Post();  // replaced by the file's records
    ASSERT_TRUE(LoadTables(path, StoredTables(scheme)));
    ASSERT_EQ(scheme.segments.RecordCount(), 2);
    scheme.segments.First();
    EXPECT_EQ(scheme.segments.FieldByName("n_uch").asString(), "1-9");
    EXPECT_EQ(scheme.segments.FieldByName("uz1").asInteger(), 1);
    EXPECT_EQ(scheme.segments.FieldByName("uz2").asInteger(), 9);
    EXPECT_DOUBLE_EQ(scheme.segments.FieldByName("gp1").asFloat(), 12.5);
    EXPECT_TRUE(scheme.segments.FieldByName("konec").asBoolean());
    EXPECT_TRUE(scheme.segments.FieldByName("Abonent").isNull());
    EXPECT_EQ(scheme.segments.FieldByName("Abonent").asFloat(), 0.0);
    EXPECT_EQ(scheme.settings.RecordCount(), 0);  // a table the file does not name stays as it was
}

TEST_F(SchemeFileTest, CellsThatAreNotNumbers) {
    struct Case {
        std::string letter;
        std::string cell;
        bool loads;
        Value expected;
    };
    const Case cases[] = {
        {"I", "", true, Value{int32_t(10)}},  // an integer cell of spaces reads as 10
        {"I", "1.5", true, Value{int32_t(10)}}, {"I", "-42", true, Value{int32_t(-42)}},
        {"B", "1", true, Value{true}},          {"B", "x", true, Value{false}},
        {"F", "12,5", true, Value{12.5}},       {"F", "-1E-7", true, Value{-1e-7}},
        {"F", "abc", false, Value{}},           {"F", "", false, Value{}},  // a float cell of spaces is not a number
        {"D", "31.02.03", false, Value{}},
    };
    for (const auto& c : cases) {
        MemTable t("T");
        const FieldKind kind = c.letter == "I"   ? FieldKind::Integer
                               : c.letter == "B" ? FieldKind::Boolean
                               : c.letter == "D" ? FieldKind::Date
                                                 : FieldKind::Float;
        t.addField("v", kind);
        t.Open();
        WriteBytes(path, BuildSchemeFile({{"T", {{"v", c.letter, c.letter == "B" ? 1 : 16}}, {{c.cell}}, ""}}));
        EXPECT_EQ(LoadTables(path, {&t}).ok(), c.loads) << c.letter << " '" << c.cell << "'";
        if (c.loads) {
            ASSERT_EQ(t.RecordCount(), 1);
            EXPECT_EQ(t.valueAt(0, 0), (c.expected)) << c.letter << " '" << c.cell << "'";
        }
    }
}

TEST_F(SchemeFileTest, DamagedFilesFailCleanlySayingWhere) {
    using enum SchemeFileErrorKind;
    const StoredTableLayout good = {"Nasos", {{"uz", "I", 12}, {"napor", "F", 16}}, {{"1", "2"}}, ""};
    struct Case {
        const char* what;
        std::vector<StoredTableLayout> tables;
        SchemeFileError expected;
    };
    const Case cases[] = {
        {"unknown stored field",
         {{"Nasos", {{"uz", "I", 12}, {"nonesuch", "F", 16}}, {{"1", "2"}}, ""}},
         {UnknownField, "Nasos", 0, "nonesuch"}},
        {"table without fields", {good, {"Shem", {}, {}, ""}}, {DamagedTable, "Shem"}},
        {"float cell not a number",
         {{"Nasos", good.fields, {{"1", "2"}, {"3", "4x"}}, ""}},
         {BadValue, "Nasos", 2, "napor"}},
        {"record wider than 60000",
         {{"Nasos",
           {{"uz", "S", 9999},
            {"a", "S", 9999},
            {"b", "S", 9999},
            {"c", "S", 9999},
            {"d", "S", 9999},
            {"e", "S", 9999},
            {"f", "S", 7}},
           {},
           ""}},
         {DamagedTable, "Nasos"}},
        {"negative width", {{"Nasos", {{"uz", "I", -12}}, {}, ""}}, {DamagedTable, "Nasos", 0, "uz"}},
        {"record count past the end", {{"Nasos", good.fields, {{"1", "2"}}, "3"}}, {DamagedTable, "Nasos"}},
        {"huge record count", {{"Nasos", good.fields, {{"1", "2"}}, "99999999999999999999"}}, {DamagedTable, "Nasos"}},
        {"calculated field stored",
         {{"Nasos", {{"mesto1", "S", 20}}, {{"x"}}, ""}},
         {UnknownField, "Nasos", 0, "mesto1"}},
    };
    for (const auto& c : cases) {
        WriteBytes(path, BuildSchemeFile(c.tables));
        EXPECT_EQ(ErrorOf(LoadTables(path, StoredTables(scheme))), c.expected) << c.what;
    }
    EXPECT_EQ(cases[2].expected.text(), "таблица Nasos, запись 2, поле napor: значение не является числом или датой");

    // Counts in the header that the file cannot hold.
    std::string file = BuildSchemeFile({good}, "3.3", false);
    file.replace(30, 5, "99999");
    WriteBytes(path, Scramble(file));
    EXPECT_EQ(ErrorOf(LoadTables(path, StoredTables(scheme))), SchemeFileError{DamagedHeader});
    file = BuildSchemeFile({good}, "3.3", false);
    file.replace(35 + 30, 5, "99999");
    WriteBytes(path, Scramble(file));
    EXPECT_EQ(ErrorOf(LoadTables(path, StoredTables(scheme))), (SchemeFileError{DamagedTable, "Nasos"}));

    // A short last record is read with its missing cells empty: fatal for a float, not for an integer.
    WriteBytes(path, BuildSchemeFile({good}).substr(0, 35 + 55 + 70 + 12));
    EXPECT_EQ(ErrorOf(LoadTables(path, StoredTables(scheme))), (SchemeFileError{BadValue, "Nasos", 1, "napor"}));
    const StoredTableLayout integers = {"Nasos", {{"uz", "I", 12}, {"mesto", "I", 12}}, {{"7", "1"}}, ""};
    WriteBytes(path, BuildSchemeFile({integers}).substr(0, 35 + 55 + 70 + 12));
    ASSERT_TRUE(LoadTables(path, StoredTables(scheme)));
    EXPECT_EQ(scheme.devices.FieldByName("uz").asInteger(), 7);
    EXPECT_EQ(scheme.devices.FieldByName("mesto").asInteger(), 10);
}

TEST_F(SchemeFileTest, VersionDecidesTheReader) {
    EXPECT_EQ(ReadFileVersion(folder.file("missing.tvr")), std::nullopt);
    EXPECT_EQ(ReadFileVersion(folder.path().string()), std::nullopt);

    const StoredTableLayout pumps = {"Nasos", {{"uz", "I", 12}}, {{"4"}}, ""};
    WriteBytes(path, BuildSchemeFile({pumps}, "   3.3"));
    EXPECT_EQ(ReadFileVersion(path), "3.3");
    ASSERT_TRUE(LoadTables(path, StoredTables(scheme)));
    EXPECT_EQ(scheme.devices.RecordCount(), 1);

    // Any other version is refused, naming it; the older format has no header at all.
    WriteBytes(path, BuildSchemeFile({pumps}, "3.4"));
    EXPECT_EQ(ReadFileVersion(path), "3.4");
    const SchemeFileResult later = LoadTables(path, StoredTables(scheme));
    EXPECT_EQ(ErrorOf(later), (SchemeFileError{SchemeFileErrorKind::UnknownVersion, "", 0, "", "3.4"}));
    EXPECT_EQ(later.error().text(),
              "версия файла схемы «3.4» не поддерживается (программа читает версию 3.3 и схемы старого формата)");

    EXPECT_EQ(ErrorOf(LoadTables(folder.file("missing.tvr"), StoredTables(scheme))),
              SchemeFileError{SchemeFileErrorKind::CannotRead});
}

// What is not a scheme file is refused before any table is touched, saying why.
TEST_F(SchemeFileTest, WhatIsNoSchemeIsRefused) {
    using enum SchemeFileErrorKind;
    const StoredTableLayout pumps = {"Nasos", {{"uz", "I", 12}}, {{"4"}}, ""};
    const std::string valid = BuildSchemeFile({pumps});
    std::string random(5000, '\0');
    uint32_t state = 2024;
    for (char& c : random) c = static_cast<char>((state = state * 1664525u + 1013904223u) >> 24);
    const struct {
        const char* what;
        std::string bytes;
        SchemeFileErrorKind expected;
    } cases[] = {
        {"empty file", "", EmptyFile},
        {"random bytes", random, NotAScheme},
        {"4 KB of zeros", std::string(4096, '\0'), NotAScheme},
        {"a text file", "root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1:daemon:/usr/sbin:/usr/sbin/nologin\n",
         NotAScheme},
        {"a picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + random, NotAScheme},
        {"a scheme cut inside its version", valid.substr(0, 2), NotAScheme},
        {"a scheme cut after its version", valid.substr(0, 30), DamagedHeader},
        {"a version and garbage", valid.substr(0, 30) + random, DamagedHeader},
        {"a scheme with bytes after its last record", valid + "more", ExtraBytes},
        {"a scheme of no table the program has", BuildSchemeFile({{"Other", {{"uz", "I", 12}}, {{"4"}}, ""}}),
         NotAScheme},
    };
    AppendPump(scheme, 9, 1);
    for (const auto& c : cases) {
        WriteBytes(path, c.bytes);
        EXPECT_EQ(ErrorOf(LoadTables(path, StoredTables(scheme))).kind, c.expected) << c.what;
    }
    // Only regular files are read: a folder, and a named pipe nobody writes (opening it must not wait).
    EXPECT_EQ(ErrorOf(LoadTables(folder.path().string(), StoredTables(scheme))).kind, NotAFile);
    const std::string pipe = folder.file("pipe.tvr");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(ErrorOf(LoadTables(pipe, StoredTables(scheme))).kind, NotAFile);
    EXPECT_EQ(ReadFileVersion(pipe), std::nullopt);
    // Every one of them is refused before the tables are emptied.
    EXPECT_EQ(scheme.devices.RecordCount(), 1);
}

namespace {

// An old-format table: 20 bytes nobody reads, the record count in 10, then the plain records.
std::string OldTable(const std::vector<std::pair<std::vector<std::string>, std::vector<int>>>& records) {
    std::string out = PadToWidth("old table", 20) + PadToWidth(std::to_string(records.size()), 10);
    for (const auto& [cells, widths] : records)
        for (size_t i = 0; i < widths.size(); ++i) out += PadToWidth(i < cells.size() ? cells[i] : "", widths[i]);
    return out;
}

std::vector<int> Widths(std::initializer_list<std::pair<int, int>> runs) {
    std::vector<int> w;
    for (auto [count, width] : runs) w.insert(w.end(), count, width);
    return w;
}

}  // namespace

TEST_F(SchemeFileTest, OlderFormatIsConverted) {
    const auto settingsWidths = Widths({{2, 16}, {2, 12}});
    const auto segmentWidths = Widths({{1, 12}, {2, 12}, {22, 16}, {1, 1}});
    const auto consumerWidths = Widths({{1, 12}, {1, 80}, {1, 12}, {10, 16}, {1, 1}});
    std::vector<std::string> segment = {"1-2", "1",   "2", "30", "29,5", "0.2", "0.15",
                                        "100", "110", "3", "4",  "0.5",  "0.6"};
    for (int i = 0; i < 12; ++i) segment.push_back("77");  // old results, not carried over
    segment.push_back("1");
    std::string consumer[] = {"2", "\xD8\xEA\xEE\xEB\xE0", "1", "5", "15", "2.2", "6", "7", "8", "9", "10", "11", "12",
                              "2"};
    const std::string file =
        OldTable({{{"55.5", "3.25", "1", "zz"}, settingsWidths}}) + OldTable({{segment, segmentWidths}}) +
        OldTable({{std::vector<std::string>(std::begin(consumer), std::end(consumer)), consumerWidths}});
    ASSERT_EQ(file.size(), 3u * 30 + 56 + 389 + 265);
    WriteBytes(path, file);

    AppendPump(scheme, 9, 1);  // the old format has no pumps: Nasos is left alone
    ASSERT_TRUE(LoadTables(path, StoredTables(scheme)));

    ASSERT_EQ(scheme.settings.RecordCount(), 1);
    MemTable& p = scheme.settings;
    EXPECT_DOUBLE_EQ(p.FieldByName("napor").asFloat(), 55.5);
    EXPECT_DOUBLE_EQ(p.FieldByName("poternap").asFloat(), 3.25);
    EXPECT_EQ(p.FieldByName("vid").asInteger(), 1);
    EXPECT_EQ(p.FieldByName("ispotreb").asInteger(), 0);  // not an integer: 0 in the older format
    EXPECT_EQ(p.FieldByName("uznasos").asInteger(), 1);
    EXPECT_DOUBLE_EQ(p.FieldByName("naporvh").asFloat(), 10);
    EXPECT_EQ(p.FieldByName("tiprasch").asInteger(), 0);
    EXPECT_EQ(p.FieldByName("flagteplo").asInteger(), 0);
    EXPECT_DOUBLE_EQ(p.FieldByName("t_voda").asFloat(), 80);
    EXPECT_TRUE(p.FieldByName("t_voda2").isNull());

    ASSERT_EQ(scheme.segments.RecordCount(), 1);
    MemTable& s = scheme.segments;
    EXPECT_EQ(s.FieldByName("n_uch").asString(), "1-2");
    EXPECT_EQ(s.FieldByName("uz2").asInteger(), 2);
    EXPECT_DOUBLE_EQ(s.FieldByName("gp1").asFloat(), 30);
    EXPECT_DOUBLE_EQ(s.FieldByName("go1").asFloat(), 29.5);
    EXPECT_DOUBLE_EQ(s.FieldByName("do").asFloat(), 0.15);
    EXPECT_DOUBLE_EQ(s.FieldByName("ko").asFloat(), 0.6);
    EXPECT_TRUE(s.FieldByName("konec").asBoolean());
    for (const char* dropped : {"gp", "go", "vp", "poteri", "flag"}) EXPECT_TRUE(s.FieldByName(dropped).isNull());

    ASSERT_EQ(scheme.consumers.RecordCount(), 1);
    MemTable& a = scheme.consumers;
    EXPECT_EQ(a.FieldByName("potreb").asString(), "Школа");
    EXPECT_EQ(a.FieldByName("priznak").asInteger(), 1);
    EXPECT_DOUBLE_EQ(a.FieldByName("napor_i").asFloat(), 12);
    EXPECT_EQ(a.FieldByName("prim").asString(), "2");
    EXPECT_EQ(a.FieldByName("visota").asFloat(), 0.0);
    EXPECT_FALSE(a.FieldByName("visota").isNull());

    EXPECT_EQ(scheme.devices.RecordCount(), 1);

    // A line end after the last table is no damage; anything more is.
    WriteBytes(path, file + "\r\n\x1a");
    EXPECT_TRUE(LoadTables(path, StoredTables(scheme)));
    WriteBytes(path, file + "1");
    EXPECT_EQ(ErrorOf(LoadTables(path, StoredTables(scheme))).kind, SchemeFileErrorKind::ExtraBytes);
    // A record count that is not a number.
    std::string noCount = file;
    noCount.replace(30 + 56 + 20, 10, "abc       ");
    WriteBytes(path, noCount);
    EXPECT_EQ(ErrorOf(LoadTables(path, StoredTables(scheme))),
              (SchemeFileError{SchemeFileErrorKind::DamagedTable, "Shem"}));
    // The older reader fills Param, Shem and Abonent: without one of them it refuses.
    WriteBytes(path, file);
    EXPECT_EQ(ErrorOf(LoadTables(path, {&scheme.settings, &scheme.consumers})),
              (SchemeFileError{SchemeFileErrorKind::MissingTable, "Shem"}));

    // An old record count the file cannot hold fails before anything is converted.
    std::string damaged = file;
    damaged.replace(20, 10, "999999999 ");
    WriteBytes(path, damaged);
    EXPECT_EQ(ErrorOf(LoadTables(path, StoredTables(scheme))),
              (SchemeFileError{SchemeFileErrorKind::DamagedTable, "Param"}));  // named after the table it fills
}

TEST_F(SchemeFileTest, FailedSaveKeepsTheOldFile) {
    AppendParam(scheme);
    ASSERT_TRUE(SaveTables(path, StoredTables(scheme), "3.3"));
    const std::string before = ReadBytes(path);
    AppendSegment(scheme, 1, 2);

    // A folder where the file should be, a folder that does not exist, and one that cannot be written.
    EXPECT_FALSE(SaveTables(folder.path().string(), StoredTables(scheme), "3.3"));
    EXPECT_FALSE(SaveTables(folder.file("missing/scheme.tvr"), StoredTables(scheme), "3.3"));
    if (geteuid() != 0) {  // root writes anywhere
        ASSERT_EQ(chmod(folder.path().c_str(), 0500), 0);
        EXPECT_FALSE(SaveTables(path, StoredTables(scheme), "3.3"));
        chmod(folder.path().c_str(), 0700);
        EXPECT_EQ(ReadBytes(path), before);
    }
    // A write that stops half-way (here: the file size limit, which binds root too).
    for (int i = 0; i < 20; ++i) AppendSegment(scheme, i + 1, i + 2);
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const SchemeFileResult saved4k = SaveTables(path, StoredTables(scheme), "3.3");
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(ErrorOf(saved4k), SchemeFileError::Write(FileWriteProblem::TooLarge));
    EXPECT_EQ(saved4k.error().text(), "файл не удалось записать: файл больше, чем позволяет система");
    EXPECT_EQ(ReadBytes(path), before);

    // A table that cannot be described is refused before anything is written.
    MemTable wide("Wide");
    wide.addField("text", FieldKind::Text, 10000);
    wide.Open();
    EXPECT_EQ(ErrorOf(SaveTables(path, {&scheme.settings, &wide}, "3.3")),
              (SchemeFileError{SchemeFileErrorKind::CannotDescribe, "Wide"}));
    EXPECT_EQ(ReadBytes(path), before);

    // Nothing but the scheme file is left in the folder.
    int files = 0;
    for (auto& entry : std::filesystem::directory_iterator(folder.path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}
