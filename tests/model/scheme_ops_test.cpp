// Scheme operations: settings value <-> Param, new/save/load, the remembered path, failures that leave no half scheme.
#include "model/scheme_ops.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "model/scheme_file.h"
#include "model/settings_file.h"
#include "scheme_file_builder.h"

using namespace testing_scheme;

namespace {

// Appends one segment record with only uz1 and uz2 set, so tests can check the load order by those
// two values, or leave data behind that a failed load must clear.
void AddSegment(Scheme& s, int uz1, int uz2) {
    s.segments.Append();
    s.segments.FieldByName("uz1").setInteger(uz1);
    s.segments.FieldByName("uz2").setInteger(uz2);
    s.segments.Post();
}

// Appends a record with only uz set, for consumers or devices; the load test checks their order
// through column 0 of each table.
void AddNode(MemTable& t, int uz) {
    t.Append();
    t.FieldByName("uz").setInteger(uz);
    t.Post();
}

// Reads the remembered scheme path from the settings file; the fallback "none" lets a missing
// entry show as that text instead of an empty path.
std::string SettingsPath(const Scheme&, const std::string& settingsFile) {
    return ValueToText(ReadSetting(settingsFile, "name_shema", Value{std::string("none")}));
}

// Each test gets a fresh temporary folder holding net.tvr and set.cfg, an empty scheme and default
// settings.
class SchemeOpsTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::string path = folder.file("net.tvr");
    std::string settingsFile = folder.file("set.cfg");
    Scheme scheme;
    CalcSettings settings;

    // True only when all four tables are empty; used to show that a failed load left no half
    // scheme behind.
    bool TablesEmpty() const {
        return scheme.settings.RecordCount() == 0 && scheme.segments.RecordCount() == 0 && scheme.consumers.RecordCount() == 0 &&
               scheme.devices.RecordCount() == 0;
    }
};

}  // namespace

TEST_F(SchemeOpsTest, NewSchemeIsWrittenAtOnce) {
    AddSegment(scheme, 1, 2);
    scheme.modified = true;
    // Each value here differs from what NewScheme resets to, so the checks below tell reset fields
    // from kept ones: outlet head 5 becomes 0, pump node 7 becomes 1, and TwoPipe/With become
    // OnePipe/Without.
    settings = CalcSettings{5, 7, 20, 95, 40, SchemeKind::TwoPipe, ConsumersMode::With, ReturnMethod::GivenInletHead, true};
    ASSERT_TRUE(NewScheme(scheme, path, settings, settingsFile));

    EXPECT_EQ(scheme.path, path);
    EXPECT_FALSE(scheme.modified);
    EXPECT_EQ(scheme.segments.RecordCount(), 0);
    EXPECT_EQ(scheme.settings.RecordCount(), 1);
    // An empty scheme with its single Param record is 2950 bytes; the fuzz test adds record sizes
    // to this same base.
    EXPECT_EQ(std::filesystem::file_size(path), 2950u);
    EXPECT_EQ(SettingsPath(scheme, settingsFile), path);
    // Pump outlet head, pump node and the two choices are reset; the rest is taken over.
    EXPECT_EQ(settings.outletHead, 0);
    EXPECT_EQ(settings.pumpNode, 1);
    EXPECT_EQ(settings.schemeKind, SchemeKind::OnePipe);
    EXPECT_EQ(settings.consumersMode, ConsumersMode::Without);
    EXPECT_EQ(settings.inletHead, 20);
    EXPECT_EQ(settings.supplyTemperature, 95);
    EXPECT_EQ(settings.returnTemperature, 40);
    EXPECT_EQ(settings.returnMethod, ReturnMethod::GivenInletHead);
    EXPECT_TRUE(settings.heatWanted);
}

