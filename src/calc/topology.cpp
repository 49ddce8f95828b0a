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

// Main lines while they are traced, as the tree of their beginnings: a new line shares the steps of the line it
// branches from up to the branch, so no line's nodes are ever copied.
class GrowingLines {
public:
    // `tree` grows with the lines (it starts empty).
    GrowingLines(int32_t pump, MainLineTree& tree) : length_{1}, tree_(tree) {
        lastStep_.push_back(tree_.addStep(pump, -1, 0, 0, -1));
    }

    // A new line: the first `length(k)` nodes of line k, then `node`, reached through `segment`. Returns its index.
    int branch(int k, int32_t node, int segment) {
        length_.push_back(length_[k]);
        lastStep_.push_back(lastStep_[k]);
        const int line = static_cast<int>(length_.size()) - 1;
        extend(line, node, segment);
        return line;
    }
    void extend(int line, int32_t node, int segment) {
        lastStep_[line] = tree_.addStep(node, lastStep_[line], length_[line], line, segment);
        ++length_[line];
    }

private:
    std::vector<int> length_;
    MainLineTree& tree_;
    std::vector<int> lastStep_;  // the tree's step at each line's end
};

// The passes over the main lines. A pass looks at the lines in order and stops after a branch, the next pass
// starting again from the first line; there are at most as many passes as nodes. A line whose last node has been
// passed already can never change, so only the open lines are visited: every visit then passes one node (so the
// pass limit is never what stops the tracing), and each node's neighbours are read once.
void TraceMainLines(const NodeGraph& graph, int32_t pump, MainLineTree& tree) {
    // Every step but the first follows a neighbour entry, each taken at most once.
    tree.reserve(static_cast<int>(graph.neighbours.size()) + 1, static_cast<int>(graph.neighbours.size()) + 1);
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
}

}  // namespace

const MainLineTree& BuildMainLineTree(CalcContext& ctx, const SegmentPairs& pairs) {
    const NodeGraph graph = BuildNodeGraph(pairs);
    FillNodeTable(ctx.scheme.nodes, graph.nodes);
    MainLineTree& tree = ctx.state.mainLineTree;
    tree = MainLineTree();
    TraceMainLines(graph, ctx.pumpNode(), tree);
    return tree;
}

MainLineTree BuildMainLines(CalcContext& ctx, const SegmentPairs& pairs) {
    const MainLineTree& tree = BuildMainLineTree(ctx, pairs);
    ctx.state.mainLines = tree.nodeLists();
    return tree;
}

