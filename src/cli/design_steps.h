// The batch command's design aids: the diameter selection before the calculation, the spreadsheet after it.
#pragma once

#include <optional>
#include <string>

#include "calc/calc_context.h"
#include "design/selection_limits.h"
#include "model/calc_settings.h"
#include "model/scheme.h"

// Chooses catalogue pipes for every segment within `limits` and writes them into the scheme; prints one line per
// changed segment (and per segment no pipe fits, after "! ") on the standard output, and the catalogue's skipped
// rows on the standard error. The catalogue is found beside `programFolder` or in its installed share folder.
// Returns an error text when there is no usable catalogue, empty otherwise.
std::string SelectDiametersStep(Scheme& scheme, const CalcSettings& settings, const SelectionLimits& limits,
                                const std::string& programFolder);

// A limit given on the command line: a decimal number above zero with "." as the decimal point.
std::optional<double> ParseLimit(const std::string& text);