TEST_F(SchemeOpsTest, SaveCopiesTheSettingsIntoParam) {
    scheme.path = path;
    scheme.modified = true;
    settings = CalcSettings{42.5, 7.6, 12, 130, 70, SchemeKind::TwoPipe, ConsumersMode::With, ReturnMethod::GivenInletHead, true};
    ASSERT_TRUE(SaveScheme(scheme, settings));
    EXPECT_FALSE(scheme.modified);

    ASSERT_EQ(scheme.settings.RecordCount(), 1);
    MemTable& p = scheme.settings;
    EXPECT_EQ(p.FieldByName("napor").asFloat(), 42.5);
    // The codes below show the mapping: TwoPipe, With and GivenInletHead are each stored as 1, and
    // heatWanted true as 1.
    EXPECT_EQ(p.FieldByName("uznasos").asInteger(), 8);  // rounded into the integer field
    EXPECT_EQ(p.FieldByName("naporvh").asFloat(), 12);
    EXPECT_EQ(p.FieldByName("t_voda").asFloat(), 130);
    EXPECT_EQ(p.FieldByName("t_voda2").asFloat(), 70);
    EXPECT_EQ(p.FieldByName("vid").asInteger(), 1);
    EXPECT_EQ(p.FieldByName("ispotreb").asInteger(), 1);
    EXPECT_EQ(p.FieldByName("tiprasch").asInteger(), 1);
    EXPECT_EQ(p.FieldByName("flagteplo").asInteger(), 1);

    // A second save edits the same record instead of adding one.
    settings.heatWanted = false;
    // With heatWanted now false, the record count stays at one and flagteplo becomes 0.
    ASSERT_TRUE(SaveScheme(scheme, settings));
    ASSERT_EQ(scheme.settings.RecordCount(), 1);
    EXPECT_EQ(p.FieldByName("flagteplo").asInteger(), 0);
}

TEST_F(SchemeOpsTest, FailedSaveKeepsTheMarkAndTheOldFile) {
    scheme.path = path;
    // A good first save gives the reference bytes that both failed saves below must leave
    // untouched.
    ASSERT_TRUE(SaveScheme(scheme, settings));
    const std::string before = ReadBytes(path);

    AddSegment(scheme, 1, 2);
    scheme.modified = true;
    scheme.path = folder.path().string();  // a folder: cannot be replaced by a file
    EXPECT_FALSE(SaveScheme(scheme, settings));
    EXPECT_TRUE(scheme.modified);

    // The parent folder does not exist, so the save fails a second way and the mark still stays
    // set.
    scheme.path = folder.file("missing/net.tvr");
    EXPECT_FALSE(SaveScheme(scheme, settings));
    EXPECT_TRUE(scheme.modified);
    EXPECT_EQ(ReadBytes(path), before);
}

TEST_F(SchemeOpsTest, LoadFillsSettingsSortsAndRemembersThePath) {
    scheme.path = path;
    // Inlet head and both temperatures are saved as 0, so the load must replace them with its
    // defaults: 15, 70 and 30.
    settings = CalcSettings{30, 3, 0, 0, 0, SchemeKind::TwoPipe, ConsumersMode::With, ReturnMethod::ComputeInletHead, true};
    AddSegment(scheme, 3, 5);
    // The segments are added out of order. Load sorts them by uz1, then uz2: (3,5),(1,9),(1,2)
    // becomes (1,2),(1,9),(3,5).
    AddSegment(scheme, 1, 9);
    AddSegment(scheme, 1, 2);
    for (int uz : {4, 2, 3}) AddNode(scheme.consumers, uz);
    for (int uz : {6, 5}) AddNode(scheme.devices, uz);
    ASSERT_TRUE(SaveScheme(scheme, settings));
    // SaveScheme stores the zeros; loading shows the defaults for them.
    ASSERT_EQ(scheme.settings.FieldByName("naporvh").asFloat(), 0);

    Scheme loaded;
    loaded.modified = true;
    // Every shown value starts different from the file's, so each check below proves the value
    // came from the load.
    CalcSettings shown{1, 1, 1, 1, 1, SchemeKind::OnePipe, ConsumersMode::Without, ReturnMethod::GivenInletHead, false};
    ASSERT_TRUE(LoadScheme(loaded, path, shown, settingsFile));
    EXPECT_EQ(loaded.path, path);
    EXPECT_FALSE(loaded.modified);
    EXPECT_EQ(SettingsPath(loaded, settingsFile), path);

    EXPECT_EQ(shown.outletHead, 30);
    EXPECT_EQ(shown.pumpNode, 3);
    EXPECT_EQ(shown.inletHead, 15);
    EXPECT_EQ(shown.supplyTemperature, 70);
    EXPECT_EQ(shown.returnTemperature, 30);
    EXPECT_EQ(shown.schemeKind, SchemeKind::TwoPipe);
    EXPECT_EQ(shown.consumersMode, ConsumersMode::With);
    EXPECT_EQ(shown.returnMethod, ReturnMethod::ComputeInletHead);
    EXPECT_TRUE(shown.heatWanted);

    std::vector<std::pair<int, int>> order;
    for (loaded.segments.First(); !loaded.segments.Eof(); loaded.segments.Next())
        order.emplace_back(loaded.segments.FieldByName("uz1").asInteger(), loaded.segments.FieldByName("uz2").asInteger());
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{1, 2}, {1, 9}, {3, 5}}));
    loaded.segments.First();
    for (MemTable* t : std::initializer_list<MemTable*>{&loaded.consumers, &loaded.devices}) {
        // After the load, each table's cursor must stand on its first record.
        EXPECT_EQ(t->RecNo(), 1) << t->name();
        // All uz values are positive, so a start of 0 is never above the first one.
        int previous = 0;
        for (int r = 0; r < t->RecordCount(); ++r) {
            EXPECT_LE(previous, ValueToInteger(t->valueAt(r, 0)));
            previous = ValueToInteger(t->valueAt(r, 0));
        }
    }
}

