// Settings file: entry layout, reading by letter, rewriting in place, the start-up check and the scheme path.
#include "model/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "model/number_format.h"
#include "model/scheme_file.h"
#include "scheme_file_builder.h"

using namespace testing_scheme;

namespace {

// One entry as the file holds it, before scrambling.
std::string Entry(const std::string& key, const std::string& letter, const std::string& value) {
    // The key is padded to 30 bytes, the type letter takes 1, and the value's byte length as
    // decimal text takes 3. Entry("A","I","abc") is therefore 34 + 3 = 37 bytes.
    return PadToWidth(key, 30) + PadToWidth(letter, 1) + PadToWidth(std::to_string(value.size()), 3) + value;
}

class SettingsFileTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::string file = folder.file("set.cfg");

    // Write scrambles before writing and Plain scrambles what it reads. The tests rely on Scramble
    // undoing itself.
    void Write(const std::string& plain) { WriteBytes(file, Scramble(plain)); }
    std::string Plain() const { return Scramble(ReadBytes(file)); }
};

}  // namespace

TEST_F(SettingsFileTest, EntriesAreWrittenAsKeyLetterLengthValue) {
    // The key has spaces and lower-case letters, and the letter is lower-case. The file stores the
    // key trimmed and upper-cased, and the letter upper-cased.
    ASSERT_TRUE(WriteSetting(file, " name_shema ", "c", Value{std::string("/home/u/сеть.tvr")}));
    // The path is written in Windows-1251: one byte per character.
    EXPECT_EQ(Plain(), Entry("NAME_SHEMA", "C", "/home/u/\xF1\xE5\xF2\xFC.tvr"));
    // Lookup ignores case, and the Windows-1251 value comes back as UTF-8.
    EXPECT_EQ(ValueToText(ReadSetting(file, "Name_Shema", Value{})), "/home/u/сеть.tvr");

    ASSERT_TRUE(WriteSettings(file, {"ширина", "count", "when"}, {Value{2.5}, Value{7.6}, Value{Date{2024, 2, 29}}},
                              {"f", "I", "d"}));
    EXPECT_EQ(Plain(), Entry("NAME_SHEMA", "C", "/home/u/\xF1\xE5\xF2\xFC.tvr") +
                           Entry("\xD8\xC8\xD0\xC8\xCD\xC0", "F", "2.5") + Entry("COUNT", "I", "8") +
                           Entry("WHEN", "D", "29.02.24"));
    EXPECT_EQ(ReadSetting(file, "ШИРИНА", Value{}), Value{2.5});
    EXPECT_EQ(ReadSetting(file, "count", Value{}), Value{int32_t(8)});
    EXPECT_EQ(ReadSetting(file, "when", Value{}), (Value{Date{2024, 2, 29}}));
}

TEST_F(SettingsFileTest, ReadingFallsBackToTheDefault) {
    const Value fallback{std::string("default")};
    EXPECT_EQ(ReadSetting(file, "name_shema", fallback), fallback);  // no file

    // "1,5" uses a comma, which is why the float reads fail. DUP shows that the later of two equal
    // keys wins. The long key shows that only the first 30 characters of a lookup key are
    // compared.
    Write(Entry("A", "I", "abc") + Entry("B", "X", "text") + Entry("C", "F", "1,5") + Entry("D", "D", "40.01.20") +
          Entry("DUP", "C", "first") + Entry("DUP", "C", "second") +
          Entry("LONG_KEY_THAT_IS_CUT_TO_THIRTY", "C", "cut"));
    EXPECT_EQ(ReadSetting(file, "a", fallback), Value{int32_t(0)});  // an integer that is not one reads as 0
    EXPECT_EQ(ReadSetting(file, "b", fallback), fallback);           // unknown letter
    EXPECT_EQ(ReadSetting(file, "c", fallback), fallback);           // not a float
    EXPECT_EQ(ReadSetting(file, "d", fallback), fallback);           // not a date
    EXPECT_EQ(ReadSetting(file, "missing", fallback), fallback);
    EXPECT_EQ(ReadSetting(file, "dup", fallback), Value{std::string("second")});
    EXPECT_EQ(ReadSetting(file, "long_key_that_is_cut_to_thirty_characters", fallback), Value{std::string("cut")});

    Write(Entry("NAME_SHEMA", "C", "x") + PadToWidth("TRUNCATED", 30) + "C");  // an entry running past the end
    // One entry running past the end makes every read fall back, even for the well-formed entry
    // before it.
    EXPECT_EQ(ReadSetting(file, "name_shema", fallback), fallback);
}

TEST_F(SettingsFileTest, RewritingKeepsOtherEntriesInPlace) {
    // The entry has an unknown letter and raw bytes. A rewrite must copy it through byte for byte.
    const std::string other = Entry("OTHER", "Q", std::string("raw\x98\xFF bytes", 11));
    Write(Entry("FIRST", "I", "1") + Entry("NAME_SHEMA", "C", "old.tvr") + other);
    // The value is replaced in place with its new length, and neighbours keep their order.
    ASSERT_TRUE(WriteSetting(file, "NAME_SHEMA", "c", Value{std::string("new.tvr")}));
    EXPECT_EQ(Plain(), Entry("FIRST", "I", "1") + Entry("NAME_SHEMA", "C", "new.tvr") + other);

    // Lower-case keys in the file are the same entry, and come back upper-cased.
    Write(Entry("name_shema", "c", "old.tvr"));
    ASSERT_TRUE(WriteSetting(file, "name_shema", "c", Value{std::string("b.tvr")}));
    EXPECT_EQ(Plain(), Entry("NAME_SHEMA", "C", "b.tvr"));
}

