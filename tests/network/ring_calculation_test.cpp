// "Расчет кольцевой сети": the design flows of the terminal segments, rings split by their resistances.
#include <algorithm>
#include <cmath>

#include "network/network_topology.h"
#include "network_fixture.h"
#include "network_generator.h"

namespace {

// Every segment's flows as the design calculation found them, and its heads to within its rounding of each loss.
void ExpectDesignResults(NetworkCase& c, const std::string& name) {
    SCOPED_TRACE(name);
    // The design stores each segment's flows and heads, which serve as the expected values below.
    c.design();
    const NetworkSolution s = c.solve(NetworkMode::Ring);
    ASSERT_TRUE(s.solved()) << s.reason;
    // A tree needs few iterations; the bound catches a solver that still converges but slowly.
    EXPECT_LT(s.iterations, 10);
    // Each stored loss is rounded to 0.001 m, and so is each stored head; the computed inlet head sums the rounded
    // losses of a whole main line out and back.
    size_t depth = 0;
    for (const MainLine& line : FindNetworkTopology(c.scheme, c.settings).mainLines)
        depth = std::max(depth, line.size());
    // For example, a longest main line of 5 segments gives 0.001·(2·5 + 2) = 0.012 m.
    const double tolerance = 0.001 * (2 * static_cast<double>(depth) + 2);
    const bool twoPipe = c.settings.twoPipe();
    // The inlet head is compared only in two-pipe schemes.
    if (twoPipe) {
        EXPECT_NEAR(static_cast<double>(s.heads.inlet), static_cast<double>(DesignPumpHeads(c.settings, c.state).inlet),
                    tolerance);
    }
    for (int r = 0; r < c.scheme.segments.RecordCount(); ++r) {
        SCOPED_TRACE("segment " + std::to_string(r));
        const SegmentFlows& f = s.segments[r];
        ASSERT_TRUE(f.solved);
        // The solution's flow carries a sign for its direction along the drawn segment, while the
        // stored design flow is compared as a magnitude.
        EXPECT_NEAR(std::fabs(static_cast<double>(f.supplyFlow)), c.stored(r, SegmentField::SupplyFlow), 1e-6);
        EXPECT_NEAR(static_cast<double>(f.supplyHead1), c.stored(r, SegmentField::SupplyHeadInletBefore), tolerance);
        EXPECT_NEAR(static_cast<double>(f.supplyHead2), c.stored(r, SegmentField::SupplyHeadOutletBefore), tolerance);
        // A one-pipe segment has no return pipe to compare.
        if (!twoPipe) continue;
        EXPECT_NEAR(std::fabs(static_cast<double>(f.returnFlow)), c.stored(r, SegmentField::ReturnFlow), 1e-6);
        EXPECT_NEAR(static_cast<double>(f.returnHead1), c.stored(r, SegmentField::ReturnHeadInletBefore), tolerance);
        EXPECT_NEAR(static_cast<double>(f.returnHead2), c.stored(r, SegmentField::ReturnHeadOutletBefore), tolerance);
    }
}

TEST(RingCalculationTest, TreeSchemesGiveTheDesignFlowsAndHeads) {
    {
        NetworkCase c;
        AddGoldenTwoPipeScheme(c.scheme, c.settings);
        ExpectDesignResults(c, "golden two-pipe, inlet head computed");
    }
    {
        NetworkCase c;
        AddGoldenTwoPipeScheme(c.scheme, c.settings);
        // Same scheme, but the inlet head is taken as given instead of computed from the losses.
        c.settings.returnMethod = ReturnMethod::GivenInletHead;
        ExpectDesignResults(c, "golden two-pipe, inlet head given");
    }
    {
        NetworkCase c;
        AddGoldenTwoPipeScheme(c.scheme, c.settings);
        c.settings.schemeKind = SchemeKind::OnePipe;
        ExpectDesignResults(c, "golden one-pipe");
    }
    for (bool reversed : {false, true}) {
        NetworkCase c;
        NetworkOptions options;
        // 400 segments with 6 devices; a share of 0.3 draws about a third of the segments outlet
        // first, which tests that the direction is found, not read off the record.
        options.segments = 400;
        options.seed = 7;
        options.devices = 6;
        options.reversedShare = reversed ? 0.3 : 0;
        GenerateNetwork(c.scheme, c.settings, options);
        ExpectDesignResults(c, reversed ? "generated, some segments drawn outlet first" : "generated");
    }
}

// Pipe resistances of the fixture's plain segments (kp = 0.5 mm, no local losses, 100 m).
const long double kS100 = PipeS(0.1, 100, 0.5, 0);
const long double kS150 = PipeS(0.15, 100, 0.5, 0);

TEST(RingCalculationTest, ParallelPipesShareTheFlowAsOneOverRootOfTheirResistance) {
    NetworkCase c;
    c.add({.uz1 = 1, .uz2 = 2, .dp = 0.1, .do_ = 0.1});
    c.add({.uz1 = 1, .uz2 = 2, .dp = 0.15, .do_ = 0.15});
    // The terminal segment draws 50 t/h, and the two pipes between nodes 1 and 2 must share it.
    c.add({.uz1 = 2, .uz2 = 3, .gp1 = 50, .go1 = 50, .konec = true});
    c.design();
    const NetworkSolution s = c.solve(NetworkMode::Ring);
    ASSERT_TRUE(s.solved()) << s.reason;
    // G1 + G2 = 50 with S1·G1² = S2·G2²: G1 = 50 / (1 + √(S1/S2)).
    const long double g1 = 50 / (1 + std::sqrt(kS100 / kS150)), g2 = 50 - g1;
    EXPECT_NEAR(static_cast<double>(s.segments[0].supplyFlow), static_cast<double>(g1), 1e-9);
    EXPECT_NEAR(static_cast<double>(s.segments[1].supplyFlow), static_cast<double>(g2), 1e-9);
    // Both pipes of a segment have the same diameter, so the return pipe splits like the supply
    // pipe.
    EXPECT_NEAR(static_cast<double>(s.segments[0].returnFlow), static_cast<double>(g1), 1e-9);
    // Both lose the same head, the design calculation's loss at that flow.
    EXPECT_NEAR(static_cast<double>(s.segments[0].supplyLoss), static_cast<double>(kS100 * g1 * g1), 1e-9);
    // Pipes in parallel lose the same head, so the 0.15 m pipe's loss equals S100·g1² too.
    EXPECT_NEAR(static_cast<double>(s.segments[1].supplyLoss), static_cast<double>(kS100 * g1 * g1), 1e-9);
    // The head at the start of the terminal segment is the outlet's 60 m less that common loss.
    EXPECT_NEAR(static_cast<double>(s.segments[2].supplyHead1), static_cast<double>(60 - kS100 * g1 * g1), 1e-9);
}

TEST(RingCalculationTest, ARingIsSplitByItsResistancesNotCut) {
    // 1-3 directly, or 1-2-3 through two pipes of the same size: G13 / G123 = √(2·S100 / S150).
    NetworkCase c;
    c.add({.uz1 = 1, .uz2 = 2});
    c.add({.uz1 = 2, .uz2 = 3});
    // The wider direct pipe is the ring's other side to node 3.
    c.add({.uz1 = 1, .uz2 = 3, .dp = 0.15, .do_ = 0.15});
    c.add({.uz1 = 3, .uz2 = 4, .gp1 = 40, .go1 = 40, .konec = true});
    c.design();
    const NetworkSolution s = c.solve(NetworkMode::Ring);
    ASSERT_TRUE(s.solved()) << s.reason;
    const long double ratio = std::sqrt(2 * kS100 / kS150);
    // For example, a ratio of 1 would split the 40 t/h into 20 and 20.
    const long double around = 40 / (1 + ratio), direct = 40 - around;
    EXPECT_NEAR(static_cast<double>(s.segments[0].supplyFlow), static_cast<double>(around), 1e-9);
    EXPECT_NEAR(static_cast<double>(s.segments[1].supplyFlow), static_cast<double>(around), 1e-9);
    EXPECT_NEAR(static_cast<double>(s.segments[2].supplyFlow), static_cast<double>(direct), 1e-9);
    // The design calculation leaves the ring's closing segment without flow.
    EXPECT_EQ(c.stored(1, SegmentField::SupplyFlow), 0);
}

// A quarter with a ring through a jumper, terrain heights, a booster on a branch and consumers at the ends.
void AddRingQuarter(NetworkCase& c) {
    // Consumers are on, so that the check mode can also run on this quarter.
    c.settings.consumersMode = ConsumersMode::With;
    // Node 2 starts the ring 2-3-4-5-2; the segment 5-2 closes it back to node 2.
    c.add({.uz1 = 1, .uz2 = 2, .dp = 0.2, .do_ = 0.2, .huz1 = 10, .huz2 = 11});
    c.add({.uz1 = 2, .uz2 = 3, .dp = 0.15, .do_ = 0.15, .huz1 = 11, .huz2 = 12});
    c.add({.uz1 = 3, .uz2 = 4, .dp = 0.1, .do_ = 0.1, .huz1 = 12, .huz2 = 12});
    c.add({.uz1 = 4, .uz2 = 5, .dp = 0.1, .do_ = 0.1, .lp = 150, .lo = 150, .huz1 = 12, .huz2 = 11});
    c.add({.uz1 = 5, .uz2 = 2, .dp = 0.125, .do_ = 0.125, .lp = 80, .lo = 80, .huz1 = 11, .huz2 = 11});
    // Three terminal branches at nodes 4, 3 and 5 draw 30, 20 and 10 t/h.
    c.add({.uz1 = 4, .uz2 = 6, .gp1 = 30, .go1 = 30, .konec = true, .dp = 0.1, .do_ = 0.1, .huz1 = 12, .huz2 = 13});
    c.add({.uz1 = 3, .uz2 = 7, .gp1 = 20, .go1 = 20, .konec = true, .dp = 0.08, .do_ = 0.08, .huz1 = 12, .huz2 = 12});
    c.add({.uz1 = 5, .uz2 = 8, .gp1 = 10, .go1 = 10, .konec = true, .dp = 0.07, .do_ = 0.07, .huz1 = 11, .huz2 = 10});
    // Arguments as in the booster test below: at node 7, 5 m, kind 0, the supply pipe.
    AddPump(c.scheme, 7, 5, 0, 0);
    AddConsumer(c.scheme, 6, "Дом 6", 0, 30, 10, 0);
    // The house at node 7 is connection kind 1, with its ui of 1.2.
    AddConsumer(c.scheme, 7, "Дом 7", 1, 20, 8, 1.2);
    AddConsumer(c.scheme, 8, "Дом 8", 0, 10, 12, 0);
}

// The same network whatever the order of the records and the drawn direction of the segments.
void ExpectSameNetwork(const NetworkSolution& a, const NetworkSolution& b, const std::vector<int>& rowOf,
                       const std::vector<bool>& swapped) {
    ASSERT_TRUE(a.solved()) << a.reason;
    ASSERT_TRUE(b.solved()) << b.reason;
    // Checks that the pump's inlet head does not depend on the layout.
    EXPECT_NEAR(static_cast<double>(a.heads.inlet), static_cast<double>(b.heads.inlet), 1e-6);
    for (size_t r = 0; r < a.segments.size(); ++r) {
        SCOPED_TRACE("segment " + std::to_string(r));
        const SegmentFlows& x = a.segments[r];
        // rowOf maps a's row to the row of the same segment in b.
        const SegmentFlows& y = b.segments[rowOf[r]];
        // Swapping a segment's nodes turns its flow round, so b's flow is compared with its sign
        // flipped.
        const double sign = swapped[r] ? -1 : 1;
        EXPECT_NEAR(static_cast<double>(x.supplyFlow), sign * static_cast<double>(y.supplyFlow), 1e-6);
        EXPECT_NEAR(static_cast<double>(x.returnFlow), sign * static_cast<double>(y.returnFlow), 1e-6);
        // With the nodes swapped, a's first node is b's second node, so the head is taken from b's
        // other end.
        EXPECT_NEAR(static_cast<double>(x.supplyHead1), static_cast<double>(swapped[r] ? y.supplyHead2 : y.supplyHead1),
                    1e-6);
        EXPECT_NEAR(static_cast<double>(x.returnHead2), static_cast<double>(swapped[r] ? y.returnHead1 : y.returnHead2),
                    1e-6);
    }
    // The consumers are added in the same order in both schemes, so they are compared by index.
    for (size_t i = 0; i < a.consumers.size(); ++i)
        EXPECT_NEAR(static_cast<double>(a.consumers[i].actualFlow), static_cast<double>(b.consumers[i].actualFlow),
                    1e-6);
}

// The scheme with every segment's nodes given in the other order, or with the records in the reverse order.
void Rearrange(NetworkCase& c, bool swap, bool reverse) {
    // Builds the reference quarter once and copies its segment records from it.
    NetworkCase plain;
    AddRingQuarter(plain);
    c.settings = plain.settings;
    const int count = plain.scheme.segments.RecordCount();
    for (int k = 0; k < count; ++k) {
        const int r = reverse ? count - 1 - k : k;
        auto get = [&](SegmentField f) { return plain.stored(r, f); };
        // Fields not copied keep the SegmentEntry defaults, which AddRingQuarter used as well.
        SegmentEntry e{.uz1 = plain.scheme.segments.integerAt(r, SegmentField::InletNode),
                       .uz2 = plain.scheme.segments.integerAt(r, SegmentField::OutletNode),
                       .gp1 = get(SegmentField::EnteredSupplyFlow),
                       .go1 = get(SegmentField::EnteredReturnFlow),
                       .konec = plain.scheme.segments.booleanAt(r, SegmentField::Terminal),
                       .dp = get(SegmentField::SupplyDiameter),
                       .do_ = get(SegmentField::ReturnDiameter),
                       .lp = get(SegmentField::SupplyLength),
                       .lo = get(SegmentField::ReturnLength),
                       .huz1 = get(SegmentField::InletTerrain),
                       .huz2 = get(SegmentField::OutletTerrain)};
        // The terrain heights are swapped with the nodes, so every node keeps its own height.
        if (swap) {
            std::swap(e.uz1, e.uz2);
            std::swap(e.huz1, e.huz2);
        }
        c.add(e);
    }
    // The booster and the consumers follow the segments, as in AddRingQuarter, and their order is
    // not rearranged.
    AddPump(c.scheme, 7, 5, 0, 0);
    AddConsumer(c.scheme, 6, "Дом 6", 0, 30, 10, 0);
    AddConsumer(c.scheme, 7, "Дом 7", 1, 20, 8, 1.2);
    AddConsumer(c.scheme, 8, "Дом 8", 0, 10, 12, 0);
}

TEST(RingCalculationTest, NeitherDrawnDirectionNorTableOrderMatters) {
    NetworkCase plain;
    // The reference also goes through Rearrange, so both sides are built by the same code.
    Rearrange(plain, false, false);
    plain.design();
    const int count = plain.scheme.segments.RecordCount();
    std::vector<int> same(count), reversedRows(count);
    // reversedRows maps row r to count − 1 − r, where the same segment sits in the reversed table.
    for (int r = 0; r < count; ++r) same[r] = r, reversedRows[r] = count - 1 - r;
    const std::vector<bool> none(count, false), all(count, true);
    for (NetworkMode mode : {NetworkMode::Ring, NetworkMode::Check}) {
        SCOPED_TRACE(mode == NetworkMode::Ring ? "ring" : "check");
        const NetworkSolution original = plain.solve(mode);
        NetworkCase swapped;
        Rearrange(swapped, true, false);
        swapped.design();
        // Every segment is drawn the other way, so every sign flips.
        ExpectSameNetwork(original, swapped.solve(mode), same, all);
        if (mode == NetworkMode::Check) continue;  // the design calculation sizes the devices on its cut ring
        NetworkCase reversed;
        Rearrange(reversed, false, true);
        reversed.design();
        ExpectSameNetwork(original, reversed.solve(mode), reversedRows, none);
    }
}

TEST(RingCalculationTest, PipesWithoutResistanceJoinTheirNodes) {
    // 2-3 has neither roughness nor local losses; in the ring 1-2-3-1 it takes what 1-2 brings.
    NetworkCase c;
    c.add({.uz1 = 1, .uz2 = 2});
    // With no local losses and no roughness, PipeS gives 0, so the pipe has no resistance at all.
    c.add({.uz1 = 2, .uz2 = 3, .zp = 0, .zo = 0, .kp = 0, .ko = 0});
    c.add({.uz1 = 3, .uz2 = 4, .gp1 = 25, .go1 = 25, .konec = true});
    // The first pass is a tree; the second adds 1-3 to the same case and runs the design again.
    for (bool ring : {false, true}) {
        SCOPED_TRACE(ring ? "in a ring" : "in a tree");
        if (ring) c.add({.uz1 = 1, .uz2 = 3, .dp = 0.15, .do_ = 0.15});
        c.design();
        const NetworkSolution s = c.solve(NetworkMode::Ring);
        ASSERT_TRUE(s.solved()) << s.reason;
        // 2-3 adds nothing to the route 1-2-3, so the split is that of two parallel pipes, S100
        // against S150.
        const long double viaTwo = ring ? 25 / (1 + std::sqrt(kS100 / kS150)) : 25;
        EXPECT_NEAR(static_cast<double>(s.segments[0].supplyFlow), static_cast<double>(viaTwo), 1e-9);
        EXPECT_NEAR(static_cast<double>(s.segments[1].supplyFlow), static_cast<double>(viaTwo), 1e-9);
        EXPECT_NEAR(static_cast<double>(s.segments[1].returnFlow), static_cast<double>(viaTwo), 1e-9);
        // The loss must be exactly zero, not only near it.
        EXPECT_EQ(s.segments[1].supplyLoss, 0);
        EXPECT_NEAR(static_cast<double>(s.segments[1].supplyHead1), static_cast<double>(s.segments[1].supplyHead2),
                    1e-12);
        // The terminal segment still takes all 25 t/h.
        EXPECT_NEAR(static_cast<double>(s.segments[2].supplyFlow), 25, 1e-9);
    }
}

TEST(RingCalculationTest, BoostersOnBothPipesOfARingStepTheHeadAtTheirNode) {
    // Ring 1-2-3-1; node 2 is reached from 1, so its devices act towards 2-3.
    NetworkCase c;
    c.add({.uz1 = 1, .uz2 = 2});
    c.add({.uz1 = 2, .uz2 = 3});
    c.add({.uz1 = 1, .uz2 = 3});
    c.add({.uz1 = 3, .uz2 = 4, .gp1 = 30, .go1 = 30, .konec = true});
    AddPump(c.scheme, 2, 4, 0, 0);  // supply booster, 4 m
    AddPump(c.scheme, 2, 3, 1, 0);  // return booster, 3 m
    c.design();
    const NetworkSolution s = c.solve(NetworkMode::Ring);
    ASSERT_TRUE(s.solved()) << s.reason;
    // a is 1-2, b is 2-3 and d is the direct pipe 1-3.
    const SegmentFlows &a = s.segments[0], &b = s.segments[1], &d = s.segments[2];
    // S·G·|G| keeps the sign of the flow, so a flow against the drawing loses head the other way.
    auto loss = [](long double S, long double G) { return S * G * std::fabs(G); };
    // Supply: at 3 by 1-2, the booster and 2-3 the same head as by 1-3.
    EXPECT_NEAR(static_cast<double>(60 - loss(kS100, a.supplyFlow) + 4 - loss(kS100, b.supplyFlow)),
                static_cast<double>(60 - loss(kS100, d.supplyFlow)), 1e-9);
    // a's end head is taken before the booster at node 2 adds its 4 m.
    EXPECT_NEAR(static_cast<double>(a.supplyHead2), static_cast<double>(60 - loss(kS100, a.supplyFlow)), 1e-9);
    EXPECT_NEAR(static_cast<double>(b.supplyHead1), static_cast<double>(a.supplyHead2), 1e-12);  // before it
    EXPECT_GT(a.supplyFlow, d.supplyFlow);  // the booster draws the water round by 2
    // Return: the water from 3 back to 1 by 2 is lifted 3 m at node 2 on the way.
    EXPECT_NEAR(static_cast<double>(loss(kS100, b.returnFlow) - 3 + loss(kS100, a.returnFlow)),
                static_cast<double>(loss(kS100, d.returnFlow)), 1e-9);
    EXPECT_GT(a.returnFlow, d.returnFlow);
    // Both routes into node 3 together carry the 30 t/h that 3-4 takes.
    EXPECT_NEAR(static_cast<double>(a.supplyFlow + d.supplyFlow), 30, 1e-9);
}

TEST(RingCalculationTest, PartsNotJoinedToThePumpAreListedAndLeftOut) {
    NetworkCase c;
    // The part 7-8-9 has its own terminal flow but no path to pump node 1.
    c.add({.uz1 = 1, .uz2 = 2, .gp1 = 10, .go1 = 10, .konec = true});
    c.add({.uz1 = 7, .uz2 = 8});
    c.add({.uz1 = 8, .uz2 = 9, .gp1 = 5, .go1 = 5, .konec = true});
    c.design();
    // A part cut off from the pump does not make the whole solution fail.
    const NetworkSolution s = c.solve(NetworkMode::Ring);
    ASSERT_TRUE(s.solved()) << s.reason;
    EXPECT_TRUE(s.segments[0].solved);
    EXPECT_NEAR(static_cast<double>(s.segments[0].supplyFlow), 10, 1e-9);
    EXPECT_FALSE(s.segments[1].solved);
    EXPECT_FALSE(s.segments[2].solved);
    // The single note lists the left-out segments by their nodes.
    ASSERT_EQ(s.notes.size(), 1u);
    EXPECT_EQ(s.notes[0], "Участки, не связанные с узлом сетевого насоса, не рассчитаны: 7-8, 8-9");
    std::vector<int32_t> leftOut;
    for (const NodeHeads& n : s.nodes)
        if (!n.solved) leftOut.push_back(n.node);
    // The unsolved nodes are exactly those of the cut-off part, in the order s.nodes holds them.
    EXPECT_EQ(leftOut, (std::vector<int32_t>{7, 8, 9}));
}

TEST(RingCalculationTest, IterationsThatDoNotSettleGiveNoNumbers) {
    NetworkCase c;
    c.add({.uz1 = 1, .uz2 = 2});
    c.add({.uz1 = 2, .uz2 = 3});
    c.add({.uz1 = 1, .uz2 = 3, .dp = 0.15, .do_ = 0.15});
    c.add({.uz1 = 3, .uz2 = 4, .gp1 = 40, .go1 = 40, .konec = true});
    c.design();
    // A cap of 2 iterations, too few for this ring to settle.
    const NetworkSolution s = c.solve(NetworkMode::Ring, 0, 2);
    EXPECT_EQ(s.outcome, NetworkOutcome::NotConverged);
    EXPECT_EQ(s.reason, "Расчет сети не сошелся за 2 итераций !");
    // A solution that does not converge returns no partial segment results.
    EXPECT_TRUE(s.segments.empty());
    // The same scheme converges within 50 iterations, so the failure above comes from the cap
    // alone.
    EXPECT_TRUE(c.solve(NetworkMode::Ring, 0, 50).solved());
}

TEST(RingCalculationTest, SchemesThatCannotBeSolvedAreRefused) {
    NetworkCase c;
    c.add({.uz1 = 1, .uz2 = 2, .gp1 = 10, .konec = true});
    // A zero supply diameter, which makes the solver refuse the scheme and name the segment.
    c.add({.uz1 = 2, .uz2 = 3, .dp = 0});
    NetworkSolveOptions options;
    // The heads are given directly, with no design run.
    options.heads = {60, 20};
    const NetworkSolution zero = SolveNetwork(c.scheme, c.settings, options);
    EXPECT_EQ(zero.outcome, NetworkOutcome::Refused);
    EXPECT_NE(zero.reason.find("Участок № 2-3"), std::string::npos) << zero.reason;

    // Node 5 belongs to no segment, so there is no pump node to start from.
    c.settings.pumpNode = 5;
    const NetworkSolution noPump = SolveNetwork(c.scheme, c.settings, options);
    EXPECT_EQ(noPump.outcome, NetworkOutcome::Refused);
    EXPECT_EQ(noPump.reason, "Узел сетевого насоса 5 не входит ни в один участок, расчет сети невозможен !");
}

}  // namespace
