// "Поверочный расчет": the consumers, with the devices the design calculation sized, take what the heads give them.
#include <cmath>

#include "network/consumer_resistance.h"
#include "network_fixture.h"
#include "network_generator.h"

namespace {

// Every consumer that got its device gets its design flow back to within 0.5 %.
void ExpectDesignFlows(NetworkCase& c, const std::string& name) {
    // Labels every failure below with the case name, because the same checks run for several
    // schemes within one test.
    SCOPED_TRACE(name);
    // The design calculation has to run first: it sizes the devices and stores the outcome text
    // that the check mode and the skip below read back from the consumer table.
    c.design();
    const NetworkSolution s = c.solve(NetworkMode::Check);
    ASSERT_TRUE(s.solved()) << s.reason;
    // Bounds the iteration count, so a solver that still converges but takes many more steps fails
    // the test.
    EXPECT_LT(s.iterations, 15);
    int checked = 0;
    // Consumer record i and s.consumers[i] refer to the same consumer, so the table and the
    // solution are walked with one index.
    for (int i = 0; i < c.scheme.consumers.RecordCount(); ++i) {
        // A null pointer means no outcome text is stored; it is read as an empty text.
        const std::string* prim = c.scheme.consumers.storedTextAt(i, ConsumerField::Outcome);
        // Consumers for which the design found no device needed are skipped, and their flow is not
        // held to the design value.
        if (ConsumerOutcomeOf(prim ? *prim : "") == ConsumerOutcome::NoDeviceNeeded) continue;
        const ConsumerFlows& f = s.consumers[i];
        ASSERT_TRUE(f.hasFlow);
        // This is a ratio check: with a design flow of 20 t/h, any actual flow from 19.9 to 20.1
        // t/h passes.
        EXPECT_NEAR(static_cast<double>(f.actualFlow / f.designFlow), 1, 0.005)
            << ConsumerCaption(c.scheme.consumers, i);
        ++checked;
    }
    // Keeps the test from passing with nothing checked when every consumer is skipped.
    EXPECT_GT(checked, 0);
}

TEST(CheckingCalculationTest, TheDesignDevicesAndHeadsGiveTheDesignFlows) {
    for (SchemeKind kind : {SchemeKind::TwoPipe, SchemeKind::OnePipe}) {
        NetworkCase c;
        // The golden scheme sets its own settings, so the scheme kind is set only afterwards, or
        // the golden scheme would overwrite it.
        AddGoldenTwoPipeScheme(c.scheme, c.settings);
        c.settings.schemeKind = kind;
        c.scheme.segments.setFloatAt(1, SegmentField::EnteredReturnFlow, 20);  // as much back as the consumer takes
        ExpectDesignFlows(c, kind == SchemeKind::TwoPipe ? "golden two-pipe" : "golden one-pipe");
    }
    // Runs the generated network once with the inlet head computed and once with it given.
    for (bool given : {false, true}) {
        NetworkCase c;
        NetworkOptions options;
        options.segments = 300;
        // A fixed seed builds the same 300-segment network on every run.
        options.seed = 11;
        options.givenInletHead = given;
        GenerateNetwork(c.scheme, c.settings, options);
        ExpectDesignFlows(c, given ? "generated, inlet head given" : "generated");
    }
}

// One consumer at the end of one segment; its flow is worked by hand from the pipes' and its own resistance.
struct OneConsumer : NetworkCase {
    // The single segment carries gi both ways and is terminal, so the consumer's whole flow passes
    // through its two pipes.
    explicit OneConsumer(int priznak, double gi, double ha, double ui = 0) {
        // Consumers must be on for a check calculation; the refusal test below shows that Without
        // is declined.
        settings.consumersMode = ConsumersMode::With;
        settings.returnMethod = ReturnMethod::GivenInletHead;  // leaves the consumer a surplus to throttle
        // Together with the fixture's outlet head of 60 m, this leaves 40 m across the loop.
        settings.inletHead = 20;
        add({.uz1 = 1, .uz2 = 2, .gp1 = gi, .go1 = gi, .konec = true});
        AddConsumer(scheme, 2, "Дом, угловой", priznak, gi, ha, ui);
    }
    // Reads the first consumer; OneConsumer adds only that one unless a test adds more.
    long double flow(const NetworkSolution& s) const { return s.consumers[0].actualFlow; }
};

TEST(CheckingCalculationTest, DiametersRoundedToAStepChangeTheFlowAsTheFormulasSay) {
    OneConsumer c(0, 20, 15);
    c.design();
    // The design has to have sized an orifice to throttle the surplus, or the rounding below has
    // nothing to act on.
    const double dot = c.scheme.consumers.floatAt(0, ConsumerField::OrificeDiameter);
    ASSERT_GT(dot, 0);
    const PumpHeads heads = DesignPumpHeads(c.settings, c.state);
    // The segment's supply and return pipes are in series, each with the fixture's defaults: 0.1
    // m, 100 m, 0.5 mm roughness and no local losses.
    const long double S = 2 * PipeS(0.1, 100, 0.5, 0);
    for (double step : {0.0, 0.5, 2.0}) {
        SCOPED_TRACE(step);
        // Rounds to the nearest multiple of the step, but never below one step. For example, 11.3
        // with step 2 gives round(5.65)·2 = 12, and 0.2 with step 0.5 gives 0, raised to 0.5.
        const long double rounded = step == 0 ? dot : std::max(step, std::round(dot / step) * step);
        // The consumer's resistance is ha/gi² (15/400) plus the orifice term 1e4/d⁴, the same form
        // as in the resistance cases below.
        const long double consumerS = 15.0L / 400 + 1e4L / std::pow(rounded, 4.0L);
        // The head across the loop equals (S + consumerS)·G², so G = √(Δh / ΣS).
        const long double expected = std::sqrt((heads.outlet - heads.inlet) / (S + consumerS));
        EXPECT_NEAR(static_cast<double>(c.flow(c.solve(NetworkMode::Check, step))), static_cast<double>(expected),
                    1e-9);
    }
    // With no step, the orifice the design sized brings back the design flow of 20 t/h.
    EXPECT_NEAR(static_cast<double>(c.flow(c.solve(NetworkMode::Check))), 20, 0.1);
}

TEST(CheckingCalculationTest, ConsumerResistanceFollowsTheDeviceTheDesignSized) {
    struct Case {
        const char* what;
        int priznak;
        double gi, ha, ui, dot, hp, ds, available;
        const char* prim;
        long double S;
    };
    // Direct: 15/16 is ha/gi² for gi 4, plus the orifice term only when an orifice is kept.
    // Connection kind 7 ignores its orifice. An elevator at its minimum head gives hp/gi² = 14/25.
    // Short of head, an elevator gives 1.4·ha·(1+ui)²/gi² with 1 + 1.2 = 2.2.
    const Case cases[] = {
        {"direct with an orifice", 0, 4, 15, 0, 11.247, 0, 0, 25, "", 15.0L / 16 + 1e4L / std::pow(11.247L, 4)},
        {"direct without an orifice", 0, 4, 15, 0, 0, 0, 0, 15, "", 15.0L / 16},
        {"direct short of head", 0, 4, 15, 0, 0, 0, 0, 10, "3", 15.0L / 16},
        {"other connection", 7, 4, 15, 0, 5, 0, 0, 25, "", 15.0L / 16},
        {"elevator, nozzle to the available head", 1, 5, 10, 1.2, 0, 67.76, 9.172, 30, "",
         std::pow(9.6L, 4) / std::pow(9.172L, 4)},
        {"elevator at its minimum head", 1, 5, 10, 0, 0, 14, 10.688, 14, "", 14.0L / 25},
        {"elevator with a large surplus", 1, 5, 10, 0, 9.902, 14, 10.688, 40, "2",
         14.0L / 25 + 1e4L / std::pow(9.902L, 4)},
        {"elevator short of head", 1, 5, 10, 1.2, 0, 0, 0, 8, "3", 1.4L * 10 * 2.2L * 2.2L / 25},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A fresh scheme for each case, so no stored value carries over from one case to the next.
        Scheme scheme;
        AddConsumer(scheme, 2, "Дом", k.priznak, k.gi, k.ha, k.ui);
        ConsumerTable& t = scheme.consumers;
        t.setFloatAt(0, ConsumerField::OrificeDiameter, k.dot);
        t.setFloatAt(0, ConsumerField::ElevatorMinHead, k.hp);
        t.setFloatAt(0, ConsumerField::NozzleDiameter, k.ds);
        t.setFloatAt(0, ConsumerField::AvailableHead, k.available);
        // The outcome text goes in as a string; an empty one stands for no outcome.
        t.setValueAt(0, ConsumerField::Outcome, std::string(k.prim));
        EXPECT_NEAR(static_cast<double>(ConsumerResistance(t, 0, 0)), static_cast<double>(k.S), 1e-12);
    }
}

TEST(CheckingCalculationTest, AConsumerWithoutDesignFlowTakesNone) {
    OneConsumer c(0, 20, 15);
    // A non-terminal segment beyond the first consumer's node, with no entered flows.
    c.add({.uz1 = 2, .uz2 = 3});
    AddConsumer(c.scheme, 3, "Склад", 0, 0, 5, 0);
    c.design();
    const NetworkSolution s = c.solve(NetworkMode::Check);
    ASSERT_TRUE(s.solved()) << s.reason;
    // A consumer with zero design flow still reports a flow, and that flow is exactly zero.
    EXPECT_TRUE(s.consumers[1].hasFlow);
    EXPECT_EQ(s.consumers[1].actualFlow, 0);
    // So its segment carries nothing, and the first consumer keeps its design flow.
    EXPECT_NEAR(static_cast<double>(s.segments[1].supplyFlow), 0, 1e-12);
    EXPECT_NEAR(static_cast<double>(c.flow(s)), 20, 0.1);
}

TEST(CheckingCalculationTest, ConsumersThatCannotBeLinksAreRefusedByName) {
    {
        OneConsumer c(0, 20, 15);
        c.design();
        // Set after the design, so the check reads the negative value rather than the one the
        // design stored.
        c.scheme.consumers.setFloatAt(0, ConsumerField::Resistance, -1);
        const NetworkSolution s = c.solve(NetworkMode::Check);
        EXPECT_EQ(s.outcome, NetworkOutcome::Refused);
        EXPECT_EQ(s.reason,
                  "Потребитель Дом, угловой (узел 2): сопротивление потребителя отрицательно, поверочный "
                  "расчет невозможен !");
    }
    {
        // Direct, without resistance or orifice: nothing would hold its flow back.
        OneConsumer c(0, 20, 0);
        c.design();
        // Cleared after the design, which would otherwise have sized an orifice for the surplus.
        c.scheme.consumers.setFloatAt(0, ConsumerField::OrificeDiameter, 0);
        const NetworkSolution s = c.solve(NetworkMode::Check);
        EXPECT_EQ(s.outcome, NetworkOutcome::Refused);
        // rfind from position 0 tests only that the reason begins with the consumer's name and
        // node.
        EXPECT_EQ(s.reason.rfind("Потребитель Дом, угловой (узел 2): ", 0), 0u) << s.reason;
    }
    {
        OneConsumer c(0, 20, 15);
        c.settings.consumersMode = ConsumersMode::Without;
        c.design();
        const NetworkSolution s = c.solve(NetworkMode::Check);
        EXPECT_EQ(s.outcome, NetworkOutcome::Refused);
        EXPECT_EQ(s.reason, "Поверочный расчет выполняется только для расчета с потребителями !");
    }
}

TEST(CheckingCalculationTest, OnePipeConsumersDischargeToHeadZero) {
    OneConsumer c(0, 20, 15);
    c.settings.schemeKind = SchemeKind::OnePipe;
    c.design();
    NetworkSolveOptions options;
    options.mode = NetworkMode::Check;
    // Outlet 40 m and inlet 0 m: the consumer discharges to zero, so the whole 40 m drives its
    // supply pipe and the consumer.
    options.heads = {40, 0};
    const NetworkSolution s = SolveNetwork(c.scheme, c.settings, options);
    ASSERT_TRUE(s.solved()) << s.reason;
    const double dot = c.scheme.consumers.floatAt(0, ConsumerField::OrificeDiameter);
    const long double consumerS = 15.0L / 400 + 1e4L / std::pow(static_cast<long double>(dot), 4);
    // Only one pipe resistance here, against two for the two-pipe loop above, because a one-pipe
    // loop has no return pipe.
    const long double flow = std::sqrt(40 / (PipeS(0.1, 100, 0.5, 0) + consumerS));
    EXPECT_NEAR(static_cast<double>(c.flow(s)), static_cast<double>(flow), 1e-9);
    // The available head is the consumer's part of the loss, consumerS·G².
    EXPECT_NEAR(static_cast<double>(s.consumers[0].availableHead), static_cast<double>(consumerS * flow * flow), 1e-9);
    // A one-pipe segment carries no return flow, exactly.
    EXPECT_EQ(s.segments[0].returnFlow, 0);
}

}  // namespace
