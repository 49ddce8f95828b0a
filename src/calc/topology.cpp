// Main lines and segment flows. Every lookup goes through an index, so the work grows with the network's size
// plus the total length of the main lines, while the answers stay those of scanning from the first record.
// The same steps read plainly, scan by scan, are in tests/calc/literal_calc.cpp: start there.
#include "calc/topology.h"

#include "calc/main_line_tree.h"
#include "calc/node_index.h"
#include "calc/segment_pairs.h"
#include "model/table_guards.h"

namespace {

// The node list: distinct nodes in order of first appearance, inlet before outlet, and each node's position in it.
struct NodeList {
    std::vector<int32_t> nodes;
    NodeIndex position{0, 0, 0};
};

NodeList ListNodes(const SegmentPairs& pairs) {
    NodeList list;
    std::vector<int32_t> all;
    all.reserve(2 * static_cast<size_t>(pairs.count()));
    for (int r = 0; r < pairs.count(); ++r) {
        all.push_back(pairs.inletNode(r));
        all.push_back(pairs.outletNode(r));
    }
    list.position = NodeIndex(all);
    for (int32_t node : all) {
        const int next = static_cast<int>(list.nodes.size());
        if (list.position.insertFirst(node, next) == next) list.nodes.push_back(node);
    }
    return list;
}

// The node list with each node's neighbours (positions in the node list, each at most once, in the table order
// of the segments that join them) and, beside each neighbour, the first segment joining the two.
struct NodeGraph : NodeList {
    std::vector<int> firstNeighbour;  // neighbours of position i: neighbours[firstNeighbour[i] .. [i + 1])
    std::vector<int> neighbours;
    std::vector<int> joiningSegment;
};

NodeGraph BuildNodeGraph(const SegmentPairs& pairs) {
    NodeGraph graph;
    static_cast<NodeList&>(graph) = ListNodes(pairs);
    const int count = pairs.count();

    // A record adds neighbours only when it is the first to join its two nodes.
    std::vector<int> degree(graph.nodes.size() + 1, 0);
    for (int r = 0; r < count; ++r) {
        if (!pairs.isFirstOfPair(r)) continue;
        const int32_t a = pairs.inletNode(r), b = pairs.outletNode(r);
        ++degree[graph.position.find(a)];
        if (a != b) ++degree[graph.position.find(b)];
    }
    graph.firstNeighbour.assign(graph.nodes.size() + 1, 0);
    for (size_t i = 0; i < graph.nodes.size(); ++i) graph.firstNeighbour[i + 1] = graph.firstNeighbour[i] + degree[i];
    graph.neighbours.resize(graph.firstNeighbour.back());
    graph.joiningSegment.resize(graph.firstNeighbour.back());
    std::vector<int> fill(graph.firstNeighbour.begin(), graph.firstNeighbour.end() - 1);
    const auto join = [&](int from, int to, int r) {
        graph.neighbours[fill[from]] = to;
        graph.joiningSegment[fill[from]++] = r;
    };
    for (int r = 0; r < count; ++r) {
        if (!pairs.isFirstOfPair(r)) continue;
        const int a = graph.position.find(pairs.inletNode(r)), b = graph.position.find(pairs.outletNode(r));
        join(a, b, r);
        if (a != b) join(b, a, r);
    }
    return graph;
}

// One record per node, in the node list's order: its number, zero heads, not ready.
void FillNodeTable(NodeTable& nodeTable, const std::vector<int32_t>& nodes) {
    nodeTable.Close();
    nodeTable.Open();
    const int rows = static_cast<int>(nodes.size());
    nodeTable.AppendNullRecords(rows);
    {
        ColumnWriter<int32_t> node = WriterOf<int32_t>(nodeTable, NodeField::Node);
        for (int i = 0; i < rows; ++i) node.set(i, nodes[i]);
    }
    for (NodeField head : {NodeField::SupplyHeadBefore, NodeField::SupplyHeadAfter, NodeField::ReturnHeadBefore,
                           NodeField::ReturnHeadAfter, NodeField::Terrain, NodeField::SupplyLoss, NodeField::ReturnLoss,
                           NodeField::AvailableHead})
        WriterOf<double>(nodeTable, head).fill(0);
    WriterOf<bool>(nodeTable, NodeField::Done).fill(false);
}

// The main lines still to be looked at, in ascending order: a line whose last node is gone never grows again.
class OpenLines {
public:
    int first() const { return head_; }
    int next(int line) const { return next_[line]; }
    void add(int line) {
        if (static_cast<int>(next_.size()) <= line) {
            next_.resize(line + 1, -1);
            prev_.resize(line + 1, -1);
        }
        next_[line] = -1;
        prev_[line] = tail_;
        (tail_ >= 0 ? next_[tail_] : head_) = line;
        tail_ = line;
    }
    void remove(int line) {
        (prev_[line] >= 0 ? next_[prev_[line]] : head_) = next_[line];
        (next_[line] >= 0 ? prev_[next_[line]] : tail_) = prev_[line];
    }

private:
    std::vector<int> next_, prev_;
    int head_ = -1, tail_ = -1;
};

// Main lines while they are traced, without copying a line's beginning at every branch: each line knows the line
// it branched from and how much of it it shares; the nodes added to the lines since are kept in order. The lines
// are written out once, each in one piece, when the tracing is over.
class GrowingLines {
public:
    // `tree` grows with the lines (it starts empty).
    GrowingLines(int32_t pump, MainLineTree& tree) : origin_{{-1, 0}}, length_{1}, pump_(pump), tree_(tree) {
        lastStep_.push_back(tree_.addStep(pump, -1, 0, 0, -1));
    }

