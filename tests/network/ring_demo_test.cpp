// The ring demo shipped in resources/ring_demo.tvr: a quarter fed by two mains that a jumper joins at their ends (one
// ring) with a looped distribution block on one of them (the second ring), seven consumers on branches. The scheme is
// made here, by the program's own writer: with MORVIKA_WRITE_RING_DEMO=<path> the test writes it there, calculated,
// instead of comparing the shipped file with it.
#include <cstdlib>

#include "../calc/scheme_fixture.h"
#include "model/scheme_ops.h"
#include "model/segment_label.h"
#include "network/network_rings.h"
#include "network_fixture.h"

namespace {

// One branch from a node of the network to a consumer at its own node.
struct Branch {
    // from is the main node the branch leaves and to the branch's own end node; to becomes both
    // the branch segment's outlet node and the consumer's node.
    int from, to;
    // flow is entered as both supply and return flow of the branch segment and again as the
    // consumer's flow; d sets both diameters; terrain is the end node's own terrain, used as the
    // branch segment's outlet terrain.
    double flow, d, terrain;
    const char* name;
    int connection;  // 0 direct, 1 elevator
    // Passed to AddConsumer in this order; in the table below mixing is 0 on every direct
    // connection and nonzero on every elevator one.
    double resistance, mixing, building;
};

// The settings are reset first so that any field not set below keeps its default; ExpectSameInput
// compares five of these settings fields and HasTwoRingsAndSolvesInBothModes relies on the pump
// node being 1.
void MakeRingDemo(Scheme& scheme, CalcSettings& settings) {
    settings = CalcSettings{};
    settings.outletHead = 55;
    settings.pumpNode = 1;
    settings.schemeKind = SchemeKind::TwoPipe;
    settings.consumersMode = ConsumersMode::With;
    settings.returnMethod = ReturnMethod::ComputeInletHead;
    settings.supplyTemperature = 95;
    settings.returnTemperature = 70;
    // The mains 1-2-3-4 and 1-5-6-7, the jumper 4-7, the looped block 3-8-9-10-3.
    const double terrain[] = {0, 10, 11, 12.5, 13, 10.5, 11.5, 12, 13.5, 14, 13};
    // Each main pipe gets equal supply and return diameter, length and local resistance, roughness
    // 0.5, and terrain looked up by node number: pipe(3, 4, ...) takes 12.5 at its inlet and 13 at
    // its outlet.
    auto pipe = [&](int a, int b, double d, double length, double local) {
        AddSegment(scheme, {.uz1 = a,
                            .uz2 = b,
                            .dp = d,
                            .do_ = d,
                            .lp = length,
                            .lo = length,
                            .zp = local,
                            .zo = local,
                            .kp = 0.5,
                            .ko = 0.5,
                            .huz1 = terrain[a],
                            .huz2 = terrain[b]});
    };
    pipe(1, 2, 0.259, 350, 2.5);
    pipe(2, 3, 0.207, 280, 1.5);
    pipe(3, 4, 0.15, 240, 1.5);
    pipe(1, 5, 0.207, 320, 2.5);
    pipe(5, 6, 0.15, 260, 1.5);
    pipe(6, 7, 0.125, 220, 1.5);
    // The jumper joins the ends of both mains, closing the ring 1-2-3-4-7-6-5-1.
    pipe(4, 7, 0.1, 180, 3);
    pipe(3, 8, 0.125, 140, 2);
    pipe(8, 9, 0.1, 120, 1.5);
    pipe(9, 10, 0.1, 130, 1.5);
    // This segment closes the block 3-8-9-10-3, the second ring, so RingClosingSegments is
    // expected to find two segments.
    pipe(3, 10, 0.125, 150, 2);
    // Each branch ends at its own new node, 11 to 17, so each consumer has a node of its own.
    const Branch branches[] = {
        {2, 11, 12, 0.082, 10.5, "Школа №5", 0, 6, 0, 12},
        {4, 12, 18, 0.1, 13.5, "Жилой дом, ул. Лесная 4", 1, 1.5, 2.2, 27},
        {6, 13, 10, 0.082, 11, "Поликлиника", 0, 8, 0, 15},
        {7, 14, 15, 0.1, 12.5, "Жилой дом, ул. Лесная 12", 1, 1.2, 1.8, 24},
        {8, 15, 8, 0.07, 13, "Детский сад", 0, 5, 0, 9},
        {9, 16, 9, 0.07, 14.5, "Магазин", 0, 4, 0, 6},
        {10, 17, 11, 0.082, 13, "Жилой дом, ул. Садовая 3", 1, 1.4, 2, 18},
    };
    // Every branch segment is terminal, 60 long with local resistance 2; its inlet terrain comes
    // from the main node it leaves and its outlet terrain from the table.
    for (const Branch& b : branches) {
        AddSegment(scheme, {.uz1 = b.from,
                            .uz2 = b.to,
                            .gp1 = b.flow,
                            .go1 = b.flow,
                            .konec = true,
                            .dp = b.d,
                            .do_ = b.d,
                            .lp = 60,
                            .lo = 60,
                            .zp = 2,
                            .zo = 2,
                            .kp = 0.5,
                            .ko = 0.5,
                            .huz1 = terrain[b.from],
                            .huz2 = b.terrain});
        // The consumer's flow equals the flow entered on its branch segment.
        AddConsumer(scheme, b.to, b.name, b.connection, b.flow, b.resistance, b.mixing, b.building);
    }
}

// The entered values of every record: what the user typed, not what a calculation stored.
void ExpectSameInput(const Scheme& shipped, const CalcSettings& shippedSettings, const Scheme& made,
                     const CalcSettings& madeSettings) {
    // Only these five settings are compared; the temperatures set by MakeRingDemo are not checked
    // against the shipped file.
    EXPECT_EQ(shippedSettings.outletHead, madeSettings.outletHead);
    EXPECT_EQ(shippedSettings.pumpNode, madeSettings.pumpNode);
    EXPECT_EQ(shippedSettings.schemeKind, madeSettings.schemeKind);
    EXPECT_EQ(shippedSettings.consumersMode, madeSettings.consumersMode);
    EXPECT_EQ(shippedSettings.returnMethod, madeSettings.returnMethod);
    // Stops here on a count mismatch, so the loop below never reads a record one table lacks.
    ASSERT_EQ(shipped.segments.RecordCount(), made.segments.RecordCount());
    using enum SegmentField;
    for (int r = 0; r < made.segments.RecordCount(); ++r) {
        // Records are matched by index, so both tables must already be in the same order.
        for (SegmentField f : {InletNode, OutletNode})
            EXPECT_EQ(shipped.segments.integerAt(r, f), made.segments.integerAt(r, f)) << "segment " << r;
        // Compared exactly, so every value written to the file must read back bit for bit.
        for (SegmentField f : {EnteredSupplyFlow, EnteredReturnFlow, SupplyDiameter, ReturnDiameter, SupplyLength,
                               ReturnLength, SupplyLocalResistance, ReturnLocalResistance, SupplyRoughness,
                               ReturnRoughness, InletTerrain, OutletTerrain})
            EXPECT_EQ(shipped.segments.floatAt(r, f), made.segments.floatAt(r, f)) << "segment " << r;
        EXPECT_EQ(shipped.segments.booleanAt(r, Terminal), made.segments.booleanAt(r, Terminal)) << "segment " << r;
    }
    ASSERT_EQ(shipped.consumers.RecordCount(), made.consumers.RecordCount());
    for (int c = 0; c < made.consumers.RecordCount(); ++c) {
        EXPECT_EQ(shipped.consumers.textAt(c, ConsumerField::Name), made.consumers.textAt(c, ConsumerField::Name));
        for (ConsumerField f : {ConsumerField::Node, ConsumerField::Connection})
            EXPECT_EQ(shipped.consumers.integerAt(c, f), made.consumers.integerAt(c, f)) << "consumer " << c;
        for (ConsumerField f : {ConsumerField::Flow, ConsumerField::Resistance, ConsumerField::MixingRatio,
                                ConsumerField::BuildingHeight})
            EXPECT_EQ(shipped.consumers.floatAt(c, f), made.consumers.floatAt(c, f)) << "consumer " << c;
    }
}

// Without MORVIKA_WRITE_RING_DEMO the shipped file is loaded and only its entered values are
// checked; with it the made scheme is written instead and nothing is compared.
TEST(RingDemoTest, TheShippedSchemeIsTheOneMadeHere) {
    NetworkCase made;
    MakeRingDemo(made.scheme, made.settings);
    if (const char* target = std::getenv("MORVIKA_WRITE_RING_DEMO")) {
        // Designed before saving so that the written file also holds calculated values, which
        // ExpectSameInput later ignores.
        made.design();
        made.scheme.path = target;
        ASSERT_TRUE(SaveScheme(made.scheme, made.settings));
        // Returns before loading, so writing the file never checks it against the old one.
        return;
    }
    NetworkCase shipped;
    ASSERT_TRUE(LoadScheme(shipped.scheme, MORVIKA_RESOURCES "/ring_demo.tvr", shipped.settings, ""));
    // The loader sorts the tables; so are the records made here.
    SortSegments(made.scheme.segments);
    made.scheme.consumers.sortBy(ConsumerField::Node);
    ExpectSameInput(shipped.scheme, shipped.settings, made.scheme, made.settings);
}

TEST(RingDemoTest, HasTwoRingsAndSolvesInBothModes) {
    NetworkCase c;
    ASSERT_TRUE(LoadScheme(c.scheme, MORVIKA_RESOURCES "/ring_demo.tvr", c.settings, ""));
    // One ring-closing segment is expected for each ring: the jumper ring and the looped block.
    EXPECT_EQ(RingClosingSegments(c.scheme, c.settings).size(), 2u);
    // The scheme is designed before either solve.
    c.design();
    const NetworkSolution ring = c.solve(NetworkMode::Ring);
    ASSERT_TRUE(ring.solved()) << ring.reason;
    // The jumper carries water both ways round the ring, not just what the design calculation leaves it.
    for (int r = 0; r < c.scheme.segments.RecordCount(); ++r) {
        // The jumper is found by its entered nodes 4 and 7 rather than by position, because
        // loading sorted the segments.
        if (c.scheme.segments.integerAt(r, SegmentField::InletNode) != 4 ||
            c.scheme.segments.integerAt(r, SegmentField::OutletNode) != 7)
            continue;
        // The magnitude is taken because the flow may run either way round the ring.
        EXPECT_GT(std::fabs(static_cast<double>(ring.segments[r].supplyFlow)), 0.5);
    }
    const NetworkSolution check = c.solve(NetworkMode::Check);
    ASSERT_TRUE(check.solved()) << check.reason;
    // In check mode every consumer must be fed, and by more than half its design flow: the school,
    // designed for 12, must get more than 6.
    for (const ConsumerFlows& f : check.consumers) {
        EXPECT_TRUE(f.hasFlow);
        EXPECT_GT(f.actualFlow, 0.5 * f.designFlow);
    }
}

}  // namespace