TEST_F(SettingsFileTest, ValuesLongerThan999BytesAreRefused) {
    Write(Entry("NAME_SHEMA", "C", "kept.tvr"));
    const std::string before = ReadBytes(file);
    // Neither a single write nor a batch write with one value too long changes anything, because
    // 1000 does not fit the three-digit length.
    EXPECT_FALSE(WriteSetting(file, "name_shema", "c", Value{std::string(1000, 'a')}));
    EXPECT_FALSE(
        WriteSettings(file, {"a", "b"}, {Value{std::string("ok")}, Value{std::string(1000, 'b')}}, {"c", "c"}));
    EXPECT_EQ(ReadBytes(file), before);

    ASSERT_TRUE(WriteSetting(file, "name_shema", "c", Value{std::string(999, 'a')}));
    EXPECT_EQ(ValueToText(ReadSetting(file, "name_shema", Value{})), std::string(999, 'a'));
    // The limit counts the file's Windows-1251 bytes: 600 Cyrillic letters are 1200 bytes of UTF-8 but fit.
    std::string cyrillic;
    // Each "ж" is 2 bytes of UTF-8 but 1 byte of Windows-1251.
    for (int i = 0; i < 600; ++i) cyrillic += "ж";
    ASSERT_TRUE(WriteSetting(file, "name_shema", "c", Value{cyrillic}));
    EXPECT_EQ(ValueToText(ReadSetting(file, "name_shema", Value{})), cyrillic);
}

TEST_F(SettingsFileTest, MalformedFileIsNotRewrittenButEmptiedByTheCheck) {
    struct Case {
        const char* what;
        std::string plain;
    };
    const Case cases[] = {
        {"integer that is not one", Entry("N", "I", "abc")},
        {"float that is not one", Entry("N", "F", "1.2.3")},
        {"date that is not one", Entry("N", "D", "yesterday")},
        {"entry past the end", Entry("N", "C", "abc").substr(0, 35)},
        {"negative length", PadToWidth("N", 30) + "C" + "-5 " + "abcdefgh"},
    };
    for (const auto& c : cases) {
        Write(c.plain);
        // The "not one" cases have a sound layout with bad values. Only the layout-broken cases
        // are checked for a refused rewrite.
        const bool entriesReadable = std::string(c.what).find("not one") != std::string::npos;
        if (!entriesReadable) {
            const std::string before = ReadBytes(file);
            EXPECT_FALSE(WriteSetting(file, "name_shema", "c", Value{std::string("x")})) << c.what;
            EXPECT_EQ(ReadBytes(file), before) << c.what;
        }
        // Every case fails the check, and the check truncates the file to zero bytes.
        EXPECT_FALSE(CheckSettingsFile(file)) << c.what;
        EXPECT_EQ(std::filesystem::file_size(file), 0u) << c.what;
    }

    // An unknown letter and a negative integer pass the check. The file keeps all 34·3 + 4 + 8 + 3
    // = 117 bytes.
    Write(Entry("A", "C", "text") + Entry("B", "Z", "anything") + Entry("C", "I", "-12"));
    EXPECT_TRUE(CheckSettingsFile(file));
    EXPECT_EQ(std::filesystem::file_size(file), 34u + 4 + 34 + 8 + 34 + 3);
}

TEST_F(SettingsFileTest, StartupWithoutASettingsFile) {
    // With no file, the path is empty and a file with an empty NAME_SHEMA entry is created.
    EXPECT_EQ(StartupSchemePath(file, folder.path().string()), "");
    EXPECT_EQ(Plain(), Entry("NAME_SHEMA", "C", ""));
}

TEST_F(SettingsFileTest, StartupFallsBackToTheProgramFolder) {
    WriteBytes(folder.file("net.tvr"), "x");
    Write(Entry("NAME_SHEMA", "C", "/no/such/folder/net.tvr"));
    // The stored folder is missing, so the file name is looked up in the program folder, where
    // net.tvr exists.
    EXPECT_EQ(StartupSchemePath(file, folder.path().string()), folder.file("net.tvr"));

    // A stored path that exists is kept; one found nowhere is returned as stored.
    const std::string existing = folder.file("net.tvr");
    Write(Entry("NAME_SHEMA", "C", existing));
    EXPECT_EQ(StartupSchemePath(file, "/elsewhere"), existing);
    Write(Entry("NAME_SHEMA", "C", "/no/such/folder/gone.tvr"));
    EXPECT_EQ(StartupSchemePath(file, folder.path().string()), "/no/such/folder/gone.tvr");

    // A malformed file is emptied by the check and the path is forgotten.
    Write(Entry("X", "I", "abc") + Entry("NAME_SHEMA", "C", existing));
    // The bad integer makes the check empty the file. Only an empty NAME_SHEMA entry is written
    // back.
    EXPECT_EQ(StartupSchemePath(file, folder.path().string()), "");
    EXPECT_EQ(Plain(), Entry("NAME_SHEMA", "C", ""));
}