TEST_F(SchemeOpsTest, LoadOfAFileWithoutParamRecordAddsOne) {
    // The Param table has a field but no records. Loading adds the one record that the settings
    // need, and the pump node shows its default of 1.
    WriteBytes(path, BuildSchemeFile({{"Param", {{"napor", "F", 16}}, {}, ""}}));
    ASSERT_TRUE(LoadScheme(scheme, path, settings, ""));
    EXPECT_EQ(scheme.settings.RecordCount(), 1);
    EXPECT_EQ(settings.pumpNode, 1);

    // An empty scheme of the older format (three tables without records): its defaults show as 1, 10, 80 and 30.
    const std::string oldTable = PadToWidth("", 20) + PadToWidth("0", 10);
    // Each older-format table is a blank 20-byte name and a 10-byte record count of 0, with no
    // descriptors.
    WriteBytes(path, oldTable + oldTable + oldTable);
    ASSERT_TRUE(LoadScheme(scheme, path, settings, ""));
    EXPECT_EQ(settings.pumpNode, 1);
    EXPECT_EQ(settings.inletHead, 10);
    EXPECT_EQ(settings.supplyTemperature, 80);
    EXPECT_EQ(settings.returnTemperature, 30);

    // A zero-length file is no scheme at all.
    WriteBytes(path, "");
    // The error kind tells an empty file apart from a damaged one.
    EXPECT_EQ(LoadScheme(scheme, path, settings, "").error().kind, SchemeFileErrorKind::EmptyFile);
}

TEST_F(SchemeOpsTest, FailedLoadLeavesNoSchemeOpen) {
    // The file's first table loads before its second one fails: nothing of it may stay.
    const StoredTableLayout segments = {"Shem", {{"uz1", "I", 12}, {"uz2", "I", 12}}, {{"1", "2"}}, ""};
    // The float field holds text, so this second table fails to load after "Shem" has already
    // loaded.
    const StoredTableLayout badPumps = {"Nasos", {{"napor", "F", 16}}, {{"not a number"}}, ""};
    WriteBytes(path, BuildSchemeFile({segments, badPumps}));
    AddSegment(scheme, 7, 8);
    scheme.path = folder.file("previous.tvr");
    // The remembered path must survive the failed load, which also clears scheme.path.
    WriteSetting(settingsFile, "name_shema", "c", Value{scheme.path});

    EXPECT_FALSE(LoadScheme(scheme, path, settings, settingsFile));
    EXPECT_TRUE(TablesEmpty());
    EXPECT_TRUE(scheme.path.empty());
    EXPECT_EQ(SettingsPath(scheme, settingsFile), folder.file("previous.tvr"));

    // A file that does not exist fails the same way and leaves the tables empty as well.
    EXPECT_FALSE(LoadScheme(scheme, folder.file("missing.tvr"), settings, settingsFile));
    EXPECT_TRUE(TablesEmpty());
}
