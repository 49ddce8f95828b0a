// The batch command's piezometric graph: the profile as CSV and the graph as a picture, for one stretch.
#pragma once

#include <optional>
#include <string>

#include "calc/calc_context.h"
#include "model/calc_settings.h"
#include "model/scheme.h"
#include "profile/stretch_request.h"
#include "regime/regime_limits.h"

struct GraphOptions {
    std::optional<std::string> csvFile;      // --profile FILE.csv
    std::optional<std::string> pictureFile;  // --graph FILE (.png, .bmp, .pdf)
    StretchRequest stretch;                  // --line N, --from NODE, --to NODE
    bool equalSpacing = false;               // --equal-spacing, as "Не масштабировать"
    bool limits = false;  // --limits, as "Пределы режима": the regime limits on the picture

    bool wanted() const { return csvFile || pictureFile; }
};

// Takes argv[i] into `options` when it is one of the graph's options, moving `i` past a separate value: true
// when taken. `error` is set when the option's value is missing or not a whole number.
bool TakeGraphOption(int& i, int argc, char** argv, GraphOptions& options, std::string& error);

// What is wrong with the graph's options as a whole (choices without an output, limits without a picture, an
// unknown picture format, pictures in a build without Qt); empty when nothing is.
std::string CheckGraphOptions(const GraphOptions& options);

// After the calculation: builds the main lines again, as "Пьезометр" does, picks the stretch, writes the picture
// (with --limits, the regime limits `limits` over it) and the CSV and prints the stretch's line to standard output.
// Nothing is written when the calculation failed (exit status 1) or the stretch cannot be found or a file cannot be
// written (exit status 2, with the reason on standard error). Returns 0 when everything was written.
int WriteGraphOutputs(Scheme& scheme, const CalcSettings& settings, CalcState& state, const GraphOptions& options,
                      const RegimeLimits& limits);
