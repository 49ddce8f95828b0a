// The checks over schemes the calculation itself has just calculated.
#include <gtest/gtest.h>

#include <algorithm>

#include "../calc/scheme_fixture.h"
#include "calc/calculate_network.h"
#include "model/rounding.h"
#include "model/scheme_ops.h"
#include "regime/regime_check.h"

namespace {

struct Calculated {
    Scheme scheme;
    CalcSettings settings;
    CalcState state;

    void calculate() {
        ScratchFolder temp;
        CalcHost host;
        ASSERT_TRUE(CalculateNetwork(scheme, settings, state, host, temp.path(), false));
    }
    RegimeResult check(const RegimeLimits& limits = {}) const { return CheckRegime(scheme, settings, state, limits); }
};

}  // namespace

// The inlet head read from the settings record is the return head the calculation starts from at the pump's node
// (terrain 10 m there), whether computed or given; the heads of every node are those the segments carry.
TEST(RegimeAfterCalculation, PumpInletIsTheReturnHeadAtThePumpsNode) {
    for (const ReturnMethod method : {ReturnMethod::ComputeInletHead, ReturnMethod::GivenInletHead}) {
        Calculated c;
        AddGoldenTwoPipeScheme(c.scheme, c.settings);
        c.settings.returnMethod = method;
        c.calculate();
        const RegimeResult r = c.check();
        std::vector<int32_t> nodes;
        for (const NodeRegime& n : r.nodes) nodes.push_back(n.node);
        EXPECT_EQ(nodes, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
        ASSERT_TRUE(r.pumpInlet.has_value());
        EXPECT_EQ(r.pumpInlet->terrain, 10);
        EXPECT_EQ(r.pumpInlet->inletHead, r.nodes[0].returnMin);
        const long double aboveDatum = c.state.InletHead + (method == ReturnMethod::GivenInletHead ? 10 : 0);
        EXPECT_EQ(r.pumpInlet->inletHead, StoredValue(aboveDatum));
        // Node 4 has a booster pump of 8 m on the supply pipe: its supply heads on arrival and after it differ.
        EXPECT_NEAR(r.nodes[3].supplyMax - r.nodes[3].supplyMin, 8, 1e-9);
    }
}

// A consumer is short of head exactly where the calculation finds the available head below the resistance (direct)
// or sizes the elevator for a minimum head above the available one.
TEST(RegimeAfterCalculation, ShortfallsAgreeWithTheConsumerCalculation) {
    Calculated c;
    AddGoldenTwoPipeScheme(c.scheme, c.settings);
    c.settings.returnMethod = ReturnMethod::GivenInletHead;
    c.settings.inletHead = 57;  // the houses get less than their resistance, the school less than its elevator needs
    c.calculate();
    const RegimeResult r = c.check();
    const ConsumerTable& consumers = c.scheme.consumers;
    int calculatedShort = 0;
    for (int row = 0; row < consumers.RecordCount(); ++row) {
        const auto found = std::find_if(r.shortOfHead.begin(), r.shortOfHead.end(),
                                        [&](const ConsumerShortfall& s) { return s.row == row; });
        const double available = consumers.floatAt(row, ConsumerField::AvailableHead);
        const bool belowResistance =
            ConsumerOutcomeOf(*consumers.storedTextAt(row, ConsumerField::Outcome)) == ConsumerOutcome::NoDeviceNeeded;
        bool calculationShort = belowResistance;
        const Connection connection = ConnectionOf(consumers.integerAt(row, ConsumerField::Connection));
        if (connection == Connection::Elevator && !belowResistance) {
            const double hp = consumers.floatAt(row, ConsumerField::ElevatorMinHead);
            calculationShort = available < hp;
            if (found != r.shortOfHead.end()) {
                EXPECT_EQ(found->needed, hp);
            }
        }
        calculatedShort += calculationShort;
        EXPECT_EQ(found != r.shortOfHead.end(), calculationShort) << row;
    }
    EXPECT_GT(calculatedShort, 0);
}

// The demo scheme keeps its supply water from boiling as shipped (its supply heads stand 68 m and more above the
// terrain); at 180 °C, the hottest supply the calculation accepts, the saturation head alone is about 92 m.
TEST(RegimeAfterCalculation, DemoSchemeBoilsAtTheHottestSupply) {
    Calculated c;
    ASSERT_TRUE(LoadScheme(c.scheme, MORVIKA_RESOURCES "/demo.tvr", c.settings, ""));
    c.calculate();
    EXPECT_EQ(c.check().over(NodeCheck::Boiling).violations, 0);

    c.settings.supplyTemperature = 180;
    c.calculate();
    const RegimeResult hot = c.check();
    EXPECT_EQ(hot.over(NodeCheck::Boiling).violations, static_cast<int>(hot.nodes.size()));
    EXPECT_TRUE(hot.anyViolation());
}
