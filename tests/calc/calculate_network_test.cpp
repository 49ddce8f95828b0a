// Tests of the calculation driver: refusals, failures, re-entry, numbered text files and what a success writes.
#include "calc/calculate_network.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>

#include "scheme_fixture.h"

namespace {

// Records what the calculation shows; `onSegment` runs at each segment's wait-window call.
class RecordingHost : public CalcHost {
public:
    // Each call is stored as "mode:text", and the call always returns true. Mode-0 calls, which
    // the calculation makes once per segment, also run `onSegment`, so a test can act in the
    // middle of a calculation.
    bool ShowWaitWindow(int mode, const std::string& text) override {
        waits.push_back(std::to_string(mode) + ":" + text);
        if (mode == 0 && onSegment) onSegment();
        return true;
    }
    // Counts calls so that tests can tell a success, which shows segment results, from a refusal
    // or stop, which shows none.
    void ShowSegmentResults() override { ++segmentResults; }
    // Keeps every summary in the order shown; the re-entry test relies on the refusal coming
    // before the outer success.
    void ShowSummaryWindow(const CalcSummary& summary) override { summaries.push_back(summary); }

    std::vector<std::string> waits;
    int segmentResults = 0;
    std::vector<CalcSummary> summaries;
    // Empty unless a test sets it, in which case ShowWaitWindow skips it.
    std::function<void()> onSegment;
};

// Bundles everything one calculation needs. The constructor loads the golden two-pipe scheme, so
// an unmodified run is expected to succeed with the numbers of the golden text.
struct NetworkRun {
    NetworkRun() { AddGoldenTwoPipeScheme(scheme, settings); }
    // Text files go into the scratch folder. With `showResults` false the summary window is
    // expected only on a refusal or a stop.
    bool calculate(bool showResults = true) {
        return CalculateNetwork(scheme, settings, state, host, folder.path(), showResults);
    }
    // Matches only a red line whose text is exactly equal; a black line or a partial match does
    // not count.
    bool redLine(const std::string& text) const {
        for (const SummaryLine& l : state.summary.lines)
            if (l.red && l.text == text) return true;
        return false;
    }
    // The end every calculation reaches: work data dropped, grids thawed.
    void expectCleanEnd() const {
        EXPECT_FALSE(state.running);
        EXPECT_TRUE(state.mainLines.empty());
        EXPECT_FALSE(scheme.nodes.IsOpen());
        // Only these three stored tables are checked for thawed controls and Browse state; the
        // nodes table must instead be closed.
        const MemTable* const stored[] = {&scheme.segments, &scheme.consumers, &scheme.devices};
        for (const MemTable* t : stored) {
            EXPECT_FALSE(t->ControlsDisabled()) << t->name();
            EXPECT_EQ(t->state(), MemTable::State::Browse) << t->name();
        }
        // ASSERT stops here on an empty list, since `back()` on an empty vector would be
        // undefined.
        ASSERT_FALSE(host.waits.empty());
        // Whatever the outcome, the last wait-window call must use mode -1, which the tests treat
        // as closing the window.
        EXPECT_EQ(host.waits.back(), "-1:Идет процесс. Подождите пожалуйста...");
    }

