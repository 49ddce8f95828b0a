// Closing segments: a spanning forest grown from the main lines' own paths first.
#include "network/network_rings.h"

#include <numeric>

#include "network/network_topology.h"

namespace {

// Nodes joined so far.
class JoinedNodes {
public:
    explicit JoinedNodes(size_t count) : parent_(count) { std::iota(parent_.begin(), parent_.end(), 0); }

    // Joins a and b; false when they were joined already.
    bool join(int a, int b) {
        const int ra = root(a), rb = root(b);
        if (ra == rb) return false;
        parent_[rb] = ra;
        return true;
    }

private:
    int root(int node) {
        while (parent_[node] != node) node = parent_[node] = parent_[parent_[node]];
        return node;
    }

    std::vector<int> parent_;
};

}  // namespace

std::vector<int> RingClosingSegments(const Scheme& scheme, const CalcSettings& settings) {
    const NetworkTopology t = FindNetworkTopology(scheme, settings);
    const int count = static_cast<int>(t.inlet.size());
    JoinedNodes joined(t.nodes.size());
    // The segment by which the main lines reach each node, the first one in table order where there are several.
    std::vector<char> path(count, 0), reached(t.nodes.size(), 0);
    for (int r = 0; r < count; ++r) {
        const int a = t.inlet[r], b = t.outlet[r];
        if (!t.joined[a] || a == b) continue;
        for (const auto& [node, from] : {std::pair{b, a}, std::pair{a, b}}) {
            if (reached[node] || t.reachedFrom[node] != from) continue;
            reached[node] = 1;
            path[r] = 1;
            joined.join(a, b);
            break;
        }
    }
    std::vector<int> closing;
    for (int r = 0; r < count; ++r) {
        const int a = t.inlet[r], b = t.outlet[r];
        if (path[r] || !t.joined[a] || a == b) continue;
        if (!joined.join(a, b)) closing.push_back(r);
    }
    return closing;
}
