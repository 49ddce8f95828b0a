// The batch command's network solution: "Расчет кольцевой сети" or "Поверочный расчет" after the design calculation,
// its line after the summary and its CSV files.
#pragma once

#include <optional>
#include <string>

#include "calc/calc_context.h"
#include "model/calc_settings.h"
#include "model/scheme.h"
#include "network/network_solution.h"

struct SolveOptions {
    std::optional<NetworkMode> mode;           // --solve ring|check
    std::optional<double> outletHead;          // --outlet-head M
    std::optional<double> inletHead;           // --inlet-head M
    std::optional<double> roundDevices;        // --round-devices MM
    std::optional<std::string> segmentsFile;   // --solve-segments FILE.csv
    std::optional<std::string> consumersFile;  // --solve-consumers FILE.csv
    std::optional<std::string> nodesFile;      // --solve-nodes FILE.csv

    bool wanted() const { return mode.has_value(); }
};

// Takes argv[i] into `options` when it is one of the solution's options, moving `i` past a separate value: true
// when taken. `error` is set when the option's value is missing or unusable.
bool TakeSolveOption(int& i, int argc, char** argv, SolveOptions& options, std::string& error);

// What is wrong with the solution's options as a whole (heads, rounding or files without --solve); empty when
// nothing is.
std::string CheckSolveOptions(const SolveOptions& options);

// After a design calculation that found the heads (even when the terminal-segment check then objected): solves the
// network, prints its line (and for the checking calculation the consumers short of flow) and writes the CSV files.
// Returns 0 when it converged, 1 when it was refused or did not converge (the reason printed), 2 when a file could
// not be written.
int WriteSolveOutputs(const Scheme& scheme, const CalcSettings& settings, const CalcState& state,
                      const SolveOptions& options);
