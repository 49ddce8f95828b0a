// The demo scheme shipped in resources/ calculates cleanly: success, no warnings, every consumer supplied.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "calc/calculate_network.h"
#include "model/scheme_ops.h"

namespace {

class DemoSchemeTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("morvika_demo_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        ASSERT_TRUE(LoadScheme(scheme, MORVIKA_RESOURCES "/demo.tvr", settings, ""));
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    std::string tempFolder() const { return folder_.string(); }

    Scheme scheme;
    CalcSettings settings;
    CalcState state;
    CalcHost host;

private:
    std::filesystem::path folder_;
};

TEST_F(DemoSchemeTest, ShowsEverythingTheIssueAsksFor) {
    EXPECT_EQ(settings.vid, 1);
    EXPECT_EQ(settings.ispotreb, 1);
    EXPECT_TRUE(settings.flagteplo);
    const int segments = scheme.Shem.RecordCount();
    EXPECT_GE(segments, 30);
    EXPECT_LE(segments, 60);

    bool boosterPump = false, resistance = false;
    for (scheme.Nasos.First(); !scheme.Nasos.Eof(); scheme.Nasos.Next()) {
        const int tip = scheme.Nasos.FieldByName("tip").asInteger();
        boosterPump |= tip == 0;
        resistance |= tip == 1;
    }
    EXPECT_TRUE(boosterPump);
    EXPECT_TRUE(resistance);

    bool direct = false, elevator = false;
    for (scheme.Abonent.First(); !scheme.Abonent.Eof(); scheme.Abonent.Next()) {
        const int priznak = scheme.Abonent.FieldByName("priznak").asInteger();
        direct |= priznak == 0;
        elevator |= priznak == 1;
        EXPECT_FALSE(scheme.Abonent.FieldByName("potreb").asString().empty());
    }
    EXPECT_TRUE(direct);
    EXPECT_TRUE(elevator);

    bool heights = false;
    for (scheme.Shem.First(); !scheme.Shem.Eof(); scheme.Shem.Next())
        heights |= scheme.Shem.FieldByName("huz2").asFloat() != 0;
    EXPECT_TRUE(heights);
}

TEST_F(DemoSchemeTest, CalculatesWithoutWarnings) {
    EXPECT_TRUE(CalculateNetwork(scheme, settings, state, host, tempFolder(), true));
    EXPECT_FALSE(state.CalcFailed);
    EXPECT_EQ(state.summary.title, "Расчет произведен !");
    for (const SummaryLine& line : state.summary.lines) {
        EXPECT_FALSE(line.red) << line.text;
        EXPECT_EQ(line.text.find("конечн"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("не хват"), std::string::npos) << line.text;
    }
    EXPECT_FALSE(state.CalcTextFile.empty());

    // Every consumer gets at least its resistance, every elevator its minimum head, and some heat.
    MemTable& abonent = scheme.Abonent;
    for (abonent.First(); !abonent.Eof(); abonent.Next()) {
        const std::string name = abonent.FieldByName("potreb").asString();
        EXPECT_GE(abonent.FieldByName("napor_r").asFloat(), abonent.FieldByName("ha").asFloat()) << name;
        if (abonent.FieldByName("priznak").asInteger() == 1) {
            EXPECT_GE(abonent.FieldByName("napor_r").asFloat(), abonent.FieldByName("hp").asFloat()) << name;
        }
        EXPECT_GT(abonent.FieldByName("Qi").asFloat(), 0) << name;
    }
}

// An elevator without resistance has hp = 0: it is named in a red line under the successful title, and the
// other consumers are still sized.
TEST_F(DemoSchemeTest, ElevatorWithZeroMinimumHeadIsReported) {
    MemTable& abonent = scheme.Abonent;
    std::string elevator;
    for (abonent.First(); !abonent.Eof() && elevator.empty(); abonent.Next()) {
        if (abonent.FieldByName("priznak").asInteger() != 1) continue;
        elevator = abonent.FieldByName("potreb").asString();
        abonent.Edit();
        abonent.FieldByName("ha").setFloat(0);
        abonent.Post();
    }
    ASSERT_FALSE(elevator.empty());

    EXPECT_TRUE(CalculateNetwork(scheme, settings, state, host, tempFolder(), true));
    EXPECT_EQ(state.summary.title, "Расчет произведен !");
    int red = 0;
    for (const SummaryLine& line : state.summary.lines) {
        if (!line.red) continue;
        ++red;
        EXPECT_NE(line.text.find("Потребитель " + elevator + " "), std::string::npos) << line.text;
        EXPECT_NE(line.text.find("не может быть рассчитан"), std::string::npos) << line.text;
    }
    EXPECT_EQ(red, 1);
    for (abonent.First(); !abonent.Eof(); abonent.Next()) {
        if (abonent.FieldByName("potreb").asString() == elevator) continue;
        EXPECT_GT(abonent.FieldByName("dot").asFloat() + abonent.FieldByName("ds").asFloat(), 0)
            << abonent.FieldByName("potreb").asString();
    }
}

}  // namespace
