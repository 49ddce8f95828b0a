// The calculation's indexed topology, flow and head steps against their plain reading, on generated networks of
// every shape: every table value, the main lines, the heads and the text must be the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc_steps_fixture.h"
#include "network_generator.h"
#include "scheme_fixture.h"

namespace {

// Segment losses as the hydraulics would store them (mostly to 3 decimals, some not) without calculating them.
void SetSyntheticLosses(Scheme& scheme, uint32_t seed) {
    SegmentTable& shem = scheme.segments;
    for (int r = 0; r < shem.RecordCount(); ++r) {
        const uint64_t k = (r + 1) * 7919ULL + seed * 104729ULL;
        const double divisor = (k % 5 == 0) ? 997.0 : 1000.0;
        shem.SetRecNo(r + 1);
        shem.Edit();
        shem.field(SegmentField::SupplyLoss).setFloat(static_cast<double>(k % 4000) / divisor);
        shem.field(SegmentField::ReturnLoss).setFloat(static_cast<double>((k / 7) % 4000) / divisor);
        shem.Post();
    }
}

void ExpectSameTable(const MemTable& fast, const MemTable& plain) {
    SCOPED_TRACE(fast.name());
    ASSERT_EQ(fast.RecordCount(), plain.RecordCount());
    for (int r = 0; r < fast.RecordCount(); ++r)
        for (int f = 0; f < fast.storedFieldCount(); ++f)
            ASSERT_EQ(fast.valueAt(r, f), plain.valueAt(r, f))
                << "record " << r + 1 << ", field " << fast.fields()[f].name;
}

// `lines`, when given, replaces the main lines found by the topology step (and the tree the tracing made).
void RunSteps(const CalcSteps& steps, CalcRun& calc, const std::vector<MainLine>* lines) {
    CalcContext ctx = calc.ctx();
    SharedLookups shared;
    steps.build(ctx, shared);
    if (lines != nullptr) {
        calc.state.mainLines = *lines;
        if (shared.pairs) shared.tree = TreeOfLines(*lines, &*shared.pairs);
    }
    steps.flows(ctx, shared);
    steps.heads(ctx, shared);
    steps.summary(ctx, shared);
}

// The calculation's steps and the plain ones on two copies of one scheme; `fill` builds the scheme and its settings.
template <typename Fill>
void ExpectSameResults(Fill fill, const std::vector<MainLine>* lines = nullptr) {
    CalcRun fast, plain;
    fill(fast);
    fill(plain);
    RunSteps(kIndexedSteps, fast, lines);
    RunSteps(kLiteralSteps, plain, lines);
    EXPECT_EQ(fast.state.mainLines, plain.state.mainLines);
    EXPECT_EQ(fast.state.OutletHead, plain.state.OutletHead);
    EXPECT_EQ(fast.state.InletHead, plain.state.InletHead);
    EXPECT_EQ(fast.state.MaxEndLoss, plain.state.MaxEndLoss);
    ExpectSameTable(fast.scheme.segments, plain.scheme.segments);
    ExpectSameTable(fast.scheme.nodes, plain.scheme.nodes);
    ExpectSameTable(fast.scheme.consumers, plain.scheme.consumers);
    ExpectSameTable(fast.scheme.devices, plain.scheme.devices);
    EXPECT_EQ(fast.capture.lines(), plain.capture.lines());
}

// A different mix of shapes for every seed.
NetworkOptions OracleOptions(uint32_t seed) {
    NetworkOptions o;
    o.seed = seed;
    o.segments = 3 + static_cast<int>(seed * 37 % 60);
    o.twoPipe = seed % 3 != 0;
    o.consumers = seed % 4 != 1;
    o.givenInletHead = seed % 5 == 2;
    o.devices = static_cast<int>(seed % 4);
    o.devicesAnywhere = seed % 4 == 3;
    o.rings = seed % 3 == 1 ? 1 + static_cast<int>(seed % 4) : 0;
    o.separateParts = seed % 5 == 3 ? 1 + static_cast<int>(seed % 2) : 0;
    o.reversedShare = seed % 2 == 1 ? 0.3 : 0;
    o.duplicatePairs = seed % 6 == 4 ? 2 : 0;
    o.selfLoops = seed % 11 == 5 ? 1 : 0;
    o.oddTerminals = seed % 7 == 3 ? 2 : 0;
    o.extraConsumers = seed % 3 == 2 ? 3 : 0;
    o.pumpInside = seed % 8 == 6;
    o.pumpOutside = seed % 29 == 13;
    o.scatteredNumbers = seed % 9 == 4;
    o.shuffled = seed % 5 == 1;
    return o;
}

// Both shapes: the deep one has long plain stretches, whose flows are copied from the step after them.
TEST(OracleTest, GeneratedNetworksGiveTheSameResults) {
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        NetworkOptions options = OracleOptions(seed);
        if (seed > 300) options.shape = NetworkShape::Deep;
        SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(options.segments) + " segments");
        ExpectSameResults([&](CalcRun& calc) {
            GenerateNetwork(calc.scheme, calc.settings, options);
            SetSyntheticLosses(calc.scheme, seed);
        });
        if (HasFatalFailure() || HasNonfatalFailure()) break;  // one broken network tells enough
    }
}

