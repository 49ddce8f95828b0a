// Checking a batch run's choice of main line and nodes.
#include "profile/stretch_request.h"

#include "profile/russian_count.h"
#include "profile/stretch.h"

namespace {

// The position of the node that option `option` names, or the default; sets `error` when it is not on the line.
int NodePosition(const MainLine& line, int lineNumber, const std::optional<int32_t>& node, int defaultPosition,
                 const char* option, std::string& error) {
    // A node left out takes the default position: 0 for --from, and the line's last position for
    // --to.
    if (!node) return defaultPosition;
    if (const std::optional<int> position = PositionOnLine(line, *node)) return *position;
    // Only the first error is kept. ChooseStretch asks for --from before --to, so a request with
    // both nodes off the line reports --from. The -1 returned here is never used, because the
    // stretch is built only while `error` stays empty.
    if (error.empty())
        error = std::string(option) + " " + std::to_string(*node) + ": узла " + std::to_string(*node) +
                " нет в магистрали " + std::to_string(lineNumber);
    return -1;
}

}  // namespace

ChosenStretch ChooseStretch(const std::vector<MainLine>& lines, int mostLoaded, const StretchRequest& request) {
    ChosenStretch chosen;
    const int count = static_cast<int>(lines.size());
    // The line number is checked before the empty list, so --line against a scheme without main
    // lines gets the count message, with no range part since count is 0.
    if (request.line && (*request.line < 1 || *request.line > count)) {
        chosen.error = "--line " + std::to_string(*request.line) + ": в схеме " +
                       CountWithNoun(count, "магистраль", "магистрали", "магистралей") +
                       (count > 0 ? ", номер должен быть от 1 до " + std::to_string(count) : std::string());
        return chosen;
    }
    if (count == 0) {
        chosen.error = "в схеме нет магистралей";
        return chosen;
    }
    chosen.line = request.line ? *request.line - 1 : mostLoaded;
    chosen.mostLoaded = chosen.line == mostLoaded;
    const MainLine& line = lines[chosen.line];
    // An empty line gives last = -1, and position 0 then lies outside it, so the stretch comes
    // back empty.
    const int last = static_cast<int>(line.size()) - 1;
    const int from = NodePosition(line, chosen.line + 1, request.from, 0, "--from", chosen.error);
    const int to = NodePosition(line, chosen.line + 1, request.to, last, "--to", chosen.error);
    if (chosen.ok()) chosen.nodes = StretchOfMainLine(line, from, to);
    return chosen;
}
