// The network model: pipes and consumers as links, pipes without resistance as joined nodes, devices as head steps.
#include "network/network_model.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "calc/calc_context.h"
#include "model/scheme_codes.h"
#include "model/segment_label.h"
#include "network/consumer_resistance.h"
#include "network/pipe_resistance.h"

namespace {

// Nodes joined by pipes without resistance, each knowing its head less the head of its group's first node (a
// union-find that keeps the head differences along its links).
class HeadGroups {
public:
    explicit HeadGroups(size_t count) : parent_(count), difference_(count, 0) {
        for (size_t i = 0; i < count; ++i) parent_[i] = static_cast<int>(i);
    }

    int root(int node) {
        if (parent_[node] == node) return node;
        const int up = parent_[node];
        const int top = root(up);
        difference_[node] += difference_[up];
        parent_[node] = top;
        return top;
    }
    // Head of `node` less the head of its root.
    long double level(int node) {
        root(node);
        return difference_[node];
    }
    // Joins a and b so that H(a) − H(b) = d; false when they are joined already with another difference.
    bool join(int a, int b, long double d) {
        const int ra = root(a), rb = root(b);
        const long double la = difference_[a], lb = difference_[b];
        if (ra == rb) return std::fabs(la - lb - d) <= 1e-9L;
        parent_[rb] = ra;
        difference_[rb] = la - lb - d;
        return true;
    }

private:
    std::vector<int> parent_;
    std::vector<long double> difference_;
};

// 1 m/s in a pipe of diameter d (m), t/h: the first guess of its flow.
long double StartFlow(long double d) {
    return 2826 * d * d;
}

// The first guess of a consumer's flow: what its resistance passes at the available head the design calculation
// found for it (its design flow when that head is not known).
long double ConsumerStartFlow(const ConsumerTable& consumers, int consumer, long double S) {
    const long double available = consumers.floatAt(consumer, ConsumerField::AvailableHead);
    return available > 0 ? std::sqrt(available / S) : consumers.floatAt(consumer, ConsumerField::Flow);
}

class ModelBuilder {
public:
    ModelBuilder(const Scheme& scheme, const CalcSettings& settings, const NetworkTopology& topology,
                 const ModelOptions& options)
        : scheme_(scheme), settings_(settings), t_(topology), options_(options) {}

    NetworkModel build() {
        readResistances();
        const size_t nodes = t_.nodes.size();
        model_.supply.rise.assign(nodes, 0);
        if (settings_.twoPipe()) model_.back.rise.assign(nodes, 0);
        readDevices();
        buildPipes(model_.supply, false);
        if (settings_.twoPipe()) buildPipes(model_.back, true);
        fixPumpHeads();
        if (options_.mode == NetworkMode::Ring)
            drawTerminalFlows();
        else
            addConsumers();
        startFlows(model_.supply, false);
        if (settings_.twoPipe()) startFlows(model_.back, true);
        return std::move(model_);
    }

private:
    bool joined(int segment) const { return t_.joined[t_.inlet[segment]] != 0; }

    void readResistances() {
        const int count = scheme_.segments.RecordCount();
        resistance_.resize(count);
        for (int r = 0; r < count; ++r) {
            if (!joined(r)) continue;
            try {
                resistance_[r] = SegmentResistances(scheme_.segments, r, settings_.twoPipe());
            } catch (const CalcError& e) {
                throw NetworkRefusal(e.what());
            }
            if (resistance_[r].supply < 0 || resistance_[r].back < 0)
                throw NetworkRefusal("Участок № " + SegmentLabelAt(scheme_.segments, r) +
                                     ": сопротивление трубопровода отрицательно, расчет сети невозможен !");
        }
    }

    // The head steps of the pumps and resistances at every node, signed as the design calculation applies them
    // outwards from the network pump.
    void readDevices() {
        const DeviceTable& devices = scheme_.devices;
        for (int d = 0; d < devices.RecordCount(); ++d) {
            const int node = t_.indexOf.find(devices.integerAt(d, DeviceField::Node));
            if (node < 0) continue;
            const DevicePlace place = DevicePlaceOf(devices.integerAt(d, DeviceField::Place));
            const DeviceKind kind = DeviceKindOf(devices.integerAt(d, DeviceField::Kind));
            const long double head = devices.floatAt(d, DeviceField::Head);
            const long double up = kind == DeviceKind::BoosterPump       ? head
                                   : kind == DeviceKind::ExtraResistance ? -head
                                                                         : 0;
            if (place == DevicePlace::Supply) model_.supply.rise[node] += up;
            if (place == DevicePlace::Return && settings_.twoPipe()) model_.back.rise[node] -= up;
        }
    }

