// The calculation driver: runs the steps of a calculation in their fixed order and always ends it cleanly.
#include "calc/calculate_network.h"

#include <array>
#include <exception>
#include <filesystem>
#include <memory>
#include <system_error>

#include "calc/calc_summary_lines.h"
#include "calc/consumers.h"
#include "calc/input_checks.h"
#include "calc/node_heads.h"
#include "calc/segment_hydraulics.h"
#include "calc/segment_pairs.h"
#include "calc/topology.h"
#include "model/number_format.h"
#include "model/table_guards.h"

namespace {

constexpr const char* kWaitText = "Идет процесс. Подождите пожалуйста...";

// Shem, Abonent and Nasos for the length of a calculation, each kept still by a scan of its own; released one by
// one, in this order, when the calculation ends.
using HeldTables = std::array<std::unique_ptr<TableScan>, 3>;

// Keeps the running mark set for the length of a calculation.
class RunningMark {
public:
    explicit RunningMark(bool& running) : running_(running) { running_ = true; }
    ~RunningMark() { running_ = false; }
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;

private:
    bool& running_;
};

void OpenTextFile(CalcContext& ctx) {
    const std::string path = TempFileName(ctx.tempFolder, "txt");
    if (!ctx.text.open(path)) throw CalcError("Не удалось создать файл текста расчета " + path + " !");
    ctx.state.CalcTextFile = path;
    ctx.text.CalcTextLine("");
    ctx.text.CalcTextLine("              Расчет:");
    ctx.text.CalcTextLine("              =======");
    ctx.text.CalcTextLine("");
}

// The largest loss from the source (MaxEndLoss or a segment's loss from the source) into the settings record with
// the pump's heads.
void PostTotalLoss(CalcContext& ctx) {
    const SegmentTable& segments = ctx.scheme.segments;
    for (int row = 0; row < segments.RecordCount(); ++row) {
        const long double loss = segments.floatAt(row, SegmentField::LossFromSource);
        if (loss > ctx.state.MaxEndLoss) ctx.state.MaxEndLoss = loss;
    }
    SettingsTable& param = ctx.scheme.settings;
    if (param.RecordCount() == 0) {
        param.Append();
        param.Post();
    }
    param.First();
    param.Edit();
    param.field(SettingsField::OutletHead).setFloat(static_cast<double>(ctx.state.OutletHead));
    param.field(SettingsField::InletHead).setFloat(static_cast<double>(ctx.state.InletHead));
    param.field(SettingsField::TotalLoss).setFloat(static_cast<double>(ctx.state.MaxEndLoss));
    param.Post();
    ctx.scheme.modified = true;
    ctx.text.CalcTextLine("Общие потери по магистрали= " + F3(ctx.state.MaxEndLoss) + " (м)");
}

// The outcome and the working constants as every calculation starts from them.
void StartState(CalcState& state) {
    state.CalcFailed = false;
    if (state.density == 0) state.density = 1000;
    state.g = 9.81L;
    state.Pi = 3.14L;
    state.CalcTextFile.clear();
}

// Steps from the main lines to the consumers. Returns early when the checks refuse the scheme or some segments get no
// heads; throws when a step cannot go on.
void RunSteps(CalcContext& ctx) {
    CalcState& state = ctx.state;
    // The steps that walk the network share what they look up: the segments' nodes and pairs, read once, and the
    // tree of the main lines' beginnings, which the tracing makes as it goes.
    const SegmentPairs pairs(ctx.scheme.segments);
    const MainLineTree& tree = BuildMainLineTree(ctx, pairs);
    DistributeFlows(ctx, pairs, tree);
    if (!CheckInput(ctx, pairs)) return;

    ctx.host.ShowWaitWindow(1, "Произвожу расчет");
    OpenTextFile(ctx);
    CalculateSegments(ctx);
    CalculateHeads(ctx, pairs, tree);
    const std::string unresolved = ListUnresolvedSegments(ctx.scheme);
    if (!unresolved.empty()) {
        state.summary.AddLine("Не удалось расчитать напоры на участках №:", true);
        state.summary.AddLine(unresolved + " !", true);
        state.summary.AddLine("Проверьте правильность ввода схемы !", true);
        state.CalcFailed = true;
        return;
    }
    WriteHeadsSummary(ctx, tree);
    PostTotalLoss(ctx);
    if (ctx.settings.withConsumers()) CalculateConsumers(ctx);
    ctx.host.ShowSegmentResults();
}

void ReportStop(CalcState& state, const std::string& line) {
    state.summary.AddLine(line, true);
    state.CalcFailed = true;
}

// A text the disk did not take whole (a full disk) is no calculation text: it is removed and the calculation, which
// was asked for its text too, counts as failed.
void DropUnwrittenText(CalcState& state) {
    std::error_code ignored;
    std::filesystem::remove(state.CalcTextFile, ignored);
    ReportStop(state, "Не удалось записать текст расчета в " + state.CalcTextFile + " (нет места на диске?) !");
    state.CalcTextFile.clear();
}

// Runs a step of the end whatever the step before it did: a failure here must not keep the rest from running.
template <typename Step>
void Quietly(Step step) {
    try {
        step();
    } catch (...) {
    }
}

// The end that every calculation reaches: text closed, summary shown, work data dropped, tables restored.
void FinishCalculation(CalcContext& ctx, HeldTables& held, bool showResults) {
    Quietly([&] { ctx.host.ShowWaitWindow(-1, kWaitText); });
    if (!ctx.text.close()) DropUnwrittenText(ctx.state);
    try {
        ShowCalcSummary(ctx, showResults);
    } catch (...) {
        ctx.state.CalcFailed = true;  // the summary could not be completed: the outcome is not trusted
    }
    ctx.state.mainLines.clear();
    ctx.state.mainLineTree = MainLineTree();
    Quietly([&] { ctx.scheme.nodes.Close(); });
    for (std::unique_ptr<TableScan>& table : held) table.reset();
    Quietly([&] { ctx.host.ShowWaitWindow(-1, kWaitText); });
}

// A second calculation while one runs: shown as a refusal of its own, the running one's state untouched.
void RefuseReentry(CalcHost& host) {
    CalcSummary refusal;
    refusal.AddLine("Расчет уже выполняется. Дождитесь его окончания !", true);
    refusal.title = "Расчет не произведен !";
    refusal.shown = true;
    host.ShowSummaryWindow(refusal);
}

}  // namespace

bool CalculateNetwork(Scheme& scheme, const CalcSettings& settings, CalcState& state, CalcHost& host,
                      const std::string& tempFolder, bool showResults) {
    if (state.running) {
        try {
            RefuseReentry(host);
        } catch (...) {
            // nothing more can be said; the running calculation goes on
        }
        return false;
    }
    RunningMark running(state.running);
    CalcText text;
    CalcContext ctx{scheme, settings, state, host, text, tempFolder};
    HeldTables held;
    held[0] = std::make_unique<TableScan>(scheme.segments);
    held[1] = std::make_unique<TableScan>(scheme.consumers);
    held[2] = std::make_unique<TableScan>(scheme.devices);
    state.summary.clear();  // a step failing before the checks must not show the previous messages
    StartState(state);
    try {
        RunSteps(ctx);
    } catch (const CalcError& e) {
        ReportStop(state, e.what());
    } catch (const std::exception& e) {
        ReportStop(state, std::string("Расчет прерван из-за ошибки: ") + e.what() + " !");
    } catch (...) {
        ReportStop(state, "Расчет прерван из-за непредвиденной ошибки !");
    }
    FinishCalculation(ctx, held, showResults);
    return !state.CalcFailed;
}
