// Newton iterations of the global gradient method: each iteration linearises every link's law at its present flow,
// finds the heads of the vertices from a weighted Laplacian system (sparse, symmetric, positive definite) and takes
// the flows from the heads. The system's pattern never changes, so it is ordered and analysed once and only
// factorised anew in each iteration.
#include "network/link_network.h"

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

long double Loss(long double S, long double G) {
    return S * G * std::sqrt(G * G + kSmallFlow * kSmallFlow);
}

long double Slope(long double S, long double G) {
    const long double root = std::sqrt(G * G + kSmallFlow * kSmallFlow);
    return S * (2 * G * G + kSmallFlow * kSmallFlow) / root;
}

// The flow whose loss is `head`: the root of S·G·√(G² + g0²) = head.
long double FlowAt(long double S, long double head) {
    const long double h = head / S, g2 = kSmallFlow * kSmallFlow;
    const long double square = (std::sqrt(g2 * g2 + 4 * h * h) - g2) / 2;
    return std::copysign(std::sqrt(square), head);
}

using Matrix = Eigen::SparseMatrix<double>;

// The Laplacian of the vertices of unknown head, lower triangle, with every link's place in its values.
class HeadSystem {
public:
    HeadSystem(const LinkNetwork& network, const std::vector<int>& unknown, int size) : matrix_(size, size) {
        std::vector<Eigen::Triplet<double>> entries;
        entries.reserve(static_cast<size_t>(size) + network.links.size());
        for (int v = 0; v < size; ++v) entries.emplace_back(v, v, 1.0);
        for (const LinkNetwork::Link& link : network.links) {
            const int a = unknown[link.from], b = unknown[link.to];
            if (a >= 0 && b >= 0 && a != b) entries.emplace_back(std::max(a, b), std::min(a, b), 1.0);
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
                p.between = a >= 0 && b >= 0 ? place(std::max(a, b), std::min(a, b)) : -1;
            }
            places_.push_back(p);
        }
        cholesky_.analyzePattern(matrix_);
    }

    // Factorises the system of the links' weights; false when it is not positive definite.
    bool factorize(const std::vector<long double>& weight) {
        double* values = matrix_.valuePtr();
        std::fill(values, values + matrix_.nonZeros(), 0.0);
        for (size_t i = 0; i < places_.size(); ++i) {
            const double w = static_cast<double>(weight[i]);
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
    Eigen::SimplicialLDLT<Matrix, Eigen::Lower, Eigen::AMDOrdering<int>> cholesky_;
};

// One iteration's linearisation: the new flow of link i is weight[i] · (H_from − H_to) + offset[i].
struct Linearised {
    std::vector<long double> weight, offset;
};

class NewtonSolver {
public:
    explicit NewtonSolver(const LinkNetwork& network) : network_(network) {
        const int vertices = static_cast<int>(network.fixed.size());
        unknown_.assign(vertices, -1);
        for (int v = 0; v < vertices; ++v)
            if (!network.fixed[v]) unknown_[v] = unknowns_++;
        heads_.resize(vertices);
        for (int v = 0; v < vertices; ++v) heads_[v] = network.fixed[v] ? network.head[v] : 0;
    }

    LinkSolution run(int maxIterations) {
        LinkSolution solution;
        const size_t links = network_.links.size();
        flows_.resize(links);
        for (size_t i = 0; i < links; ++i) flows_[i] = network_.links[i].startFlow;
        HeadSystem system(network_, unknown_, unknowns_);
        Linearised lin{std::vector<long double>(links), std::vector<long double>(links)};
        while (solution.iterations < maxIterations) {
            ++solution.iterations;
            linearise(lin);
            if (!system.factorize(lin.weight)) return solution;
            findHeads(system, lin);
            if (!takeFlows(lin)) return solution;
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
            const long double Q = flows_[i];
            const long double w = 1 / Slope(link.S, Q);
            lin.weight[i] = w;
            lin.offset[i] = Q + w * (link.gain - Loss(link.S, Q));
        }
    }

    // What the vertices of unknown head take from each link at the given heads: the flow balance the heads must
    // meet, less what the links carry away.
    Eigen::VectorXd balance(const Linearised& lin, const std::vector<long double>& heads) const {
        std::vector<long double> rest(unknowns_, 0);
        for (size_t v = 0; v < unknown_.size(); ++v)
            if (unknown_[v] >= 0) rest[unknown_[v]] = network_.inflow[v];
        for (size_t i = 0; i < network_.links.size(); ++i) {
            const LinkNetwork::Link& link = network_.links[i];
            const long double flow = lin.weight[i] * (heads[link.from] - heads[link.to]) + lin.offset[i];
            if (unknown_[link.from] >= 0) rest[unknown_[link.from]] -= flow;
            if (unknown_[link.to] >= 0) rest[unknown_[link.to]] += flow;
        }
        Eigen::VectorXd out(unknowns_);
        for (int k = 0; k < unknowns_; ++k) out[k] = static_cast<double>(rest[k]);
        return out;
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
    // solved outright. False when a number is lost.
    bool takeFlows(const Linearised& lin) {
        settled_ = true;
        long double largestHeadChange = 0;
        for (size_t i = 0; i < network_.links.size(); ++i) {
            const LinkNetwork::Link& link = network_.links[i];
            const long double drop = heads_[link.from] - heads_[link.to];
            const bool outright = link.from == link.to || (!isUnknown(link.from) && !isUnknown(link.to));
            const long double flow = outright ? FlowAt(link.S, drop + link.gain) : lin.weight[i] * drop + lin.offset[i];
            if (!std::isfinite(flow)) return false;
            const long double change = std::fabs(flow - flows_[i]);
            const long double headChange = change / lin.weight[i];
            if (change > kFlowTolerance * (1 + std::fabs(flow)) && headChange > kSettledHead) settled_ = false;
            largestHeadChange = std::max(largestHeadChange, headChange);
            flows_[i] = flow;
        }
        nearAnswer_ = largestHeadChange < kNearAnswer;
        return true;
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
    bool settled_ = false;
    bool nearAnswer_ = false;  // the last iteration changed no link's head balance by kNearAnswer or more
};

}  // namespace

LinkSolution SolveLinkNetwork(const LinkNetwork& network, int maxIterations) {
    return NewtonSolver(network).run(maxIterations);
}