    // The head of a segment's end at `node` above the node's head before its devices.
    long double endRise(const PipeNetwork& net, int node, int otherEnd) const {
        const bool before = node != t_.pumpIndex && t_.reachedFrom[node] == otherEnd;
        return before ? 0 : net.rise[node];
    }

    long double pipeResistance(int segment, bool back) const {
        return back ? resistance_[segment].back : resistance_[segment].supply;
    }

    void buildPipes(PipeNetwork& net, bool back) {
        const int count = scheme_.segments.RecordCount();
        HeadGroups groups(t_.nodes.size());
        for (int r = 0; r < count; ++r) {
            const int a = t_.inlet[r], b = t_.outlet[r];
            if (!joined(r) || a == b || pipeResistance(r, back) != 0) continue;
            if (!groups.join(a, b, endRise(net, b, a) - endRise(net, a, b)))
                throw NetworkRefusal("Участок № " + SegmentLabelAt(scheme_.segments, r) +
                                     ": трубопроводы без сопротивления замыкают кольцо через насос или "
                                     "дополнительное сопротивление, расчет сети невозможен !");
        }
        const size_t nodes = t_.nodes.size();
        net.vertex.assign(nodes, -1);
        net.level.assign(nodes, 0);
        net.drawn.assign(nodes, 0);
        std::vector<int> vertexOfRoot(nodes, -1);
        for (size_t n = 0; n < nodes; ++n) {
            if (!t_.joined[n]) continue;
            const int root = groups.root(static_cast<int>(n));
            if (vertexOfRoot[root] < 0) vertexOfRoot[root] = addVertex();
            net.vertex[n] = vertexOfRoot[root];
            net.level[n] = groups.level(static_cast<int>(n));
        }
        net.link.assign(count, -1);
        for (int r = 0; r < count; ++r) {
            const long double S = pipeResistance(r, back);
            if (!joined(r) || S == 0) continue;
            // The return water runs from uz2 to uz1 when the supply water runs from uz1 to uz2.
            const int from = back ? t_.outlet[r] : t_.inlet[r], to = back ? t_.inlet[r] : t_.outlet[r];
            const long double gain = net.level[from] + endRise(net, from, to) - net.level[to] - endRise(net, to, from);
            const long double d =
                scheme_.segments.floatAt(r, back ? SegmentField::ReturnDiameter : SegmentField::SupplyDiameter);
            net.link[r] = addLink(net.vertex[from], net.vertex[to], S, gain, StartFlow(d), from, to);
        }
    }

    int addVertex() {
        LinkNetwork& l = model_.links;
        l.fixed.push_back(0);
        l.head.push_back(0);
        l.inflow.push_back(0);
        return static_cast<int>(l.fixed.size()) - 1;
    }

    int addLink(int from, int to, long double S, long double gain, long double startFlow, int fromNode, int toNode) {
        model_.links.links.push_back({from, to, S, gain, startFlow});
        model_.linkFrom.push_back(fromNode);
        model_.linkTo.push_back(toNode);
        return static_cast<int>(model_.links.links.size()) - 1;
    }

    void fixHead(const PipeNetwork& net, long double head) {
        const int p = t_.pumpIndex;
        model_.links.fixed[net.vertex[p]] = 1;
        model_.links.head[net.vertex[p]] = head - net.level[p];
    }

    void fixPumpHeads() {
        fixHead(model_.supply, options_.outletHead);
        if (settings_.twoPipe()) fixHead(model_.back, options_.inletHead);
    }

    // Each terminal segment's entered flows leave the supply network and come back into the return network at its
    // end farther from the pump.
    void drawTerminalFlows() {
        const SegmentTable& segments = scheme_.segments;
        for (int r = 0; r < segments.RecordCount(); ++r) {
            if (!joined(r) || !segments.booleanAt(r, SegmentField::Terminal)) continue;
            const int node = t_.farEnd[r];
            draw(model_.supply, node, segments.floatAt(r, SegmentField::EnteredSupplyFlow));
            if (settings_.twoPipe()) draw(model_.back, node, -segments.floatAt(r, SegmentField::EnteredReturnFlow));
        }
    }

    void draw(PipeNetwork& net, int node, long double flow) {
        net.drawn[node] += flow;
        model_.links.inflow[net.vertex[node]] -= flow;
    }

