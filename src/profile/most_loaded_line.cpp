// The most loaded main line, found with one pass over the segments and one over the consumers.
#include "profile/most_loaded_line.h"

#include "calc/node_index.h"

namespace {

constexpr long double kNoLoadYet = -999999;  // below any real loss, so the first line is taken

// For each distinct end node (a slot of `ends`), `field` of the first record of `table` in table order whose
// field `first` (or, when given, `second`) holds the node; 0 where none does.
std::vector<double> FirstValueAtNodes(const MemTable& table, const NodeIndex& ends, int slots, const char* first,
                                      const char* second, const char* field) {
    std::vector<double> value(slots, 0);
    std::vector<char> found(slots, 0);
    const int a = table.fieldIndex(first), b = second ? table.fieldIndex(second) : -1, v = table.fieldIndex(field);
    const auto take = [&](int row, int column) {
        const int slot = ends.find(table.integerAt(row, column));
        if (slot < 0 || found[slot]) return;
        found[slot] = 1;
        value[slot] = table.floatAt(row, v);
    };
    for (int row = 0; row < table.RecordCount(); ++row) {
        take(row, a);
        if (b >= 0) take(row, b);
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

    const std::vector<double> loss = FirstValueAtNodes(scheme.Shem, ends, slots, "uz1", "uz2", "poteri");
    const std::vector<double> consumer =
        withConsumers ? FirstValueAtNodes(scheme.Abonent, ends, slots, "uz", nullptr, "ha") : std::vector<double>();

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
