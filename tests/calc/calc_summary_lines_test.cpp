// Tests of the summary of a calculation: the segment lists and the three ways a summary ends.
#include "calc/calc_summary_lines.h"

#include <gtest/gtest.h>

#include "main_line_tree_fixture.h"
#include "scheme_fixture.h"

namespace {

// Each summary line is prefixed "R:" when red and "B:" otherwise, so a whole summary compares as
// one vector including colour.
std::vector<std::string> Lines(const CalcSummary& s) {
    std::vector<std::string> out;
    for (const SummaryLine& l : s.lines) out.push_back((l.red ? "R:" : "B:") + l.text);
    return out;
}

// The host keeps every summary it is asked to show, so shown.size() counts how many times the
// calculation showed one.
class SummaryRecorder : public CalcHost {
public:
    void ShowSummaryWindow(const CalcSummary& summary) override { shown.push_back(summary); }
    std::vector<CalcSummary> shown;
};

// Edits one field of record recNo with an Edit/Post cycle; the current record is left at recNo.
void SetShem(Scheme& s, int recNo, SegmentField field, const Value& v) {
    s.segments.SetRecNo(recNo);
    s.segments.Edit();
    s.segments.field(field).setValue(v);
    s.segments.Post();
}

// Three chained segments with no marks and no heads are all unresolved. Record 1's padded label
// still lists as "1-2".
TEST(SegmentListsTest, UnresolvedAndNegativeHead) {
    Scheme scheme;
    AddSegment(scheme, {.uz1 = 1, .uz2 = 2});
    AddSegment(scheme, {.uz1 = 2, .uz2 = 3});
    AddSegment(scheme, {.uz1 = 3, .uz2 = 4});
    SetShem(scheme, 1, SegmentField::Label, Value{std::string("  1-2 ")});
    EXPECT_EQ(ListUnresolvedSegments(scheme), "1-2,2-3,3-4");
    EXPECT_EQ(ListNegativeHeadSegments(scheme), "");

    // Marking record 2 removes 2-3 from the unresolved list. Heads of -1.5 and -0.001 are listed
    // but 0.0 is not, so only heads strictly below zero count. RecNo is set to 2 first to check
    // that the lists restore it.
    SetShem(scheme, 2, SegmentField::Mark, Value{true});
    SetShem(scheme, 1, SegmentField::SupplyHeadOutletAfter, Value{-1.5});
    SetShem(scheme, 3, SegmentField::SupplyHeadOutletAfter, Value{-0.001});
    SetShem(scheme, 2, SegmentField::SupplyHeadOutletAfter, Value{0.0});
    scheme.segments.SetRecNo(2);
    EXPECT_EQ(ListUnresolvedSegments(scheme), "1-2,3-4");
    EXPECT_EQ(ListNegativeHeadSegments(scheme), "1-2,3-4");
    EXPECT_EQ(scheme.segments.RecNo(), 2) << "the current record is kept";
}

// A minimal run: pump at node 1 and one terminal segment 1-2 forming the only line of the tree.
// MaxEndLoss 23.4567 prints as 23.457.
struct SummaryRun {
    SummaryRun() {
        settings.pumpNode = 1;
        state.MaxEndLoss = 23.4567L;
        state.mainLineTree = TreeOfLines({{1, 2}});
        AddSegment(scheme, {.uz1 = 1, .uz2 = 2, .gp1 = 1, .go1 = 1, .konec = true});
    }
    void show(bool showResults) {
        CalcContext ctx{scheme, settings, state, host, text, {}};
        ShowCalcSummary(ctx, showResults);
    }
    Scheme scheme;
    CalcSettings settings;
    CalcState state;
    SummaryRecorder host;
    CalcText text;
};

// For both values of showResults a failure is shown exactly once, keeping only the check message
// already in the summary, in red.
TEST(ShowCalcSummaryTest, FailedCalculationKeepsTheCheckMessages) {
    for (const bool showResults : {true, false}) {
        SummaryRun run;
        run.state.CalcFailed = true;
        run.state.summary.AddLine("Вы забыли ввести Выходной напор сетевого насоса !", true);
        run.show(showResults);
        ASSERT_EQ(run.host.shown.size(), 1u) << "a failure is shown even to a silent calculation";
        const CalcSummary& s = run.host.shown[0];
        EXPECT_EQ(s.title, "Расчет не произведен !");
        EXPECT_FALSE(s.succeeded);
        EXPECT_TRUE(s.shown);
        EXPECT_EQ(Lines(s), (std::vector<std::string>{"R:Вы забыли ввести Выходной напор сетевого насоса !"}));
    }
}

// With consumers on, the two consumer-table lines appear. The head of -1.5 on record 2 lists 2-3
// in red. Only the leading lines are compared, because the terminal-segment check appends more
// after them.
TEST(ShowCalcSummaryTest, SuccessShownWithResults) {
    SummaryRun run;
    run.settings.consumersMode = ConsumersMode::With;
    const std::string warning = "Потребитель Школа: расчет невозможен !";  // added by a step of the calculation
    run.state.summary.AddLine(warning, true);
    AddSegment(run.scheme, {.uz1 = 2, .uz2 = 3});
    SetShem(run.scheme, 2, SegmentField::SupplyHeadOutletAfter, Value{-1.5});
    run.state.mainLineTree =
        TreeOfLines({{1, 2, 3}});  // 2-3 ends the line but is not marked: the check adds its findings
    run.show(true);
    ASSERT_EQ(run.host.shown.size(), 1u);
    const CalcSummary& s = run.host.shown[0];
    EXPECT_EQ(s.title, "Расчет произведен !");
    EXPECT_TRUE(s.succeeded);
    EXPECT_TRUE(run.state.CalcFailed) << "set by the terminal-segment check";
    const std::vector<std::string> lines = Lines(s);
    const std::vector<std::string> head = {
        "B:Расчет завершен.",
        "B:",
        "B:Потери давления от источника по максимально нагруженной ветви= 23.457 (м)",
        "B:Рассчитанные расходы, скорости, напоры и потери на участках схемы",
        "B:отображены на вкладка \"Расчетная таблица- УЧАСТКИ\".",
        "B:Рассчитанные параметры дросселирющих устройств для подключения потребителей",
        "B:отображены на вкладка \"Расчетная таблица- ПОТРЕБИТЕЛИ\".",
        "R:Внимание ! ",
        "R:На следующих участках не хватает напора (напор на конечном узле участка -отрицательный):  ",
        "R:2-3 !",
        "B:",
        "R:" + warning,  // the calculation's own warnings follow the results
        "B:",
        "B:",  // the terminal-segment check begins
        "B:Вы указали участок 1-2 конечным, но по схеме он конечным не является.",
    };
    ASSERT_GT(lines.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + head.size()), head);
}