    // Each consumer is a link from the supply head to the return head (one-pipe: to head 0) after its node's devices.
    void addConsumers() {
        const ConsumerTable& consumers = scheme_.consumers;
        const int count = consumers.RecordCount();
        model_.consumerLink.assign(count, -1);
        model_.consumerNode.assign(count, -1);
        int ground = -1;
        if (!settings_.twoPipe()) {
            ground = addVertex();
            model_.links.fixed[ground] = 1;
        }
        for (int c = 0; c < count; ++c) {
            const int node = t_.indexOf.find(consumers.integerAt(c, ConsumerField::Node));
            if (node < 0 || !t_.joined[node]) continue;
            model_.consumerNode[c] = node;
            const long double S = ConsumerResistance(consumers, c, options_.diameterStep);
            if (S == 0) continue;
            const PipeNetwork& s = model_.supply;
            long double gain = s.level[node] + s.rise[node];
            int to = ground, toNode = -1;
            if (settings_.twoPipe()) {
                gain -= model_.back.level[node] + model_.back.rise[node];
                to = model_.back.vertex[node];
                toNode = node;
            }
            model_.consumerLink[c] =
                addLink(s.vertex[node], to, S, gain, ConsumerStartFlow(consumers, c, S), node, toNode);
        }
    }

    // The first guess of the flows: what the nodes draw off, carried to the pump along the segments by which the
    // main lines reach them, and a tenth of the larger flow at its ends through every other pipe (a ring's
    // closing pipe). It meets every node's balance but in the rings, so the iterations start close to the answer.
    void startFlows(const PipeNetwork& net, bool back) {
        const size_t nodes = t_.nodes.size();
        std::vector<long double> carried(net.drawn);
        for (size_t c = 0; c < model_.consumerLink.size(); ++c) {
            const int link = model_.consumerLink[c];
            if (link >= 0)
                carried[model_.consumerNode[c]] +=
                    back ? -model_.links.links[link].startFlow : model_.links.links[link].startFlow;
        }
        // The nodes from the pump outwards along the main lines' paths, then their flows summed inwards.
        std::vector<int> firstChild(nodes + 1, 0), children(nodes);
        for (size_t n = 0; n < nodes; ++n)
            if (t_.reachedFrom[n] >= 0) ++firstChild[t_.reachedFrom[n] + 1];
        for (size_t n = 0; n < nodes; ++n) firstChild[n + 1] += firstChild[n];
        std::vector<int> fill(firstChild.begin(), firstChild.end() - 1);
        for (size_t n = 0; n < nodes; ++n)
            if (t_.reachedFrom[n] >= 0) children[fill[t_.reachedFrom[n]]++] = static_cast<int>(n);
        std::vector<int> order{t_.pumpIndex};
        for (size_t k = 0; k < order.size(); ++k)
            for (int i = firstChild[order[k]]; i < firstChild[order[k] + 1]; ++i) order.push_back(children[i]);
        for (size_t k = order.size(); k-- > 1;) carried[t_.reachedFrom[order[k]]] += carried[order[k]];

        std::vector<char> hasTreeLink(nodes, 0);
        for (size_t r = 0; r < net.link.size(); ++r) {
            const int link = net.link[r];
            if (link < 0) continue;
            LinkNetwork::Link& l = model_.links.links[link];
            const int from = model_.linkFrom[link], to = model_.linkTo[link];
            if (t_.reachedFrom[to] == from && !hasTreeLink[to]) {
                hasTreeLink[to] = 1;
                l.startFlow = carried[to];
            } else if (t_.reachedFrom[from] == to && !hasTreeLink[from]) {
                hasTreeLink[from] = 1;
                l.startFlow = -carried[from];
            } else {
                l.startFlow = 0.5L * std::min(std::fabs(carried[from]), std::fabs(carried[to])) + 0.01L;
            }
        }
    }

    const Scheme& scheme_;
    const CalcSettings& settings_;
    const NetworkTopology& t_;
    const ModelOptions& options_;
    std::vector<PipeResistances> resistance_;
    NetworkModel model_;
};

// The flows of one network's pipes without resistance, from what their nodes have left over.
class ZeroPipeFlows {
public:
    ZeroPipeFlows(const NetworkModel& model, const NetworkTopology& t, const PipeNetwork& net, bool back)
        : model_(model),
          t_(t),
          net_(net),
          back_(back),
          isConsumer_(model.linkFrom.size(), 0),
          isOwnPipe_(model.linkFrom.size(), 0) {
        for (int l : model.consumerLink)
            if (l >= 0) isConsumer_[l] = 1;
        for (int l : net.link)
            if (l >= 0) isOwnPipe_[l] = 1;
    }