    // A new line: the first `length(k)` nodes of line k, then `node`, reached through `segment`. Returns its index.
    int branch(int k, int32_t node, int segment) {
        origin_.push_back({k, length_[k]});
        length_.push_back(length_[k]);
        lastStep_.push_back(lastStep_[k]);
        const int line = static_cast<int>(length_.size()) - 1;
        extend(line, node, segment);
        return line;
    }
    void extend(int line, int32_t node, int segment) {
        added_.push_back({line, node});
        lastStep_[line] = tree_.addStep(node, lastStep_[line], length_[line], line, segment);
        ++length_[line];
    }

    std::vector<MainLine> finish() const {
        const size_t count = length_.size();
        std::vector<int> firstAdded(count + 1, 0);  // the added nodes of each line, bucketed in their order
        for (const Added& a : added_) ++firstAdded[a.line + 1];
        for (size_t j = 0; j < count; ++j) firstAdded[j + 1] += firstAdded[j];
        std::vector<int32_t> nodes(added_.size());
        std::vector<int> fill(firstAdded.begin(), firstAdded.end() - 1);
        for (const Added& a : added_) nodes[fill[a.line]++] = a.node;

        std::vector<MainLine> lines(count);
        for (size_t j = 0; j < count; ++j) {
            MainLine& line = lines[j];
            line.reserve(length_[j]);
            if (origin_[j].line < 0)
                line.push_back(pump_);
            else
                line.assign(lines[origin_[j].line].begin(), lines[origin_[j].line].begin() + origin_[j].shared);
            line.insert(line.end(), nodes.begin() + firstAdded[j], nodes.begin() + firstAdded[j + 1]);
        }
        return lines;
    }

private:
    struct Origin {
        int line;    // -1: the first line, starting at the pump's node
        int shared;  // nodes of that line it begins with
    };
    struct Added {
        int line;
        int32_t node;
    };
    std::vector<Origin> origin_;
    std::vector<int> length_;
    std::vector<Added> added_;
    int32_t pump_;
    MainLineTree& tree_;
    std::vector<int> lastStep_;  // the tree's step at each line's end
};

// The passes over the main lines. A pass looks at the lines in order and stops after a branch, the next pass
// starting again from the first line; there are at most as many passes as nodes. A line whose last node has been
// passed already can never change, so only the open lines are visited: every visit then passes one node (so the
// pass limit is never what stops the tracing), and each node's neighbours are read once.
std::vector<MainLine> TraceMainLines(const NodeGraph& graph, int32_t pump, MainLineTree& tree) {
    GrowingLines lines(pump, tree);
    std::vector<int> lastPosition{graph.position.find(pump)};
    std::vector<char> passed(graph.nodes.size(), 0);
    OpenLines open;
    if (lastPosition[0] >= 0) open.add(0);

    std::vector<int> ahead;  // the neighbours not yet passed, as places in the neighbour list
    const size_t passes = graph.nodes.size();
    for (size_t pass = 0; pass < passes && open.first() >= 0; ++pass) {
        for (int k = open.first(); k >= 0;) {
            const int following = open.next(k);
            const int c = lastPosition[k];
            if (passed[c]) {
                open.remove(k);
                k = following;
                continue;
            }
            ahead.clear();
            for (int i = graph.firstNeighbour[c]; i < graph.firstNeighbour[c + 1]; ++i) {
                const int n = graph.neighbours[i];
                if (graph.nodes[n] != 0 && !passed[n]) ahead.push_back(i);  // node 0 marks a removed entry
            }
            passed[c] = 1;
            if (ahead.empty()) {
                open.remove(k);
                k = following;
                continue;
            }
            for (size_t i = 1; i < ahead.size(); ++i) {
                const int n = graph.neighbours[ahead[i]];
                const int branch = lines.branch(k, graph.nodes[n], graph.joiningSegment[ahead[i]]);
                lastPosition.push_back(n);
                if (!passed[n]) open.add(branch);
            }
            const int n = graph.neighbours[ahead[0]];
            lines.extend(k, graph.nodes[n], graph.joiningSegment[ahead[0]]);
            lastPosition[k] = n;
            if (passed[n]) open.remove(k);  // a segment from the node to itself
            if (ahead.size() > 1) break;
            k = following;
        }
    }
    return lines.finish();
}

}  // namespace

