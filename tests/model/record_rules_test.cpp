// The rules of an entered segment, consumer and device: each problem with its field and words, in the editors'
// order; every problem of a record listed; the clash with another record, in the scheme or earlier in a file.
#include "model/record_rules.h"

#include <gtest/gtest.h>

#include "model/scheme_tables.h"

namespace {

// A two-pipe terminal segment that passes every rule.
EnteredSegment GoodSegment() {
    // Distinct positive nodes, positive diameters, lengths and flows in both pipes, and terminal
    // set so the flow rules apply; each case below spoils a single field of this record.
    EnteredSegment e;
    e.inletNode = 7;
    e.outletNode = 8;
    e.supplyDiameter = e.returnDiameter = 0.1;
    e.supplyLength = e.returnLength = 10;
    e.supplyFlow = e.returnFlow = 5;
    e.terminal = true;
    return e;
}

// Keeps only the words of each problem, for checks on text and order alone.
template <typename F>
std::vector<std::string> Messages(const std::vector<RecordProblem<F>>& problems) {
    std::vector<std::string> out;
    for (const RecordProblem<F>& p : problems) out.push_back(p.message);
    return out;
}

TEST(SegmentProblems, EachRuleNamesItsField) {
    using F = SegmentField;
    // Each case gives a label for the failure output, a lambda spoiling one field, the field the
    // problem must name and its exact words. A negative node or length counts as not entered, with
    // the same words as zero, and equal nodes are laid on the inlet field.
    const struct {
        const char* name;
        void (*spoil)(EnteredSegment&);
        F field;
        const char* message;
    } cases[] = {
        {"no inlet node", [](EnteredSegment& e) { e.inletNode = 0; }, F::InletNode,
         "Вы забыли ввести номер узла вход !"},
        {"negative outlet node", [](EnteredSegment& e) { e.outletNode = -2; }, F::OutletNode,
         "Вы забыли ввести номер узла выход !"},
        {"same nodes", [](EnteredSegment& e) { e.outletNode = 7; }, F::InletNode,
         "Номер узла-вход и узла-выход на участке не должны совпадать !"},
        {"no supply diameter", [](EnteredSegment& e) { e.supplyDiameter = 0; }, F::SupplyDiameter,
         "Вы забыли ввести диаметр подающего трубопровода !"},
        {"no supply length", [](EnteredSegment& e) { e.supplyLength = -1; }, F::SupplyLength,
         "Вы забыли ввести длину подающего трубопровода на участке !"},
        {"terminal without supply flow", [](EnteredSegment& e) { e.supplyFlow = 0; }, F::EnteredSupplyFlow,
         "Вы забыли ввести расход воды по подающему трубопроводу !"},
        {"no return diameter", [](EnteredSegment& e) { e.returnDiameter = 0; }, F::ReturnDiameter,
         "Вы забыли ввести диаметр обратного трубопровода !"},
        {"no return length", [](EnteredSegment& e) { e.returnLength = 0; }, F::ReturnLength,
         "Вы забыли ввести длину обратного трубопровода на участке !"},
        {"terminal without return flow", [](EnteredSegment& e) { e.returnFlow = 0; }, F::EnteredReturnFlow,
         "Вы забыли ввести расход воды по обратному трубопроводу !"},
    };
    // The good segment has to pass cleanly, or each single-problem expectation below would carry
    // an extra entry.
    EXPECT_TRUE(SegmentProblems(GoodSegment(), SchemeKind::TwoPipe).empty());
    for (const auto& c : cases) {
        EnteredSegment e = GoodSegment();
        c.spoil(e);
        // Comparing with a one-element vector proves that one spoiled field yields exactly one
        // problem and no more.
        EXPECT_EQ(SegmentProblems(e, SchemeKind::TwoPipe), (std::vector<SegmentProblem>{{c.field, c.message}}))
            << c.name;
    }
}

TEST(SegmentProblems, EveryProblemIsListedInTheEditorsOrder) {
    EnteredSegment e;  // nothing entered
    // Terminal makes both flow rules fire on the empty record, so all eight field problems appear.
    e.terminal = true;
    // The clash comes before every field problem, then the supply pipe's diameter, length and flow
    // before the return pipe's.
    EXPECT_EQ(Messages(SegmentProblems(e, SchemeKind::TwoPipe, Clash::InScheme(true))),
              (std::vector<std::string>{"Участок с этим номером уже существует !", "Вы забыли ввести номер узла вход !",
                                        "Вы забыли ввести номер узла выход !",
                                        "Вы забыли ввести диаметр подающего трубопровода !",
                                        "Вы забыли ввести длину подающего трубопровода на участке !",
                                        "Вы забыли ввести расход воды по подающему трубопроводу !",
                                        "Вы забыли ввести диаметр обратного трубопровода !",
                                        "Вы забыли ввести длину обратного трубопровода на участке !",
                                        "Вы забыли ввести расход воды по обратному трубопроводу !"}));
}

TEST(SegmentProblems, OnePipeAndNotTerminalAskLess) {
    EnteredSegment e = GoodSegment();
    // In a one-pipe scheme the return pipe's diameter, length and flow are not checked at all.
    e.returnDiameter = e.returnLength = e.returnFlow = 0;
    EXPECT_TRUE(SegmentProblems(e, SchemeKind::OnePipe).empty());
    e = GoodSegment();
    // A segment that is not terminal needs no entered flow in either pipe.
    e.terminal = false;
    e.supplyFlow = e.returnFlow = 0;
    EXPECT_TRUE(SegmentProblems(e, SchemeKind::TwoPipe).empty());
}

TEST(SegmentProblems, ClashNamesTheInletNodeAndWhereTheOtherStands) {
    // The clash problem names the inlet field and carries a third member set to true, which the
    // rule problems above leave out.
    const std::vector<SegmentProblem> inScheme =
        SegmentProblems(GoodSegment(), SchemeKind::TwoPipe, Clash::InScheme(true));
    EXPECT_EQ(
        inScheme,
        (std::vector<SegmentProblem>{{SegmentField::InletNode, "Участок с этим номером уже существует !", true}}));
    // A clash earlier in a file puts that line number, here 4, into the words.
    EXPECT_EQ(Messages(SegmentProblems(GoodSegment(), SchemeKind::TwoPipe, Clash::AtLine(4))),
              (std::vector<std::string>{"Участок с этим номером уже есть в строке 4 файла !"}));
    // InScheme(false) reports no clash, so nothing is added.
    EXPECT_TRUE(SegmentProblems(GoodSegment(), SchemeKind::TwoPipe, Clash::InScheme(false)).empty());
}

TEST(ConsumerProblems, EachRuleInOrder) {
    using F = ConsumerField;
    EnteredConsumer good{.node = 4, .name = "Баня", .flow = 5};
    EXPECT_TRUE(ConsumerProblems(good).empty());
    // A name of blanks only counts as not entered. The clash and the blank name both name the Name
    // field, the clash first, then the node and the flow.
    EnteredConsumer blank{.node = 0, .name = "   ", .flow = 0};
    EXPECT_EQ(ConsumerProblems(blank, Clash::InScheme(true)),
              (std::vector<ConsumerProblem>{
                  {F::Name, "Такой Потребитель уже существует !", true},
                  {F::Name, "Вы забыли ввести наименование потребителя !"},
                  {F::Node, "Вы забыли ввести номер узла, к которому подключен потребитель !"},
                  {F::Flow, "Вы забыли ввести расход сетевой воды через устройство !"},
              }));
    EXPECT_EQ(Messages(ConsumerProblems(good, Clash::AtLine(2))),
              (std::vector<std::string>{"Такой Потребитель уже есть в строке 2 файла !"}));
}

// The same words for a pump and for an additional resistance.
TEST(DeviceProblems, NodeThenHead) {
    using F = DeviceField;
    // Node 0 and head -1 each count as missing, and both device kinds get the pump's words, node
    // first.
    for (DeviceKind kind : {DeviceKind::BoosterPump, DeviceKind::ExtraResistance}) {
        EXPECT_TRUE(DeviceProblems({.node = 3, .head = 10, .kind = kind}).empty());
        EXPECT_EQ(DeviceProblems({.node = 0, .head = -1, .kind = kind}),
                  (std::vector<DeviceProblem>{
                      {F::Node, "Вы забыли ввести номер узла подключения подкачивающего насоса !"},
                      {F::Head, "Вы забыли ввести напор подкачивающего насоса !"},
                  }));
    }
}

// Two open tables: segments with node pairs (1,2), (3,5), (6,7) and consumers "  Школа  " and
// "Баня", at positions 0, 1, 2 and 0, 1.
class ClashLookup : public ::testing::Test {
protected:
    ClashLookup() {
        DefineTable(segments);
        segments.Open();
        DefineTable(consumers);
        consumers.Open();
        for (auto [a, b] : {std::pair{1, 2}, {3, 5}, {6, 7}}) {
            segments.Append();
            segments.field(SegmentField::InletNode).setInteger(a);
            segments.field(SegmentField::OutletNode).setInteger(b);
            segments.Post();
        }
        for (const char* name : {"  Школа  ", "Баня"}) {
            consumers.Append();
            consumers.field(ConsumerField::Name).setString(name);
            consumers.Post();
        }
    }
    SegmentTable segments{"Shem"};
    ConsumerTable consumers{"Abonent"};
};

// Either way round; a record being changed does not clash with itself; the cursor is not moved.
TEST_F(ClashLookup, SegmentBetweenNodes) {
    // The cursor is moved first so that the last check can show the lookups leave it there.
    segments.SetRecNo(3);
    // The reversed pair (5,3) finds (3,5); -1 skips no record, while 1 skips position 1, the pair
    // itself, so the same query then finds nothing.
    EXPECT_TRUE(SegmentBetweenExists(segments, 5, 3, -1));
    EXPECT_FALSE(SegmentBetweenExists(segments, 5, 3, 1));
    EXPECT_TRUE(SegmentBetweenExists(segments, 2, 1, 1));
    // (2,3) matches no stored pair in either order.
    EXPECT_FALSE(SegmentBetweenExists(segments, 2, 3, -1));
    EXPECT_EQ(segments.RecNo(), 3);
}

// Blanks aside, letter case counting.
TEST_F(ClashLookup, ConsumerName) {
    // Blanks around the stored and the entered name are ignored; skipping position 0 hides "
    // Школа  ", but "Баня" at position 1 is still found.
    EXPECT_TRUE(ConsumerNameExists(consumers, " Школа", -1));
    EXPECT_FALSE(ConsumerNameExists(consumers, "Школа", 0));
    // A lowercase first letter makes a different name.
    EXPECT_FALSE(ConsumerNameExists(consumers, "школа", -1));
    EXPECT_TRUE(ConsumerNameExists(consumers, "Баня   ", 0));
}

}  // namespace
