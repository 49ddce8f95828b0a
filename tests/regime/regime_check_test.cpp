/*
 * Checks CheckRegime on schemes that CalculatedScheme writes straight into the tables, so each
 * limit and margin can be worked out by hand. ThreeNodes is a baseline holding every check with
 * room to spare; a test moves one head or limit and reads the outcome back by check key through
 * Violated and MarginOf. The limits traced below are: filling at terrain + tallest building + 5,
 * system maximum at terrain + 60, boiling at terrain + saturation head + 5, return minimum at
 * terrain + 5, supply maximum at terrain + the given maximum, and the pump inlet at the pump's
 * terrain + 5.
 */
#include "regime/regime_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "calculated_scheme.h"

namespace {

// The pump's node 1, node 2 with one consumer, node 3 without: every check holds with room to spare.
struct ThreeNodes {
    SchemeKind kind = SchemeKind::TwoPipe;
    NodeHeads pump{0, 120, 120, 30, 30};
    NodeHeads house{10, 100, 100, 50, 50};
    NodeHeads end{0, 90, 90, 40, 40};
    double building = 20;
    double inletHead = 30;
    RegimeLimits limits;

    // Nodes 1 to 3 form a chain from the pump's node, and the house's consumer has 50 m available
    // against its resistance of 10.
    RegimeResult check() const {
        CalculatedScheme s(kind);
        s.setNode(1, pump);
        s.setNode(2, house);
        s.setNode(3, end);
        s.addSegment(1, 2);
        s.addSegment(2, 3);
        s.addConsumer(2, "Дом", building, 50);
        s.setInletHead(inletHead);
        return s.check(limits);
    }
};

// Every violated check by name: the node checks by their CSV key, then "pump_inlet" and "static".
std::vector<std::string> Violated(const RegimeResult& r) {
    std::vector<std::string> names;
    for (NodeCheck check : kNodeChecks)
        if (r.over(check).violations > 0) names.push_back(NodeCheckKey(check));
    if (r.pumpInlet && r.pumpInlet->check.violated()) names.push_back("pump_inlet");
    if (r.staticHead && r.staticHead->violated()) names.push_back("static");
    return names;
}

// Reading an absent pump-inlet or static entry through value() throws, so the name must be one
// whose check was run.
double MarginOf(const RegimeResult& r, const std::string& name) {
    for (NodeCheck check : kNodeChecks)
        if (name == NodeCheckKey(check)) return r.over(check).worstMargin;
    if (name == "pump_inlet") return r.pumpInlet.value().check.margin;
    return r.staticHead.value().worstMargin();
}

}  // namespace

// Each check on its own: just held at its limit, and broken by 0.001 m.
TEST(RegimeCheck, EachCheckHoldsAtItsLimitAndBreaksJustBeyond) {
    // Each case moves one value by d, and only its own check may break: the house fills at 10 + 20
    // + 5 = 35 and its system stands 10 + 60 = 70, boiling at 70 °C and the return minimum need
    // terrain + 5, supply maximum is 10 + 160, and the pump inlet 0 + 5.
    const struct {
        const char* check;
        std::function<void(ThreeNodes&, double)> atLimit;  // the argument moves the head beyond the limit
    } cases[] = {
        {"filling", [](ThreeNodes& s, double d) { s.house.returnIn = 35 - d; }},
        {"system_max", [](ThreeNodes& s, double d) { s.house.returnOut = 70 + d; }},
        {"boiling", [](ThreeNodes& s, double d) { s.house.supplyOut = 15 - d; }},
        {"return_min", [](ThreeNodes& s, double d) { s.end.returnIn = 5 - d; }},
        {"supply_max", [](ThreeNodes& s, double d) { s.house.supplyIn = 170 + d; }},
        {"pump_inlet", [](ThreeNodes& s, double d) { s.inletHead = 5 - d; }},
        {"static", [](ThreeNodes& s, double d) { s.limits.staticHead = 35 - d; }},  // 10 + 20 + 5 to fill the house
        {"static", [](ThreeNodes& s, double d) { s.limits.staticHead = 70 + d; }},  // 10 + 60 its system stands
    };
    EXPECT_EQ(Violated(ThreeNodes{}.check()), std::vector<std::string>{});
    for (const auto& c : cases) {
        ThreeNodes holds, breaks;
        c.atLimit(holds, 0);
        c.atLimit(breaks, 0.001);
        const RegimeResult held = holds.check(), broken = breaks.check();
        EXPECT_EQ(Violated(held), std::vector<std::string>{}) << c.check;
        // Margins are compared exactly, with no tolerance: 0 at the limit and -0.001 past it.
        EXPECT_EQ(MarginOf(held, c.check), 0) << c.check;
        EXPECT_EQ(Violated(broken), std::vector<std::string>{c.check});
        EXPECT_EQ(MarginOf(broken, c.check), -0.001) << c.check;
        EXPECT_TRUE(broken.anyViolation()) << c.check;
    }
}