MainLineTree BuildMainLines(CalcContext& ctx, const SegmentPairs& pairs) {
    const NodeGraph graph = BuildNodeGraph(pairs);
    FillNodeTable(ctx.scheme.nodes, graph.nodes);
    MainLineTree tree;
    ctx.state.mainLines = TraceMainLines(graph, ctx.pumpNode(), tree);
    return tree;
}

void DistributeFlows(CalcContext& ctx, const SegmentPairs& pairs, const MainLineTree& tree) {
    SegmentTable& segments = ctx.scheme.segments;
    TableScan scan(segments);
    const int count = pairs.count();

    std::vector<double> entered(count), enteredReturn(count);
    std::vector<char> waiting(count);  // a terminal segment whose entered flow is not counted yet
    for (int r = 0; r < count; ++r) {
        waiting[r] = segments.booleanAt(r, SegmentField::Terminal);
        entered[r] = segments.floatAt(r, SegmentField::EnteredSupplyFlow);
        enteredReturn[r] = segments.floatAt(r, SegmentField::EnteredReturnFlow);
    }

    // Each main line is walked back from its end through the tree of beginnings, which knows the segments
    // between a node and the one before it without a lookup.
    const std::vector<MainLine>& lines = ctx.state.mainLines;

    // The flows as the table would hold them: each addition is stored as a double, in the same order.
    std::vector<double> supply(count, 0), back(count, 0);
    const bool onePipe = ctx.settings.onePipe();
    for (size_t j = 0; j < lines.size(); ++j) {
        long double S = 0, B = 0;
        for (int s = tree.lastStep(static_cast<int>(j)); s >= 0 && tree.previous(s) >= 0; s = tree.previous(s)) {
            for (int r = tree.segment(s); r >= 0; r = pairs.nextOfPair(r)) {
                if (waiting[r]) {
                    S += entered[r];
                    B += enteredReturn[r];
                    waiting[r] = 0;
                }
                if (onePipe) B = 0;
                supply[r] = static_cast<double>(supply[r] + S);
                back[r] = static_cast<double>(back[r] + B);
            }
        }
    }

    ColumnWriter<double> supplyFlow = WriterOf<double>(segments, SegmentField::SupplyFlow);
    ColumnWriter<double> returnFlow = WriterOf<double>(segments, SegmentField::ReturnFlow);
    ColumnWriter<bool> calculated = WriterOf<bool>(segments, SegmentField::Mark);
    for (int r = 0; r < count; ++r) {
        supplyFlow.set(r, supply[r]);
        returnFlow.set(r, back[r]);
        calculated.set(r, false);
    }
}
