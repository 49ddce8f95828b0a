// The demo scheme shipped in resources/ calculates cleanly: success, no warnings, every consumer supplied.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "calc/calculate_network.h"
#include "model/scheme_ops.h"

namespace {

// Each test gets a fresh fixture that loads the demo file from the MORVIKA_RESOURCES folder. The
// temporary folder name carries the process id, so separate test processes do not share it.
class DemoSchemeTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("morvika_demo_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        // A fatal failure in SetUp makes gtest skip the test body.
        ASSERT_TRUE(LoadScheme(scheme, MORVIKA_RESOURCES "/demo.tvr", settings, ""));
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of TearDown.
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

// The demo covers both device kinds, both connection kinds, named consumers, non-zero terrain and
// 30 to 60 segments.
TEST_F(DemoSchemeTest, ShowsEveryKindOfRecordAndSetting) {
    EXPECT_EQ(settings.schemeKind, SchemeKind::TwoPipe);
    EXPECT_EQ(settings.consumersMode, ConsumersMode::With);
    EXPECT_TRUE(settings.heatWanted);
    const int segments = scheme.segments.RecordCount();
    EXPECT_GE(segments, 30);
    EXPECT_LE(segments, 60);

    bool boosterPump = false, resistance = false;
    // These First/Next loops leave each table at Eof, which is harmless because no later step here
    // reads its current record.
    for (scheme.devices.First(); !scheme.devices.Eof(); scheme.devices.Next()) {
        const DeviceKind kind = DeviceKindOf(scheme.devices.field(DeviceField::Kind).asInteger());
        boosterPump |= kind == DeviceKind::BoosterPump;
        resistance |= kind == DeviceKind::ExtraResistance;
    }
    EXPECT_TRUE(boosterPump);
    EXPECT_TRUE(resistance);

    bool direct = false, elevator = false;
    for (scheme.consumers.First(); !scheme.consumers.Eof(); scheme.consumers.Next()) {
        const Connection connection = ConnectionOf(scheme.consumers.field(ConsumerField::Connection).asInteger());
        direct |= connection == Connection::Direct;
        elevator |= connection == Connection::Elevator;
        EXPECT_FALSE(scheme.consumers.field(ConsumerField::Name).asString().empty());
    }
    EXPECT_TRUE(direct);
    EXPECT_TRUE(elevator);

    bool heights = false;
    for (scheme.segments.First(); !scheme.segments.Eof(); scheme.segments.Next())
        heights |= scheme.segments.field(SegmentField::OutletTerrain).asFloat() != 0;
    EXPECT_TRUE(heights);
}

// Success with no red line and no line holding either warning fragment.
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
    ConsumerTable& abonent = scheme.consumers;
    // Available head is checked against resistance for every consumer and against minimum head for
    // elevators; heat must be positive for all.
    for (abonent.First(); !abonent.Eof(); abonent.Next()) {
        const std::string name = abonent.field(ConsumerField::Name).asString();
        EXPECT_GE(abonent.field(ConsumerField::AvailableHead).asFloat(),
                  abonent.field(ConsumerField::Resistance).asFloat())
            << name;
        if (ConnectionOf(abonent.field(ConsumerField::Connection).asInteger()) == Connection::Elevator) {
            EXPECT_GE(abonent.field(ConsumerField::AvailableHead).asFloat(),
                      abonent.field(ConsumerField::ElevatorMinHead).asFloat())
                << name;
        }
        EXPECT_GT(abonent.field(ConsumerField::Heat).asFloat(), 0) << name;
    }
}

// An elevator without resistance has hp = 0: it is named in a red line under the successful title, and the
// other consumers are still sized.
TEST_F(DemoSchemeTest, ElevatorWithZeroMinimumHeadIsReported) {
    ConsumerTable& abonent = scheme.consumers;
    std::string elevator;
    // The condition stops the loop once a name is set, so only the first elevator loses its
    // resistance.
    for (abonent.First(); !abonent.Eof() && elevator.empty(); abonent.Next()) {
        if (ConnectionOf(abonent.field(ConsumerField::Connection).asInteger()) != Connection::Elevator) continue;
        elevator = abonent.field(ConsumerField::Name).asString();
        abonent.Edit();
        abonent.field(ConsumerField::Resistance).setFloat(0);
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
    // Exactly one red line: only the altered elevator is reported, and the title still reads as a
    // success.
    EXPECT_EQ(red, 1);
    for (abonent.First(); !abonent.Eof(); abonent.Next()) {
        if (abonent.field(ConsumerField::Name).asString() == elevator) continue;
        // The other consumers count as sized when either diameter is positive, the orifice for
        // direct ones and the nozzle for elevators.
        EXPECT_GT(abonent.field(ConsumerField::OrificeDiameter).asFloat() +
                      abonent.field(ConsumerField::NozzleDiameter).asFloat(),
                  0)
            << abonent.field(ConsumerField::Name).asString();
    }
}

}  // namespace
