// Generated district networks: a tree of pipe runs grown outwards from the network pump, sized and filled.
#include "network_generator.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// splitmix64: the same numbers on every platform and library.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed * 0x9e3779b97f4a7c15ULL + 1) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    double uniform(double low, double high) { return low + (high - low) * (next() >> 11) * 0x1.0p-53; }
    int between(int low, int high) { return low + static_cast<int>(next() % static_cast<uint64_t>(high - low + 1)); }
    bool chance(double p) { return uniform(0, 1) < p; }

private:
    uint64_t state_;
};

double Round(double value, double step) {
    return std::round(value / step) * step;
}

// Kinds of pipe runs, from the trunk outwards.
enum Level { kTrunk, kBranch, kSubBranch, kService };

struct Pipe {
    int from = 0, to = 0;  // node ids, from the pump's side outwards
    Level level = kTrunk;
    double length = 0, zeta = 0, diameter = 0;
    bool terminal = false;
    double flow = 0;  // entered flow of a terminal pipe, t/h
};

struct Consumer {
    int node = 0;
    int priznak = 0;
    double gi = 0, ha = 0, ui = 0, visota = 0;
};

struct Device {
    int node = 0;
    double napor = 0;
    int mesto = 0, tip = 0;
};

// The network being built; nodes are ids 0, 1, 2, ... in order of creation, node 0 the pump's.
struct Network {
    std::vector<Pipe> pipes;
    std::vector<int> parentPipe;  // pipe leading to each node from the pump's side; -1 for roots
    std::vector<Level> level;
    std::vector<double> height;
    std::vector<int> children;
    std::vector<double> passing;  // flow through the pipe into each node, t/h
    std::vector<Consumer> consumers;
    std::vector<Device> devices;
    int connectedNodes = 0;  // nodes 0 .. connectedNodes - 1 form the tree joined to the pump

    int addNode(int parent, Level lvl, Random& rnd) {
        const int id = static_cast<int>(level.size());
        level.push_back(lvl);
        height.push_back(parent < 0 ? Round(rnd.uniform(40, 60), 0.01)
                                    : Round(std::clamp(height[parent] + rnd.uniform(-1.5, 1.5), 20.0, 90.0), 0.01));
        children.push_back(0);
        parentPipe.push_back(-1);
        if (parent >= 0) {
            Pipe p;
            p.from = parent;
            p.to = id;
            p.level = lvl;
            p.length = lvl == kService ? Round(rnd.uniform(20, 60), 0.5) : Round(rnd.uniform(40, 300), 0.5);
            p.zeta = Round(rnd.uniform(0.5, 3.5), 0.1);
            parentPipe[id] = static_cast<int>(pipes.size());
            pipes.push_back(p);
            ++children[parent];
        }
        return id;
    }
};

int RunLength(Level level, int trunkLength, Random& rnd) {
    switch (level) {
        case kTrunk:
            return trunkLength;
        case kBranch:
            return rnd.between(8, 30);
        case kSubBranch:
            return rnd.between(3, 12);
        case kService:
            return rnd.between(1, 2);
    }
    return 1;
}

