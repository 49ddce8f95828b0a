// Newton iterations of the global gradient method: each iteration linearises every link's law at its present flow,
// finds the heads of the vertices from a weighted Laplacian system (sparse, symmetric, positive definite) and takes
// the flows from the heads. The system's pattern never changes, so the unknowns are numbered once in a fill-reducing
// (AMD) order and the pattern analysed once; each iteration only factorises anew, with nothing to permute.
#include "network/link_network.h"

#include <Eigen/OrderingMethods>
#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>
#include <algorithm>
#include <cmath>

namespace {

// Below this flow, t/h, the loss turns from quadratic to linear, so that no link's slope is ever 0.
constexpr long double kSmallFlow = 1e-4L;

// The iterations stop when every link's flow changes by no more than kFlowTolerance · (1 t/h + the flow), or by a
// flow worth no more than kSettledHead of head on its tangent (a link of very low resistance near zero flow).
constexpr long double kFlowTolerance = 1e-9L;
constexpr long double kSettledHead = 1e-12L;
// Below this change of head balance, m, the heads are refined.
constexpr long double kNearAnswer = 1e-3L;
// Far from the answer the Newton step is taken between 0 and kLongestStep times, to within kStepAccuracy.
constexpr double kLongestStep = 4, kStepAccuracy = 1e-3;
constexpr double kSmallFlowSquare = static_cast<double>(kSmallFlow * kSmallFlow);

long double Loss(long double S, long double G) {
    return S * G * std::sqrt(G * G + kSmallFlow * kSmallFlow);
}

// The tangent of the law at G: its weight 1/slope and the flow at zero head balance, in double precision (the
// system is factorised in double; the flows and heads themselves are carried in extended precision).
struct Tangent {
    double weight, offset;
};

Tangent TangentAt(double S, double G, double gain) {
    const double root = std::sqrt(G * G + kSmallFlowSquare);
    const double w = root / (S * (2 * G * G + kSmallFlowSquare));
    return {w, G + w * (gain - S * G * root)};
}

// The flow whose loss is `head`: the root of S·G·√(G² + g0²) = head.
long double FlowAt(long double S, long double head) {
    const long double h = head / S, g2 = kSmallFlow * kSmallFlow;
    const long double square = (std::sqrt(g2 * g2 + 4 * h * h) - g2) / 2;
    return std::copysign(std::sqrt(square), head);
}

using Matrix = Eigen::SparseMatrix<double>;

// The Laplacian of the vertices of unknown head, upper triangle (the factorisation reads it in place, without a
// copy), with every link's place in its values.
class HeadSystem {
public:
    HeadSystem(const LinkNetwork& network, const std::vector<int>& unknown, int size) : matrix_(size, size) {
        std::vector<Eigen::Triplet<double>> entries;
        entries.reserve(static_cast<size_t>(size) + network.links.size());
        for (int v = 0; v < size; ++v) entries.emplace_back(v, v, 1.0);
        for (const LinkNetwork::Link& link : network.links) {
            const int a = unknown[link.from], b = unknown[link.to];
            if (a >= 0 && b >= 0 && a != b) entries.emplace_back(std::min(a, b), std::max(a, b), 1.0);
        }
        matrix_.setFromTriplets(entries.begin(), entries.end());
        matrix_.makeCompressed();
        places_.reserve(network.links.size());
        for (const LinkNetwork::Link& link : network.links) {
            const int a = unknown[link.from], b = unknown[link.to];
            Places p;
            if (a != b) {
                p.diagonalFrom = a >= 0 ? place(a, a) : -1;
                p.diagonalTo = b >= 0 ? place(b, b) : -1;
                p.between = a >= 0 && b >= 0 ? place(std::min(a, b), std::max(a, b)) : -1;
            }
            places_.push_back(p);
        }
        cholesky_.analyzePattern(matrix_);
    }

    // Factorises the system of the links' weights; false when it is not positive definite.
    bool factorize(const std::vector<double>& weight) {
        double* values = matrix_.valuePtr();
        std::fill(values, values + matrix_.nonZeros(), 0.0);
        for (size_t i = 0; i < places_.size(); ++i) {
            const double w = weight[i];
            const Places& p = places_[i];
            if (p.diagonalFrom >= 0) values[p.diagonalFrom] += w;
            if (p.diagonalTo >= 0) values[p.diagonalTo] += w;
            if (p.between >= 0) values[p.between] -= w;
        }
        cholesky_.factorize(matrix_);
        return cholesky_.info() == Eigen::Success;
    }

