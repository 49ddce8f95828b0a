// The parts of the network as a forest of its nodes, joined segment by segment, the paths halved on each lookup.
#include "regime/node_parts.h"

#include <algorithm>

namespace {

// Every inlet and outlet node goes in, repeats included, so the index is built over the whole node
// set before any slot exists. Two entries are reserved per segment row.
NodeIndex IndexOfNodes(const SegmentTable& segments) {
    std::vector<int32_t> all;
    all.reserve(2 * static_cast<size_t>(segments.RecordCount()));
    for (int row = 0; row < segments.RecordCount(); ++row) {
        all.push_back(segments.integerAt(row, SegmentField::InletNode));
        all.push_back(segments.integerAt(row, SegmentField::OutletNode));
    }
    return NodeIndex(all);
}

}  // namespace

// Each segment joins its two ends. After the loop, two nodes share a root exactly when a chain of
// segments links them, whatever each segment's direction.
NodeParts::NodeParts(const SegmentTable& segments) : index_(IndexOfNodes(segments)) {
    for (int row = 0; row < segments.RecordCount(); ++row) {
        const int a = add(segments.integerAt(row, SegmentField::InletNode), row, false);
        const int b = add(segments.integerAt(row, SegmentField::OutletNode), row, true);
        join(a, b);
    }
}

int NodeParts::add(int32_t node, int row, bool atOutlet) {
    const int next = count();
    const int i = index_.insertFirst(node, next);
    // A slot is added only when the index hands back the new number. A repeated node therefore
    // keeps the row and end of its first segment.
    if (i == next) slots_.push_back({node, row, atOutlet, next});
    return i;
}

int NodeParts::root(int i) {
    while (slots_[i].parent != i) i = slots_[i].parent = slots_[slots_[i].parent].parent;
    return i;
}

void NodeParts::join(int i, int j) {
    const int a = root(i), b = root(j);
    // The smaller number becomes the root, so each part's root is its earliest-appearing node, as
    // Slot::parent states.
    if (a != b) slots_[std::max(a, b)].parent = std::min(a, b);
}