// The house's heads differ on arrival and after the node, so minimum and maximum come from
// different ends: filling 48 - 35 = 13, system 70 - 52 = 18, boiling 97.5 - 15 = 82.5, return 48 -
// 15 = 33, supply 170 - 100 = 70; the worst margin is the smallest, 13.
TEST(RegimeCheck, NodeHeadsLimitsAndMarginsOfATwoPipeScheme) {
    ThreeNodes s;
    s.house = {10, 100, 97.5, 52, 48};
    const RegimeResult r = s.check();
    ASSERT_EQ(r.nodes.size(), 3u);
    const NodeRegime& n = r.nodes[1];
    EXPECT_EQ(n.node, 2);
    // Node 2 is first touched by segment row 0, the 1-2 segment, and owns consumer row 0.
    EXPECT_EQ(n.segmentRow, 0);
    EXPECT_EQ(n.firstConsumerRow, 0);
    EXPECT_EQ(n.consumerCount, 1);
    EXPECT_EQ(n.terrain, 10);
    EXPECT_EQ(n.supplyMin, 97.5);
    EXPECT_EQ(n.supplyMax, 100);
    EXPECT_EQ(n.returnMin, 48);
    EXPECT_EQ(n.returnMax, 52);
    EXPECT_EQ(n.building, 20);
    const struct {
        NodeCheck check;
        double limit, margin;
    } expected[] = {{NodeCheck::Filling, 35, 13},
                    {NodeCheck::SystemMax, 70, 18},
                    {NodeCheck::Boiling, 15, 82.5},
                    {NodeCheck::ReturnMin, 15, 33},
                    {NodeCheck::SupplyMax, 170, 70}};
    for (const auto& e : expected) {
        EXPECT_TRUE(n.check(e.check).applies);
        EXPECT_EQ(n.check(e.check).limit, e.limit) << NodeCheckKey(e.check);
        EXPECT_EQ(n.check(e.check).margin, e.margin) << NodeCheckKey(e.check);
    }
    EXPECT_EQ(n.worstMargin(), 13);
    // Nodes without consumers have no consumer checks.
    EXPECT_FALSE(r.nodes[0].check(NodeCheck::Filling).applies);
    EXPECT_FALSE(r.nodes[2].check(NodeCheck::SystemMax).applies);
    EXPECT_EQ(r.over(NodeCheck::Filling).applied, 1);
    // Boiling applies at all three nodes and is tightest at the house: 82.5 there, against 115 at
    // the pump and 85 at the end.
    EXPECT_EQ(r.over(NodeCheck::Boiling).applied, 3);
    EXPECT_EQ(r.over(NodeCheck::Boiling).worstNode, 2);
    EXPECT_EQ(r.pumpInlet->node, 1);
    EXPECT_EQ(r.pumpInlet->inletHead, 30);
    EXPECT_EQ(r.pumpInlet->check.margin, 25);
    EXPECT_FALSE(r.staticHead.has_value());  // not given
}

TEST(RegimeCheck, ViolationsCountedByNodeAndWorstNodePerCheck) {
    ThreeNodes s;
    s.limits.maxSupplyHead = 95;  // the pump's node by 25 m, the house (terrain 10) keeps 5 m, the end by 0.5 m
    s.end.supplyIn = 95.5;
    s.house.returnIn = 30;  // the house's filling by 5 m
    const RegimeResult r = s.check();
    EXPECT_EQ(r.over(NodeCheck::SupplyMax).violations, 2);
    EXPECT_EQ(r.over(NodeCheck::SupplyMax).worstNode, 1);
    EXPECT_EQ(r.over(NodeCheck::SupplyMax).worstMargin, -25);
    EXPECT_EQ(r.over(NodeCheck::Filling).violations, 1);
    // Each node breaks one check: the pump and the end their supply maximum, the house its
    // filling; the house's worst margin is the filling's -5, below its supply's +5.
    EXPECT_EQ(r.violatedNodes, 3);
    EXPECT_TRUE(r.nodes[1].violated());
    EXPECT_EQ(r.nodes[1].worstMargin(), -5);
}