    Eigen::VectorXd solve(const Eigen::VectorXd& rhs) const { return cholesky_.solve(rhs); }

private:
    struct Places {
        int diagonalFrom = -1, diagonalTo = -1, between = -1;
    };

    // The index in the values of entry (row, column) of the pattern.
    int place(int row, int column) const {
        const int* rows = matrix_.innerIndexPtr();
        const int* begin = rows + matrix_.outerIndexPtr()[column];
        const int* end = rows + matrix_.outerIndexPtr()[column + 1];
        return static_cast<int>(std::lower_bound(begin, end, row) - rows);
    }

    Matrix matrix_;
    std::vector<Places> places_;
    // The unknowns are numbered in the fill-reducing order already (see OrderUnknowns).
    Eigen::SimplicialLDLT<Matrix, Eigen::Upper, Eigen::NaturalOrdering<int>> cholesky_;
};

// Renumbers the unknown heads so that the Cholesky factor of the system stays sparse without permuting it in every
// iteration: first, one at a time, the vertices joined to at most two others (eliminating one joins its two
// neighbours at most, so a tree, or a supply and return tree joined by consumers, goes wholly so with the fill
// growing only as the network does), then what is left, in the approximate minimum degree order of its pattern.
void OrderUnknowns(const LinkNetwork& network, std::vector<int>& unknown, int size) {
    // The distinct neighbours of every unknown vertex.
    std::vector<std::pair<int, int>> pairs;
    pairs.reserve(2 * network.links.size());
    for (const LinkNetwork::Link& link : network.links) {
        const int a = unknown[link.from], b = unknown[link.to];
        if (a < 0 || b < 0 || a == b) continue;
        pairs.emplace_back(a, b);
        pairs.emplace_back(b, a);
    }
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    std::vector<std::vector<int>> near(size);
    for (const auto& p : pairs) near[p.first].push_back(p.second);

    std::vector<int> place(size, -1), ready;
    for (int v = 0; v < size; ++v)
        if (near[v].size() <= 2) ready.push_back(v);
    const auto drop = [&](int from, int v) { near[from].erase(std::find(near[from].begin(), near[from].end(), v)); };
    int next = 0;
    for (size_t k = 0; k < ready.size(); ++k) {
        const int v = ready[k];
        if (place[v] >= 0 || near[v].size() > 2) continue;
        place[v] = next++;
        for (int u : near[v]) drop(u, v);
        if (near[v].size() == 2) {
            const int a = near[v][0], b = near[v][1];
            if (std::find(near[a].begin(), near[a].end(), b) == near[a].end()) {
                near[a].push_back(b);
                near[b].push_back(a);
            }
        }
        for (int u : near[v])
            if (near[u].size() <= 2) ready.push_back(u);
        near[v].clear();
    }
    pairs.clear();
    for (int v = 0; v < size; ++v)
        if (place[v] < 0)
            for (int u : near[v]) pairs.emplace_back(v, u);

    std::vector<int> core, coreIndex(size, -1);
    for (int v = 0; v < size; ++v)
        if (place[v] < 0) {
            coreIndex[v] = static_cast<int>(core.size());
            core.push_back(v);
        }
    if (!core.empty()) {
        std::vector<Eigen::Triplet<double>> entries;
        for (int v : core) entries.emplace_back(coreIndex[v], coreIndex[v], 1.0);
        for (const auto& p : pairs)
            if (coreIndex[p.first] >= 0 && coreIndex[p.second] >= 0)
                entries.emplace_back(coreIndex[p.first], coreIndex[p.second], 1.0);
        const int coreSize = static_cast<int>(core.size());
        Matrix pattern(coreSize, coreSize);
        pattern.setFromTriplets(entries.begin(), entries.end());
        Eigen::PermutationMatrix<Eigen::Dynamic, Eigen::Dynamic, int> order;
        Eigen::AMDOrdering<int>()(pattern, order);
        // order.indices()[k] is the core vertex that comes k-th.
        for (int k = 0; k < coreSize; ++k) place[core[order.indices()[k]]] = next + k;
    }
    for (int& u : unknown)
        if (u >= 0) u = place[u];
}

// One iteration's linearisation: the new flow of link i is weight[i] · (H_from − H_to) + offset[i].
struct Linearised {
    std::vector<double> weight, offset;
};

class NewtonSolver {
public:
    explicit NewtonSolver(const LinkNetwork& network) : network_(network) {
        const int vertices = static_cast<int>(network.fixed.size());
        unknown_.assign(vertices, -1);
        for (int v = 0; v < vertices; ++v)
            if (!network.fixed[v]) unknown_[v] = unknowns_++;
        OrderUnknowns(network, unknown_, unknowns_);
        heads_.resize(vertices);
        for (int v = 0; v < vertices; ++v) heads_[v] = network.fixed[v] ? network.head[v] : 0;
    }

