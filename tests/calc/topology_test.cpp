// Tests of the main lines, the node work table and the flows, for the calculation's steps and the plain oracle.
#include <gtest/gtest.h>

#include <vector>

#include "calc_steps_fixture.h"
#include "scheme_fixture.h"

namespace {

using Lines = std::vector<MainLine>;

class TopologyTest : public testing::TestWithParam<CalcSteps> {
protected:
    // build and flows come from the same step set, and they share one SharedLookups.
    void run(CalcRun& calc) {
        CalcContext ctx = calc.ctx();
        SharedLookups shared;
        GetParam().build(ctx, shared);
        GetParam().flows(ctx, shared);
    }
};

std::vector<double> Column(CalcRun& calc, SegmentField field) {
    std::vector<double> values;
    for (int r = 0; r < calc.scheme.segments.RecordCount(); ++r)
        values.push_back(ValueToFloat(calc.scheme.segments.valueAt(r, field)));
    return values;
}

void Add(CalcRun& calc, int uz1, int uz2, double gp1 = 0, bool konec = false, double go1 = -1) {
    // A go1 below 0 means the return flow copies gp1. For example, Add(calc, 3, 4, 10, true, 8)
    // gives 10 and 8, and Add(calc, 1, 2) gives 0 and 0.
    AddSegment(calc.scheme, {.uz1 = uz1, .uz2 = uz2, .gp1 = gp1, .go1 = go1 < 0 ? gp1 : go1, .konec = konec});
}

// Pump P = 1; A = 2, B = 3, C = 4, D = 5.
TEST_P(TopologyTest, BranchSplitsFlowsAtTheBranchNode) {
    struct Case {
        const char* name;
        bool reversedAB;
    };
    // Entering A-B reversed must give the same lines and flows.
    for (const Case& c : {Case{"as entered", false}, Case{"A-B entered as B-A", true}}) {
        SCOPED_TRACE(c.name);
        CalcRun calc;
        calc.settings.schemeKind = SchemeKind::TwoPipe;
        Add(calc, 1, 2);
        if (c.reversedAB)
            Add(calc, 3, 2);
        else
            Add(calc, 2, 3);
        Add(calc, 3, 4, 10, true, 8);
        Add(calc, 3, 5, 20, true, 18);
        run(calc);
        EXPECT_EQ(calc.state.mainLines, (Lines{{1, 2, 3, 4}, {1, 2, 3, 5}}));
        // The terminal flows add up toward the pump: 10 + 20 = 30 on P-A and A-B, and 8 + 18 = 26
        // on the return.
        EXPECT_EQ(Column(calc, SegmentField::SupplyFlow), (std::vector<double>{30, 30, 10, 20}));
        EXPECT_EQ(Column(calc, SegmentField::ReturnFlow), (std::vector<double>{26, 26, 8, 18}));
        EXPECT_EQ(Column(calc, SegmentField::Mark), (std::vector<double>{0, 0, 0, 0}));
    }
}

TEST_P(TopologyTest, NodeTableHoldsEveryNodeInOrderOfFirstAppearance) {
    CalcRun calc;
    Add(calc, 5, 3);
    Add(calc, 3, 9);
    Add(calc, 9, 5);
    // The pump node is set to 5 here, so node numbering starts from 5 rather than 1.
    calc.settings.pumpNode = 5;
    run(calc);
    NodeTable& nodeTable = calc.scheme.nodes;
    ASSERT_EQ(nodeTable.RecordCount(), 3);
    const int32_t expected[] = {5, 3, 9};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(ValueToInteger(nodeTable.valueAt(r, NodeField::Node)), expected[r]);
        // Every head and loss field starts at 0.0, and Done starts at false.
        for (NodeField f : {NodeField::SupplyHeadBefore, NodeField::SupplyHeadAfter, NodeField::ReturnHeadBefore,
                            NodeField::ReturnHeadAfter, NodeField::Terrain, NodeField::SupplyLoss,
                            NodeField::ReturnLoss, NodeField::AvailableHead})
            EXPECT_EQ(nodeTable.valueAt(r, f), Value{0.0}) << StoredName(f);
        EXPECT_EQ(nodeTable.valueAt(r, NodeField::Done), Value{false});
    }
}