// Grows a tree of `segments` pipes from `root`: runs are built in the order they were started, and every
// node inside a run starts side runs of the next levels.
void GrowTree(Network& net, int root, int segments, Random& rnd) {
    const int trunkLength = std::clamp(static_cast<int>(std::lround(std::sqrt(segments) / 4)), 2, 120);
    // About 230 pipes hang on a branch node; enough branches per trunk node to reach the size wanted.
    const int branchesPerTrunkNode = std::max(1, static_cast<int>(segments / (trunkLength * 230.0)));
    struct Run {
        int start;
        Level level;
    };
    std::deque<Run> runs{{root, kTrunk}};
    std::vector<int> sprouts{root};  // nodes of the trunk and branches, for extra branches when runs run out
    const size_t target = net.pipes.size() + segments;
    while (net.pipes.size() < target) {
        if (runs.empty()) runs.push_back({sprouts[rnd.between(0, static_cast<int>(sprouts.size()) - 1)], kBranch});
        const Run run = runs.front();
        runs.pop_front();
        const int length = RunLength(run.level, trunkLength, rnd);
        int node = run.start;
        for (int i = 0; i < length && net.pipes.size() < target; ++i) {
            node = net.addNode(node, run.level, rnd);
            if (run.level <= kBranch) sprouts.push_back(node);
            if (i == length - 1) break;  // the run's end stays an end
            switch (run.level) {
                case kTrunk:
                    for (int b = branchesPerTrunkNode + (rnd.chance(0.5) ? 1 : 0); b > 0; --b)
                        runs.push_back({node, kBranch});
                    break;
                case kBranch:
                    if (rnd.chance(0.5)) runs.push_back({node, kSubBranch});
                    if (rnd.chance(0.6)) runs.push_back({node, kService});
                    break;
                case kSubBranch:
                    if (rnd.chance(0.8)) runs.push_back({node, kService});
                    if (rnd.chance(0.3)) runs.push_back({node, kService});
                    break;
                case kService:
                    break;
            }
        }
    }
}

// The deep shape: a trunk of about 1.75 × sqrt(segments) pipes from `root`, then runs of 1-9 pipes (branches off
// the trunk, sub-branches further out), each hung on a node drawn from all the nodes built so far.
void GrowDeepTree(Network& net, int root, int segments, Random& rnd) {
    const size_t target = net.pipes.size() + segments;
    const int trunkLength = std::clamp(static_cast<int>(std::lround(1.75 * std::sqrt(segments))), 1, segments);
    std::vector<int> built{root};
    for (int i = 0; i < trunkLength; ++i) built.push_back(net.addNode(built.back(), kTrunk, rnd));
    while (net.pipes.size() < target) {
        int node = built[rnd.between(0, static_cast<int>(built.size()) - 1)];
        const Level level = net.level[node] == kTrunk ? kBranch : kSubBranch;
        for (int i = rnd.between(1, 9); i > 0 && net.pipes.size() < target; --i) {
            node = net.addNode(node, i == 1 ? kService : level, rnd);
            built.push_back(node);
        }
    }
}

// A consumer at every end of the tree; the pipe into the end is terminal and carries the consumer's flow.
void AddEndConsumers(Network& net, Random& rnd) {
    for (int node = 0; node < static_cast<int>(net.level.size()); ++node) {
        if (net.children[node] != 0 || net.parentPipe[node] < 0) continue;
        Consumer c;
        c.node = node;
        c.priznak = rnd.chance(0.4) ? 1 : 0;
        c.gi = Round(rnd.uniform(0.5, 12), 0.1);
        c.ha = c.priznak == 1 ? Round(rnd.uniform(1, 1.5), 0.1) : Round(rnd.uniform(5, 15), 0.5);
        c.ui = c.priznak == 1 ? Round(rnd.uniform(1.5, 2.2), 0.1) : 0;
        c.visota = Round(rnd.uniform(6, 45), 0.5);
        net.consumers.push_back(c);
        Pipe& p = net.pipes[net.parentPipe[node]];
        p.terminal = true;
        p.flow = c.gi;
    }
}

// Inner diameters for the flow that passes each pipe, at a velocity from about 0.8 m/s in a service pipe to 1.6 m/s
// in a large trunk: standard sizes, then 0.1 m steps.
void SizePipes(Network& net) {
    static const double kStandard[] = {0.033, 0.04,  0.05,  0.07,  0.082, 0.1, 0.125, 0.15, 0.207, 0.259, 0.309,
                                       0.359, 0.408, 0.466, 0.514, 0.612, 0.7, 0.8,   0.9,  1.0,   1.2,   1.4};
    std::vector<double>& passing = net.passing;
    passing.assign(net.level.size(), 0);
    for (int node = static_cast<int>(net.level.size()) - 1; node >= 0; --node) {
        const int pipe = net.parentPipe[node];
        if (pipe < 0) continue;
        Pipe& p = net.pipes[pipe];
        passing[node] += p.flow;
        passing[p.from] += passing[node];
        const double velocity = std::clamp(0.6 + 0.25 * std::log10(passing[node] + 1), 0.6, 1.6);
        const double needed = std::sqrt(std::max(passing[node], 0.5) / (2826 * velocity));
        p.diameter = std::ceil(needed * 10) / 10;
        for (double d : kStandard)
            if (d >= needed) {
                p.diameter = d;
                break;
            }
    }
}