    LinkSolution run(int maxIterations) {
        LinkSolution solution;
        const size_t links = network_.links.size();
        flows_.resize(links);
        target_.resize(links);
        for (size_t i = 0; i < links; ++i) flows_[i] = network_.links[i].startFlow;
        HeadSystem system(network_, unknown_, unknowns_);
        Linearised lin{std::vector<double>(links), std::vector<double>(links)};
        rest_.resize(unknowns_);
        rhs_.resize(unknowns_);
        while (solution.iterations < maxIterations) {
            ++solution.iterations;
            linearise(lin);
            if (!system.factorize(lin.weight)) return solution;
            findHeads(system, lin);
            if (!takeFlows(lin, solution.iterations == 1)) return solution;
            if (settled_) {
                solution.converged = true;
                break;
            }
        }
        if (!solution.converged) return solution;
        measureImbalances(solution);
        solution.flow = flows_;
        solution.head = heads_;
        return solution;
    }

private:
    // The link laws' tangents at the present flows.
    void linearise(Linearised& lin) const {
        for (size_t i = 0; i < network_.links.size(); ++i) {
            const LinkNetwork::Link& link = network_.links[i];
            const Tangent t =
                TangentAt(static_cast<double>(link.S), static_cast<double>(flows_[i]), static_cast<double>(link.gain));
            lin.weight[i] = t.weight;
            lin.offset[i] = t.offset;
        }
    }

    // What the vertices of unknown head take from each link at the given heads: the flow balance the heads must
    // meet, less what the links carry away.
    const Eigen::VectorXd& balance(const Linearised& lin, const std::vector<long double>& heads) {
        std::vector<long double>& rest = rest_;
        for (size_t v = 0; v < unknown_.size(); ++v)
            if (unknown_[v] >= 0) rest[unknown_[v]] = network_.inflow[v];
        for (size_t i = 0; i < network_.links.size(); ++i) {
            const LinkNetwork::Link& link = network_.links[i];
            const long double flow = lin.weight[i] * (heads[link.from] - heads[link.to]) + lin.offset[i];
            if (unknown_[link.from] >= 0) rest[unknown_[link.from]] -= flow;
            if (unknown_[link.to] >= 0) rest[unknown_[link.to]] += flow;
        }
        for (int k = 0; k < unknowns_; ++k) rhs_[k] = static_cast<double>(rest[k]);
        return rhs_;
    }

    // The heads that balance every vertex under the tangents; near the answer refined once against the balance
    // worked out in extended precision, so that the last flows balance to more than double precision.
    void findHeads(const HeadSystem& system, const Linearised& lin) {
        for (int pass = 0; pass < (nearAnswer_ ? 2 : 1); ++pass) {
            const Eigen::VectorXd correction = system.solve(balance(lin, heads_));
            for (size_t v = 0; v < unknown_.size(); ++v)
                if (unknown_[v] >= 0) heads_[v] += correction[unknown_[v]];
        }
    }

