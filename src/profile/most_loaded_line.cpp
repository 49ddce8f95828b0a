// The most loaded main line, found with one pass over the segments and one over the consumers.
#include "profile/most_loaded_line.h"

#include <optional>

#include "calc/node_index.h"

namespace {

constexpr long double kNoLoadYet = -999999;  // below any real loss, so the first line is taken

// For each distinct end node (a slot of `ends`), `field` of the first record of `table` in table order whose
// node field `first` (or, when given, `second`) holds the node; 0 where none does.
template <typename F>
std::vector<double> FirstValueAtNodes(const SchemeTable<F>& table, const NodeIndex& ends, int slots, F first,
                                      std::optional<F> second, F field) {
    std::vector<double> value(slots, 0);
    std::vector<char> found(slots, 0);
    const auto take = [&](int row, F node) {
        const int slot = ends.find(table.integerAt(row, node));
        if (slot < 0 || found[slot]) return;
        found[slot] = 1;
        value[slot] = table.floatAt(row, field);
    };
    for (int row = 0; row < table.RecordCount(); ++row) {
        take(row, first);
        if (second) take(row, *second);
    }
    return value;
}

}  // namespace

int MostLoadedMainLine(const Scheme& scheme, const std::vector<MainLine>& lines, bool withConsumers) {
    std::vector<int32_t> endNodes;
    endNodes.reserve(lines.size());
    for (const MainLine& line : lines)
        if (!line.empty()) endNodes.push_back(line.back());
    NodeIndex ends(endNodes);
    int slots = 0;
    for (int32_t node : endNodes)
        if (ends.insertFirst(node, slots) == slots) ++slots;

    const std::vector<double> loss =
        FirstValueAtNodes(scheme.segments, ends, slots, SegmentField::InletNode,
                          std::optional(SegmentField::OutletNode), SegmentField::LossFromSource);
    const std::vector<double> consumer =
        withConsumers ? FirstValueAtNodes(scheme.consumers, ends, slots, ConsumerField::Node,
                                          std::optional<ConsumerField>(), ConsumerField::Resistance)
                      : std::vector<double>();

    int best = 0;
    long double highest = kNoLoadYet;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const int slot = ends.find(lines[i].back());
        const long double load = static_cast<long double>(loss[slot]) + (withConsumers ? consumer[slot] : 0);
        if (load > highest) {
            highest = load;
            best = static_cast<int>(i);
        }
    }
    return best;
}
