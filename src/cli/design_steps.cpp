// The diameter selection as the batch command runs it.
#include "cli/design_steps.h"

#include <cstdio>

#include "design/diameter_selection.h"
#include "design/pipe_catalogue.h"
#include "model/number_format.h"

// The catalogue's messages go to standard error before its usability is checked, so skipped rows
// are reported even when the run then stops with the catalogue's error. The selection lines are
// printed and flushed before ApplyDiameters changes the scheme.
std::string SelectDiametersStep(Scheme& scheme, const CalcSettings& settings, const SelectionLimits& limits,
                                const std::string& programFolder) {
    const PipeCatalogue catalogue = LoadPipeCatalogue(FindPipeCatalogue(programFolder));
    for (const std::string& message : catalogue.messages) std::fprintf(stderr, "morvika-calc: %s\n", message.c_str());
    if (!catalogue.ok()) return catalogue.error;
    const DiameterSelection selection = SelectDiameters(scheme, settings, catalogue, limits);
    for (const std::string& line : SelectionLines(selection, catalogue)) std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    ApplyDiameters(scheme, selection, catalogue);
    return {};
}

// The test !(value > 0) refuses zero, negatives and NaN alike, because every comparison with NaN
// is false. For example, "0" and "-3" give nullopt, while "2.5" gives 2.5.
std::optional<double> ParseLimit(const std::string& text) {
    double value = 0;
    if (!ParseFloat(text, value) || !(value > 0)) return std::nullopt;
    return value;
}