    // The flows under the tangents at the new heads; a link whose ends are one vertex, or two of given head, is
    // solved outright. Far from the answer the other links move only as far along the Newton step as lowers the
    // network's content most (see stepLength). False when a number is lost.
    bool takeFlows(const Linearised& lin, bool firstIteration) {
        settled_ = true;
        long double largestHeadChange = 0;
        for (size_t i = 0; i < network_.links.size(); ++i) {
            const LinkNetwork::Link& link = network_.links[i];
            const long double drop = heads_[link.from] - heads_[link.to];
            const long double flow =
                isOutright(link) ? FlowAt(link.S, drop + link.gain) : lin.weight[i] * drop + lin.offset[i];
            if (!std::isfinite(flow)) return false;
            const long double change = std::fabs(flow - flows_[i]);
            const long double headChange = change / lin.weight[i];
            if (change > kFlowTolerance * (1 + std::fabs(flow)) && headChange > kSettledHead) settled_ = false;
            largestHeadChange = std::max(largestHeadChange, headChange);
            target_[i] = flow;
        }
        // The first flows need not balance at the vertices, so the content is not measured along that step.
        const bool fullStep = settled_ || nearAnswer_ || largestHeadChange < kNearAnswer || firstIteration;
        nearAnswer_ = largestHeadChange < kNearAnswer;
        const long double step = fullStep ? 1 : stepLength();
        for (size_t i = 0; i < network_.links.size(); ++i)
            flows_[i] =
                step == 1 || isOutright(network_.links[i]) ? target_[i] : flows_[i] + step * (target_[i] - flows_[i]);
        return true;
    }

    bool isOutright(const LinkNetwork::Link& link) const {
        return link.from == link.to || (!isUnknown(link.from) && !isUnknown(link.to));
    }

    // The step λ along the Newton step d = target − flow that minimises the network's content
    // C(λ) = Σ (S·|G|³/3 − (gain + H_from − H_to)·G) at G = flow + λ·d. The flows balance at every vertex of unknown
    // head and so does d, so the heads of those vertices drop out of C′ and the new heads may stand for them; C is
    // convex, and its minimum along d is found by Newton steps kept inside a shrinking bracket. A link whose Newton
    // step overshoots the law (from a flow far below or above its answer) is then put near its answer at once
    // instead of halving its error in each iteration.
    long double stepLength() const {
        double low = 0, high = kLongestStep, step = 1;
        for (int k = 0; k < 50; ++k) {
            double slope = 0, curvature = 0;
            for (size_t i = 0; i < network_.links.size(); ++i) {
                const LinkNetwork::Link& link = network_.links[i];
                if (isOutright(link)) continue;
                const double G = static_cast<double>(flows_[i]), d = static_cast<double>(target_[i] - flows_[i]);
                if (d == 0) continue;
                const double S = static_cast<double>(link.S), g = G + step * d;
                const double root = std::sqrt(g * g + kSmallFlowSquare);
                const double balance = static_cast<double>(link.gain + heads_[link.from] - heads_[link.to]);
                slope += d * (S * g * root - balance);
                curvature += d * d * S * (2 * g * g + kSmallFlowSquare) / root;
            }
            (slope > 0 ? high : low) = step;
            const double next = curvature > 0 ? step - slope / curvature : (low + high) / 2;
            const double moved = std::fabs(next - step);
            step = next > low && next < high ? next : (low + high) / 2;
            if (moved < kStepAccuracy || high - low < kStepAccuracy) break;
        }
        return step;
    }

    bool isUnknown(int vertex) const { return unknown_[vertex] >= 0; }

    void measureImbalances(LinkSolution& solution) const {
        std::vector<long double> rest(unknown_.size(), 0);
        for (size_t v = 0; v < unknown_.size(); ++v) rest[v] = network_.inflow[v];
        for (size_t i = 0; i < network_.links.size(); ++i) {
            const LinkNetwork::Link& link = network_.links[i];
            rest[link.from] -= flows_[i];
            rest[link.to] += flows_[i];
            const long double law = Loss(link.S, flows_[i]) - (heads_[link.from] - heads_[link.to]) - link.gain;
            solution.largestHeadImbalance = std::max(solution.largestHeadImbalance, std::fabs(law));
        }
        for (size_t v = 0; v < unknown_.size(); ++v)
            if (unknown_[v] >= 0)
                solution.largestFlowImbalance = std::max(solution.largestFlowImbalance, std::fabs(rest[v]));
    }

    const LinkNetwork& network_;
    std::vector<int> unknown_;  // per vertex: its place among the unknown heads, -1 when given
    int unknowns_ = 0;
    std::vector<long double> heads_, flows_;
    std::vector<long double> target_;  // per link: its flow after the whole Newton step
    std::vector<long double> rest_;    // per unknown head: the flow balance left (see balance)
    Eigen::VectorXd rhs_;
    bool settled_ = false;
    bool nearAnswer_ = false;  // the last iteration changed no link's head balance by kNearAnswer or more
};

}  // namespace

LinkSolution SolveLinkNetwork(const LinkNetwork& network, int maxIterations) {
    return NewtonSolver(network).run(maxIterations);
}