    Scheme scheme;
    CalcSettings settings;
    CalcState state;
    RecordingHost host;
    ScratchFolder folder;
};

// A plain success: the first numbered text file, a modified scheme, one segment-results call, one
// summary, and a single settings record.
TEST(CalculateNetworkTest, SuccessWritesResultsAndParam) {
    NetworkRun run;
    // Records other than the first are made current so that restoring the positions can be
    // observed afterwards.
    run.scheme.segments.SetRecNo(3);
    run.scheme.consumers.SetRecNo(2);
    EXPECT_TRUE(run.calculate());
    EXPECT_FALSE(run.state.CalcFailed);
    run.expectCleanEnd();
    EXPECT_EQ(run.scheme.segments.RecNo(), 3) << "the current records are restored";
    EXPECT_EQ(run.scheme.consumers.RecNo(), 2);
    EXPECT_EQ(run.state.CalcTextFile, run.folder.file("_ot1.txt"));
    EXPECT_TRUE(run.scheme.modified);
    EXPECT_EQ(run.host.segmentResults, 1);
    ASSERT_EQ(run.host.summaries.size(), 1u);
    EXPECT_EQ(run.host.summaries[0].title, "Расчет произведен !");

    // Outlet head 60 plus the pump node's terrain 10; the end of 1-2-3 needs 18.492 m (see the golden text).
    SettingsTable& param = run.scheme.settings;
    ASSERT_EQ(param.RecordCount(), 1);
    param.First();
    EXPECT_DOUBLE_EQ(param.field(SettingsField::OutletHead).asFloat(), 70);
    // The inlet head is the outlet head minus the total loss: 70 - 18.492 = 51.508.
    EXPECT_NEAR(param.field(SettingsField::InletHead).asFloat(), 51.508, 1e-9);
    EXPECT_NEAR(param.field(SettingsField::TotalLoss).asFloat(), 18.492, 1e-9);
    EXPECT_NEAR(static_cast<double>(run.state.MaxEndLoss), 18.492, 1e-9);

    // The window opens in mode 1; the first segment's call is mode 0 and names segment 1-2.
    EXPECT_EQ(run.host.waits.front(), "1:Произвожу расчет");
    EXPECT_EQ(run.host.waits[1], "0:Расчет участка: 1-2");
}

// Both runs use one folder, so the second gets the next number, `_ot2.txt`. The same scheme yields
// byte-identical texts.
TEST(CalculateNetworkTest, TwoRunsWriteNumberedFiles) {
    NetworkRun run;
    ASSERT_TRUE(run.calculate());
    ASSERT_TRUE(run.calculate(false));
    EXPECT_EQ(run.state.CalcTextFile, run.folder.file("_ot2.txt"));
    EXPECT_EQ(ReadBytes(run.folder.file("_ot1.txt")), ReadBytes(run.folder.file("_ot2.txt")));
    // The silent second run adds no summary, but it still adds a segment-results call, making the
    // total 2.
    EXPECT_EQ(run.host.summaries.size(), 1u) << "a silent success shows no summary";
    EXPECT_EQ(run.host.segmentResults, 2) << "the segment results are shown after a silent calculation too";
}

// Outlet head 0 fails the pre-checks. A leftover `CalcTextFile` must be cleared, and no file may
// appear.
TEST(CalculateNetworkTest, RefusedByTheChecks) {
    NetworkRun run;
    run.settings.outletHead = 0;
    run.state.CalcTextFile = "an earlier text";
    EXPECT_FALSE(run.calculate(false));
    EXPECT_TRUE(run.state.CalcFailed);
    EXPECT_EQ(run.state.CalcTextFile, "");
    EXPECT_EQ(run.folder.fileCount(), 0u) << "no text file is created";
    // Record 1 already carries its distributed flows (43 supply, 42.5 return) while its velocity
    // stays 0, which shows that distribution runs before the checks.
    EXPECT_DOUBLE_EQ(ShemValue(run.scheme, 1, SegmentField::SupplyFlow), 43)
        << "the flows are distributed before the checks";
    EXPECT_DOUBLE_EQ(ShemValue(run.scheme, 1, SegmentField::ReturnFlow), 42.5);
    EXPECT_EQ(ShemValue(run.scheme, 1, SegmentField::SupplyVelocity), 0) << "nothing is calculated";
    EXPECT_FALSE(run.scheme.modified);
    EXPECT_EQ(run.scheme.settings.RecordCount(), 0);
    EXPECT_EQ(run.host.segmentResults, 0);
    ASSERT_EQ(run.host.summaries.size(), 1u) << "a refusal is shown even to a silent calculation";
    EXPECT_EQ(run.host.summaries[0].title, "Расчет не произведен !");
    EXPECT_TRUE(run.redLine("Вы забыли ввести Выходной напор сетевого насоса !"));
    run.expectCleanEnd();
}

// One way to break a segment: which record to edit, which field and value to write, and the exact
// red summary line expected.
struct StopCase {
    const char* name;
    int recNo;
    SegmentField field;
    double value;
    const char* line;
};

// Record 3, segment 2-4, is broken in each case. The calculation must stop there with a closed,
// partial text, keep the earlier results, and leave the settings and the modified flag untouched.
TEST(CalculateNetworkTest, SegmentThatCannotBeCalculatedStopsTheCalculation) {
    const StopCase cases[] = {
        {"zero supply diameter", 3, SegmentField::SupplyDiameter, 0,
         "Участок № 2-4: внутренний диаметр подающего трубопровода равен нулю, расчет невозможен !"},
        {"zero return diameter", 3, SegmentField::ReturnDiameter, 0,
         "Участок № 2-4: внутренний диаметр обратного трубопровода равен нулю, расчет невозможен !"},
        {"infinite length", 3, SegmentField::SupplyLength, std::numeric_limits<double>::infinity(),
         "Участок № 2-4: потери напора не определены (проверьте расход, диаметр, длину, шероховатость и местные "
         "сопротивления), расчет невозможен !"},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        NetworkRun run;
        run.scheme.segments.SetRecNo(c.recNo);
        run.scheme.segments.Edit();
        run.scheme.segments.field(c.field).setFloat(c.value);
        run.scheme.segments.Post();
        // Record 5 is made current after the edit so that the test can check the position is
        // restored even after a stop.
        run.scheme.segments.SetRecNo(5);
        EXPECT_FALSE(run.calculate());
        EXPECT_TRUE(run.state.CalcFailed);
        EXPECT_TRUE(run.redLine(c.line));
        ASSERT_EQ(run.host.summaries.size(), 1u);
        EXPECT_EQ(run.host.summaries[0].title, "Расчет не произведен !");
        EXPECT_EQ(run.scheme.segments.RecNo(), 5);
        // Record 2 is calculated before record 3, so its positive velocity shows that results
        // written before the stop are kept.
        EXPECT_GT(ShemValue(run.scheme, 2, SegmentField::SupplyVelocity), 0)
            << "the segments before keep their results";
        EXPECT_FALSE(run.scheme.modified);
        EXPECT_EQ(run.scheme.settings.RecordCount(), 0) << "the settings record is not updated";
        EXPECT_EQ(run.host.segmentResults, 0);
        // The text so far is closed and complete: header and the first two segment blocks.
        const std::vector<std::string> lines = ReadCp1251Lines(run.state.CalcTextFile);
        // Four header lines plus 31 lines for each of the two segments finished before the stop;
        // the last line closes the second block.
        ASSERT_EQ(lines.size(), 4u + 2 * 31);
        EXPECT_EQ(lines.back(), " dh:=dhp+dho=0.191 (м)");
        run.expectCleanEnd();
    }
}

// The target folder does not exist inside a fresh scratch folder, so `_ot1.txt` cannot be created.
// The failure must clear the file name and calculate nothing.
TEST(CalculateNetworkTest, TextFileThatCannotBeCreated) {
    NetworkRun run;
    ScratchFolder other;
    const std::string missing = other.file("missing");
    EXPECT_FALSE(CalculateNetwork(run.scheme, run.settings, run.state, run.host, missing, true));
    EXPECT_TRUE(run.state.CalcFailed);
    EXPECT_EQ(run.state.CalcTextFile, "");
    const std::string expected =
        "Не удалось создать файл текста расчета " + (std::filesystem::path(missing) / "_ot1.txt").string() + " !";
    EXPECT_TRUE(run.redLine(expected));
    // Velocity 0 on record 1 shows that the failure happens before any segment is calculated.
    EXPECT_EQ(ShemValue(run.scheme, 1, SegmentField::SupplyVelocity), 0);
    run.expectCleanEnd();
}

// During the first segment's wait window, a second calculation is started on the same state. It
// must be refused without touching the running state, while the outer run finishes normally.
TEST(CalculateNetworkTest, SecondCalculationWhileOneRunsIsRefused) {
    NetworkRun run;
    int inner = 0;
    bool innerResult = true;
    run.host.onSegment = [&] {
        // Only the first mode-0 call recurses; later segments and any inner calls return at once.
        if (inner++ > 0) return;
        // A copy is taken so that the refused call can be shown to change neither the summary
        // lines nor the text file name.
        const CalcState before = run.state;
        innerResult = run.calculate();
        EXPECT_EQ(run.state.summary.lines.size(), before.summary.lines.size()) << "the running state is untouched";
        EXPECT_EQ(run.state.CalcTextFile, before.CalcTextFile);
        EXPECT_TRUE(run.state.running);
    };
    EXPECT_TRUE(run.calculate());
    EXPECT_FALSE(innerResult);
    ASSERT_EQ(run.host.summaries.size(), 2u);
    const CalcSummary& refusal = run.host.summaries[0];
    EXPECT_EQ(refusal.title, "Расчет не произведен !");
    ASSERT_EQ(refusal.lines.size(), 1u);
    EXPECT_TRUE(refusal.lines[0].red);
    EXPECT_EQ(refusal.lines[0].text, "Расчет уже выполняется. Дождитесь его окончания !");
    EXPECT_EQ(run.host.summaries[1].title, "Расчет произведен !");
    // One file only: the refused call created none.
    EXPECT_EQ(run.folder.fileCount(), 1u);
    run.expectCleanEnd();

    // The running flag is cleared at the end, so a new calculation is accepted.
    EXPECT_TRUE(run.calculate()) << "a calculation may start again once the first has ended";
}

}  // namespace
