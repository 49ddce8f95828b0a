// Tests of the plotted values of a stretch: which record each value comes from, positions, heads and extent.
#include "profile/piezometric_profile.h"

#include <gtest/gtest.h>

#include "../calc/scheme_fixture.h"
#include "calc/calculate_network.h"
#include "profile/graph_main_lines.h"
#include "profile_fixture.h"

namespace {

// Only the scheme kind and consumers mode are set; every other setting keeps its default.
CalcSettings TwoPipeWithConsumers() {
    CalcSettings settings;
    settings.schemeKind = SchemeKind::TwoPipe;
    settings.consumersMode = ConsumersMode::With;
    return settings;
}

// Pump at 1; 1-2 and 2-3 as entered, supply heads falling, return heads rising; a booster pump at 2.
class ProfileTest : public testing::Test {
protected:
    // Segment 2-3 holds inlet terrain 99 and inlet heads of 1, values that node 2 never shows,
    // because 1-2 comes first and touches node 2 first.
    void SetUp() override {
        AddStoredSegment(scheme, {.inlet = 1,
                                  .outlet = 2,
                                  .length = 100,
                                  .inletTerrain = 10,
                                  .outletTerrain = 12,
                                  .p11 = 60,
                                  .p12 = 60,
                                  .p21 = 58,
                                  .p22 = 66,
                                  .o11 = 30,
                                  .o12 = 30,
                                  .o21 = 32,
                                  .o22 = 32});
        AddStoredSegment(scheme, {.inlet = 2,
                                  .outlet = 3,
                                  .length = 50.5,
                                  .inletTerrain = 99,
                                  .outletTerrain = 11,
                                  .p11 = 1,
                                  .p12 = 1,
                                  .p21 = 63,
                                  .p22 = 63,
                                  .o11 = 1,
                                  .o12 = 1,
                                  .o21 = 35,
                                  .o22 = 35});
    }
    // Nodes are spaced by length unless equalSpacing is asked for.
    PiezometricProfile profile(const MainLine& stretch, bool equalSpacing = false) const {
        return MakePiezometricProfile(scheme, settings, stretch, equalSpacing);
    }
    Scheme scheme;
    CalcSettings settings = TwoPipeWithConsumers();
};

TEST_F(ProfileTest, ValuesComeFromTheFirstRecordTouchingTheNodeOnItsSide) {
    const PiezometricProfile p = profile({1, 2, 3});
    ASSERT_EQ(p.points.size(), 3u);
    struct Expected {
        int32_t node;
        double terrain, length, x, a, b, c, d;
    };
    const Expected expected[] = {
        {1, 10, 0, 0, 60, 60, 30, 30},
        {2, 12, 100, 100, 58, 66, 32, 32},  // 1-2 touches node 2 first, as its outlet: outlet terrain and heads
        {3, 11, 50.5, 150.5, 63, 63, 35, 35},
    };
    // x is the running sum of lengths, and without equal spacing distance equals x.
    for (size_t i = 0; i < 3; ++i) {
        const ProfilePoint& got = p.points[i];
        const Expected& e = expected[i];
        EXPECT_EQ(got.node, e.node);
        EXPECT_EQ(got.terrain, e.terrain) << e.node;
        EXPECT_EQ(got.length, e.length) << e.node;
        EXPECT_EQ(got.x, e.x) << e.node;
        EXPECT_EQ(got.distance, e.x) << e.node;
        EXPECT_EQ(got.supplyIn, e.a) << e.node;
        EXPECT_EQ(got.supplyOut, e.b) << e.node;
        EXPECT_EQ(got.returnIn, e.c) << e.node;
        EXPECT_EQ(got.returnOut, e.d) << e.node;
    }
    // extentX is the last node's x; highestSupply is the largest supply head, 66, which is node
    // 2's outlet value.
    EXPECT_EQ(p.extentX, 150.5);
    EXPECT_EQ(p.highestSupply, 66);
}

// Segment 4-3 runs from 4 to 3, against the stretch's direction 3 to 4, so node 4 gets no length
// and sits at node 3's x.
TEST_F(ProfileTest, SegmentAgainstTheLineAddsNoLength) {
    AddStoredSegment(scheme, {.inlet = 4, .outlet = 3, .length = 70, .inletTerrain = 9, .outletTerrain = 11});
    const PiezometricProfile p = profile({1, 2, 3, 4});
    EXPECT_EQ(p.points[3].length, 0);
    EXPECT_EQ(p.points[3].x, p.points[2].x);
    EXPECT_EQ(p.points[3].terrain, 9);  // 4-3 touches node 4 as its inlet
    EXPECT_EQ(p.extentX, 150.5);
}

// Node 77 touches no segment, so all its values stay 0 and its x stays at the previous 100.
TEST_F(ProfileTest, NodeThatNoSegmentTouchesLiesAtZero) {
    const PiezometricProfile p = profile({1, 2, 77});
    const ProfilePoint& lone = p.points[2];
    EXPECT_EQ(lone.length, 0);
    EXPECT_EQ(lone.x, 100);
    for (double v : {lone.terrain, lone.supplyIn, lone.supplyOut, lone.returnIn, lone.returnOut}) EXPECT_EQ(v, 0);
}

// With equal spacing each node's x is its index; headroomX is the extent times 1.1, so 2 gives
// 2.2.
TEST_F(ProfileTest, EqualSpacingPlacesNodesAtTheirIndexes) {
    const PiezometricProfile p = profile({1, 2, 3}, true);
    EXPECT_EQ(p.points[1].x, 1);
    EXPECT_EQ(p.points[2].x, 2);
    EXPECT_EQ(p.points[2].distance, 150.5);  // the distance is still known
    EXPECT_EQ(p.extentX, 2);
    EXPECT_DOUBLE_EQ(p.headroomX(), 2.2);
}

// A single node has x 0 and extent 0, yet its heads still count: node 2 takes 58 and 66 from 1-2,
// so the highest supply is 66.
TEST_F(ProfileTest, OneNodeStretch) {
    const PiezometricProfile p = profile({2});
    ASSERT_EQ(p.points.size(), 1u);
    EXPECT_EQ(p.points[0].x, 0);
    EXPECT_EQ(p.extentX, 0);
    EXPECT_EQ(p.headroomX(), 0);
    EXPECT_EQ(p.highestSupply, 66);
    // An empty stretch gives no points.
    EXPECT_TRUE(profile({}).points.empty());
}

// The return heads of 500 on segment 3-5 leave highestSupply at 66, so headroomY is 66 times 1.1,
// 72.6; the added length of 10 makes the extent 160.5.
TEST_F(ProfileTest, HeadroomComesFromTheSupplyHeadsAlone) {
    AddStoredSegment(scheme, {.inlet = 3, .outlet = 5, .length = 10, .p21 = 40, .p22 = 40, .o21 = 500, .o22 = 500});
    const PiezometricProfile p = profile({1, 2, 3, 5});
    EXPECT_EQ(p.highestSupply, 66);
    EXPECT_DOUBLE_EQ(p.headroomY(), 72.6);
    EXPECT_DOUBLE_EQ(p.headroomX(), 160.5 * 1.1);
}

// A one-pipe scheme hides the return line and zeroes its heads at every point.
TEST_F(ProfileTest, OnePipeSchemeHasNoReturnValues) {
    settings.schemeKind = SchemeKind::OnePipe;
    const PiezometricProfile p = profile({1, 2, 3});
    EXPECT_FALSE(p.returnShown);
    for (const ProfilePoint& point : p.points) {
        EXPECT_EQ(point.returnIn, 0);
        EXPECT_EQ(point.returnOut, 0);
    }
}

// Node 3 shows only its first consumer, name trimmed, and its building height of 12.5; the second
// consumer at node 3 is ignored.
TEST_F(ProfileTest, FirstConsumerOfANodeWithItsTrimmedName) {
    // 12.5 is the building height expected at node 3 below.
    AddStoredConsumer(scheme, 3, "  Школа №5  ", 10, 12.5);
    AddStoredConsumer(scheme, 3, "Детский сад", 20, 30);
    AddStoredConsumer(scheme, 2, "Дом", 5, 9);
    const PiezometricProfile p = profile({1, 2, 3});
    EXPECT_FALSE(p.points[0].hasConsumer);
    EXPECT_TRUE(p.points[1].hasConsumer);
    EXPECT_EQ(p.points[1].consumer, "Дом");
    EXPECT_EQ(p.points[2].consumer, "Школа №5");
    EXPECT_EQ(p.points[2].buildingHeight, 12.5);

    settings.consumersMode = ConsumersMode::Without;  // "без потребителей": no consumer is plotted
    const PiezometricProfile without = profile({1, 2, 3});
    EXPECT_FALSE(without.consumersShown);
    for (const ProfilePoint& point : without.points) EXPECT_FALSE(point.hasConsumer);
}

TEST(ProfilePositions, RunningSumIsKeptInExtendedPrecision) {
    Scheme scheme;
    // The first length is large enough that adding 1 in double leaves it unchanged.
    AddStoredSegment(scheme, {.inlet = 1, .outlet = 2, .length = 1e16});
    AddStoredSegment(scheme, {.inlet = 2, .outlet = 3, .length = 1});
    AddStoredSegment(scheme, {.inlet = 3, .outlet = 4, .length = 1});
    // In double 1e16 + 1 + 1 stays 1e16; summed in extended precision it reaches 1e16 + 2.
    const PiezometricProfile p = MakePiezometricProfile(scheme, CalcSettings{}, {1, 2, 3, 4}, false);
    EXPECT_EQ(p.points[3].x, 1e16 + 2);
}

// The golden two-pipe scheme calculated, its main lines rebuilt as for the graph: the line through the booster
// pump at node 4 shows the pump's step and starts at the outlet head raised by the pump node's terrain.
TEST(ProfileOfCalculatedScheme, ShowsThePumpStepAndTheOutletHead) {
    Scheme scheme;
    CalcSettings settings;
    AddGoldenTwoPipeScheme(scheme, settings);
    ScratchFolder temp;
    CalcState state;
    CalcHost host;
    // The calculation leaves mainLines empty; RebuildMainLines fills them as the graph does.
    ASSERT_TRUE(CalculateNetwork(scheme, settings, state, host, temp.path(), false));
    ASSERT_TRUE(state.mainLines.empty());
    RebuildMainLines(scheme, settings, state);
    ASSERT_EQ(state.mainLines, (std::vector<MainLine>{{1, 2, 3}, {1, 2, 4, 5}, {1, 2, 6}}));

    const PiezometricProfile p = MakePiezometricProfile(scheme, settings, state.mainLines[1], false);
    ASSERT_EQ(p.points.size(), 4u);
    EXPECT_DOUBLE_EQ(p.points[0].supplyIn, 70);  // 60 m entered + 10 m terrain at the pump's node
    // points[2] is node 4, where the pump raises the supply head by 8 between its in and out
    // values.
    EXPECT_NEAR(p.points[2].supplyOut - p.points[2].supplyIn, 8, 1e-9);
    // The lengths of the golden scheme's segments on this line sum to 350.
    EXPECT_EQ(p.points[3].x, 350);
    EXPECT_EQ(p.points[3].consumer, "Школа №2");
    EXPECT_EQ(p.points[3].buildingHeight, 9);
    // The highest supply head is the value just after the booster pump, above even the outlet head
    // at node 1.
    EXPECT_EQ(p.highestSupply, p.points[2].supplyOut);  // raised by the booster pump
}

}  // namespace
