// The batch command's regime options: reading them, checking them and writing what they ask for.
#include "cli/regime_options.h"

#include <cstdio>

#include "cli/command_line_option.h"
#include "regime/regime_check.h"
#include "regime/regime_csv.h"
#include "regime/regime_lines.h"

namespace {

// The batch command's exit codes: 0 even when the regime finds violations or the calculation
// failed, 2 only when the CSV cannot be written.
constexpr int kWritten = 0;
constexpr int kFileError = 2;

// The option of each limit that always has a value.
struct LimitOptionName {
    const char* option;
    // A pointer to a member, so one table drives both reading an option into its limit and
    // checking that limit alone.
    double RegimeLimits::*member;
};
constexpr LimitOptionName kLimitOptions[] = {
    {"--fill-reserve", &RegimeLimits::fillReserve},       {"--max-system-head", &RegimeLimits::maxSystemHead},
    {"--boiling-reserve", &RegimeLimits::boilingReserve}, {"--min-return-head", &RegimeLimits::minReturnHead},
    {"--max-supply-head", &RegimeLimits::maxSupplyHead},  {"--min-inlet-head", &RegimeLimits::minInletHead},
};
// Read by TakeStaticHead rather than through the table, so the per-limit loop of
// CheckRegimeOptions does not cover it.
constexpr const char* kStaticHeadOption = "--static-head";

// False, with `options` untouched, when argv[i] is not --static-head; otherwise marks a limit as
// given, so wanted() holds without --regime.
bool TakeStaticHead(int& i, int argc, char** argv, RegimeOptions& options, std::string& error) {
    double value = 0;
    if (!TakeFloatOption(kStaticHeadOption, i, argc, argv, value, error)) return false;
    options.limits.staticHead = value;
    options.limitGiven = true;
    return true;
}

}  // namespace

// Tries --regime, then each table limit in order, then --static-head; the first match wins, and
// false means argv[i] is none of them.
bool TakeRegimeOption(int& i, int argc, char** argv, RegimeOptions& options, std::string& error) {
    if (TakeFileOption("--regime", i, argc, argv, options.csvFile, error)) return true;
    for (const auto& [option, member] : kLimitOptions) {
        if (!TakeFloatOption(option, i, argc, argv, options.limits.*member, error)) continue;
        options.limitGiven = true;
        return true;
    }
    return TakeStaticHead(i, argc, argv, options, error);
}

std::string CheckRegimeOptions(const RegimeOptions& options) {
    // Each limit checked on its own, so that the message names its option.
    for (const auto& [option, member] : kLimitOptions) {
        // Only this member is copied and the rest keep their defaults, so a problem found can only
        // be this option's, e.g. "--fill-reserve: <problem> (см. --help)".
        RegimeLimits alone;
        alone.*member = options.limits.*member;
        if (const std::string problem = CheckRegimeLimits(alone); !problem.empty())
            return std::string(option) + ": " + problem + " (см. --help)";
    }
    return {};
}

int WriteRegimeOutputs(const Scheme& scheme, const CalcSettings& settings, const CalcState& state,
                       const RegimeOptions& options) {
    // The notice goes out only when a CSV was asked for; the return stays 0, so the failed
    // calculation is not counted a second time here.
    if (state.CalcFailed) {
        if (options.csvFile) std::fprintf(stderr, "morvika-calc: таблица режима не создана: расчет не произведен\n");
        return kWritten;
    }
    const RegimeResult result = CheckRegime(scheme, settings, state, options.limits);
    for (const std::string& line : RegimeLines(result)) std::printf("%s\n", line.c_str());
    // Flushed before the CSV is written, so the regime lines come out ahead of any error on
    // standard error.
    std::fflush(stdout);
    if (options.csvFile && !WriteRegimeCsv(*options.csvFile, result)) {
        std::fprintf(stderr, "morvika-calc: не удалось записать таблицу режима в %s\n", options.csvFile->c_str());
        return kFileError;
    }
    return kWritten;
}
