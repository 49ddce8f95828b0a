// Tests of the checks before a calculation (messages, order, colours) and of the terminal-segment checks after it.
#include "calc/input_checks.h"

#include <gtest/gtest.h>

#include "main_line_tree_fixture.h"
#include "scheme_fixture.h"

namespace {

// A line as "R:text" (red) or "B:text" (black), so whole message lists compare at a glance.
std::vector<std::string> Lines(const CalcSummary& s) {
    std::vector<std::string> out;
    for (const SummaryLine& l : s.lines) out.push_back((l.red ? "R:" : "B:") + l.text);
    return out;
}

// These settings pass the outlet-head and pump-node checks by themselves, so each test breaks only
// what it means to test.
struct ChecksRun {
    ChecksRun() {
        settings.outletHead = 60;
        settings.pumpNode = 1;
        settings.schemeKind = SchemeKind::TwoPipe;
    }
    // A fresh context is built on each call, so one run can be checked again after its settings or
    // tables change.
    bool check() {
        CalcContext ctx{scheme, settings, state, host, text, {}};
        // The segment pairs are taken from the table at call time, so segments added after
        // construction are seen.
        return CheckInput(ctx, SegmentPairs(scheme.segments));
    }
    void checkTerminals() {
        CalcContext ctx{scheme, settings, state, host, text, {}};
        CheckTerminalSegments(ctx);
    }
    // A correct two-pipe scheme: 1-2, 2-3 (terminal), 2-4 (terminal).
    void addTree() {
        // Fields not named keep their defaults, so 1-2 is a non-terminal segment with no entered
        // flows.
        AddSegment(scheme, {.uz1 = 1, .uz2 = 2});
        AddSegment(scheme, {.uz1 = 2, .uz2 = 3, .gp1 = 10, .go1 = 10, .konec = true});
        AddSegment(scheme, {.uz1 = 2, .uz2 = 4, .gp1 = 5, .go1 = 5, .konec = true});
    }
    Scheme scheme;
    CalcSettings settings;
    CalcState state;
    CalcHost host;
    CalcText text;
};

// This block is reported whenever pump node 1 lies on no segment. It is used both for an empty
// scheme and after segment 1-2 is deleted.
const std::vector<std::string> kPumpNodeBlock = {
    "R:Узел присоединения сетевого насоса указан  № 1",
    "R:Такого узла нет ни у одного из участков схемы !",
    "R:Вернитесь на закладку \"Настройки расчета\"",
    "R:и введите правильный номер узла присоединения сетевого насоса !",
    "B:",
};

TEST(CheckInputTest, CorrectSchemePasses) {
    ChecksRun run;
    run.addTree();
    // A line left from before must be gone after a passing check, which shows the summary is
    // cleared when the check starts.
    run.state.summary.AddLine("from the previous calculation", true);
    EXPECT_TRUE(run.check());
    EXPECT_FALSE(run.state.CalcFailed);
    EXPECT_TRUE(run.state.summary.lines.empty());
    // After a passing check the controls of both tables are enabled.
    EXPECT_FALSE(run.scheme.segments.ControlsDisabled());
    EXPECT_FALSE(run.scheme.consumers.ControlsDisabled());
}

// Findings come in a fixed order: outlet head, then inlet head (checked only because the method is
// GivenInletHead), then the empty segment table, then the pump node, which fails because there are
// no segments. Each block ends with a black blank line.
TEST(CheckInputTest, SeveralFindingsInOrder) {
    ChecksRun run;
    run.settings.outletHead = 0;
    run.settings.returnMethod = ReturnMethod::GivenInletHead;
    run.settings.inletHead = -1;
    EXPECT_FALSE(run.check());
    EXPECT_TRUE(run.state.CalcFailed);
    std::vector<std::string> expected = {
        "R:Вы забыли ввести Выходной напор сетевого насоса !",
        "R:Вернитесь на закладку \"Настройки расчета\"",
        "R:и введите необходимые данные.",
        "B:",
        "R:Вы забыли ввести задать Входной напор сетевого насоса !",
        "R:Вернитесь на закладку \"Настройки расчета\"",
        "R:и введите необходимые данные.",
        "B:",
        "R:Вы забыли ввести участки схемы гидравлической сети ! ",
        "R:Вернитесь на закладку \"Участки схемы схемы\" и введите участки.",
        "B:",
    };
    expected.insert(expected.end(), kPumpNodeBlock.begin(), kPumpNodeBlock.end());
    EXPECT_EQ(Lines(run.state.summary), expected);
}

// With ComputeInletHead an inlet head of 0 is not reported.
TEST(CheckInputTest, GivenInletHeadCheckedOnlyWhenGiven) {
    ChecksRun run;
    run.addTree();
    run.settings.inletHead = 0;
    run.settings.returnMethod = ReturnMethod::ComputeInletHead;
    EXPECT_TRUE(run.check());
}

// One temperature case. messages holds the first line of each expected block; the loop adds the
// two lines that follow each one.
struct TemperatureCase {
    const char* name;
    bool heat;
    SchemeKind kind;
    ConsumersMode mode;
    double t1, t2;
    std::vector<std::string> messages;  // the first line of each block, in order
};

// The cases show that the supply must lie in [40,180] and the return in [4,180], with both limits
// inclusive, and that the return must not exceed the supply. The return checks are skipped in a
// one-pipe scheme or without consumers, and nothing is checked when heat is not wanted.
TEST(CheckInputTest, Temperatures) {
    const std::string low1 = "Температура воды в подающем трубопроводе не может быть меньше 40 град.";
    const std::string high1 = "Температура воды в подающем трубопроводе не может быть больше 180 град.";
    const std::string low2 = "Температура воды в обратном трубопроводе не может быть меньше 4 град.";
    const std::string high2 = "Температура воды в обратном трубопроводе не может быть больше 180 град.";
    const std::string above = "Температура воды в обратном трубопроводе не может быть больше чем в подающем!";
    constexpr SchemeKind one = SchemeKind::OnePipe, two = SchemeKind::TwoPipe;
    constexpr ConsumersMode without = ConsumersMode::Without, with = ConsumersMode::With;
    // 190/200 gives three blocks because each bound is checked separately and the comparison of
    // return with supply still runs after a bound fails.
    const TemperatureCase cases[] = {
        {"return above supply", true, two, with, 70, 90, {above}},
        {"return below 4", true, two, with, 70, 2, {low2}},
        {"heat not wanted", false, two, with, 10, 300, {}},
        {"return edit hidden in a one-pipe scheme", true, one, with, 70, 2, {}},
        {"return edit hidden without consumers", true, two, without, 70, 200, {}},
        {"supply below 40, return above it", true, two, with, 30, 35, {low1, above}},
        {"both above 180", true, two, with, 190, 200, {high1, high2, above}},
        {"limits themselves pass", true, two, with, 40, 4, {}},
        {"supply 180 passes", true, one, without, 180, 0, {}},
        {"supply just below 40", true, one, without, 39.999, 0, {low1}},
        {"supply just above 180", true, one, without, 180.001, 0, {high1}},
        {"return just below 4", true, two, with, 70, 3.999, {low2}},
        {"return 180 under a supply of 180 passes", true, two, with, 180, 180, {}},
        {"return just above 180", true, two, with, 180, 180.001, {high2, above}},
    };
    for (const TemperatureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh run, so no summary line carries over between cases.
        ChecksRun run;
        run.addTree();
        run.settings.heatWanted = c.heat;
        run.settings.schemeKind = c.kind;
        run.settings.consumersMode = c.mode;
        run.settings.supplyTemperature = c.t1;
        run.settings.returnTemperature = c.t2;
        // check() passes exactly when the case expects no message.
        EXPECT_EQ(run.check(), c.messages.empty());
        std::vector<std::string> expected;
        for (const std::string& m : c.messages) {
            expected.push_back("R:" + m);
            expected.push_back("R:Вернитесь на закладку \"Настройки расчета\" и исправьте температуру.");
            expected.push_back("B:");
        }
        EXPECT_EQ(Lines(run.state.summary), expected);
    }
}

// In two-pipe mode each terminal segment needs both entered flows. One line is written per missing
// flow, supply before return, and 1-2 is skipped because it is not terminal.
TEST(CheckInputTest, TerminalSegmentsWithoutFlows) {
    ChecksRun run;
    AddSegment(run.scheme, {.uz1 = 1, .uz2 = 2, .gp1 = 0, .go1 = 0});  // not terminal: nothing
    AddSegment(run.scheme, {.uz1 = 2, .uz2 = 3, .gp1 = 0, .go1 = 5, .konec = true});
    AddSegment(run.scheme, {.uz1 = 2, .uz2 = 4, .gp1 = 0, .go1 = 0, .konec = true});
    AddSegment(run.scheme, {.uz1 = 4, .uz2 = 5, .gp1 = 3, .go1 = 0, .konec = true});
    EXPECT_FALSE(run.check());
    // These findings have no blank separator and no pump-node block, since node 1 lies on segment
    // 1-2.
    EXPECT_EQ(Lines(run.state.summary), (std::vector<std::string>{
                                            "R:Вы забыли ввести расход воды по подающему трубопроводу на участке № 2-3",
                                            "R:Вы забыли ввести расход воды по подающему трубопроводу на участке № 2-4",
                                            "R:Вы забыли ввести расход воды по обратному трубопроводу на участке № 2-4",
                                            "R:Вы забыли ввести расход воды по обратному трубопроводу на участке № 4-5",
                                        }));

    ChecksRun onePipe;
    onePipe.settings.schemeKind = SchemeKind::OnePipe;
    AddSegment(onePipe.scheme, {.uz1 = 1, .uz2 = 2, .gp1 = 3, .go1 = 0, .konec = true});
    // The same zero return flow that fails 4-5 above passes in one-pipe mode.
    EXPECT_TRUE(onePipe.check()) << "the return flow is not needed in a one-pipe scheme";
}

// Pumps at nodes 7 and 9 lie on no segment. The list follows record order and keeps duplicates, so
// 7 appears twice, while the pump at node 2 passes.
TEST(CheckInputTest, PumpsAndConsumersAtUnknownNodes) {
    ChecksRun run;
    run.addTree();
    AddPump(run.scheme, 7, 10, 0, 0);
    AddPump(run.scheme, 2, 10, 0, 0);
    AddPump(run.scheme, 9, 10, 1, 1);
    AddPump(run.scheme, 7, 5, 1, 0);  // a node with two records is listed twice
    AddConsumer(run.scheme, 4, "Дом", 0, 1, 10, 0);
    AddConsumer(run.scheme, 11, "Школа", 0, 1, 10, 0);
    const std::vector<std::string> pumps = {
        "R:Подкачивающие насосы подключены к следующим узлам, не введенныем в Участках сети: ",
        "R:7,9,7 !",
        "R:Вернитесь на закладку \"Участки схемы схемы\"",
        "R:и введите характеристики участков с вышеперечисленными узлами.",
        "B:",
    };
    // The default consumer mode is not With, so the consumer at the unknown node 11 is not
    // reported yet.
    EXPECT_FALSE(run.check());
    EXPECT_EQ(Lines(run.state.summary), pumps) << "consumers are not checked without consumers";

    // Once consumers count, the consumer at 11 is listed after the pumps, and the one at node 4
    // passes.
    run.settings.consumersMode = ConsumersMode::With;
    EXPECT_FALSE(run.check());
    std::vector<std::string> expected = pumps;
    for (const char* line : {"R:У потребителей указаны следующие узлы, не введенные в Участках сети: ", "R:11 !",
                             "R:Вернитесь на закладку \"Участки схемы схемы\"",
                             "R:и введите характеристики участков с вышеперечисленными узлами.", "B:"})
        expected.push_back(line);
    EXPECT_EQ(Lines(run.state.summary), expected) << "the list is cleared and built anew";
}

TEST(CheckInputTest, PumpNode) {
    ChecksRun run;
    run.addTree();
    // pumpNode is a double: 4.9 becomes node 4, which exists. Node 5 does not exist, so rounding
    // up would fail the check.
    run.settings.pumpNode = 4.9;  // the fraction is dropped: node 4, which exists
    EXPECT_TRUE(run.check());

    run.settings.pumpNode = 1;
    // First moves to record 1-2, which Delete then removes.
    run.scheme.segments.First();
    run.scheme.segments.Delete();  // no segment touches node 1 any more
    EXPECT_FALSE(run.check());
    EXPECT_EQ(Lines(run.state.summary), kPumpNodeBlock);
}

// After a calculation of the tree 1-2, 2-3, 2-4 the main lines are [1,2,3] and [1,2,4].
struct TerminalRun : ChecksRun {
    // The tree is set directly, so CheckTerminalSegments runs without a calculation before it.
    TerminalRun() { state.mainLineTree = TreeOfLines({{1, 2, 3}, {1, 2, 4}}); }
};

// When the terminal marks match the line ends, the summary gets only two blank black lines and the
// run does not fail.
TEST(CheckTerminalSegmentsTest, CorrectMarkingGivesOnlyBlankLines) {
    TerminalRun run;
    run.addTree();
    run.checkTerminals();
    EXPECT_EQ(Lines(run.state.summary), (std::vector<std::string>{"B:", "B:"}));
    EXPECT_FALSE(run.state.CalcFailed);
}

TEST(CheckTerminalSegmentsTest, WrongMarkingsAreListed) {
    TerminalRun run;
    AddSegment(run.scheme, {.uz1 = 1, .uz2 = 2, .gp1 = 1, .go1 = 1, .konec = true});  // next to the pump
    AddSegment(run.scheme, {.uz1 = 2, .uz2 = 3});                                     // ends a line, not marked
    AddSegment(run.scheme, {.uz1 = 4, .uz2 = 2, .gp1 = 5, .go1 = 5, .konec = true});
    run.checkTerminals();
    EXPECT_TRUE(run.state.CalcFailed);
    // 1-2 is marked terminal but ends no line and touches pump node 1, so it gets both the "not
    // terminal" and the "next to the pump" lines. 2-3 ends line [1,2,3] but is unmarked. The list
    // of true terminals keeps each segment's stored orientation, so 4-2 stays 4-2. All lines are
    // black even though CalcFailed is set.
    EXPECT_EQ(Lines(run.state.summary),
              (std::vector<std::string>{
                  "B:",
                  "B:Вы указали участок 1-2 конечным, но по схеме он конечным не является.",
                  "B:Участок 1-2 примыкает к сетевому насосу, то есть скорее всего является \"собирающим\" а не "
                  "конечным учатком.",
                  "B:Проверьте, действительно ли он является конечным!",
                  "B:Участок 2-3 по схеме является конечным, но Вы его конечным не указали и расход на нем не ввели.",
                  "B:Для облегчения проверки привожу список конечных участков схемы (участков последних по магистрали "
                  "от сетевого насоса):",
                  "B:2-3",
                  "B:4-2",
                  "B:Неправильный ввод гидравлической схемы может повлиять на правильность расчета! ",
                  "B:Вернитесь на закладку \"Участки схемы схемы\" и проверьте правильность ввода схемы.",
                  "B:",
              }));
}

TEST(CheckTerminalSegmentsTest, TerminalNextToThePumpIsOnlyAWarning) {
    TerminalRun run;
    // With only the line [1,2], segment 1-2 really is terminal. Being next to pump node 1 still
    // draws the warning, but the warning alone does not fail the run.
    run.state.mainLineTree = TreeOfLines({{1, 2}});
    AddSegment(run.scheme, {.uz1 = 1, .uz2 = 2, .gp1 = 1, .go1 = 1, .konec = true});
    run.checkTerminals();
    EXPECT_FALSE(run.state.CalcFailed);
    // Four lines come out, and the third asks the user to check the marking.
    EXPECT_EQ(run.state.summary.lines.size(), 4u);
    EXPECT_EQ(run.state.summary.lines[2].text, "Проверьте, действительно ли он является конечным!");
}

TEST(CheckTerminalSegmentsTest, ConsumersLackingHead) {
    TerminalRun run;
    run.addTree();
    // The 15.456 given here is the resistance that the message later prints.
    AddConsumer(run.scheme, 3, "  Дом 1  ", 0, 2, 15.456, 0);
    AddConsumer(run.scheme, 4, "Школа", 1, 2, 10, 1);
    // First/Edit/Post and then Next/Edit/Post set the available head on each consumer in record
    // order.
    run.scheme.consumers.First();
    run.scheme.consumers.Edit();
    run.scheme.consumers.field(ConsumerField::AvailableHead).setFloat(12.344);
    run.scheme.consumers.Post();
    run.scheme.consumers.Next();
    run.scheme.consumers.Edit();
    run.scheme.consumers.field(ConsumerField::AvailableHead).setFloat(10);  // equal is enough
    run.scheme.consumers.Post();
    // Only Дом 1 has a head (12.344) below its resistance (15.456). Both values are printed to two
    // decimals and the name is trimmed. Школа, whose head equals its resistance, passes, and the
    // shortfall is a warning that leaves CalcFailed false.
    run.checkTerminals();
    EXPECT_FALSE(run.state.CalcFailed);
    EXPECT_EQ(Lines(run.state.summary),
              (std::vector<std::string>{
                  "B:",
                  "B:",
                  "B:Потребитель Дом 1 подключен к узлу 3 имеет сопротивление=15.46 (м)  а располагаемый напор перед "
                  "ним=12.34 (м).  Потребителю не хватеет напора для заявленного режима работы",
              }));
}

}  // namespace