// Head loss of one pipe (m) by the formulas the calculation uses, for choosing the outlet head.
double PipeLoss(const Pipe& p, double flow) {
    const double v = flow / (2826 * p.diameter * p.diameter);
    const double a = 1.14 + 2 * std::log10(1000 * p.diameter / 0.5);
    const double R = v * v / (a * a) * 1000 / (2 * 9.81 * p.diameter);
    return v * v * p.zeta / (2 * 9.81) + R * p.length / 1000;
}

// An outlet head that leaves about 20 m for the pump's inlet: the largest loss to an end plus the consumer's
// resistance there, with the pumps and resistances on the way.
double SensibleOutletHead(const Network& net, bool twoPipe) {
    std::vector<double> device(net.level.size(), 0), loss(net.level.size(), 0);
    for (const Device& d : net.devices) {
        const double sign = d.tip == 1 ? 1 : -1;  // a resistance adds to the loss, a booster takes from it
        device[d.node] += sign * d.napor;
    }
    double worst = 0;
    std::vector<double> ha(net.level.size(), 0);
    for (const Consumer& c : net.consumers) ha[c.node] = std::max(ha[c.node], c.ha);
    for (int node = 0; node < net.connectedNodes; ++node) {
        const int pipe = net.parentPipe[node];
        if (pipe >= 0)
            loss[node] = loss[net.pipes[pipe].from] + PipeLoss(net.pipes[pipe], net.passing[node]) * (twoPipe ? 2 : 1);
        loss[node] += device[node];
        if (net.children[node] == 0) worst = std::max(worst, loss[node] + ha[node]);
    }
    return std::ceil((worst + 20) / 5) * 5;
}

void AddDevices(Network& net, int count, bool anywhere, Random& rnd) {
    std::vector<int> candidates;  // inner nodes of the trunk and the branches, or any node of the network
    for (int node = 0; node < net.connectedNodes; ++node)
        if (anywhere || (node != 0 && net.level[node] <= kBranch && net.children[node] != 0))
            candidates.push_back(node);
    for (int i = 0; i < count && !candidates.empty(); ++i) {
        Device d;
        d.node = candidates[rnd.between(0, static_cast<int>(candidates.size()) - 1)];
        d.mesto = rnd.chance(0.5) ? 1 : 0;
        d.tip = rnd.chance(0.6) ? 0 : 1;
        d.napor = d.tip == 0 ? Round(rnd.uniform(5, 20), 0.5) : Round(rnd.uniform(2, 10), 0.5);
        net.devices.push_back(d);
        if (anywhere && rnd.chance(0.3)) {  // a second device at the same node
            Device e = d;
            e.mesto = 1 - d.mesto;
            e.tip = rnd.chance(0.5) ? 0 : 1;
            net.devices.push_back(e);
        }
    }
}

// A pipe between two existing nodes, with a diameter taken from a neighbouring pipe.
Pipe ExtraPipe(const Network& net, int from, int to, Random& rnd) {
    Pipe p;
    p.from = from;
    p.to = to;
    p.level = kSubBranch;
    p.length = Round(rnd.uniform(20, 300), 0.5);
    p.zeta = Round(rnd.uniform(0.5, 3.5), 0.1);
    const int near = net.parentPipe[to] >= 0 ? net.parentPipe[to] : net.parentPipe[from];
    p.diameter = near >= 0 ? net.pipes[near].diameter : 0.1;
    return p;
}

