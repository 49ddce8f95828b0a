// The main lines on a scratch scheme, and what the network model needs of them.
#include "network/network_topology.h"

#include "calc/calc_context.h"
#include "calc/segment_pairs.h"
#include "calc/topology.h"

namespace {

// The main lines and their tree, traced over the segments of `scheme` without touching it.
MainLineTree TraceMainLines(const SegmentPairs& pairs, const CalcSettings& settings, std::vector<MainLine>& lines) {
    // The trace runs on an empty scratch scheme with its own state, host and text, so whatever
    // BuildMainLines writes stays there. Only the main lines and the returned tree are kept.
    Scheme scratch;
    CalcState state;
    CalcHost host;
    CalcText text;
    CalcContext ctx{scratch, settings, state, host, text, {}};
    MainLineTree tree = BuildMainLines(ctx, pairs);
    // The main lines are moved out of the scratch state before it goes out of scope.
    lines = std::move(state.mainLines);
    return tree;
}

// Indices follow first appearance, with uz1 before uz2 in each record. For example, records (3,5)
// and (5,8) give nodes 3, 5 and 8 with indices 0, 1 and 2.
void ListNodes(const Scheme& scheme, const SegmentPairs& pairs, NetworkTopology& t) {
    std::vector<int32_t> all;
    all.reserve(2 * static_cast<size_t>(pairs.count()));
    for (int r = 0; r < pairs.count(); ++r) {
        all.push_back(pairs.inletNode(r));
        all.push_back(pairs.outletNode(r));
    }
    t.indexOf = NodeIndex(all);
    for (int32_t node : all) {
        const int next = static_cast<int>(t.nodes.size());
        // For a node already seen, insertFirst gives back its earlier index, so only a new node
        // equals `next` and is appended.
        if (t.indexOf.insertFirst(node, next) == next) t.nodes.push_back(node);
    }
    t.terrain.assign(t.nodes.size(), 0);
    std::vector<char> known(t.nodes.size(), 0);
    t.inlet.resize(pairs.count());
    t.outlet.resize(pairs.count());
    for (int r = 0; r < pairs.count(); ++r) {
        t.inlet[r] = t.indexOf.find(pairs.inletNode(r));
        t.outlet[r] = t.indexOf.find(pairs.outletNode(r));
        // The terrain comes from the first record end that names the node. Later records that give
        // another height are ignored.
        for (const auto& [node, field] :
             {std::pair{t.inlet[r], SegmentField::InletTerrain}, std::pair{t.outlet[r], SegmentField::OutletTerrain}}) {
            if (known[node]) continue;
            known[node] = 1;
            t.terrain[node] = scheme.segments.floatAt(r, field);
        }
    }
}

}  // namespace

NetworkTopology FindNetworkTopology(const Scheme& scheme, const CalcSettings& settings) {
    NetworkTopology t;
    const SegmentPairs pairs(scheme.segments);
    ListNodes(scheme, pairs, t);
    t.pump = settings.pumpNodeNumber();
    t.pumpIndex = t.indexOf.find(t.pump);
    const MainLineTree tree = TraceMainLines(pairs, settings, t.mainLines);

    const size_t count = t.nodes.size();
    t.joined.assign(count, 0);
    t.reachedFrom.assign(count, -1);
    t.farEnd.assign(pairs.count(), -1);
    // Without the pump's node, no node is joined and reachedFrom and farEnd stay -1; the solver
    // refuses on pumpIndex < 0.
    if (t.pumpIndex < 0) return t;
    t.joined[t.pumpIndex] = 1;

    // The step that reaches each node last: on the latest main line, the later one on that line.
    const std::vector<int> lastLine = tree.lastLineThrough();
    std::vector<int> latest(count, -1);
    for (int s = 0; s < tree.stepCount(); ++s) {
        // Steps without a previous step are skipped. They neither mark their node as joined nor
        // give any segment a far end.
        if (tree.previous(s) < 0) continue;
        const int node = t.indexOf.find(tree.node(s));
        t.joined[node] = 1;
        int& best = latest[node];
        if (best < 0 || lastLine[s] > lastLine[best] ||
            (lastLine[s] == lastLine[best] && tree.position(s) > tree.position(best)))
            best = s;
        // Each record in the chain of the step's segment pair takes this node as its far end.
        for (int r = tree.segment(s); r >= 0; r = pairs.nextOfPair(r)) t.farEnd[r] = node;
    }
    // The pump's node keeps -1 even when a main line comes back to it.
    for (size_t n = 0; n < count; ++n)
        if (latest[n] >= 0 && static_cast<int>(n) != t.pumpIndex)
            t.reachedFrom[n] = t.indexOf.find(tree.node(tree.previous(latest[n])));
    // A segment from a node to itself is on no main line.
    for (int r = 0; r < pairs.count(); ++r)
        if (t.inlet[r] == t.outlet[r] && t.joined[t.inlet[r]]) t.farEnd[r] = t.inlet[r];
    return t;
}
