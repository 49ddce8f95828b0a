/*
 * Tests how regime limits are read, written and checked in a settings file. Each test gets its own
 * temporary folder, writes entries with the general settings functions or WriteRegimeLimits, reads
 * them back with ReadRegimeLimits, and compares the limits and the messages. The write tests also
 * confirm that the start-up check and a neighbouring scheme path entry still work beside the new
 * entries. The refusal test confirms that any limits CheckRegimeLimits refuses are also refused by
 * WriteRegimeLimits, so nothing reaches disk.
 */
#include "regime/regime_limits.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "model/settings_file.h"

namespace {

// Gives each instance its own folder under the system temporary directory. The name joins the
// process id with a static counter that grows per instance, so tests in one run don't share a
// set.cfg. The destructor passes an error_code, so a failed removal doesn't throw.
class SettingsFolder {
public:
    SettingsFolder() {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("morvika_regime_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::create_directories(path_);
    }
    ~SettingsFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string file() const { return (path_ / "set.cfg").string(); }

private:
    std::filesystem::path path_;
};

// Every field differs from the defaults checked in the first test, so a round trip that dropped or
// swapped a field would show. The last value fills the optional static head.
const RegimeLimits kChanged{3, 55, 8, 7, 140, 2, 42.5};

}  // namespace

TEST(RegimeLimits, DefaultsWhenTheFileHasNone) {
    SettingsFolder folder;
    const RegimeLimitsRead read = ReadRegimeLimits(folder.file());
    // With no file at all, each limit takes its default and the static head stays unset; a missing
    // file yields no messages.
    EXPECT_EQ(read.limits, (RegimeLimits{5, 60, 5, 5, 160, 5, std::nullopt}));
    EXPECT_TRUE(read.messages.empty());
}

TEST(RegimeLimits, RememberedBesideOtherEntriesThatStayReadable) {
    SettingsFolder folder;
    ASSERT_TRUE(WriteSetting(folder.file(), "name_shema", "c", Value{std::string("/схемы/сеть.tvr")}));
    ASSERT_TRUE(WriteRegimeLimits(folder.file(), kChanged));
    const RegimeLimitsRead read = ReadRegimeLimits(folder.file());
    EXPECT_EQ(read.limits, kChanged);
    EXPECT_TRUE(read.messages.empty());
    // A copy of the program that knows none of the new entries: its start-up check keeps the file, its scheme path
    // reads as before.
    EXPECT_TRUE(CheckSettingsFile(folder.file()));
    EXPECT_EQ(ValueToText(ReadSetting(folder.file(), "name_shema", Value{})), "/схемы/сеть.tvr");

    // Writing again with the static head reset shows that an unset optional value round-trips as
    // unset and still passes the start-up check.
    RegimeLimits unset = kChanged;
    unset.staticHead.reset();
    ASSERT_TRUE(WriteRegimeLimits(folder.file(), unset));
    EXPECT_TRUE(CheckSettingsFile(folder.file()));
    EXPECT_EQ(ReadRegimeLimits(folder.file()).limits, unset);
}

TEST(RegimeLimits, DamagedEntriesFallBackToTheirDefaultsWithAMessage) {
    SettingsFolder folder;
    ASSERT_TRUE(WriteRegimeLimits(folder.file(), kChanged));
    // Overwrites four entries with unusable values: text for a number, a highest head of zero, a
    // negative lowest head, and text for the static head. Each falls back to its own default,
    // while the untouched entries keep kChanged's values.
    ASSERT_TRUE(WriteSettings(
        folder.file(), {"regime_fill_reserve", "regime_max_system_head", "regime_min_inlet_head", "regime_static_head"},
        {Value{std::string("пять")}, Value{0.0}, Value{-1.0}, Value{std::string("высоко")}}, {"C", "F", "F", "C"}));
    const RegimeLimitsRead read = ReadRegimeLimits(folder.file());
    RegimeLimits expected = kChanged;
    expected.fillReserve = 5;
    expected.maxSystemHead = 60;
    expected.minInletHead = 5;
    expected.staticHead.reset();
    EXPECT_EQ(read.limits, expected);
    // One message per damaged entry, in the order shown here. The first is compared whole; the
    // rest are matched by the limit's name and its default, and an unset default reads as "не
    // задан".
    ASSERT_EQ(read.messages.size(), 4u);
    EXPECT_EQ(read.messages[0],
              "В set.cfg поврежден предел режима \"Запас напора на заполнение систем\": взято "
              "значение по умолчанию 5 м");
    EXPECT_NE(read.messages[1].find("Наибольший напор в системах потребителей\": взято значение по умолчанию 60 м"),
              std::string::npos);
    EXPECT_NE(read.messages[2].find("Наименьший напор на входе сетевого насоса"), std::string::npos);
    EXPECT_NE(read.messages[3].find("Статический напор\": взято значение по умолчанию (не задан)"), std::string::npos);
}

TEST(RegimeLimits, IntegerEntriesReadAsNumbers) {
    SettingsFolder folder;
    ASSERT_TRUE(WriteSettings(folder.file(), {"regime_max_supply_head", "regime_static_head"}, {Value{120}, Value{45}},
                              {"I", "I"}));
    const RegimeLimitsRead read = ReadRegimeLimits(folder.file());
    EXPECT_EQ(read.limits.maxSupplyHead, 120);
    EXPECT_EQ(read.limits.staticHead, 45);
    EXPECT_TRUE(read.messages.empty());
}

TEST(RegimeLimits, RefusedWhenALimitCannotBeUsed) {
    // Each case sets one field through a pointer to member on otherwise default limits, so only
    // that field can cause the refusal. An empty refusal text means the limits are accepted.
    const struct {
        double RegimeLimits::*member;
        double value;
        const char* refusal;
    } cases[] = {
        {&RegimeLimits::fillReserve, -0.1, "Запас напора на заполнение систем не может быть меньше нуля !"},
        {&RegimeLimits::boilingReserve, -1, "Запас напора до вскипания не может быть меньше нуля !"},
        {&RegimeLimits::minReturnHead, -1, "Наименьший напор в обратном трубопроводе не может быть меньше нуля !"},
        {&RegimeLimits::maxSystemHead, 0, "Наибольший напор в системах потребителей должен быть больше нуля !"},
        {&RegimeLimits::maxSupplyHead, -5, "Наибольший напор в подающем трубопроводе должен быть больше нуля !"},
        {&RegimeLimits::minInletHead, NAN, "Наименьший напор на входе сетевого насоса должен быть числом !"},
    };
    // Zero passes for the four limits that refuse only negatives, while the two highest heads must
    // be strictly above zero.
    EXPECT_EQ(CheckRegimeLimits(RegimeLimits{}), "");
    RegimeLimits zeroReserves;
    zeroReserves.fillReserve = zeroReserves.boilingReserve = zeroReserves.minReturnHead = zeroReserves.minInletHead = 0;
    EXPECT_EQ(CheckRegimeLimits(zeroReserves), "");

    SettingsFolder folder;
    for (const auto& c : cases) {
        RegimeLimits limits;
        limits.*c.member = c.value;
        EXPECT_EQ(CheckRegimeLimits(limits), c.refusal);
        EXPECT_FALSE(WriteRegimeLimits(folder.file(), limits)) << c.refusal;
    }
    RegimeLimits infiniteStatic;
    infiniteStatic.staticHead = INFINITY;
    EXPECT_EQ(CheckRegimeLimits(infiniteStatic), "Статический напор должен быть числом !");
    EXPECT_FALSE(std::filesystem::exists(folder.file()));  // nothing refused was written
}