// Node 0 (a segment entered without a node) and pumps at the network pump's own node.
TEST(OracleTest, NodeZeroAndDevicesAtThePumpsNode) {
    struct Case {
        const char* name;
        int pump;
        std::vector<std::pair<int, int>> segments;
    };
    const Case cases[] = {
        {"pump at node 0", 0, {{0, 1}, {1, 2}, {0, 3}, {3, 4}}},
        {"node 0 beside the pump", 1, {{1, 0}, {0, 2}, {1, 3}, {3, 0}}},
        {"pump at node 0 alone", 0, {{0, 0}, {1, 2}}},
        {"pump at a node of a self loop", 1, {{1, 1}, {1, 2}, {2, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSameResults([&](CalcRun& calc) {
            calc.settings.pumpNode = c.pump;
            calc.settings.schemeKind = SchemeKind::TwoPipe;
            calc.settings.consumersMode = ConsumersMode::With;
            calc.settings.outletHead = 50;
            for (auto [a, b] : c.segments)
                AddSegment(calc.scheme, {.uz1 = a, .uz2 = b, .gp1 = 2, .go1 = 2, .konec = b > 1});
            SetSyntheticLosses(calc.scheme, 7);
            AddPump(calc.scheme, c.pump, 5, 0, 0);
            AddPump(calc.scheme, c.pump, 3, 1, 1);
            AddConsumer(calc.scheme, 2, "Потребитель 1", 0, 2, 10, 0);
        });
    }
}

// Main lines of any shape, not only those the topology step builds: the flows and heads must still follow the
// plain reading exactly (lines not starting at the pump, repeated, empty, passing the pump's node again).
TEST(OracleTest, MainLinesOfAnyShape) {
    using Lines = std::vector<MainLine>;
    const Lines cases[] = {
        {{1, 2, 3, 4}, {2, 3}, {1, 2}},
        {{1, 2, 3}, {1, 2, 3}, {1, 2}},
        {{1, 2, 5}, {}, {1, 2, 3, 4}, {}},
        {{3, 2, 1, 2}, {1, 2, 3, 2, 5}, {2, 1}},
        {{}, {4, 3}},
        {{1, 2, 3}, {2, 3, 4}},
        {{3, 2, 1}, {2, 3}},
        {},
    };
    for (const Lines& lines : cases) {
        SCOPED_TRACE(testing::PrintToString(lines));
        ExpectSameResults(
            [](CalcRun& calc) {
                calc.settings.schemeKind = SchemeKind::TwoPipe;
                calc.settings.consumersMode = ConsumersMode::With;
                calc.settings.outletHead = 40;
                for (auto [a, b] : {std::pair{1, 2}, {2, 3}, {3, 4}, {2, 5}, {3, 2}})
                    AddSegment(calc.scheme, {.uz1 = a, .uz2 = b, .gp1 = 1.5, .go1 = 1.5, .konec = b > 3});
                SetSyntheticLosses(calc.scheme, 11);
                AddPump(calc.scheme, 1, 6, 0, 0);
                AddPump(calc.scheme, 1, 2.5, 1, 0);
                AddPump(calc.scheme, 2, 4, 0, 1);
                AddPump(calc.scheme, 3, 3, 1, 1);
                AddConsumer(calc.scheme, 4, "Потребитель 1", 0, 2, 10, 0);
                AddConsumer(calc.scheme, 1, "Потребитель 2", 1, 2, 1.5, 1.8);
            },
            &lines);
    }
}

}  // namespace
