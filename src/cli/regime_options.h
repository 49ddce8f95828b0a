// The batch command's pressure-regime checks: the limit options, the regime lines after the summary, the CSV.
#pragma once

#include <optional>
#include <string>

#include "calc/calc_context.h"
#include "model/calc_settings.h"
#include "model/scheme.h"
#include "regime/regime_limits.h"

struct RegimeOptions {
    std::optional<std::string> csvFile;  // --regime FILE.csv
    RegimeLimits limits;                 // the defaults unless --fill-reserve, --max-system-head... are given
    bool limitGiven = false;

    bool wanted() const { return csvFile || limitGiven; }
};

// Takes argv[i] into `options` when it is one of the regime's options, moving `i` past a separate value: true when
// taken. `error` is set when the option's value is missing or no number.
bool TakeRegimeOption(int& i, int argc, char** argv, RegimeOptions& options, std::string& error);

// Why the limits cannot be used, naming the option; empty when they can.
std::string CheckRegimeOptions(const RegimeOptions& options);

// After a successful calculation: prints the regime lines to standard output and writes the CSV. Violations do not
// count as failures: 0, or 2 when the CSV cannot be written (the reason on standard error). Nothing after a failed
// calculation.
int WriteRegimeOutputs(const Scheme& scheme, const CalcSettings& settings, const CalcState& state,
                       const RegimeOptions& options);