    void run(const std::vector<long double>& flow, std::vector<long double>& pipeFlow) const {
        std::vector<long double> excess = leftOver(flow);
        std::vector<int> parentPipe;
        const std::vector<int> order = spanningForest(parentPipe);
        for (size_t k = order.size(); k-- > 0;) {
            const int x = order[k], r = parentPipe[x];
            if (r < 0) continue;
            const int y = otherEnd(r, x);
            // The pipe's positive direction: supply from uz1 to uz2, return from uz2 to uz1.
            const bool along = back_ ? x == t_.outlet[r] : x == t_.inlet[r];
            pipeFlow[r] = along ? excess[x] : -excess[x];
            excess[y] += excess[x];
        }
    }

private:
    int otherEnd(int segment, int node) const {
        return t_.inlet[segment] == node ? t_.outlet[segment] : t_.inlet[segment];
    }

    // What every node takes in from outside and through the links, less what it gives off through them. A consumer's
    // supply end lies in the supply network, its return end in the return network.
    std::vector<long double> leftOver(const std::vector<long double>& flow) const {
        const size_t nodes = t_.nodes.size();
        std::vector<long double> excess(nodes, 0);
        for (size_t n = 0; n < nodes; ++n) excess[n] = -net_.drawn[n];
        for (size_t i = 0; i < flow.size(); ++i) {
            const bool fromHere = isOwnPipe_[i] || (isConsumer_[i] && !back_);
            const bool toHere = isOwnPipe_[i] || (isConsumer_[i] && back_);
            if (fromHere && model_.linkFrom[i] >= 0) excess[model_.linkFrom[i]] -= flow[i];
            if (toHere && model_.linkTo[i] >= 0) excess[model_.linkTo[i]] += flow[i];
        }
        return excess;
    }

    // The nodes in breadth-first order over the pipes without resistance, each tree rooted at the pump's node where
    // it can be; `parentPipe` is the pipe towards the root (-1 at a root).
    std::vector<int> spanningForest(std::vector<int>& parentPipe) const {
        const size_t nodes = t_.nodes.size();
        std::vector<std::vector<int>> pipesAt(nodes);
        for (size_t r = 0; r < net_.link.size(); ++r) {
            if (net_.link[r] >= 0 || !t_.joined[t_.inlet[r]] || t_.inlet[r] == t_.outlet[r]) continue;
            pipesAt[t_.inlet[r]].push_back(static_cast<int>(r));
            pipesAt[t_.outlet[r]].push_back(static_cast<int>(r));
        }
        std::vector<int> order;
        parentPipe.assign(nodes, -1);
        std::vector<char> seen(nodes, 0);
        const auto grow = [&](int root) {
            if (seen[root] || pipesAt[root].empty()) return;
            seen[root] = 1;
            size_t k = order.size();
            order.push_back(root);
            for (; k < order.size(); ++k) {
                for (int r : pipesAt[order[k]]) {
                    const int y = otherEnd(r, order[k]);
                    if (seen[y]) continue;
                    seen[y] = 1;
                    parentPipe[y] = r;
                    order.push_back(y);
                }
            }
        };
        grow(t_.pumpIndex);
        for (size_t n = 0; n < nodes; ++n) grow(static_cast<int>(n));
        return order;
    }

    const NetworkModel& model_;
    const NetworkTopology& t_;
    const PipeNetwork& net_;
    bool back_;
    std::vector<char> isConsumer_, isOwnPipe_;
};

}  // namespace

NetworkModel BuildNetworkModel(const Scheme& scheme, const CalcSettings& settings, const NetworkTopology& topology,
                               const ModelOptions& options) {
    return ModelBuilder(scheme, settings, topology, options).build();
}

void PipeFlows(const NetworkModel& model, const NetworkTopology& topology, const std::vector<long double>& flow,
               std::vector<long double>& supplyFlow, std::vector<long double>& returnFlow) {
    const size_t segments = model.supply.link.size();
    supplyFlow.assign(segments, 0);
    returnFlow.assign(segments, 0);
    for (size_t r = 0; r < segments; ++r) {
        if (model.supply.link[r] >= 0) supplyFlow[r] = flow[model.supply.link[r]];
        if (!model.back.link.empty() && model.back.link[r] >= 0) returnFlow[r] = flow[model.back.link[r]];
    }
    ZeroPipeFlows(model, topology, model.supply, false).run(flow, supplyFlow);
    if (!model.back.link.empty()) ZeroPipeFlows(model, topology, model.back, true).run(flow, returnFlow);
}
