// Tests of the node heads, the inlet head, the copies into the tables and the heads text, for the calculation's
// steps and the plain oracle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc_steps_fixture.h"
#include "scheme_fixture.h"

namespace {

using Texts = std::vector<std::string>;
// The separator the heads summary writes between its blocks; the expected texts below compare
// against it character for character.
const std::string kDashes = "- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -";

// Sets the supply loss dhp and return loss dho of the segment at 1-based position recNo, and
// leaves that record current; these are the losses the heads are summed from in the tests below.
void SetLosses(CalcRun& calc, int recNo, double dhp, double dho) {
    SegmentTable& shem = calc.scheme.segments;
    shem.SetRecNo(recNo);
    shem.Edit();
    shem.field(SegmentField::SupplyLoss).setFloat(dhp);
    shem.field(SegmentField::ReturnLoss).setFloat(dho);
    shem.Post();
}

// Two-pipe P(1) - A(2) - B(3), both segments losing 2 m in each pipe, a consumer with ha 15 at B, outlet head 60.
void HeadsExample(CalcRun& calc) {
    calc.settings.schemeKind = SchemeKind::TwoPipe;
    calc.settings.consumersMode = ConsumersMode::With;
    calc.settings.outletHead = 60;
    AddSegment(calc.scheme, {.uz1 = 1, .uz2 = 2});
    AddSegment(calc.scheme, {.uz1 = 2, .uz2 = 3, .gp1 = 5, .go1 = 5, .konec = true});
    SetLosses(calc, 1, 2, 2);
    SetLosses(calc, 2, 2, 2);
    // The ha of 15 is the resistance of the consumer at the end node 3. Added to the 4 m supply
    // loss and 4 m return loss up to node 3, it makes the 23 m end loss these tests expect.
    AddConsumer(calc.scheme, 3, "Потребитель 1", 0, 5, 15, 0);
}

// Scans the node table from its first row for the row of node `node`. A missing node records a
// nonfatal failure and gives 0, so the remaining checks of the test still run.
double NodeValue(CalcRun& calc, int node, NodeField field) {
    NodeTable& nodeTable = calc.scheme.nodes;
    for (int r = 0; r < nodeTable.RecordCount(); ++r)
        if (ValueToInteger(nodeTable.valueAt(r, NodeField::Node)) == node)
            return ValueToFloat(nodeTable.valueAt(r, field));
    ADD_FAILURE() << "node " << node << " is not in the node table";
    return 0;
}

std::vector<double> NodeColumn(CalcRun& calc, NodeField field, std::vector<int> nodes) {
    std::vector<double> values;
    for (int n : nodes) values.push_back(NodeValue(calc, n, field));
    return values;
}

// recNo is 1-based, as in SetRecNo, while valueAt takes a 0-based row, hence recNo - 1.
template <typename F>
double TableValue(SchemeTable<F>& t, int recNo, F field) {
    return ValueToFloat(t.valueAt(recNo - 1, field));
}

// Each TEST_P below runs once for every CalcSteps value, so the same expected numbers check both
// step sets.
class NodeHeadsTest : public testing::TestWithParam<CalcSteps> {
protected:
    // Main lines, heads and the heads summary; the text lines they wrote.
    Texts run(CalcRun& calc) {
        CalcContext ctx = calc.ctx();
        SharedLookups shared;
        // The flows step is not run here. `shared` carries what build made into the heads and
        // summary steps of the same run.
        GetParam().build(ctx, shared);
        GetParam().heads(ctx, shared);
        GetParam().summary(ctx, shared);
        return calc.capture.lines();
    }
};

TEST_P(NodeHeadsTest, ComputedInletHeadGivesTheMostDemandingEndItsResistance) {
    CalcRun calc;
    HeadsExample(calc);
    const Texts text = run(calc);
    // Supply heads drop 2 m per segment from 60: 60, 58, 56. The end loss 4 + 4 + 15 = 23 gives
    // inlet head 60 - 23 = 37, and return heads rise 2 m per segment to 41. Available head is
    // supply minus return, 23, 19, 15, so the end consumer gets exactly its resistance.
    const std::vector<int> nodes{1, 2, 3};
    EXPECT_EQ(NodeColumn(calc, NodeField::SupplyHeadBefore, nodes), (std::vector<double>{60, 58, 56}));
    EXPECT_EQ(NodeColumn(calc, NodeField::SupplyHeadAfter, nodes), (std::vector<double>{60, 58, 56}));
    EXPECT_EQ(NodeColumn(calc, NodeField::SupplyLoss, nodes), (std::vector<double>{0, 2, 4}));
    EXPECT_EQ(NodeColumn(calc, NodeField::ReturnLoss, nodes), (std::vector<double>{0, 2, 4}));
    EXPECT_EQ(NodeColumn(calc, NodeField::ReturnHeadBefore, nodes), (std::vector<double>{37, 39, 41}));
    EXPECT_EQ(NodeColumn(calc, NodeField::ReturnHeadAfter, nodes), (std::vector<double>{37, 39, 41}));
    EXPECT_EQ(NodeColumn(calc, NodeField::AvailableHead, nodes), (std::vector<double>{23, 19, 15}));
    EXPECT_EQ(NodeColumn(calc, NodeField::Done, nodes), (std::vector<double>{1, 1, 1}));
    EXPECT_EQ(calc.state.MaxEndLoss, 23);
    EXPECT_EQ(calc.state.InletHead, 37);
    EXPECT_EQ(calc.state.OutletHead, 60);

    SegmentTable& shem = calc.scheme.segments;
    struct Expected {
        SegmentField field;
        double first, second;
    };
    // Row 1 is segment 1-2 and row 2 is segment 2-3. Inlet heads are the upstream node's and
    // outlet heads the downstream node's, and before equals after with no device. LossFromSource
    // adds supply and return: 2 + 2 = 4, then 4 + 4 = 8. Only the segment ending at the consumer
    // holds its resistance.
    for (const Expected& e : {Expected{SegmentField::SupplyHeadInletBefore, 60, 58},
                              {SegmentField::SupplyHeadInletAfter, 60, 58},
                              {SegmentField::SupplyHeadOutletBefore, 58, 56},
                              {SegmentField::SupplyHeadOutletAfter, 58, 56},
                              {SegmentField::ReturnHeadInletBefore, 37, 39},
                              {SegmentField::ReturnHeadInletAfter, 37, 39},
                              {SegmentField::ReturnHeadOutletBefore, 39, 41},
                              {SegmentField::ReturnHeadOutletAfter, 39, 41},
                              {SegmentField::SupplyLossFromSource, 2, 4},
                              {SegmentField::ReturnLossFromSource, 2, 4},
                              {SegmentField::LossFromSource, 4, 8},
                              {SegmentField::Mark, 1, 1},
                              {SegmentField::ConsumerResistance, 0, 15}}) {
        EXPECT_EQ(TableValue(shem, 1, e.field), e.first) << StoredName(e.field);
        EXPECT_EQ(TableValue(shem, 2, e.field), e.second) << StoredName(e.field);
    }
    EXPECT_EQ(TableValue(calc.scheme.consumers, 1, ConsumerField::AvailableHead), 15);

    // With zero terrain, the height line shows "-" where the terrain test shows 5.000. Each main
    // line gets one supply row and one return row.
    const Texts expected{"",
                         "Рассчет напоров во всех узлах схемы",
                         "-----------------------------------",
                         "Исходный напор для узла  1 задан 60.000 (м)",
                         "Геодезическая высота узла 1 равна - (м)",
                         "Напор на выходе сетевого насоса с учетом геодезической высоты = 60.000 (м)",
                         "",
                         "",
                         "Произвел расчет напоров во всех узлах схемы:",
                         kDashes,
                         "Напор на входе сетевого насоса рассчитан = 37.000 (м)",
                         kDashes,
                         "Напоры во всех узлах схемы рассчитаны.",
                         "Формат вывода результатов расчета: [номер узла] напор(м) - [номер узла] напор(м) - ...",
                         "",
                         kDashes,
                         "Магистраль № 1(прямой трубопровод):",
                         "[1] 60.000(м) - [2] 58.000(м) - [3] 56.000(м)",
                         "Магистраль № 1(обратный трубопровод):",
                         "[1] 37.000(м) - [2] 39.000(м) - [3] 41.000(м)"};
    EXPECT_EQ(text, expected);
}

TEST_P(NodeHeadsTest, GivenInletHeadIsKeptAsEntered) {
    CalcRun calc;
    HeadsExample(calc);
    // With the inlet head fixed at 30, return heads are 30, 32, 34, and node 3's available head is
    // 56 - 34 = 22. The consumer row gets that 22 as well.
    calc.settings.returnMethod = ReturnMethod::GivenInletHead;
    calc.settings.inletHead = 30;
    const Texts text = run(calc);
    EXPECT_EQ(NodeColumn(calc, NodeField::ReturnHeadAfter, {1, 2, 3}), (std::vector<double>{30, 32, 34}));
    EXPECT_EQ(NodeValue(calc, 3, NodeField::AvailableHead), 22);
    EXPECT_EQ(calc.state.InletHead, 30);
    EXPECT_EQ(TableValue(calc.scheme.consumers, 1, ConsumerField::AvailableHead), 22);
    // Guards the read of text[10], so a short text fails here instead of being indexed past its
    // end.
    ASSERT_GT(text.size(), 10u);
    EXPECT_EQ(text[10],
              "Напор на входе сетевого насоса с учетом геодезической высоты принят пользователем = 30.000 (м)");
}

TEST_P(NodeHeadsTest, TerrainHeightOfThePumpsNodeRaisesEveryHead) {
    CalcRun calc;
    HeadsExample(calc);
    // Terrain 5 at node 1 and 3 at node 2; node 3 keeps 0. The outlet head becomes 60 + 5 = 65,
    // and every supply head moves up by 5.
    calc.scheme.segments.SetRecNo(1);
    calc.scheme.segments.Edit();
    calc.scheme.segments.field(SegmentField::InletTerrain).setFloat(5);
    calc.scheme.segments.field(SegmentField::OutletTerrain).setFloat(3);
    calc.scheme.segments.Post();
    const Texts text = run(calc);
    EXPECT_EQ(calc.state.OutletHead, 65);
    EXPECT_EQ(NodeColumn(calc, NodeField::SupplyHeadAfter, {1, 2, 3}), (std::vector<double>{65, 63, 61}));
    EXPECT_EQ(NodeColumn(calc, NodeField::Terrain, {1, 2, 3}), (std::vector<double>{5, 3, 0}));
    // Return heads before the shift are 15, 17, 19; the computed inlet head is 65 - 23.
    EXPECT_EQ(calc.state.InletHead, 42);
    EXPECT_EQ(NodeColumn(calc, NodeField::ReturnHeadAfter, {1, 2, 3}), (std::vector<double>{42, 44, 46}));
    // The source line still shows the entered 60; only the lines after it include the terrain.
    EXPECT_EQ(text[3], "Исходный напор для узла  1 задан 60.000 (м)");
    EXPECT_EQ(text[4], "Геодезическая высота узла 1 равна 5.000 (м)");
    EXPECT_EQ(text[5], "Напор на выходе сетевого насоса с учетом геодезической высоты = 65.000 (м)");
}

// A 10 m pump or resistance at A on either pipe; a device of another kind or place changes no head.
TEST_P(NodeHeadsTest, PumpsAndResistancesChangeTheHeadsBeyondTheirNode) {
    struct Case {
        const char* name;
        int mesto, tip;  // as stored: 2 is neither place nor kind
        // naporp21 and naporp22 are segment 1's supply outlet heads before and after the device at
        // A; poterpB is the supply loss up to B.
        double naporp21, naporp22, supplyB, poterpB, returnBeforeA, returnAfterA, returnB, inlet;
        const char* supplyText;
        const char* returnText;
    };
    // Supply booster: A's supply goes 58 to 68, B gets 66, and B's loss is 4 - 10 = -6. The end
    // loss is -6 + 4 + 15 = 13, so the inlet head is 47. A supply resistance gives 48, 46 and loss
    // 14, an end loss of 33 and an inlet head of 27. On the return, A's head goes from before to
    // after, 49 to 39 or 29 to 39. B keeps available head 15 in every case.
    const Case cases[] = {
        {"supply booster", 0, 0, 58, 68, 66, -6, 49, 49, 51, 47, "[1] 60.000(м) - [2] 58.000/68.000(м) - [3] 66.000(м)",
         "[1] 47.000(м) - [2] 49.000(м) - [3] 51.000(м)"},
        {"supply resistance", 0, 1, 58, 48, 46, 14, 29, 29, 31, 27,
         "[1] 60.000(м) - [2] 58.000/48.000(м) - [3] 46.000(м)", "[1] 27.000(м) - [2] 29.000(м) - [3] 31.000(м)"},
        {"return booster", 1, 0, 58, 58, 56, 4, 49, 39, 41, 47, "[1] 60.000(м) - [2] 58.000(м) - [3] 56.000(м)",
         "[1] 47.000(м) - [2] 49.000/39.000(м) - [3] 41.000(м)"},
        {"return resistance", 1, 1, 58, 58, 56, 4, 29, 39, 41, 27, "[1] 60.000(м) - [2] 58.000(м) - [3] 56.000(м)",
         "[1] 27.000(м) - [2] 29.000/39.000(м) - [3] 41.000(м)"},
        {"supply, neither pump nor resistance", 0, 2, 58, 58, 56, 4, 39, 39, 41, 37,
         "[1] 60.000(м) - [2] 58.000(м) - [3] 56.000(м)", "[1] 37.000(м) - [2] 39.000(м) - [3] 41.000(м)"},
        {"booster on neither pipe", 2, 0, 58, 58, 56, 4, 39, 39, 41, 37,
         "[1] 60.000(м) - [2] 58.000(м) - [3] 56.000(м)", "[1] 37.000(м) - [2] 39.000(м) - [3] 41.000(м)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CalcRun calc;
        HeadsExample(calc);
        calc.scheme.segments.SetRecNo(1);
        calc.scheme.segments.Edit();
        // Terrain 7 at node 2, the device's node, which the device row is expected to take.
        calc.scheme.segments.field(SegmentField::OutletTerrain).setFloat(7);
        calc.scheme.segments.Post();
        AddPump(calc.scheme, 2, 10, c.mesto, c.tip);
        const Texts text = run(calc);
        SegmentTable& shem = calc.scheme.segments;
        EXPECT_EQ(TableValue(shem, 1, SegmentField::SupplyHeadOutletBefore), c.naporp21);
        EXPECT_EQ(TableValue(shem, 1, SegmentField::SupplyHeadOutletAfter), c.naporp22);
        EXPECT_EQ(NodeValue(calc, 3, NodeField::SupplyHeadAfter), c.supplyB);
        EXPECT_EQ(NodeValue(calc, 3, NodeField::SupplyLoss), c.poterpB);
        EXPECT_EQ(NodeValue(calc, 2, NodeField::ReturnHeadBefore), c.returnBeforeA);
        EXPECT_EQ(NodeValue(calc, 2, NodeField::ReturnHeadAfter), c.returnAfterA);
        EXPECT_EQ(NodeValue(calc, 3, NodeField::ReturnHeadAfter), c.returnB);
        EXPECT_EQ(NodeValue(calc, 3, NodeField::AvailableHead), 15);
        EXPECT_EQ(calc.state.InletHead, c.inlet);
        DeviceTable& nasos = calc.scheme.devices;
        EXPECT_EQ(TableValue(nasos, 1, DeviceField::Terrain), 7);
        // SupplyDone and ReturnDone are 1 only on the pipe named by the place code; place code 2
        // leaves both at 0.
        EXPECT_EQ(TableValue(nasos, 1, DeviceField::SupplyDone), DevicePlaceOf(c.mesto) == DevicePlace::Supply ? 1 : 0);
        EXPECT_EQ(TableValue(nasos, 1, DeviceField::ReturnDone), DevicePlaceOf(c.mesto) == DevicePlace::Return ? 1 : 0);
        ASSERT_EQ(text.size(), 20u);
        EXPECT_EQ(text[17], c.supplyText);
        EXPECT_EQ(text[19], c.returnText);
    }
}

TEST_P(NodeHeadsTest, OnePipeConsumerGetsTheSupplyHead) {
    CalcRun calc;
    HeadsExample(calc);
    calc.settings.schemeKind = SchemeKind::OnePipe;
    // One-pipe, with return losses zeroed: the consumer's available head is the supply head at its
    // node, 56.
    SetLosses(calc, 1, 2, 0);
    SetLosses(calc, 2, 2, 0);
    const Texts text = run(calc);
    EXPECT_EQ(TableValue(calc.scheme.consumers, 1, ConsumerField::AvailableHead), 56);
    const Texts tail(text.end() - 4, text.end());
    EXPECT_EQ(tail, (Texts{"", kDashes, "Магистраль № 1:", "[1] 60.000(м) - [2] 58.000(м) - [3] 56.000(м)"}));
    // In the two-pipe text the inlet head line and its dashes stand at 10 and 11. Here the "heads
    // computed" line comes at 10.
    EXPECT_EQ(text[10], "Напоры во всех узлах схемы рассчитаны.");
}

TEST_P(NodeHeadsTest, TwoConsumersAtOneNode) {
    CalcRun calc;
    HeadsExample(calc);
    AddConsumer(calc.scheme, 3, "Потребитель 2", 0, 5, 20, 0);
    run(calc);
    // The end loss takes the first consumer's resistance; both consumers get the node's available head.
    EXPECT_EQ(calc.state.MaxEndLoss, 23);
    EXPECT_EQ(TableValue(calc.scheme.consumers, 1, ConsumerField::AvailableHead), 15);
    EXPECT_EQ(TableValue(calc.scheme.consumers, 2, ConsumerField::AvailableHead), 15);
    // The segment holds the second consumer's resistance of 20, while the end loss of 23 keeps the
    // first consumer's 15.
    EXPECT_EQ(TableValue(calc.scheme.segments, 2, SegmentField::ConsumerResistance), 20);
}

TEST_P(NodeHeadsTest, SeparatePartKeepsZeroHeadsButIsMarked) {
    CalcRun calc;
    HeadsExample(calc);
    // Segment 7-8 shares no node with nodes 1-3.
    AddSegment(calc.scheme, {.uz1 = 7, .uz2 = 8});
    SetLosses(calc, 3, 1, 1);
    run(calc);
    SegmentTable& shem = calc.scheme.segments;
    for (SegmentField f :
         {SegmentField::SupplyHeadInletBefore, SegmentField::SupplyHeadInletAfter, SegmentField::SupplyHeadOutletBefore,
          SegmentField::SupplyHeadOutletAfter, SegmentField::SupplyLossFromSource, SegmentField::LossFromSource})
        EXPECT_EQ(TableValue(shem, 3, f), 0) << StoredName(f);
    for (SegmentField f : {SegmentField::ReturnHeadInletBefore, SegmentField::ReturnHeadInletAfter,
                           SegmentField::ReturnHeadOutletBefore, SegmentField::ReturnHeadOutletAfter})
        EXPECT_EQ(TableValue(shem, 3, f), 27) << StoredName(f);
    EXPECT_EQ(TableValue(shem, 3, SegmentField::Mark), 1);
    EXPECT_EQ(NodeValue(calc, 8, NodeField::Done), 0);
    // Node 8's zero supply head minus its return head of 27 gives -27. Done stays 0 although
    // segment 3 is marked.
    EXPECT_EQ(NodeValue(calc, 8, NodeField::AvailableHead), -27);
}

// Runs every NodeHeadsTest case with both the indexed and the literal steps; StepsName names each
// instance.
INSTANTIATE_TEST_SUITE_P(Steps, NodeHeadsTest, testing::Values(kIndexedSteps, kLiteralSteps), StepsName);

TEST(NodeHeadsText, ClosedTextTakesNothingAndKeepsTheResults) {
    CalcRun calc;
    HeadsExample(calc);
    // With the text closed, nothing may be captured, yet the heads must still reach the tables.
    calc.capture.text.close();
    CalcContext ctx = calc.ctx();
    // The segment record made current here must still be current after the calculation.
    calc.scheme.segments.SetRecNo(2);
    const SegmentPairs pairs(calc.scheme.segments);
    // Calls the indexed steps directly, building their own pairs and tree, rather than going
    // through a CalcSteps value.
    const MainLineTree& tree = BuildMainLineTree(ctx, pairs);
    CalculateHeads(ctx, pairs, tree);
    WriteHeadsSummary(ctx, tree);
    EXPECT_TRUE(calc.capture.lines().empty());
    EXPECT_EQ(NodeValue(calc, 3, NodeField::AvailableHead), 15);
    EXPECT_EQ(calc.scheme.segments.RecNo(), 2);
}

}  // namespace
