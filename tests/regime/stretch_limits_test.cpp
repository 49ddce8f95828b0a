#include "regime/stretch_limits.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "calculated_scheme.h"
#include "profile/piezometric_profile.h"

namespace {

// A chain 1-2-3 on flat ground (z = 0), nodes at 0, 1, 2 on the graph; the supply head 15 m and the return head
// 30 m everywhere unless a case changes them. Under the default limits at 70 °C the boiling limit is 5 m.
struct Chain {
    SchemeKind kind = SchemeKind::TwoPipe;
    std::vector<NodeHeads> nodes{{0, 15, 15, 30, 30}, {0, 15, 15, 30, 30}, {0, 15, 15, 30, 30}};
    std::vector<std::pair<double, double>> consumersAt2;  // building height, available head
    RegimeLimits limits;
    double temperature = 70;
    std::function<void(PiezometricProfile&)> drawn;  // heads drawn other than the checked ones

    StretchLimits limitsOnGraph() const {
        CalculatedScheme s(kind);
        s.settings.supplyTemperature = temperature;
        for (int i = 0; i < 3; ++i) s.setNode(i + 1, nodes[i]);
        s.addSegment(1, 2);
        s.addSegment(2, 3);
        for (const auto& [height, available] : consumersAt2) s.addConsumer(2, "Дом", height, available);
        PiezometricProfile profile = MakePiezometricProfile(s.scheme, s.settings, {1, 2, 3}, true);
        if (drawn) drawn(profile);
        return MakeStretchLimits(profile, s.check(limits));
    }
};

std::vector<double> Heads(const GraphPolyline& line) {
    std::vector<double> heads;
    for (const GraphPoint& p : line) heads.push_back(p.y);
    return heads;
}

void ExpectRun(const GraphPolyline& run, const GraphPolyline& expected) {
    ASSERT_EQ(run.size(), expected.size());
    for (size_t i = 0; i < run.size(); ++i) {
        EXPECT_NEAR(run[i].x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(run[i].y, expected[i].y, 1e-9) << i;
    }
}

}  // namespace

TEST(StretchLimits, LimitLinesFollowTheTerrain) {
    Chain chain;
    chain.nodes[1].terrain = 10;
    chain.nodes[1].supplyIn = chain.nodes[1].supplyOut = 60;
    chain.nodes[1].returnIn = chain.nodes[1].returnOut = 40;
    chain.consumersAt2 = {{12, 50}, {20, 50}};  // the higher building sets the filling mark
    chain.limits.staticHead = 45;
    const StretchLimits limits = chain.limitsOnGraph();
    EXPECT_EQ(Heads(limits.boiling), (std::vector<double>{5, 15, 5}));  // below 100 °C no saturation head
    EXPECT_EQ(Heads(limits.maxSystem), (std::vector<double>{60, 70, 60}));
    EXPECT_EQ(Heads(limits.minReturn), (std::vector<double>{5, 15, 5}));
    EXPECT_EQ(limits.filling, (std::vector<GraphPoint>{{1, 35}}));  // 10 + 20 + 5
    EXPECT_EQ(limits.staticHead, 45);
    EXPECT_TRUE(limits.supplyViolations.empty());
    EXPECT_TRUE(limits.returnViolations.empty());
    EXPECT_TRUE(limits.violatedHeads.empty());

    chain.temperature = 150;  // the saturation head, 38.2 m, lifts the boiling limit
    const StretchLimits hot = chain.limitsOnGraph();
    EXPECT_NEAR(hot.boiling[0].y, 43.2, 0.01);
    EXPECT_NEAR(hot.boiling[1].y, 53.2, 0.01);

    chain.kind = SchemeKind::OnePipe;
    chain.limits.staticHead.reset();
    const StretchLimits onePipe = chain.limitsOnGraph();
    EXPECT_TRUE(onePipe.minReturn.empty());
    EXPECT_FALSE(onePipe.staticHead);
}

// The red stretches of the head lines: where the node's check is violated, cut where the straight lines cross.
TEST(StretchLimits, ViolatedStretchesEndWhereTheHeadLineCrossesTheLimit) {
    const struct {
        const char* name;
        std::function<void(Chain&)> change;
        std::vector<GraphPolyline> supply, back;
        std::vector<GraphPoint> heads;
    } cases[] = {
        {"boiling at node 2: from the crossing before it to the crossing after it",
         [](Chain& c) { c.nodes[1].supplyIn = c.nodes[1].supplyOut = 0; },
         {{{2.0 / 3, 5}, {1, 0}, {4.0 / 3, 5}}},
         {},
         {{1, 0}}},
        {"heads drawn other than the checked ones (a network solution's): the red follows the heads drawn",
         [](Chain& c) { c.drawn = [](PiezometricProfile& p) { p.points[1].supplyIn = p.points[1].supplyOut = 0; }; },
         {{{2.0 / 3, 5}, {1, 0}, {4.0 / 3, 5}}},
         {},
         {{1, 0}}},
        {"a booster pump at node 2 lifts the head above the limit on its step",
         [](Chain& c) {
             c.nodes[1].supplyIn = 2;
             c.nodes[1].supplyOut = 12;
         },
         {{{10.0 / 13, 5}, {1, 2}, {1, 5}}},
         {},
         {{1, 2}}},
        {"the supply pipe's rating, broken from above",
         [](Chain& c) { c.nodes[2].supplyIn = c.nodes[2].supplyOut = 175; },
         {{{2 - 15.0 / 160, 160}, {2, 175}}},
         {},
         {{2, 175}}},
        {"the return pipe's lowest head at nodes 2 and 3: red from the crossing to the end",
         [](Chain& c) { c.nodes[1].returnIn = c.nodes[1].returnOut = c.nodes[2].returnIn = c.nodes[2].returnOut = 0; },
         {},
         {{{5.0 / 6, 5}, {1, 0}, {2, 0}}},
         {{1, 0}, {2, 0}}},
        {"filling at a consumer node shows on its head alone, not between the nodes",
         [](Chain& c) {
             c.consumersAt2 = {{30, 50}};
         },  // needs 0 + 30 + 5 = 35 m of return head
         {},
         {},
         {{1, 30}}},
        {"filling with a step at the node: the part of the step below the mark",
         [](Chain& c) {
             c.consumersAt2 = {{30, 50}};
             c.nodes[1].returnOut = 40;
         },
         {},
         {{{1, 30}, {1, 35}}},
         {{1, 30}}},
        {"a one-pipe scheme's consumers stand the supply heads",
         [](Chain& c) {
             c.kind = SchemeKind::OnePipe;
             c.consumersAt2 = {{30, 50}};
         },
         {},
         {},
         {{1, 15}}},
    };
    for (const auto& c : cases) {
        Chain chain;
        c.change(chain);
        const StretchLimits limits = chain.limitsOnGraph();
        ASSERT_EQ(limits.supplyViolations.size(), c.supply.size()) << c.name;
        for (size_t i = 0; i < c.supply.size(); ++i) ExpectRun(limits.supplyViolations[i], c.supply[i]);
        ASSERT_EQ(limits.returnViolations.size(), c.back.size()) << c.name;
        for (size_t i = 0; i < c.back.size(); ++i) ExpectRun(limits.returnViolations[i], c.back[i]);
        EXPECT_EQ(limits.violatedHeads, c.heads) << c.name;
    }
}

// Nodes at both ends of a stretch of the line, each violating, with a sound node between: two stretches.
TEST(StretchLimits, SeparateViolationsMakeSeparateStretches) {
    Chain chain;
    chain.nodes[0].supplyIn = chain.nodes[0].supplyOut = 0;
    chain.nodes[2].supplyIn = chain.nodes[2].supplyOut = 0;
    const StretchLimits limits = chain.limitsOnGraph();
    ASSERT_EQ(limits.supplyViolations.size(), 2u);
    ExpectRun(limits.supplyViolations[0], {{0, 0}, {1.0 / 3, 5}});
    ExpectRun(limits.supplyViolations[1], {{5.0 / 3, 5}, {2, 0}});
}

// A node of the profile that no main line reaches (none of the checked scheme's): lines from its terrain, no red.
TEST(StretchLimits, ANodeTheChecksDoNotKnowBreaksNothing) {
    PiezometricProfile profile;
    profile.returnShown = true;
    profile.points = {{.node = 7, .terrain = 3, .supplyIn = 0, .supplyOut = 0}};
    RegimeResult regime;
    regime.twoPipe = true;
    const StretchLimits limits = MakeStretchLimits(profile, regime);
    EXPECT_EQ(Heads(limits.boiling), std::vector<double>{8});
    EXPECT_EQ(Heads(limits.minReturn), std::vector<double>{8});
    EXPECT_TRUE(limits.filling.empty());
    EXPECT_TRUE(limits.supplyViolations.empty() && limits.returnViolations.empty() && limits.violatedHeads.empty());
}