// Without consumers or negative heads neither block appears. Segment 1-2 touches pump node 1, so
// only the collecting-segment note follows and CalcFailed stays false.
TEST(ShowCalcSummaryTest, SuccessWithoutConsumersOrNegativeHeads) {
    SummaryRun run;
    run.show(true);
    ASSERT_EQ(run.host.shown.size(), 1u);
    EXPECT_FALSE(run.state.CalcFailed);
    EXPECT_EQ(Lines(run.host.shown[0]),
              (std::vector<std::string>{
                  "B:Расчет завершен.",
                  "B:",
                  "B:Потери давления от источника по максимально нагруженной ветви= 23.457 (м)",
                  "B:Рассчитанные расходы, скорости, напоры и потери на участках схемы",
                  "B:отображены на вкладка \"Расчетная таблица- УЧАСТКИ\".",
                  "B:",
                  "B:Участок 1-2 примыкает к сетевому насосу, то есть скорее всего является \"собирающим\" а не "
                  "конечным учатком.",
                  "B:Проверьте, действительно ли он является конечным!",
                  "B:",
              }));
}

// A silent success calls the host never, and leaves the summary unshown and empty.
TEST(ShowCalcSummaryTest, SilentSuccessShowsNothing) {
    SummaryRun run;
    run.show(false);
    EXPECT_TRUE(run.host.shown.empty());
    EXPECT_FALSE(run.state.summary.shown);
    EXPECT_TRUE(run.state.summary.lines.empty());
}

}  // namespace