// The child nodes of every node of the tree joined to the pump, for walking down it.
std::vector<std::vector<int>> ChildrenOf(const Network& net) {
    std::vector<std::vector<int>> children(net.level.size());
    for (int node = 0; node < net.connectedNodes; ++node)
        if (net.parentPipe[node] >= 0) children[net.pipes[net.parentPipe[node]].from].push_back(node);
    return children;
}

// A node a few pipes from `a` along another child of one of its near ancestors; -1 when there is none.
int NearbyNodeOnAnotherBranch(const Network& net, const std::vector<std::vector<int>>& children, int a, Random& rnd) {
    int below = a, above = a;
    const int up = rnd.between(1, 3);
    for (int i = 0; i < up && net.parentPipe[above] >= 0; ++i) {
        below = above;
        above = net.pipes[net.parentPipe[above]].from;
    }
    if (above == a || children[above].size() < 2) return -1;
    int node = children[above][rnd.between(0, static_cast<int>(children[above].size()) - 1)];
    if (node == below) return -1;
    for (int down = rnd.between(0, up); down > 0 && !children[node].empty(); --down)
        node = children[node][rnd.between(0, static_cast<int>(children[node].size()) - 1)];
    return node;
}

// Jumpers that close local rings between branches and sub-branches of the tree joined to the pump.
void AddLocalRings(Network& net, int rings, Random& rnd) {
    if (rings <= 0 || net.connectedNodes < 3) return;
    const std::vector<std::vector<int>> children = ChildrenOf(net);
    for (int added = 0, tries = 0; added < rings && tries < 20 * rings; ++tries) {
        const int a = rnd.between(1, net.connectedNodes - 1);
        if (net.level[a] != kBranch && net.level[a] != kSubBranch) continue;
        const int b = NearbyNodeOnAnotherBranch(net, children, a, rnd);
        if (b < 0 || b == a) continue;
        net.pipes.push_back(ExtraPipe(net, a, b, rnd));
        ++added;
    }
}

void AddIrregularities(Network& net, const NetworkOptions& o, Random& rnd) {
    const int nodes = static_cast<int>(net.level.size());
    const int tree = static_cast<int>(net.pipes.size());
    if (nodes < 2) return;
    for (int i = 0; i < o.rings; ++i) {
        const int a = rnd.between(0, nodes - 1), b = rnd.between(0, nodes - 1);
        if (a != b) net.pipes.push_back(ExtraPipe(net, a, b, rnd));
    }
    for (int i = 0; i < o.duplicatePairs && tree > 0; ++i) {
        const Pipe& original = net.pipes[rnd.between(0, tree - 1)];
        Pipe p = ExtraPipe(net, original.from, original.to, rnd);
        if (rnd.chance(0.5)) std::swap(p.from, p.to);
        p.terminal = rnd.chance(0.5);
        p.flow = p.terminal ? Round(rnd.uniform(0.5, 12), 0.1) : 0;
        net.pipes.push_back(p);
    }
    for (int i = 0; i < o.selfLoops; ++i) {
        const int a = rnd.between(0, nodes - 1);
        Pipe p = ExtraPipe(net, a, a, rnd);
        p.terminal = rnd.chance(0.3);
        p.flow = p.terminal ? 1.5 : 0;
        net.pipes.push_back(p);
    }
    for (int i = 0; i < o.oddTerminals && tree > 0; ++i) {
        Pipe& p = net.pipes[rnd.between(0, tree - 1)];
        p.terminal = true;
        p.flow = Round(rnd.uniform(0.5, 12), 0.1);
    }
    for (int i = 0; i < o.extraConsumers; ++i) {
        Consumer c;
        const bool besideAnother = !net.consumers.empty() && rnd.chance(0.3);
        c.node = besideAnother ? net.consumers[rnd.between(0, static_cast<int>(net.consumers.size()) - 1)].node
                               : rnd.between(0, nodes - 1);
        c.priznak = rnd.between(0, 1);
        c.gi = Round(rnd.uniform(0.5, 12), 0.1);
        c.ha = Round(rnd.uniform(1, 30), 0.5);
        c.ui = c.priznak == 1 ? 1.8 : 0;
        net.consumers.push_back(c);
    }
}

