// Tests of the node heads, the inlet head, the copies into the tables and the heads text, for the calculation's
// steps and the plain oracle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc_steps_fixture.h"
#include "scheme_fixture.h"

namespace {

using Texts = std::vector<std::string>;
const std::string kDashes = "- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -";

void SetLosses(CalcRun& calc, int recNo, double dhp, double dho) {
    MemTable& shem = calc.scheme.Shem;
    shem.SetRecNo(recNo);
    shem.Edit();
    shem.FieldByName("dhp").setFloat(dhp);
    shem.FieldByName("dho").setFloat(dho);
    shem.Post();
}

// Two-pipe P(1) - A(2) - B(3), both segments losing 2 m in each pipe, a consumer with ha 15 at B, outlet head 60.
void HeadsExample(CalcRun& calc) {
    calc.settings.vid = 1;
    calc.settings.ispotreb = 1;
    calc.settings.napor = 60;
    AddSegment(calc.scheme, {.uz1 = 1, .uz2 = 2});
    AddSegment(calc.scheme, {.uz1 = 2, .uz2 = 3, .gp1 = 5, .go1 = 5, .konec = true});
    SetLosses(calc, 1, 2, 2);
    SetLosses(calc, 2, 2, 2);
    AddConsumer(calc.scheme, 3, "Потребитель 1", 0, 5, 15, 0);
}

double NodeValue(CalcRun& calc, int node, const char* field) {
    MemTable& nodeTable = calc.scheme.nodeTable;
    for (int r = 0; r < nodeTable.RecordCount(); ++r)
        if (ValueToInteger(nodeTable.valueAt(r, nodeTable.fieldIndex("uz"))) == node)
            return ValueToFloat(nodeTable.valueAt(r, nodeTable.fieldIndex(field)));
    ADD_FAILURE() << "node " << node << " is not in the node table";
    return 0;
}

std::vector<double> NodeColumn(CalcRun& calc, const char* field, std::vector<int> nodes) {
    std::vector<double> values;
    for (int n : nodes) values.push_back(NodeValue(calc, n, field));
    return values;
}

double TableValue(MemTable& t, int recNo, const char* field) {
    return ValueToFloat(t.valueAt(recNo - 1, t.fieldIndex(field)));
}

class NodeHeadsTest : public testing::TestWithParam<CalcSteps> {
protected:
    // Main lines, heads and the heads summary; the text lines they wrote.
    Texts run(CalcRun& calc) {
        CalcContext ctx = calc.ctx();
        SharedLookups shared;
        GetParam().build(ctx, shared);
        GetParam().heads(ctx, shared);
        GetParam().summary(ctx);
        return calc.capture.lines();
    }
};

TEST_P(NodeHeadsTest, ComputedInletHeadGivesTheMostDemandingEndItsResistance) {
    CalcRun calc;
    HeadsExample(calc);
    const Texts text = run(calc);
    const std::vector<int> nodes{1, 2, 3};
    EXPECT_EQ(NodeColumn(calc, "nap1", nodes), (std::vector<double>{60, 58, 56}));
    EXPECT_EQ(NodeColumn(calc, "nap2", nodes), (std::vector<double>{60, 58, 56}));
    EXPECT_EQ(NodeColumn(calc, "poterp", nodes), (std::vector<double>{0, 2, 4}));
    EXPECT_EQ(NodeColumn(calc, "potero", nodes), (std::vector<double>{0, 2, 4}));
    EXPECT_EQ(NodeColumn(calc, "nap1o", nodes), (std::vector<double>{37, 39, 41}));
    EXPECT_EQ(NodeColumn(calc, "nap2o", nodes), (std::vector<double>{37, 39, 41}));
    EXPECT_EQ(NodeColumn(calc, "rasp", nodes), (std::vector<double>{23, 19, 15}));
    EXPECT_EQ(NodeColumn(calc, "gotov", nodes), (std::vector<double>{1, 1, 1}));
    EXPECT_EQ(calc.state.MaxEndLoss, 23);
    EXPECT_EQ(calc.state.InletHead, 37);
    EXPECT_EQ(calc.state.OutletHead, 60);

    MemTable& shem = calc.scheme.Shem;
    struct Expected {
        const char* field;
        double first, second;
    };
    for (const Expected& e : {Expected{"naporp11", 60, 58},
                              {"naporp12", 60, 58},
                              {"naporp21", 58, 56},
                              {"naporp22", 58, 56},
                              {"naporo11", 37, 39},
                              {"naporo12", 37, 39},
                              {"naporo21", 39, 41},
                              {"naporo22", 39, 41},
                              {"poterip", 2, 4},
                              {"poterio", 2, 4},
                              {"poteri", 4, 8},
                              {"flag", 1, 1},
                              {"Abonent", 0, 15}}) {
        EXPECT_EQ(TableValue(shem, 1, e.field), e.first) << e.field;
        EXPECT_EQ(TableValue(shem, 2, e.field), e.second) << e.field;
    }
    EXPECT_EQ(TableValue(calc.scheme.Abonent, 1, "napor_r"), 15);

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
    calc.settings.tiprasch = 1;
    calc.settings.naporvh = 30;
    const Texts text = run(calc);
    EXPECT_EQ(NodeColumn(calc, "nap2o", {1, 2, 3}), (std::vector<double>{30, 32, 34}));
    EXPECT_EQ(NodeValue(calc, 3, "rasp"), 22);
    EXPECT_EQ(calc.state.InletHead, 30);
    EXPECT_EQ(TableValue(calc.scheme.Abonent, 1, "napor_r"), 22);
    ASSERT_GT(text.size(), 10u);
    EXPECT_EQ(text[10],
              "Напор на входе сетевого насоса с учетом геодезической высоты принят пользователем = 30.000 (м)");
}

TEST_P(NodeHeadsTest, TerrainHeightOfThePumpsNodeRaisesEveryHead) {
    CalcRun calc;
    HeadsExample(calc);
    calc.scheme.Shem.SetRecNo(1);
    calc.scheme.Shem.Edit();
    calc.scheme.Shem.FieldByName("huz1").setFloat(5);
    calc.scheme.Shem.FieldByName("huz2").setFloat(3);
    calc.scheme.Shem.Post();
    const Texts text = run(calc);
    EXPECT_EQ(calc.state.OutletHead, 65);
    EXPECT_EQ(NodeColumn(calc, "nap2", {1, 2, 3}), (std::vector<double>{65, 63, 61}));
    EXPECT_EQ(NodeColumn(calc, "huz", {1, 2, 3}), (std::vector<double>{5, 3, 0}));
    // Return heads before the shift are 15, 17, 19; the computed inlet head is 65 - 23.
    EXPECT_EQ(calc.state.InletHead, 42);
    EXPECT_EQ(NodeColumn(calc, "nap2o", {1, 2, 3}), (std::vector<double>{42, 44, 46}));
    EXPECT_EQ(text[3], "Исходный напор для узла  1 задан 60.000 (м)");
    EXPECT_EQ(text[4], "Геодезическая высота узла 1 равна 5.000 (м)");
    EXPECT_EQ(text[5], "Напор на выходе сетевого насоса с учетом геодезической высоты = 65.000 (м)");
}

// A 10 m pump or resistance at A on either pipe.
TEST_P(NodeHeadsTest, PumpsAndResistancesChangeTheHeadsBeyondTheirNode) {
    struct Case {
        const char* name;
        int mesto, tip;
        double naporp21, naporp22, supplyB, poterpB, returnBeforeA, returnAfterA, returnB, inlet;
        const char* supplyText;
        const char* returnText;
    };
    const Case cases[] = {
        {"supply booster", 0, 0, 58, 68, 66, -6, 49, 49, 51, 47, "[1] 60.000(м) - [2] 58.000/68.000(м) - [3] 66.000(м)",
         "[1] 47.000(м) - [2] 49.000(м) - [3] 51.000(м)"},
        {"supply resistance", 0, 1, 58, 48, 46, 14, 29, 29, 31, 27,
         "[1] 60.000(м) - [2] 58.000/48.000(м) - [3] 46.000(м)", "[1] 27.000(м) - [2] 29.000(м) - [3] 31.000(м)"},
        {"return booster", 1, 0, 58, 58, 56, 4, 49, 39, 41, 47, "[1] 60.000(м) - [2] 58.000(м) - [3] 56.000(м)",
         "[1] 47.000(м) - [2] 49.000/39.000(м) - [3] 41.000(м)"},
        {"return resistance", 1, 1, 58, 58, 56, 4, 29, 39, 41, 27, "[1] 60.000(м) - [2] 58.000(м) - [3] 56.000(м)",
         "[1] 27.000(м) - [2] 29.000/39.000(м) - [3] 41.000(м)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CalcRun calc;
        HeadsExample(calc);
        calc.scheme.Shem.SetRecNo(1);
        calc.scheme.Shem.Edit();
        calc.scheme.Shem.FieldByName("huz2").setFloat(7);
        calc.scheme.Shem.Post();
        AddPump(calc.scheme, 2, 10, c.mesto, c.tip);
        const Texts text = run(calc);
        MemTable& shem = calc.scheme.Shem;
        EXPECT_EQ(TableValue(shem, 1, "naporp21"), c.naporp21);
        EXPECT_EQ(TableValue(shem, 1, "naporp22"), c.naporp22);
        EXPECT_EQ(NodeValue(calc, 3, "nap2"), c.supplyB);
        EXPECT_EQ(NodeValue(calc, 3, "poterp"), c.poterpB);
        EXPECT_EQ(NodeValue(calc, 2, "nap1o"), c.returnBeforeA);
        EXPECT_EQ(NodeValue(calc, 2, "nap2o"), c.returnAfterA);
        EXPECT_EQ(NodeValue(calc, 3, "nap2o"), c.returnB);
        EXPECT_EQ(NodeValue(calc, 3, "rasp"), 15);
        EXPECT_EQ(calc.state.InletHead, c.inlet);
        MemTable& nasos = calc.scheme.Nasos;
        EXPECT_EQ(TableValue(nasos, 1, "huz"), 7);
        EXPECT_EQ(TableValue(nasos, 1, "flag"), c.mesto == 0 ? 1 : 0);
        EXPECT_EQ(TableValue(nasos, 1, "flago"), c.mesto == 1 ? 1 : 0);
        ASSERT_EQ(text.size(), 20u);
        EXPECT_EQ(text[17], c.supplyText);
        EXPECT_EQ(text[19], c.returnText);
    }
}

TEST_P(NodeHeadsTest, OnePipeConsumerGetsTheSupplyHead) {
    CalcRun calc;
    HeadsExample(calc);
    calc.settings.vid = 0;
    SetLosses(calc, 1, 2, 0);
    SetLosses(calc, 2, 2, 0);
    const Texts text = run(calc);
    EXPECT_EQ(TableValue(calc.scheme.Abonent, 1, "napor_r"), 56);
    const Texts tail(text.end() - 4, text.end());
    EXPECT_EQ(tail, (Texts{"", kDashes, "Магистраль № 1:", "[1] 60.000(м) - [2] 58.000(м) - [3] 56.000(м)"}));
    EXPECT_EQ(text[10], "Напоры во всех узлах схемы рассчитаны.");
}

TEST_P(NodeHeadsTest, TwoConsumersAtOneNode) {
    CalcRun calc;
    HeadsExample(calc);
    AddConsumer(calc.scheme, 3, "Потребитель 2", 0, 5, 20, 0);
    run(calc);
    // The end loss takes the first consumer's resistance; both consumers get the node's available head.
    EXPECT_EQ(calc.state.MaxEndLoss, 23);
    EXPECT_EQ(TableValue(calc.scheme.Abonent, 1, "napor_r"), 15);
    EXPECT_EQ(TableValue(calc.scheme.Abonent, 2, "napor_r"), 15);
    EXPECT_EQ(TableValue(calc.scheme.Shem, 2, "Abonent"), 20);
}

TEST_P(NodeHeadsTest, SeparatePartKeepsZeroHeadsButIsMarked) {
    CalcRun calc;
    HeadsExample(calc);
    AddSegment(calc.scheme, {.uz1 = 7, .uz2 = 8});
    SetLosses(calc, 3, 1, 1);
    run(calc);
    MemTable& shem = calc.scheme.Shem;
    for (const char* f : {"naporp11", "naporp12", "naporp21", "naporp22", "poterip", "poteri"})
        EXPECT_EQ(TableValue(shem, 3, f), 0) << f;
    for (const char* f : {"naporo11", "naporo12", "naporo21", "naporo22"}) EXPECT_EQ(TableValue(shem, 3, f), 27) << f;
    EXPECT_EQ(TableValue(shem, 3, "flag"), 1);
    EXPECT_EQ(NodeValue(calc, 8, "gotov"), 0);
    EXPECT_EQ(NodeValue(calc, 8, "rasp"), -27);
}

INSTANTIATE_TEST_SUITE_P(Steps, NodeHeadsTest, testing::Values(kIndexedSteps, kLiteralSteps), StepsName);

TEST(NodeHeadsText, ClosedTextTakesNothingAndKeepsTheResults) {
    CalcRun calc;
    HeadsExample(calc);
    calc.capture.text.close();
    CalcContext ctx = calc.ctx();
    calc.scheme.Shem.SetRecNo(2);
    const SegmentPairs pairs(calc.scheme.Shem);
    CalculateHeads(ctx, pairs, BuildMainLines(ctx, pairs));
    WriteHeadsSummary(ctx);
    EXPECT_TRUE(calc.capture.lines().empty());
    EXPECT_EQ(NodeValue(calc, 3, "rasp"), 15);
    EXPECT_EQ(calc.scheme.Shem.RecNo(), 2);
}

}  // namespace
