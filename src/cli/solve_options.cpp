// The batch command's network solution: reading its options and writing what they ask for.
#include "cli/solve_options.h"

#include <cstdio>

#include "cli/command_line_option.h"
#include "network/network_csv.h"
#include "network/network_summary.h"
#include "network/solve_network.h"

namespace {

// Returned by WriteSolveOutputs: converged, refused or not converged, a CSV not written.
constexpr int kSolved = 0;
constexpr int kNotSolved = 1;
constexpr int kFileError = 2;

// True whenever argv[i] is --solve, even with a wrong value, so the caller stops looking and sees
// `error`; `mode` then stays unset.
bool TakeMode(int& i, int argc, char** argv, SolveOptions& options, std::string& error) {
    const std::optional<std::string> value = OptionValue("--solve", i, argc, argv);
    if (!value) return false;
    if (*value == "ring")
        options.mode = NetworkMode::Ring;
    else if (*value == "check")
        options.mode = NetworkMode::Check;
    else
        error = "после --solve нужно указать ring или check (см. --help)";
    return true;
}

// One reader for both heads; `head` is assigned whenever the name matched, even if TakeFloatOption
// set `error`.
bool TakeHead(const char* name, int& i, int argc, char** argv, std::optional<double>& head, std::string& error) {
    double value = 0;
    if (!TakeFloatOption(name, i, argc, argv, value, error)) return false;
    head = value;
    return true;
}

bool TakeStep(int& i, int argc, char** argv, SolveOptions& options, std::string& error) {
    double step = 0;
    if (!TakeFloatOption("--round-devices", i, argc, argv, step, error)) return false;
    // The empty-error test keeps a missing-value message from being replaced; `!(step > 0)` also
    // rejects NaN, e.g. 0 or -5 get this message.
    if (error.empty() && !(step > 0)) error = "после --round-devices нужно указать шаг больше нуля, мм (см. --help)";
    options.roundDevices = step;
    return true;
}

// Writes segments, consumers, then nodes, stopping at the first failure, so the later files are
// not written; the message names the failing path.
bool WriteFiles(const Scheme& scheme, const NetworkSolution& solution, const SolveOptions& options) {
    auto refuse = [](const std::string& path) {
        std::fprintf(stderr, "morvika-calc: не удалось записать результаты расчета сети в %s\n", path.c_str());
        return false;
    };
    if (options.segmentsFile && !WriteSegmentsCsv(*options.segmentsFile, scheme, solution))
        return refuse(*options.segmentsFile);
    if (options.consumersFile && !WriteConsumersCsv(*options.consumersFile, scheme, solution))
        return refuse(*options.consumersFile);
    if (options.nodesFile && !WriteNodesCsv(*options.nodesFile, solution)) return refuse(*options.nodesFile);
    return true;
}

// The design calculation's heads, with the ones given on the command line as absolute heads at the pump's node
// (terrain included), as the design calculation carries them.
PumpHeads HeadsToSolveWith(const CalcSettings& settings, const CalcState& state, const SolveOptions& options) {
    // Terrain is the design state's absolute outlet head less the entered one: with 152 and 40 it
    // is 112, so --outlet-head 45 becomes 157 and --inlet-head gets the same shift.
    PumpHeads heads = DesignPumpHeads(settings, state);
    const long double terrain = state.OutletHead - settings.outletHead;
    if (options.outletHead) heads.outlet = *options.outletHead + terrain;
    if (options.inletHead) heads.inlet = *options.inletHead + terrain;
    return heads;
}

}  // namespace

bool TakeSolveOption(int& i, int argc, char** argv, SolveOptions& options, std::string& error) {
    // Each taker returns false when argv[i] is not its option, so the chain stops at the first
    // that takes it, and false means no solve option at all.
    return TakeMode(i, argc, argv, options, error) ||
           TakeHead("--outlet-head", i, argc, argv, options.outletHead, error) ||
           TakeHead("--inlet-head", i, argc, argv, options.inletHead, error) ||
           TakeStep(i, argc, argv, options, error) ||
           TakeFileOption("--solve-segments", i, argc, argv, options.segmentsFile, error) ||
           TakeFileOption("--solve-consumers", i, argc, argv, options.consumersFile, error) ||
           TakeFileOption("--solve-nodes", i, argc, argv, options.nodesFile, error);
}

std::string CheckSolveOptions(const SolveOptions& options) {
    const bool anyOther = options.outletHead || options.inletHead || options.roundDevices || options.segmentsFile ||
                          options.consumersFile || options.nodesFile;
    // The only whole-set rule: --solve alone is fine, but any other solve option without it is
    // refused.
    if (anyOther && !options.mode) return "параметры расчета сети задаются только вместе с --solve (см. --help)";
    return {};
}

int WriteSolveOutputs(const Scheme& scheme, const CalcSettings& settings, const CalcState& state,
                      const SolveOptions& options) {
    // `mode` is dereferenced below, so this runs only when --solve was given; without design heads
    // it returns 1 and writes no files.
    if (!state.summary.succeeded) {
        std::printf("%s: расчет сети не произведен: не найдены напоры расчета\n",
                    NetworkModeName(*options.mode).c_str());
        std::fflush(stdout);
        return kNotSolved;
    }
    NetworkSolveOptions solveOptions;
    solveOptions.mode = *options.mode;
    solveOptions.heads = HeadsToSolveWith(settings, state, options);
    // 0 when --round-devices was not given.
    solveOptions.diameterStep = options.roundDevices.value_or(0);
    const NetworkSolution solution = SolveNetwork(scheme, settings, solveOptions);
    std::printf("%s\n", NetworkSummaryLine(solution).c_str());
    for (const std::string& note : solution.notes) std::printf("%s\n", note.c_str());
    // The consumers text carries its own line ends, hence no "\n" here.
    std::printf("%s", ShortConsumersText(scheme, solution).c_str());
    std::fflush(stdout);
    // Files are written even when the network did not converge, and a file error (2) takes
    // precedence over not solved (1).
    if (!WriteFiles(scheme, solution, options)) return kFileError;
    return solution.solved() ? kSolved : kNotSolved;
}