// At 150 °C the saturation head is about 38.20 m, so node 2 needs 10 + 38.20 + 5 = 53.20 and its
// 53.15 boils, while node 1 needs 43.20 and has 60.
TEST(RegimeCheck, BoilingLimitFollowsTheSupplyTemperature) {
    CalculatedScheme s;
    s.settings.supplyTemperature = 150;
    s.setNode(1, {0, 60, 60, 20, 20});
    s.setNode(2, {10, 53.15, 53.15, 30, 30});
    s.addSegment(1, 2);
    const RegimeResult r = s.check();
    EXPECT_NEAR(r.saturationHead, 38.20, 0.005);
    EXPECT_NEAR(r.nodes[1].check(NodeCheck::Boiling).limit, 10 + 38.20 + 5, 0.005);
    EXPECT_TRUE(r.nodes[1].check(NodeCheck::Boiling).violated());
    EXPECT_FALSE(r.nodes[0].check(NodeCheck::Boiling).violated());
}

// A one-pipe scheme has no return pipe: the consumers' systems stand the supply heads, and nothing reads the return
// fields (here left at 0, which would break every return check).
TEST(RegimeCheck, OnePipeSchemeChecksTheConsumersAgainstTheSupplyHeads) {
    ThreeNodes s;
    s.kind = SchemeKind::OnePipe;
    s.pump = {0, 120, 120, 0, 0};
    s.house = {10, 34.999, 60, 0, 0};  // fill: 10 + 20 + 5; system: 10 + 60
    s.end = {0, 90, 90, 0, 0};
    const RegimeResult r = s.check();
    // The house's supply minimum of 34.999 is 0.001 short of filling at 35, while its supply
    // maximum of 60 keeps 10 under 70.
    EXPECT_EQ(Violated(r), std::vector<std::string>{"filling"});
    const NodeRegime& house = r.nodes[1];
    EXPECT_EQ(house.check(NodeCheck::Filling).margin, -0.001);
    EXPECT_EQ(house.check(NodeCheck::SystemMax).margin, 10);
    for (const NodeRegime& n : r.nodes) EXPECT_FALSE(n.check(NodeCheck::ReturnMin).applies) << n.node;

    s.house.supplyOut = 70.001;
    EXPECT_EQ(Violated(s.check()), (std::vector<std::string>{"filling", "system_max"}));
}

TEST(RegimeCheck, BuildingIsTheTallestOfTheNodesConsumers) {
    CalculatedScheme s;
    s.setNode(1, {0, 120, 120, 30, 30});
    s.setNode(2, {10, 100, 100, 39, 39});
    s.addSegment(1, 2);
    s.addConsumer(2, "Низкий", 12, 50);
    s.addConsumer(1, "У насоса", 3, 50);
    s.addConsumer(2, "Высокий", 25, 50);
    s.addConsumer(2, "Средний", 18, 50);
    const RegimeResult r = s.check();
    const NodeRegime& n = r.nodes[1];
    EXPECT_EQ(n.building, 25);  // neither the first nor the last
    EXPECT_EQ(n.consumerCount, 3);
    // Consumer rows of one node need not be consecutive: node 2's first row is 0 though row 1
    // belongs to node 1.
    EXPECT_EQ(n.firstConsumerRow, 0);
    // Filling takes the tallest building, 10 + 25 + 5 = 40, and the return of 39 falls short by 1.
    EXPECT_EQ(n.check(NodeCheck::Filling).limit, 40);
    EXPECT_EQ(n.check(NodeCheck::Filling).margin, -1);
    EXPECT_EQ(r.nodes[0].building, 3);
    EXPECT_EQ(r.nodes[0].firstConsumerRow, 1);
}

TEST(RegimeCheck, WithoutConsumersNeitherBuildingsNorShortfallsCount) {
    // Without consumers the consumer table is ignored, so the 40 m building sets no filling or
    // system check, no shortfall is reported and the static head is not worked out though given.
    CalculatedScheme s(SchemeKind::TwoPipe, ConsumersMode::Without);
    s.setNode(1, {0, 120, 120, 30, 30});
    s.setNode(2, {10, 100, 100, 11, 11});
    s.addSegment(1, 2);
    s.addConsumer(2, "Дом", 40, 0);
    RegimeLimits limits;
    limits.staticHead = 20;
    const RegimeResult r = s.check(limits);
    EXPECT_EQ(r.nodes[1].consumerCount, 0);
    EXPECT_FALSE(r.nodes[1].check(NodeCheck::Filling).applies);
    EXPECT_FALSE(r.nodes[1].check(NodeCheck::SystemMax).applies);
    EXPECT_TRUE(r.shortOfHead.empty());
    EXPECT_FALSE(r.staticHead.has_value());
    // What remains is node 2's return of 11, under its minimum of 10 + 5 = 15.
    EXPECT_EQ(Violated(r), std::vector<std::string>{"return_min"});
}

