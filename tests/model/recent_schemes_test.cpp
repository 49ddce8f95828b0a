// Recent schemes in the settings file: newest first, five at most, keys of their own, paths the file cannot hold.
#include "model/recent_schemes.h"

#include <gtest/gtest.h>

#include "model/settings_file.h"
#include "scheme_file_builder.h"

using namespace testing_scheme;

namespace {

using Paths = std::vector<std::string>;

// Each test gets a fresh TempFolder and a path to a settings file inside it; nothing writes the
// file until a test does, so the first read of a test finds no file.
class RecentSchemesTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::string file = folder.file("set.cfg");
};

}  // namespace

TEST_F(RecentSchemesTest, NewestFirstOnceEachAtMostFive) {
    EXPECT_EQ(ReadRecentSchemes(file), Paths{});  // no file
    // Three paths remembered in turn read back in reverse, the latest at the head.
    for (const char* p : {"/a.tvr", "/b.tvr", "/c.tvr"}) ASSERT_TRUE(RememberRecentScheme(file, p));
    EXPECT_EQ(ReadRecentSchemes(file), (Paths{"/c.tvr", "/b.tvr", "/a.tvr"}));

    ASSERT_TRUE(RememberRecentScheme(file, "/a.tvr"));  // opened again: to the head, not twice
    EXPECT_EQ(ReadRecentSchemes(file), (Paths{"/a.tvr", "/c.tvr", "/b.tvr"}));

    // Three more would make six entries; only five are kept, so "/b.tvr", the oldest, falls off
    // the end, and a path with Cyrillic letters and a space is held like any other.
    for (const char* p : {"/d.tvr", "/e.tvr", "/сеть 6.tvr"}) ASSERT_TRUE(RememberRecentScheme(file, p));
    EXPECT_EQ(ReadRecentSchemes(file), (Paths{"/сеть 6.tvr", "/e.tvr", "/d.tvr", "/a.tvr", "/c.tvr"}));

    // Forgetting a path from the middle closes the gap and leaves the rest in their order.
    ASSERT_TRUE(ForgetRecentScheme(file, "/d.tvr"));
    EXPECT_EQ(ReadRecentSchemes(file), (Paths{"/сеть 6.tvr", "/e.tvr", "/a.tvr", "/c.tvr"}));
}

TEST_F(RecentSchemesTest, TheListLeavesTheOtherEntriesAlone) {
    // "name_shema" and "other" stand for the entries around the list; remembering and then
    // forgetting the only recent path must leave both as written, and "recent_shema1" reads as
    // empty text afterwards.
    ASSERT_TRUE(WriteSetting(file, "name_shema", "c", Value{std::string("/open.tvr")}));
    ASSERT_TRUE(WriteSetting(file, "other", "i", Value{int32_t(7)}));
    ASSERT_TRUE(RememberRecentScheme(file, "/x.tvr"));
    ASSERT_TRUE(ForgetRecentScheme(file, "/x.tvr"));
    EXPECT_EQ(ReadSetting(file, "name_shema", Value{}), Value{std::string("/open.tvr")});
    EXPECT_EQ(ReadSetting(file, "other", Value{}), Value{int32_t(7)});
    EXPECT_EQ(ValueToText(ReadSetting(file, "recent_shema1", Value{})), "");
    EXPECT_TRUE(CheckSettingsFile(file));
}

TEST_F(RecentSchemesTest, PathsTheFileCannotHoldAreNotRemembered) {
    ASSERT_TRUE(RememberRecentScheme(file, "/kept.tvr"));
    // Three paths are refused: one five bytes over kMaxSettingValueBytes, one with a character
    // outside what the file takes, and the empty path; each refusal leaves the earlier list as it
    // was.
    const std::string tooLong = "/" + std::string(kMaxSettingValueBytes, 'a') + ".tvr";
    for (const std::string& path : {tooLong, std::string("/схема ☃.tvr"), std::string()}) {
        EXPECT_FALSE(RememberRecentScheme(file, path)) << path.size();
        EXPECT_EQ(ReadRecentSchemes(file), Paths{"/kept.tvr"});
    }
}

TEST_F(RecentSchemesTest, AHandEditedListReadsEachPathOnce) {
    // Written by hand, the second slot is blank and the third repeats the first; the read skips
    // the blank and keeps the path once. The third vector gives each value its type letter, "c"
    // for text as in WriteSetting above.
    ASSERT_TRUE(WriteSettings(file, {"recent_shema1", "recent_shema2", "recent_shema3"},
                              {Value{std::string("/a.tvr")}, Value{std::string()}, Value{std::string("/a.tvr")}},
                              {"c", "c", "c"}));
    EXPECT_EQ(ReadRecentSchemes(file), Paths{"/a.tvr"});
}
