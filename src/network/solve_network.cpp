// The ring and checking calculations: the model, the solution, the inlet head by the design calculation's rule, and
// the results per segment, consumer and node.
#include "network/solve_network.h"

#include <algorithm>
#include <numeric>

#include "model/segment_label.h"
#include "network/consumer_resistance.h"
#include "network/link_network.h"
#include "network/network_model.h"
#include "network/network_topology.h"
#include "network/pipe_resistance.h"

namespace {

// Heads of one pipe network at every node, before and after the node's devices.
struct NodeLevels {
    // Indexed by node index. `after` is `before` plus the node's rise.
    std::vector<long double> before, after;
};

// Nodes without a vertex (-1) keep 0. Otherwise before = the vertex's solved head + level and
// after = before + rise. For example, a head of 40, a level of 2 and a rise of -5 give 42 and 37.
NodeLevels LevelsOf(const PipeNetwork& net, const std::vector<long double>& vertexHead) {
    NodeLevels levels;
    levels.before.assign(net.vertex.size(), 0);
    levels.after.assign(net.vertex.size(), 0);
    for (size_t n = 0; n < net.vertex.size(); ++n) {
        if (net.vertex[n] < 0) continue;
        levels.before[n] = vertexHead[net.vertex[n]] + net.level[n];
        levels.after[n] = levels.before[n] + net.rise[n];
    }
    return levels;
}

class NetworkRun {
public:
    // Mode, pipe count and heads are set at once, so a refused solution reports them too.
    NetworkRun(const Scheme& scheme, const CalcSettings& settings, const NetworkSolveOptions& options)
        : scheme_(scheme), settings_(settings), options_(options) {
        out_.mode = options.mode;
        out_.twoPipe = settings.twoPipe();
        out_.heads = options.heads;
    }

    // Order matters: the levels are needed by findInletHead, which shifts the return levels before
    // the segment, consumer and node results read them.
    NetworkSolution run() {
        // The checking calculation is refused unless consumers are part of the calculation.
        if (options_.mode == NetworkMode::Check && !settings_.withConsumers())
            return refuse("Поверочный расчет выполняется только для расчета с потребителями !");
        topology_ = FindNetworkTopology(scheme_, settings_);
        if (topology_.pumpIndex < 0)
            return refuse("Узел сетевого насоса " + std::to_string(topology_.pump) +
                          " не входит ни в один участок, расчет сети невозможен !");
        // Needs the topology's joined flags, so it runs only after FindNetworkTopology.
        noteLeftOut();
        const bool findInlet = findsInletHead();
        ModelOptions model;
        model.mode = options_.mode;
        model.outletHead = options_.heads.outlet;
        // When the inlet head is to be found, the model uses an inlet head of 0. findInletHead
        // then shifts the return levels by the head it finds.
        model.inletHead = findInlet ? 0 : options_.heads.inlet;
        model.diameterStep = options_.diameterStep;
        try {
            model_ = BuildNetworkModel(scheme_, settings_, topology_, model);
        } catch (const NetworkRefusal& e) {
            return refuse(e.what());
        }
        const LinkSolution solved = SolveLinkNetwork(model_.links, options_.maxIterations);
        out_.iterations = solved.iterations;
        // A non-converged solution keeps its iteration count, but no imbalances and no
        // per-segment, consumer or node results.
        if (!solved.converged) {
            out_.outcome = NetworkOutcome::NotConverged;
            out_.reason = "Расчет сети не сошелся за " + std::to_string(solved.iterations) + " итераций !";
            return std::move(out_);
        }
        out_.outcome = NetworkOutcome::Solved;
        out_.largestFlowImbalance = solved.largestFlowImbalance;
        out_.largestHeadImbalance = solved.largestHeadImbalance;
        supply_ = LevelsOf(model_.supply, solved.head);
        // back_ is filled only in a two-pipe scheme. Every reader of it checks twoPipe first.
        if (out_.twoPipe) back_ = LevelsOf(model_.back, solved.head);
        if (findInlet) findInletHead();
        segmentResults(solved.flow);
        consumerResults(solved.flow);
        nodeResults();
        return std::move(out_);
    }

private:
    // Moves out_ away, so each NetworkRun gives one solution; SolveNetwork builds a new run for
    // each call.
    NetworkSolution refuse(const std::string& reason) {
        out_.outcome = NetworkOutcome::Refused;
        out_.reason = reason;
        return std::move(out_);
    }

