// Tests of the choice of the most loaded main line.
#include "profile/most_loaded_line.h"

#include <gtest/gtest.h>

#include "profile_fixture.h"

namespace {

// Pump at 1; main lines [1, 2, 3], [1, 2, 4], [1, 5]; losses from the source at the ends 3: 10, 4: 12, 5: 9.
class MostLoadedLineTest : public testing::Test {
protected:
    void SetUp() override {
        AddStoredSegment(scheme, {.inlet = 1, .outlet = 2, .lossFromSource = 4});
        AddStoredSegment(scheme, {.inlet = 2, .outlet = 3, .lossFromSource = 10});
        AddStoredSegment(scheme, {.inlet = 2, .outlet = 4, .lossFromSource = 12});
        AddStoredSegment(scheme, {.inlet = 1, .outlet = 5, .lossFromSource = 9});
    }
    Scheme scheme;
    const std::vector<MainLine> lines{{1, 2, 3}, {1, 2, 4}, {1, 5}};
};

TEST_F(MostLoadedLineTest, LargestLossAtTheEndWins) {
    EXPECT_EQ(MostLoadedMainLine(scheme, lines, false), 1);
}

TEST_F(MostLoadedLineTest, ConsumerResistanceCountsOnlyWithConsumers) {
    AddStoredConsumer(scheme, 5, "Школа", 10, 0);  // 9 + 10 beats 12 + 0
    EXPECT_EQ(MostLoadedMainLine(scheme, lines, true), 2);
    EXPECT_EQ(MostLoadedMainLine(scheme, lines, false), 1);  // "без потребителей": the resistance ignored
}

TEST_F(MostLoadedLineTest, TieKeepsTheEarlierLine) {
    AddStoredConsumer(scheme, 3, "Дом 3", 2, 0);  // 10 + 2 equals 12 + 0
    EXPECT_EQ(MostLoadedMainLine(scheme, lines, true), 0);
    AddStoredConsumer(scheme, 4, "Дом 4", 0, 0);
    EXPECT_EQ(MostLoadedMainLine(scheme, lines, true), 0);
}

TEST_F(MostLoadedLineTest, FirstMatchingRecordsGiveTheParts) {
    // A later segment touching node 5 and a second consumer at node 5 are not looked at.
    AddStoredSegment(scheme, {.inlet = 5, .outlet = 6, .lossFromSource = 100});
    AddStoredConsumer(scheme, 5, "Школа", 1, 0);
    AddStoredConsumer(scheme, 5, "Сад", 100, 0);
    EXPECT_EQ(MostLoadedMainLine(scheme, lines, true), 1);
}

TEST(MostLoadedLine, FirstRecordTouchingTheEndMayHoldItAsInletNode) {
    Scheme scheme;
    AddStoredSegment(scheme, {.inlet = 2, .outlet = 3, .lossFromSource = 10});
    AddStoredSegment(scheme, {.inlet = 1, .outlet = 2, .lossFromSource = 4});
    AddStoredSegment(scheme, {.inlet = 1, .outlet = 5, .lossFromSource = 9});
    EXPECT_EQ(MostLoadedMainLine(scheme, {{1, 5}, {1, 2}}, false), 1);  // 10 from 2-3 beats 9 from 1-5
}

TEST_F(MostLoadedLineTest, NoLineAboveTheStartGivesTheFirst) {
    EXPECT_EQ(MostLoadedMainLine(scheme, {}, false), 0);
    Scheme empty;
    EXPECT_EQ(MostLoadedMainLine(empty, {{1}, {1, 2}}, true), 0);  // every load 0: the first line
}

}  // namespace
