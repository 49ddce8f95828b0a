// The batch command's graph options: reading them, checking them and writing what they ask for.
#include "cli/graph_options.h"

#include <cstdio>

#include "cli/command_line_option.h"
#include "cli/graph_picture.h"
#include "model/atomic_file.h"
#include "model/number_format.h"
#include "profile/graph_main_lines.h"
#include "profile/most_loaded_line.h"
#include "profile/picture_format.h"
#include "profile/piezometric_profile.h"
#include "profile/profile_csv.h"
#include "profile/stretch_summary.h"
#include "regime/regime_check.h"
#include "regime/stretch_limits.h"

namespace {

// These are the statuses WriteGraphOutputs returns. They equal the 0, 1 and 2 that main.cpp uses,
// so Run compares them with its own constants directly.
constexpr int kWritten = 0;
constexpr int kNotCalculated = 1;
constexpr int kUsageOrFileError = 2;  // a stretch the scheme does not have, or a file not written

// Prints the message with the command's prefix on standard error and hands back `status`, so each
// refusal in WriteGraphOutputs is a single return.
int Refuse(int status, const std::string& message) {
    std::fprintf(stderr, "morvika-calc: %s\n", message.c_str());
    return status;
}

// Returns true whenever argv[i] is option `name`, even when its value is unusable. The caller then
// stops trying other options and looks at `error`. A missing value arrives from OptionValue as an
// empty text and goes through ParseInteger like any other. On failure `number` keeps its previous
// value.
bool TakeNumber(const char* name, const char* what, int& i, int argc, char** argv, std::optional<int32_t>& number,
                std::string& error) {
    const std::optional<std::string> value = OptionValue(name, i, argc, argv);
    if (!value) return false;
    int32_t parsed = 0;
    if (!ParseInteger(*value, parsed)) {
        error = std::string("после ") + name + " нужно указать " + what + " (см. --help)";
        return true;
    }
    number = parsed;
    return true;
}

}  // namespace

bool TakeGraphOption(int& i, int argc, char** argv, GraphOptions& options, std::string& error) {
    // The two flags take no value, so they are matched as whole arguments and `i` stays where it
    // is.
    if (std::string_view(argv[i]) == "--equal-spacing") {
        options.equalSpacing = true;
        return true;
    }
    if (std::string_view(argv[i]) == "--limits") {
        options.limits = true;
        return true;
    }
    // The || chain stops at the first option that takes argv[i]. An option that does not match
    // returns false without moving `i` or setting `error`, so the order of the calls only decides
    // which one is tried first.
    return TakeFileOption("--profile", i, argc, argv, options.csvFile, error) ||
           TakeFileOption("--graph", i, argc, argv, options.pictureFile, error) ||
           TakeNumber("--line", "номер магистрали", i, argc, argv, options.stretch.line, error) ||
           TakeNumber("--from", "номер узла", i, argc, argv, options.stretch.from, error) ||
           TakeNumber("--to", "номер узла", i, argc, argv, options.stretch.to, error);
}

std::string CheckGraphOptions(const GraphOptions& options) {
    const StretchRequest& s = options.stretch;
    // The stretch choice and equal spacing only shape an output, so they are refused unless
    // --profile or --graph is given. --limits is checked on its own because only the picture draws
    // limits.
    if (!options.wanted() && (s.line || s.from || s.to || options.equalSpacing))
        return "--line, --from, --to и --equal-spacing задают график: укажите еще --profile или --graph (см. --help)";
    if (options.limits && !options.pictureFile)
        return "--limits рисует пределы режима на графике: укажите еще --graph (см. --help)";
    // The picture's format is checked before the build's abilities, so an unknown extension is
    // reported even in a build without Qt.
    if (options.pictureFile && !PictureFormatOf(*options.pictureFile))
        return "--graph: рисунок записывается в файл .png, .bmp или .pdf, а не " + *options.pictureFile;
    if (options.pictureFile && !GraphPicturesAvailable())
        return "--graph: эта сборка morvika-calc собрана без Qt (MORVIKA_CORE_ONLY) и не рисует графики; "
               "--profile по-прежнему доступен";
    return {};
}

int WriteGraphOutputs(Scheme& scheme, const CalcSettings& settings, CalcState& state, const GraphOptions& options,
                      const RegimeLimits& limits) {
    // A failed calculation returns status 1 before the main lines are rebuilt or any file is
    // touched.
    if (state.CalcFailed) return Refuse(kNotCalculated, "график не построен: расчет не произведен");
    RebuildMainLines(scheme, settings, state);
    const std::vector<MainLine>& lines = state.mainLines;
    // The index of the most loaded line goes to ChooseStretch together with the user's request.
    // The result carries that line's zero-based index, its node numbers and whether it is the most
    // loaded.
    const int mostLoaded = MostLoadedMainLine(scheme, lines, settings.withConsumers());
    const ChosenStretch chosen = ChooseStretch(lines, mostLoaded, options.stretch);
    if (!chosen.ok()) return Refuse(kUsageOrFileError, chosen.error);

    // The profile is made once and serves the picture, the stretch limits and the CSV, so every
    // output describes the same nodes and positions.
    const PiezometricProfile profile = MakePiezometricProfile(scheme, settings, chosen.nodes, options.equalSpacing);
    if (options.pictureFile) {
        std::optional<StretchLimits> stretchLimits;
        // CheckRegime runs only when --limits asks for the limits. The optional keeps the limits
        // alive while WriteGraphPicture holds a pointer to them, and nullptr means no limits are
        // drawn.
        if (options.limits) stretchLimits = MakeStretchLimits(profile, CheckRegime(scheme, settings, state, limits));
        const std::string error =
            WriteGraphPicture(profile, stretchLimits ? &*stretchLimits : nullptr, *options.pictureFile);
        // The picture is written before the CSV, so a failed picture returns status 2 and the CSV
        // is never attempted.
        if (!error.empty()) return Refuse(kUsageOrFileError, error);
    }
    if (options.csvFile && !WriteFileAtomically(*options.csvFile, ProfileCsv(profile)))
        return Refuse(kUsageOrFileError, "не удалось записать профиль в " + *options.csvFile);

    // chosen.line is zero-based and printed one-based. For example, index 0 among 3 lines with
    // nodes {4, 9, 12} passes 1, 3, 4, 12 and 3. The line is printed only after every requested
    // file was written.
    std::printf("%s\n",
                StretchSummaryLine(chosen.line + 1, static_cast<int>(lines.size()), chosen.nodes.front(),
                                   chosen.nodes.back(), static_cast<int>(chosen.nodes.size()), chosen.mostLoaded)
                    .c_str());
    std::fflush(stdout);
    return kWritten;
}