    // The inlet head is found only in the ring calculation of a two-pipe scheme whose inlet head
    // is not given.
    bool findsInletHead() const {
        return options_.mode == NetworkMode::Ring && out_.twoPipe && !settings_.inletHeadGiven();
    }

    // A segment is listed when its uz1 node is not joined. A consumer is listed when its node is
    // in no segment or is not joined.
    void noteLeftOut() {
        std::string segments, consumers;
        for (size_t r = 0; r < topology_.inlet.size(); ++r) {
            if (topology_.joined[topology_.inlet[r]]) continue;
            segments += (segments.empty() ? "" : ", ") + SegmentLabelAt(scheme_.segments, static_cast<int>(r));
        }
        if (!segments.empty())
            out_.notes.push_back("Участки, не связанные с узлом сетевого насоса, не рассчитаны: " + segments);
        const ConsumerTable& table = scheme_.consumers;
        for (int c = 0; c < table.RecordCount(); ++c) {
            const int node = topology_.indexOf.find(table.integerAt(c, ConsumerField::Node));
            if (node < 0 || !topology_.joined[node])
                out_.notes.push_back(ConsumerCaption(table, c) + " не связан с узлом сетевого насоса и не рассчитан");
        }
    }

    // The design calculation's rule: over the last nodes of the main lines, the largest supply loss from the pump
    // plus return rise to the pump (at the heads after the node's devices) plus the resistance of the node's first
    // consumer; the inlet head is the outlet head less that, and the return profile moves with it. The return heads
    // were found with the pump's inlet head at 0.
    void findInletHead() {
        const ConsumerTable& consumers = scheme_.consumers;
        // Holds, per node, the resistance of the first consumer in table order. It stays 0 when
        // consumers are not in the calculation or the node has none.
        std::vector<long double> firstConsumerHa(topology_.nodes.size(), 0);
        std::vector<char> hasConsumer(topology_.nodes.size(), 0);
        if (settings_.withConsumers()) {
            for (int c = 0; c < consumers.RecordCount(); ++c) {
                const int node = topology_.indexOf.find(consumers.integerAt(c, ConsumerField::Node));
                if (node < 0 || hasConsumer[node]) continue;
                hasConsumer[node] = 1;
                firstConsumerHa[node] = consumers.floatAt(c, ConsumerField::Resistance);
            }
        }
        long double largest = 0;
        bool any = false;
        for (const MainLine& line : topology_.mainLines) {
            // line.back() is the line's last node; a line whose last node is in no segment is
            // skipped.
            const int end = topology_.indexOf.find(line.back());
            if (end < 0) continue;
            // Example: outlet 60, supply after 45, return after -8 (found with inlet 0), consumer
            // 10. The loss is 60 - 45 - 8 + 10 = 17, and if it is the largest the inlet head is
            // 43.
            const long double loss =
                options_.heads.outlet - supply_.after[end] + back_.after[end] + firstConsumerHa[end];
            // The first line always sets `largest`, even when negative. With no line at all,
            // `largest` stays 0 and the inlet head equals the outlet head.
            if (!any || loss > largest) largest = loss;
            any = true;
        }
        out_.heads.inlet = options_.heads.outlet - largest;
        // Each return level moves by the same inlet head, both before and after the devices.
        for (size_t n = 0; n < back_.before.size(); ++n) {
            back_.before[n] += out_.heads.inlet;
            back_.after[n] += out_.heads.inlet;
        }
    }

