// The stretch a batch run asks for: a main line by number and two nodes on it, checked against the main lines.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calc/calc_context.h"

struct StretchRequest {
    std::optional<int> line{};            // 1 = the first main line; default: the most loaded line
    std::optional<int32_t> from{}, to{};  // nodes on that line; default: its first and its last node
};

struct ChosenStretch {
    int line = -1;  // position in the list of main lines
    bool mostLoaded = false;
    MainLine nodes;     // in the line's own order, whichever order `from` and `to` came in
    std::string error;  // why the request cannot be met; empty when it can

    bool ok() const { return error.empty(); }
};

// The stretch `request` names among `lines`, `mostLoaded` being the position of the most loaded line. A line
// number outside 1 .. lines.size() or a node that is not on the line gives an error in Russian.
ChosenStretch ChooseStretch(const std::vector<MainLine>& lines, int mostLoaded, const StretchRequest& request);