// Direct: the available head against the resistance; elevator: against hp = 1.4 * ha * (1 + ui)^2; any other
// connection against its resistance, as the calculation compares it.
TEST(RegimeCheck, ConsumersShortOfHead) {
    CalculatedScheme s;
    s.setNode(1, {0, 120, 120, 30, 30});
    s.setNode(2, {0, 100, 100, 50, 50});
    s.setNode(7, {0, 100, 100, 50, 50});
    s.setNode(8, {0, 100, 100, 50, 50});
    s.addSegment(1, 2);
    s.addSegment(7, 8);  // a part of its own, joined to nothing
    s.addConsumer(2, "Прямой впритык", 0, 15, 15);
    s.addConsumer(2, "Прямой, нехватка", 0, 14.999, 15);
    // hp here is 1.4 * 10 * (1 + 1.2)^2 = 67.76, so 67.76 just holds and 67.759 falls short.
    s.addConsumer(2, "Элеватор впритык", 0, 67.76, 10, 1, 1.2);
    s.addConsumer(2, "Элеватор, нехватка", 0, 67.759, 10, 1, 1.2);
    // Above its resistance of 10, yet under hp = 1.4 * 10 * 1.5^2 = 31.5, so it is short.
    s.addConsumer(2, "Элеватор выше сопротивления", 0, 20, 10, 1, 0.5);
    // An unknown connection code is compared against the resistance, 4 against 5.
    s.addConsumer(2, "Неизвестная схема", 0, 4, 5, 7);
    // Node 7 is not joined to the pump's node, so even an available head of -20 goes unreported.
    s.addConsumer(7, "Вне магистралей", 0, -20, 5);
    const RegimeResult r = s.check();
    ASSERT_EQ(r.shortOfHead.size(), 4u);
    const struct {
        int row;
        const char* name;
        Connection connection;
        double available, needed;
    } expected[] = {{1, "Прямой, нехватка", Connection::Direct, 14.999, 15},
                    {3, "Элеватор, нехватка", Connection::Elevator, 67.759, 67.76},
                    {4, "Элеватор выше сопротивления", Connection::Elevator, 20, 31.5},
                    {5, "Неизвестная схема", Connection::Other, 4, 5}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        const ConsumerShortfall& c = r.shortOfHead[i];
        EXPECT_EQ(c.row, expected[i].row);
        EXPECT_EQ(c.node, 2);
        EXPECT_EQ(c.name, expected[i].name);
        EXPECT_EQ(c.connection, expected[i].connection) << c.name;
        EXPECT_EQ(c.available, expected[i].available) << c.name;
        EXPECT_EQ(c.needed, expected[i].needed) << c.name;
    }
    EXPECT_FALSE(r.anyViolation());  // a shortfall is no regime violation of its own
}

// The nodes a main line reaches are those joined to the pump's node, whatever way the segments run; each node's
// terrain and heads come from the first segment touching it.
TEST(RegimeCheck, OnlyNodesJoinedToThePumpAscending) {
    CalculatedScheme s;
    s.settings.pumpNode = 5;
    s.setNode(5, {2, 120, 120, 30, 30});
    s.setNode(3, {4, 110, 110, 35, 35});
    s.setNode(9, {6, 100, 100, 40, 40});
    s.setNode(20, {0, 0, 0, 0, 0});
    s.setNode(21, {0, 0, 0, 0, 0});
    s.addSegment(9, 3);    // outwards from node 3, written the other way round
    s.addSegment(20, 21);  // no chain joins these to the pump
    s.addSegment(3, 5);
    s.setNode(3, {99, 0, 0, 0, 0});  // a later segment that disagrees about node 3
    s.addSegment(3, 9);
    const RegimeResult r = s.check();
    std::vector<int32_t> nodes;
    for (const NodeRegime& n : r.nodes) nodes.push_back(n.node);
    // Nodes 20 and 21 are unreached; the reached ones come in ascending order, not in the order
    // the segments were added.
    EXPECT_EQ(nodes, (std::vector<int32_t>{3, 5, 9}));
    for (const int32_t node : {3, 5, 9}) EXPECT_EQ(r.find(node)->node, node);
    for (const int32_t unreached : {1, 4, 20, 21, 100}) EXPECT_EQ(r.find(unreached), nullptr) << unreached;
    // Node 3 takes terrain 4 and supply 110 from row 0, where it is the outlet, not the 99 of row
    // 3.
    EXPECT_EQ(r.nodes[0].terrain, 4);
    EXPECT_EQ(r.nodes[0].supplyMax, 110);
    EXPECT_EQ(r.nodes[0].segmentRow, 0);
    EXPECT_EQ(r.nodes[1].segmentRow, 2);
    EXPECT_EQ(r.violatedNodes, 0);
    EXPECT_EQ(r.pumpInlet->node, 5);
}

