// The tree of main-line beginnings: each main line is matched against the earlier ones from its end backwards.
#include "calc/main_line_tree.h"

#include <algorithm>
#include <cstring>

namespace {
// Failed comparisons tolerated per main line before it is taken as a beginning of its own (a ring's end can
// sit at the same position as an earlier node by another path; each comparison costs the line's length).
constexpr int kComparisonsPerLine = 4;
}  // namespace

MainLineTree::MainLineTree(const std::vector<MainLine>& lines, const NodeIndex& slotOf, int slotCount,
                           const SegmentPairs& pairs)
    : lastStep_(lines.size(), -1), slotStep_(slotCount, -1) {
    for (int j = 0; j < static_cast<int>(lines.size()); ++j) {
        const MainLine& line = lines[j];
        if (line.empty()) continue;
        int step = sharedBeginning(lines, j, slotOf);
        for (int t = step < 0 ? 0 : position_[step] + 1; t < static_cast<int>(line.size()); ++t) {
            const int id = stepCount();
            node_.push_back(line[t]);
            previous_.push_back(step);
            position_.push_back(t);
            firstLine_.push_back(j);
            segment_.push_back(t > 0 ? pairs.firstJoining(line[t - 1], line[t]) : -1);
            const int slot = slotOf.find(line[t]);
            if (slot >= 0 && slotStep_[slot] < 0) slotStep_[slot] = id;
            step = id;
        }
        lastStep_[j] = step;
    }
}

// The step ending the longest beginning that line `line` shares with an earlier main line, found from the
// line's end: the first node (going backwards) whose first step sits at the same position in a line that
// begins with the same nodes. -1 when none.
int MainLineTree::sharedBeginning(const std::vector<MainLine>& lines, int line, const NodeIndex& slotOf) const {
    const MainLine& nodes = lines[line];
    int comparisons = 0;
    for (int t = static_cast<int>(nodes.size()) - 1; t >= 0; --t) {
        const int slot = slotOf.find(nodes[t]);
        if (slot < 0) continue;
        const int step = slotStep_[slot];
        if (step < 0 || position_[step] != t) continue;
        const MainLine& earlier = lines[firstLine_[step]];
        if (std::memcmp(nodes.data(), earlier.data(), (t + 1) * sizeof(int32_t)) == 0) return step;
        if (++comparisons == kComparisonsPerLine) break;
    }
    return -1;
}

int MainLineTree::addStep(int32_t node, int previous, int position, int line, int segment) {
    const int id = stepCount();
    node_.push_back(node);
    previous_.push_back(previous);
    position_.push_back(position);
    firstLine_.push_back(line);
    segment_.push_back(segment);
    if (static_cast<int>(lastStep_.size()) <= line) lastStep_.resize(line + 1, -1);
    lastStep_[line] = id;
    return id;
}

std::vector<int> MainLineTree::lastLineThrough() const {
    std::vector<int> last(node_.size(), -1);
    for (int j = 0; j < static_cast<int>(lastStep_.size()); ++j)
        if (lastStep_[j] >= 0) last[lastStep_[j]] = std::max(last[lastStep_[j]], j);
    for (int s = stepCount() - 1; s >= 0; --s)
        if (previous_[s] >= 0) last[previous_[s]] = std::max(last[previous_[s]], last[s]);
    return last;
}
