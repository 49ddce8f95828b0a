// Summary of a calculation: its title, result lines and warnings, handed to the window that shows them.
#include "calc/calc_summary_lines.h"

#include <functional>

#include "base/text_codec.h"
#include "calc/input_checks.h"
#include "model/number_format.h"

namespace {

// Labels of the segments that `pick` selects (by row), in table order, joined by ",".
std::string ListSegments(const SegmentTable& segments, const std::function<bool(int row)>& pick) {
    std::string list;
    for (int row = 0; row < segments.RecordCount(); ++row) {
        if (!pick(row)) continue;
        // The comma goes only before the second and later labels, so when nothing is picked the
        // result is empty, and callers test for that.
        if (!list.empty()) list += ",";
        // Labels are trimmed of blanks, so a picked row labelled "12  " followed by one labelled
        // "7" gives "12,7".
        list += TrimBlanks(segments.textAt(row, SegmentField::Label));
    }
    return list;
}

// The summary lines are rebuilt in a fixed order: fixed result lines, then the segments lacking
// head, then the warnings gathered earlier.
void AddResultLines(CalcContext& ctx) {
    CalcSummary& summary = ctx.state.summary;
    // Lines the calculation added after the checks (consumers that could not be sized) follow the results.
    std::vector<SummaryLine> calcWarnings = std::move(summary.lines);
    // A moved-from vector has no guaranteed contents, so it is emptied before the result lines go
    // in.
    summary.lines.clear();
    summary.AddLine("Расчет завершен.", false);
    summary.AddLine("", false);
    summary.AddLine(
        "Потери давления от источника по максимально нагруженной ветви= " + F3(ctx.state.MaxEndLoss) + " (м)", false);
    summary.AddLine("Рассчитанные расходы, скорости, напоры и потери на участках схемы", false);
    summary.AddLine("отображены на вкладка \"Расчетная таблица- УЧАСТКИ\".", false);
    // These lines follow the same setting under which the driver runs the consumer step.
    if (ctx.settings.withConsumers()) {
        summary.AddLine("Рассчитанные параметры дросселирющих устройств для подключения потребителей", false);
        summary.AddLine("отображены на вкладка \"Расчетная таблица- ПОТРЕБИТЕЛИ\".", false);
    }
    const std::string negative = ListNegativeHeadSegments(ctx.scheme);
    if (!negative.empty()) {
        summary.AddLine("Внимание ! ", true);
        summary.AddLine("На следующих участках не хватает напора (напор на конечном узле участка -отрицательный):  ",
                        true);
        summary.AddLine(negative + " !", true);
        summary.AddLine("", false);
    }
    if (!calcWarnings.empty()) {
        summary.lines.insert(summary.lines.end(), calcWarnings.begin(), calcWarnings.end());
        summary.AddLine("", false);
    }
}

}  // namespace

std::string ListUnresolvedSegments(Scheme& scheme) {
    const SegmentTable& segments = scheme.segments;
    return ListSegments(segments, [&](int row) { return !segments.booleanAt(row, SegmentField::Mark); });
}

std::string ListNegativeHeadSegments(Scheme& scheme) {
    const SegmentTable& segments = scheme.segments;
    // The test is strictly below zero, so a head of exactly 0 is not listed.
    return ListSegments(segments,
                        [&](int row) { return segments.floatAt(row, SegmentField::SupplyHeadOutletAfter) < 0; });
}

void ShowCalcSummary(CalcContext& ctx, bool showResults) {
    CalcSummary& summary = ctx.state.summary;
    // A failed or refused calculation keeps the red lines already collected and adds no results,
    // whatever showResults says.
    if (ctx.state.CalcFailed) {
        summary.title = "Расчет не произведен !";
        summary.succeeded = false;
    } else if (showResults) {
        AddResultLines(ctx);
        summary.title = "Расчет произведен !";
        summary.succeeded = true;
        // This runs after the result lines are built, so anything it adds comes after them.
        CheckTerminalSegments(ctx);
    } else {
        // A silent success clears the flag and never calls the host.
        summary.shown = false;
        return;
    }
    // The flag is set before the call, as the host expects.
    summary.shown = true;
    ctx.host.ShowSummaryWindow(summary);
}
