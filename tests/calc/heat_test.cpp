// Tests of the water enthalpy, the table interpolation and the heat per consumer.
#include "calc/heat.h"

#include <gtest/gtest.h>

#include "model/number_format.h"
#include "text_capture.h"

namespace {

// One table case: xs and ys are the table columns, x is the argument, expected is the value
// InterpolateTable should return, and what names the case in the failure message.
struct InterpolationCase {
    const char* what;
    std::vector<long double> xs, ys;
    long double x;
    long double expected;
};

class InterpolateTableTest : public ::testing::TestWithParam<InterpolationCase> {};

TEST_P(InterpolateTableTest, GivesTheTableValue) {
    const InterpolationCase& c = GetParam();
    // The last argument, -1, is what comes back when x falls outside the table or the table is
    // empty, as the last three cases expect.
    EXPECT_NEAR(static_cast<double>(InterpolateTable(c.xs, c.ys, c.x, -1)), static_cast<double>(c.expected), 1e-12)
        << c.what;
}

// Worked cases: x=15 lies between (10,2) and (20,4), giving 2+(15-10)/(20-10)*(4-2)=3. In the
// descending table x=5 lies between (10,2) and (0,1), giving 1.5. With two rows at x=10 the later
// row's y, 3, is returned.
INSTANTIATE_TEST_SUITE_P(Cases, InterpolateTableTest,
                         ::testing::Values(InterpolationCase{"exact point", {0, 10, 20}, {1, 2, 4}, 10, 2},
                                           InterpolationCase{"between two points", {0, 10, 20}, {1, 2, 4}, 15, 3},
                                           InterpolationCase{"first bound", {0, 10, 20}, {1, 2, 4}, 0, 1},
                                           InterpolationCase{"descending table", {20, 10, 0}, {4, 2, 1}, 5, 1.5},
                                           InterpolationCase{
                                               "last equal point wins", {0, 10, 10, 20}, {1, 2, 3, 4}, 10, 3},
                                           InterpolationCase{"below the table", {0, 10, 20}, {1, 2, 4}, -1, -1},
                                           InterpolationCase{"above the table", {0, 10, 20}, {1, 2, 4}, 21, -1},
                                           InterpolationCase{"empty table", {}, {}, 1, -1}));

// A calculation of heat over an empty scheme: settings, state and a captured text.
struct HeatRun {
    explicit HeatRun(SchemeKind kind, double t1, double t2, bool heat = true) {
        settings.schemeKind = kind;
        settings.consumersMode = ConsumersMode::With;
        settings.heatWanted = heat;
        settings.supplyTemperature = t1;
        settings.returnTemperature = t2;
    }
    Scheme scheme;
    CalcSettings settings;
    CalcState state;
    CalcHost host;
    TextCapture capture;
    // ctx is declared last because members are built in declaration order, and it binds references
    // to scheme, settings, state, host and the capture's text, which must already exist.
    CalcContext ctx{scheme, settings, state, host, capture.text, {}};
};

TEST(CalculateEnthalpyTest, InterpolatesBetweenTableRows) {
    // 92 lies between the table rows for 90 and 95, so the heat capacity is interpolated rather
    // than read directly.
    HeatRun run(SchemeKind::OnePipe, 92, 30);
    CalculateEnthalpy(run.ctx);
    // c1 = (4.205 - 4.213) / (90 - 95) * (92 - 95) + 4.213 = 4.2082
    EXPECT_NEAR(static_cast<double>(run.state.EnthalpySupply), 4.2082 * 92 / 4.19, 1e-12);
    // h = 4.2082*92 = 387.154 kJ/kg and 387.154/4.19 = 92.400 kcal/kg; the printed coefficient is
    // the same 4.2082 cut to three decimals.
    const std::vector<std::string> expected = {
        " Для оценки потребляемого количества тепла абонентами найдем энтельпию воды.",
        " при температуре t_воды = 92 (град.) в подающем трубопроводе",
        " принимаем энтальпию h= 4.208 * t_воды =  387.154 (КДж/кг)",
        "Давление незначительно меняет энтальпию, поэтому в интервале 2-10 атмосфер им пренебрегаем.",
        "Переведем энтальпию из КДж/кг в Килокалории (из расчета, что 1Ккал=4.19 КДж/кг)",
        "h=  92.400 (ККал/кг)",
    };
    EXPECT_EQ(run.capture.lines(), expected);
}

TEST(CalculateEnthalpyTest, TwoPipeHeatPerConsumer) {
    // At 150 the table gives 4.31 and at 70 it gives 4.19, so the return enthalpy converts back to
    // exactly 70 kcal/kg.
    HeatRun run(SchemeKind::TwoPipe, 150, 70);
    CalculateEnthalpy(run.ctx);
    EXPECT_NEAR(static_cast<double>(run.state.EnthalpySupply), 4.31 * 150 / 4.19, 1e-12);
    EXPECT_NEAR(static_cast<double>(run.state.EnthalpyReturn), 70, 1e-12);
    // Q = 1000*10*(154.2959427-70) = 842959.427 kcal/h, which is 0.842959427 Gcal/h after rounding
    // to nine decimals.
    EXPECT_EQ(ConsumerHeat(run.ctx, 10), RoundDecimals(9, 0.842959427L));

    const std::vector<std::string> lines = run.capture.lines();
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[3], " при температуре t_воды_обр = 70 (град.) в обратном трубопроводе");
    EXPECT_EQ(lines[4], " принимаем энтальпию h_обр= 4.190 * t_воды_обр =  293.300 (КДж/кг)");
    EXPECT_EQ(lines[7], "h=  154.296 (ККал/кг)");
    EXPECT_EQ(lines[8], "h_обр=  70.000 (ККал/кг)");
    EXPECT_EQ(lines[9], "Количество теплоты, потребляемое потребителем");
    // The kcal figure is printed with a backtick as the thousands separator.
    EXPECT_EQ(lines[10], "Q=1000*Gi*(h_подающ-h_обр)=842`959.427 (Ккал/час) = 0.842959427 (Гкал/час)");
}