// Node numbers for the node ids: 1, 2, 3, ... or spread far apart, all different.
std::vector<int32_t> NodeNumbers(int count, bool scattered, Random& rnd) {
    std::vector<int32_t> numbers(count);
    std::set<int32_t> used;
    for (int id = 0; id < count; ++id) {
        if (!scattered) {
            numbers[id] = id + 1;
            continue;
        }
        int32_t n;
        do n = static_cast<int32_t>(1 + rnd.next() % 2000000000ULL);
        while (!used.insert(n).second);
        numbers[id] = n;
    }
    return numbers;
}

template <typename T>
void Shuffle(std::vector<T>& items, Random& rnd) {
    for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) std::swap(items[i], items[rnd.between(0, i)]);
}

void FillShem(SegmentTable& t, const Network& net, const std::vector<int32_t>& number, const NetworkOptions& o,
              Random& rnd) {
    const SegmentField pairs[][2] = {{SegmentField::SupplyDiameter, SegmentField::ReturnDiameter},
                                     {SegmentField::SupplyLength, SegmentField::ReturnLength},
                                     {SegmentField::SupplyLocalResistance, SegmentField::ReturnLocalResistance},
                                     {SegmentField::SupplyRoughness, SegmentField::ReturnRoughness}};
    std::vector<Pipe> pipes = net.pipes;
    if (o.shuffled) Shuffle(pipes, rnd);
    for (Pipe p : pipes) {
        if (rnd.chance(o.reversedShare)) std::swap(p.from, p.to);
        const int32_t a = number[p.from], b = number[p.to];
        t.Append();
        t.field(SegmentField::Label).setString(std::to_string(a) + "-" + std::to_string(b));
        t.field(SegmentField::InletNode).setInteger(a);
        t.field(SegmentField::OutletNode).setInteger(b);
        t.field(SegmentField::EnteredSupplyFlow).setFloat(p.flow);
        t.field(SegmentField::EnteredReturnFlow).setFloat(o.twoPipe ? p.flow : 0);
        t.field(SegmentField::Terminal).setBoolean(p.terminal);
        const double values[] = {p.diameter, p.length, p.zeta, 0.5};
        for (int k = 0; k < 4; ++k) {
            t.field(pairs[k][0]).setFloat(values[k]);
            t.field(pairs[k][1]).setFloat(values[k]);
        }
        t.field(SegmentField::InletTerrain).setFloat(net.height[p.from]);
        t.field(SegmentField::OutletTerrain).setFloat(net.height[p.to]);
        t.Post();
    }
    if (!o.shuffled) t.sortBy(SegmentField::InletNode, SegmentField::OutletNode);
}

void FillAbonent(ConsumerTable& t, std::vector<Consumer> consumers, const std::vector<int32_t>& number,
                 const NetworkOptions& o, Random& rnd) {
    if (o.shuffled) Shuffle(consumers, rnd);
    int n = 0;
    for (const Consumer& c : consumers) {
        t.Append();
        t.field(ConsumerField::Node).setInteger(number[c.node]);
        t.field(ConsumerField::Name).setString("Потребитель " + std::to_string(++n));
        t.field(ConsumerField::Connection).setInteger(c.priznak);
        t.field(ConsumerField::Flow).setFloat(c.gi);
        t.field(ConsumerField::Resistance).setFloat(c.ha);
        t.field(ConsumerField::MixingRatio).setFloat(c.ui);
        t.field(ConsumerField::BuildingHeight).setFloat(c.visota);
        t.Post();
    }
    if (!o.shuffled) t.sortBy(ConsumerField::Node);
}