TEST(RegimeCheck, NothingReachedWithoutThePumpsNode) {
    CalculatedScheme s;
    s.settings.pumpNode = 40;
    s.setNode(1, {0, 120, 120, 30, 30});
    s.setNode(2, {0, 100, 100, 50, 50});
    s.addSegment(1, 2);
    const RegimeResult r = s.check();
    EXPECT_TRUE(r.nodes.empty());
    EXPECT_FALSE(r.pumpInlet.has_value());
    EXPECT_FALSE(r.anyViolation());
}

// A computed inlet head is stored above the datum; a given one as entered, above the pump node's terrain.
TEST(RegimeCheck, PumpInletAboveThePumpsTerrain) {
    for (const ReturnMethod method : {ReturnMethod::ComputeInletHead, ReturnMethod::GivenInletHead}) {
        const bool given = method == ReturnMethod::GivenInletHead;
        CalculatedScheme s;
        s.settings.returnMethod = method;
        s.setNode(1, {12, 120, 120, 17, 17});
        s.setNode(2, {10, 100, 100, 50, 50});
        s.addSegment(1, 2);
        // Both forms describe the same 16.999 m above the datum: 4.999 given above the pump's
        // terrain of 12, or 16.999 computed; the limit is 12 + 5 = 17.
        s.setInletHead(given ? 4.999 : 16.999);
        const RegimeResult r = s.check();
        ASSERT_TRUE(r.pumpInlet.has_value());
        EXPECT_EQ(r.pumpInlet->inletHead, 16.999) << given;
        EXPECT_EQ(r.pumpInlet->check.limit, 17) << given;
        EXPECT_EQ(r.pumpInlet->check.margin, -0.001) << given;
        // The pump inlet's failure alone counts node 1 as violated, since its return of 17 holds
        // exactly at 12 + 5.
        EXPECT_EQ(r.violatedNodes, 1) << given;
    }
}

TEST(RegimeCheck, StaticHeadBetweenTheConsumerNodesNeeds) {
    CalculatedScheme s;
    s.setNode(1, {0, 140, 140, 60, 60});
    s.setNode(2, {30, 130, 130, 65, 65});
    s.setNode(3, {-5, 120, 120, 62, 62});
    s.setNode(4, {50, 110, 110, 70, 70});
    s.addSegment(1, 2);
    s.addSegment(1, 3);
    s.addSegment(1, 4);
    s.addConsumer(2, "Высокий дом на холме", 25, 60);  // needs 30 + 25 + 5 = 60
    s.addConsumer(3, "В низине", 9, 60);               // stands -5 + 60 = 55
    RegimeLimits limits;
    // 57 lies below the 60 the hill house needs to fill and above the 55 the low house can stand,
    // so no static head fits both.
    limits.staticHead = 57;
    const RegimeResult r = s.check(limits);
    ASSERT_TRUE(r.staticHead.has_value());
    const StaticHeadRegime& st = *r.staticHead;
    EXPECT_EQ(st.lowest, 60);
    EXPECT_EQ(st.lowestNode, 2);
    EXPECT_EQ(st.highest, 55);
    EXPECT_EQ(st.highestNode, 3);
    // The low margin is 57 - 60 = -3 and the high margin 55 - 57 = -2; the worse of the two names
    // node 2.
    EXPECT_EQ(st.lowMargin, -3);
    EXPECT_EQ(st.highMargin, -2);
    EXPECT_EQ(st.worstNode(), 2);
    EXPECT_EQ(st.worstMargin(), -3);
}
