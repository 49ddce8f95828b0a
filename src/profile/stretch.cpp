// The chosen stretch of a main line.
#include "profile/stretch.h"

#include <algorithm>

MainLine StretchOfMainLine(const MainLine& line, int first, int last) {
    const int size = static_cast<int>(line.size());
    // Any index outside 0..size-1 gives an empty stretch. The ends may come in either order and
    // both are included: for 5-7-9-4, (3, 1) gives 7-9-4.
    if (first < 0 || last < 0 || first >= size || last >= size) return {};
    const auto [from, to] = std::minmax(first, last);
    return MainLine(line.begin() + from, line.begin() + to + 1);
}

// The first occurrence counts when a node appears twice.
std::optional<int> PositionOnLine(const MainLine& line, int32_t node) {
    const auto it = std::find(line.begin(), line.end(), node);
    if (it == line.end()) return std::nullopt;
    return static_cast<int>(it - line.begin());
}