    void segmentResults(const std::vector<long double>& flow) {
        std::vector<long double> supplyFlow, returnFlow;
        // Turns the solved link flows into per-record supply and return flows.
        PipeFlows(model_, topology_, flow, supplyFlow, returnFlow);
        const int count = scheme_.segments.RecordCount();
        out_.segments.resize(count);
        for (int r = 0; r < count; ++r) {
            const int a = topology_.inlet[r], b = topology_.outlet[r];
            // Uses the same test as noteLeftOut, so a listed segment keeps solved = false and zero
            // values.
            if (!topology_.joined[a]) continue;
            SegmentFlows& s = out_.segments[r];
            s.solved = true;
            s.supplyFlow = supplyFlow[r];
            s.returnFlow = returnFlow[r];
            // The hydraulics take the flows' sizes, so losses, velocities and specific losses have
            // no sign while the flows keep theirs.
            const SegmentResult h = SegmentHydraulicsAt(scheme_.segments, r, s.supplyFlow, s.returnFlow, out_.twoPipe);
            s.supplyLoss = h.dhp;
            s.returnLoss = h.dho;
            s.supplyVelocity = h.vp;
            s.returnVelocity = h.vo;
            s.supplySpecificLoss = h.Rp;
            s.returnSpecificLoss = h.Ro;
            s.supplyHead1 = supply_.before[a];
            s.supplyHead2 = supply_.before[b];
            if (out_.twoPipe) {
                s.returnHead1 = back_.before[a];
                s.returnHead2 = back_.before[b];
            }
        }
    }

    void consumerResults(const std::vector<long double>& flow) {
        const ConsumerTable& table = scheme_.consumers;
        out_.consumers.resize(table.RecordCount());
        for (int c = 0; c < table.RecordCount(); ++c) {
            ConsumerFlows& f = out_.consumers[c];
            // The design flow is filled even for a consumer left out of the network.
            f.designFlow = table.floatAt(c, ConsumerField::Flow);
            const int node = topology_.indexOf.find(table.integerAt(c, ConsumerField::Node));
            if (node < 0 || !topology_.joined[node]) continue;
            f.solved = true;
            // In a two-pipe scheme this is supply after minus return after, for example 52 - 30 =
            // 22. In a one-pipe scheme it is the supply head after the devices alone.
            f.availableHead = supply_.after[node] - (out_.twoPipe ? back_.after[node] : 0);
            if (options_.mode != NetworkMode::Check) continue;
            f.hasFlow = true;
            const int link = model_.consumerLink[c];
            // A consumer without a link (-1) gets an actual flow of 0.
            f.actualFlow = link >= 0 ? flow[link] : 0;
        }
    }

    void nodeResults() {
        // Sorts the indices by node number, so the rows come out in ascending node order whatever
        // the order of first appearance.
        std::vector<int> order(topology_.nodes.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](int a, int b) { return topology_.nodes[a] < topology_.nodes[b]; });
        out_.nodes.reserve(order.size());
        for (int n : order) {
            NodeHeads h;
            h.node = topology_.nodes[n];
            h.terrain = topology_.terrain[n];
            h.solved = topology_.joined[n] != 0;
            if (h.solved) {
                h.supplyHead = supply_.before[n];
                h.supplyHeadAfter = supply_.after[n];
                if (out_.twoPipe) {
                    h.returnHead = back_.before[n];
                    h.returnHeadAfter = back_.after[n];
                }
            }
            out_.nodes.push_back(h);
        }
    }

    const Scheme& scheme_;
    const CalcSettings& settings_;
    const NetworkSolveOptions& options_;
    NetworkSolution out_;
    NetworkTopology topology_;
    NetworkModel model_;
    NodeLevels supply_, back_;
};

}  // namespace

// Example: an outlet setting of 50 and a state outlet head of 62 give a terrain of 12. A given
// inlet of 20 then becomes 32; otherwise the state's inlet head is used as it stands.
PumpHeads DesignPumpHeads(const CalcSettings& settings, const CalcState& state) {
    PumpHeads heads;
    heads.outlet = state.OutletHead;
    // The outlet head was raised by the terrain height of the pump's node; a given inlet head was not.
    const long double terrain = state.OutletHead - settings.outletHead;
    heads.inlet = settings.inletHeadGiven() ? settings.inletHead + terrain : state.InletHead;
    return heads;
}

NetworkSolution SolveNetwork(const Scheme& scheme, const CalcSettings& settings, const NetworkSolveOptions& options) {
    return NetworkRun(scheme, settings, options).run();
}