namespace {

// The steps of the tree where the flows must be added line by line, and how the others take theirs. A step on a
// plain stretch of a line (one step after it, no line ending at it, one segment joining its node to the one before,
// not terminal, and in no other step) is passed by the same main lines as the step after it, in the same order and
// with the same sums, so its segment's flow comes out as that step's: it is copied instead of added again. The
// others are walked, each line passing only them; they are kept side by side, one record each, so that the walks
// (the lines' lengths over again) stay in the cache.
struct WalkedStep {
    int above = -1;        // the walked step before it (its index among them), -1 at the line's first node
    int segment = -1;      // the first segment joining its node and the one before
    bool alone = false;    // that segment is the only one joining them and lies on no other step
    bool waiting = false;  // alone and terminal, its entered flows not counted yet
    double entered = 0, enteredReturn = 0;  // alone: its entered flows
    double supply = 0, back = 0;            // the flows of the step's last segment, added up as the lines pass
};

struct FlowSteps {
    std::vector<int> walkedIndex;  // per step: its index among the walked steps, -1 for a copied step
    std::vector<int> onlyNext;     // per step: the one step after it (what a copied step copies)
    std::vector<WalkedStep> walked;
};

FlowSteps FindFlowSteps(const MainLineTree& tree, const SegmentPairs& pairs, const std::vector<char>& terminal,
                        const std::vector<double>& entered, const std::vector<double>& enteredReturn) {
    const int steps = tree.stepCount();
    FlowSteps f;
    f.walkedIndex.assign(steps, -1);
    f.onlyNext.assign(steps, -1);
    std::vector<int> nextCount(steps, 0);
    std::vector<int> uses(pairs.count(), 0);
    std::vector<char> lineEnd(steps, 0);
    for (int s = 0; s < steps; ++s) {
        if (tree.previous(s) < 0) continue;
        ++nextCount[tree.previous(s)];
        f.onlyNext[tree.previous(s)] = s;
        for (int r = tree.segment(s); r >= 0; r = pairs.nextOfPair(r)) ++uses[r];
    }
    for (int j = 0; j < tree.lineCount(); ++j)
        if (tree.lastStep(j) >= 0) lineEnd[tree.lastStep(j)] = 1;
    std::vector<int> nearestWalked(steps, -1);  // the walked step at or before each step
    for (int s = 0; s < steps; ++s) {
        const int before = tree.previous(s), r = tree.segment(s);
        if (before < 0) continue;  // a line's first node: no segment before it
        const bool alone = r >= 0 && pairs.nextOfPair(r) < 0 && uses[r] == 1;
        if (alone && !terminal[r] && nextCount[s] == 1 && !lineEnd[s]) {  // copied
            nearestWalked[s] = nearestWalked[before];
            continue;
        }
        WalkedStep w;
        w.above = nearestWalked[before];
        w.segment = r;
        w.alone = alone;
        if (alone) {
            w.waiting = terminal[r];
            w.entered = entered[r];
            w.enteredReturn = enteredReturn[r];
        }
        nearestWalked[s] = f.walkedIndex[s] = static_cast<int>(f.walked.size());
        f.walked.push_back(w);
    }
    return f;
}

}  // namespace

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
    FlowSteps flowSteps = FindFlowSteps(tree, pairs, waiting, entered, enteredReturn);
    std::vector<WalkedStep>& walked = flowSteps.walked;

    // Each main line is walked back from its end through the walked steps, which know the segments between a node
    // and the one before it without a lookup. The flows as the table would hold them: each addition is stored as a
    // double, in the same order; a walked step keeps the sums of its last segment for the steps copying from it.
    std::vector<double> supply(count, 0), back(count, 0);
    const bool onePipe = ctx.settings.onePipe();
    for (int j = 0; j < tree.lineCount(); ++j) {
        long double S = 0, B = 0;
        const int last = tree.lastStep(j);
        for (int w = last >= 0 ? flowSteps.walkedIndex[last] : -1; w >= 0; w = walked[w].above) {
            WalkedStep& step = walked[w];
            if (step.alone) {
                if (step.waiting) {
                    S += step.entered;
                    B += step.enteredReturn;
                    step.waiting = false;
                }
                if (onePipe) B = 0;
            } else {
                for (int r = step.segment; r >= 0; r = pairs.nextOfPair(r)) {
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
            step.supply = static_cast<double>(step.supply + S);
            step.back = static_cast<double>(step.back + B);
        }
    }
    // The steps copying from the step after them, last first, and the segments alone on a walked step.
    std::vector<double> stepSupply(tree.stepCount(), 0), stepBack(tree.stepCount(), 0);
    for (int s = tree.stepCount() - 1; s >= 0; --s) {
        if (tree.previous(s) < 0) continue;
        if (const int w = flowSteps.walkedIndex[s]; w >= 0) {
            stepSupply[s] = walked[w].supply;
            stepBack[s] = walked[w].back;
            if (!walked[w].alone) continue;
        } else {
            const int next = flowSteps.onlyNext[s];
            stepSupply[s] = stepSupply[next];
            stepBack[s] = stepBack[next];
        }
        supply[tree.segment(s)] = stepSupply[s];
        back[tree.segment(s)] = stepBack[s];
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