TEST(CalculateEnthalpyTest, EqualTemperaturesGiveNoHeat) {
    HeatRun run(SchemeKind::TwoPipe, 70, 70);
    CalculateEnthalpy(run.ctx);
    // Equal enthalpies give zero heat, and the zero is printed as a dash in both units.
    EXPECT_EQ(ConsumerHeat(run.ctx, 12.5), 0);
    EXPECT_EQ(run.capture.lines().back(), "Q=1000*Gi*(h_подающ-h_обр)=- (Ккал/час) = - (Гкал/час)");
}

TEST(CalculateEnthalpyTest, OnePipeHeatUsesTheSupplyEnthalpyOnly) {
    HeatRun run(SchemeKind::OnePipe, 90, 30);
    run.state.EnthalpyReturn = 55;  // left from an earlier calculation; one-pipe ignores it
    CalculateEnthalpy(run.ctx);
    EXPECT_EQ(run.state.EnthalpyReturn, 55);
    const long double q = ConsumerHeat(run.ctx, 3);
    // 90 is a table row, so its capacity 4.205 is used as is; the heat is Gi*1000*h/10^6 with no
    // return term.
    EXPECT_NEAR(static_cast<double>(q), 3 * 1000 * 4.205 * 90 / 4.19 / 1e6, 1e-9);
    EXPECT_EQ(q, RoundDecimals(9, q));
    // rfind with position 0 only tests whether the last line starts with the one-pipe formula.
    EXPECT_EQ(run.capture.lines().back().rfind("Q=1000*Gi*h=", 0), 0u);
}

TEST(CalculateEnthalpyTest, TemperatureOutsideTheTableTakesTheDefaultCapacity) {
    HeatRun run(SchemeKind::OnePipe, 400, 30);
    CalculateEnthalpy(run.ctx);
    // 400 lies beyond the table, and the expected enthalpy uses the capacity 4.18 instead.
    EXPECT_NEAR(static_cast<double>(run.state.EnthalpySupply), 4.18 * 400 / 4.19, 1e-12);
}

TEST(CalculateEnthalpyTest, NothingWhenHeatIsNotWanted) {
    // With heatWanted false, CalculateEnthalpy leaves the state untouched (the preset 7 survives)
    // and writes no text, and ConsumerHeat returns 0.
    HeatRun run(SchemeKind::TwoPipe, 150, 70, false);
    run.state.EnthalpySupply = 7;
    CalculateEnthalpy(run.ctx);
    EXPECT_EQ(ConsumerHeat(run.ctx, 10), 0);
    EXPECT_EQ(run.state.EnthalpySupply, 7);
    EXPECT_TRUE(run.capture.lines().empty());
}

}  // namespace