void FillNasos(DeviceTable& t, std::vector<Device> devices, const std::vector<int32_t>& number, const NetworkOptions& o,
               Random& rnd) {
    if (o.shuffled) Shuffle(devices, rnd);
    for (const Device& d : devices) {
        t.Append();
        t.field(DeviceField::Node).setInteger(number[d.node]);
        t.field(DeviceField::Head).setFloat(d.napor);
        t.field(DeviceField::Place).setInteger(d.mesto);
        t.field(DeviceField::Kind).setInteger(d.tip);
        t.Post();
    }
    if (!o.shuffled) t.sortBy(DeviceField::Node);
}

void FillParam(SettingsTable& t, const CalcSettings& s) {
    t.Append();
    t.field(SettingsField::OutletHead).setFloat(s.outletHead);
    t.field(SettingsField::SchemeKind).setInteger(CodeOf(s.schemeKind));
    t.field(SettingsField::ConsumersMode).setInteger(CodeOf(s.consumersMode));
    t.field(SettingsField::PumpNode).setInteger(static_cast<int32_t>(s.pumpNode));
    t.field(SettingsField::InletHead).setFloat(s.inletHead);
    t.field(SettingsField::ReturnMethod).setInteger(CodeOf(s.returnMethod));
    t.field(SettingsField::HeatWanted).setInteger(HeatWantedCode(s.heatWanted));
    t.field(SettingsField::SupplyTemperature).setFloat(s.supplyTemperature);
    t.field(SettingsField::ReturnTemperature).setFloat(s.returnTemperature);
    t.Post();
}

}  // namespace

void GenerateNetwork(Scheme& scheme, CalcSettings& settings, const NetworkOptions& o) {
    Random rnd(o.seed);
    Network net;
    const int pump = net.addNode(-1, kTrunk, rnd);
    if (o.shape == NetworkShape::Deep)
        GrowDeepTree(net, pump, std::max(o.segments, 1), rnd);
    else
        GrowTree(net, pump, std::max(o.segments, 1), rnd);
    net.connectedNodes = static_cast<int>(net.level.size());
    for (int part = 0; part < o.separateParts; ++part) {
        const int root = net.addNode(-1, kTrunk, rnd);
        GrowTree(net, root, rnd.between(3, 30), rnd);
    }
    AddEndConsumers(net, rnd);
    SizePipes(net);
    AddDevices(net, o.devices >= 0 ? o.devices : std::max(2, o.segments / 2000), o.devicesAnywhere, rnd);
    AddIrregularities(net, o, rnd);
    AddLocalRings(net, o.localRings, rnd);

    const std::vector<int32_t> number = NodeNumbers(static_cast<int>(net.level.size()), o.scatteredNumbers, rnd);
    settings = CalcSettings{};
    settings.schemeKind = o.twoPipe ? SchemeKind::TwoPipe : SchemeKind::OnePipe;
    settings.consumersMode = o.consumers ? ConsumersMode::With : ConsumersMode::Without;
    settings.returnMethod = o.givenInletHead ? ReturnMethod::GivenInletHead : ReturnMethod::ComputeInletHead;
    settings.heatWanted = o.heat;
    settings.supplyTemperature = 95;
    settings.returnTemperature = 70;
    settings.inletHead = 20;
    settings.outletHead = SensibleOutletHead(net, o.twoPipe);
    int32_t pumpNode = number[pump];
    if (o.pumpInside) pumpNode = number[rnd.between(0, net.connectedNodes - 1)];
    if (o.pumpOutside) pumpNode = *std::max_element(number.begin(), number.end()) + 1;
    settings.pumpNode = pumpNode;

    scheme.emptyTables();
    FillShem(scheme.segments, net, number, o, rnd);
    if (o.consumers) FillAbonent(scheme.consumers, net.consumers, number, o, rnd);
    FillNasos(scheme.devices, net.devices, number, o, rnd);
    FillParam(scheme.settings, settings);
    scheme.segments.First();
    scheme.consumers.First();
    scheme.devices.First();
    scheme.settings.First();
}