// The arriving line goes on into the first neighbour; the others start new lines at the end of the list, and
// the pass ends at once, so a line further down the list waits for the next pass.
TEST_P(TopologyTest, BranchesAreAppendedInNeighbourOrderAndEndThePass) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> segments;
        Lines lines;
    };
    // For "ring", the line through 2 reaches 4 first and goes on to 5, while the line through 3
    // ends at 4. For "pump in the middle", 2-1 counts as entered in either direction. For
    // "separate part", nodes 7 to 9 are never reached.
    const Case cases[] = {
        {"three neighbours at once", {{1, 2}, {2, 3}, {2, 4}, {2, 5}}, {{1, 2, 3}, {1, 2, 4}, {1, 2, 5}}},
        // Line 1 branches at 3 only after line 0 has branched at 2 and then at 4.
        {"branch ends the pass",
         {{1, 2}, {1, 3}, {2, 4}, {2, 5}, {3, 6}, {3, 7}, {4, 8}, {4, 9}},
         {{1, 2, 4, 8}, {1, 3, 6}, {1, 2, 5}, {1, 2, 4, 9}, {1, 3, 7}}},
        {"ring: the first line to go on passes the shared node",
         {{1, 2}, {1, 3}, {2, 4}, {3, 4}, {4, 5}},
         {{1, 2, 4, 5}, {1, 3, 4}}},
        {"pump's node in no segment", {{2, 3}}, {{1}}},
        {"separate part", {{1, 2}, {2, 3}, {7, 8}, {8, 9}}, {{1, 2, 3}}},
        {"pump in the middle", {{2, 1}, {1, 3}, {3, 4}}, {{1, 2}, {1, 3, 4}}},
        {"segment from a node to itself", {{1, 2}, {2, 2}}, {{1, 2, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CalcRun calc;
        for (auto [a, b] : c.segments) Add(calc, a, b);
        run(calc);
        EXPECT_EQ(calc.state.mainLines, c.lines);
    }
}

TEST_P(TopologyTest, FlowsOfRingsDuplicatesAndPipes) {
    struct Case {
        const char* name;
        SchemeKind kind;
        std::vector<SegmentEntry> segments;
        std::vector<double> gp, go;
    };
    const Case cases[] = {
        // The ring is cut at node 4: segment 3-4 carries only what it brings itself.
        {"ring",
         SchemeKind::TwoPipe,
         {{.uz1 = 1, .uz2 = 2},
          {.uz1 = 1, .uz2 = 3},
          {.uz1 = 2, .uz2 = 4},
          {.uz1 = 3, .uz2 = 4},
          {.uz1 = 4, .uz2 = 5, .gp1 = 5, .go1 = 5, .konec = true}},
         {5, 0, 5, 0, 5},
         {5, 0, 5, 0, 5}},
        // Both records of a pair take the running flow; the first terminal one its own, the second both.
        {"duplicate pair",
         SchemeKind::TwoPipe,
         {{.uz1 = 1, .uz2 = 2},
          {.uz1 = 2, .uz2 = 3, .gp1 = 3, .go1 = 3, .konec = true},
          {.uz1 = 3, .uz2 = 2, .gp1 = 4, .go1 = 4, .konec = true}},
         {7, 3, 7},
         {7, 3, 7}},
        {"one-pipe scheme has no return flow",
         SchemeKind::OnePipe,
         {{.uz1 = 1, .uz2 = 2}, {.uz1 = 2, .uz2 = 3, .gp1 = 6, .go1 = 6, .konec = true}},
         {6, 6},
         {0, 0}},
        {"flows of non-terminal segments and a zero terminal flow are not used",
         SchemeKind::TwoPipe,
         {{.uz1 = 1, .uz2 = 2, .gp1 = 50, .go1 = 50},
          {.uz1 = 2, .uz2 = 3, .gp1 = 0, .konec = true},
          {.uz1 = 2, .uz2 = 4, .gp1 = 2.5, .go1 = 2, .konec = true}},
         {2.5, 0, 2.5},
         {2, 0, 2}},
        {"separate part and unreachable pump get no flow",
         SchemeKind::TwoPipe,
         {{.uz1 = 7, .uz2 = 8, .gp1 = 4, .go1 = 4, .konec = true}},
         {0},
         {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CalcRun calc;
        calc.settings.schemeKind = c.kind;
        for (const SegmentEntry& s : c.segments) AddSegment(calc.scheme, s);
        run(calc);
        EXPECT_EQ(Column(calc, SegmentField::SupplyFlow), c.gp);
        EXPECT_EQ(Column(calc, SegmentField::ReturnFlow), c.go);
    }
}

TEST_P(TopologyTest, FlowsAreRecomputedAndWorkMarksCleared) {
    CalcRun calc;
    Add(calc, 1, 2);
    Add(calc, 2, 3, 4, true);
    SegmentTable& shem = calc.scheme.segments;
    for (int r = 1; r <= 2; ++r) {
        shem.SetRecNo(r);
        shem.Edit();
        // The stale flow 99 and the set Mark must not survive the calculation.
        shem.field(SegmentField::SupplyFlow).setFloat(99);
        shem.field(SegmentField::Mark).setBoolean(true);
        shem.Post();
    }
    run(calc);
    run(calc);  // a second calculation counts every entered flow again, once
    // Two runs still give 4 rather than 8, so each run starts its flows anew.
    EXPECT_EQ(Column(calc, SegmentField::SupplyFlow), (std::vector<double>{4, 4}));
    EXPECT_EQ(Column(calc, SegmentField::Mark), (std::vector<double>{0, 0}));
}

// Every TEST_P runs once with each step set, and StepsName names the instances.
INSTANTIATE_TEST_SUITE_P(Steps, TopologyTest, testing::Values(kIndexedSteps, kLiteralSteps), StepsName);

// BuildMainLines and DistributeFlows run on one SegmentPairs. Record 3 must still be current
// afterwards, with controls enabled.
TEST(TopologyCursor, ScansKeepTheCurrentSegment) {
    CalcRun calc;
    for (int n = 1; n < 6; ++n) AddSegment(calc.scheme, {.uz1 = n, .uz2 = n + 1});
    calc.scheme.segments.SetRecNo(3);
    CalcContext ctx = calc.ctx();
    const SegmentPairs pairs(calc.scheme.segments);
    DistributeFlows(ctx, pairs, BuildMainLines(ctx, pairs));
    EXPECT_EQ(calc.scheme.segments.RecNo(), 3);
    EXPECT_FALSE(calc.scheme.segments.ControlsDisabled());
}

}  // namespace
