// A network of quadratic links between vertices, and its flows and heads found by Newton iterations (the global
// gradient method) over a sparse Cholesky factorisation.
#pragma once

#include <vector>

// Every link loses S·G·|G| of head from its `from` end to its `to` end (G in t/h, S in m per (t/h)²) and gains a fixed
// head on the way (booster pumps between the ends, less extra resistances). Some vertices have a given head; every
// other vertex must be joined by links to one of them.
struct LinkNetwork {
    struct Link {
        int from = 0, to = 0;       // vertices; a positive flow runs from `from` to `to`
        long double S = 0;          // resistance, m per (t/h)², > 0
        long double gain = 0;       // head gained from `from` to `to`, m
        long double startFlow = 1;  // first guess of the flow, t/h
    };
    std::vector<Link> links;
    std::vector<char> fixed;          // per vertex: its head is given
    std::vector<long double> head;    // per vertex: the given head, m (read for fixed vertices only)
    std::vector<long double> inflow;  // per vertex: flow brought in from outside, t/h; negative when drawn off
};

struct LinkSolution {
    bool converged = false;  // false: the iterations ran out, or the heads could not be found (no numbers then)
    int iterations = 0;
    std::vector<long double> flow;         // per link, t/h
    std::vector<long double> head;         // per vertex, m
    long double largestFlowImbalance = 0;  // t/h: inflow less outflow at a vertex of unknown head
    long double largestHeadImbalance = 0;  // m: a link's loss less its head difference and gain
};

// Solves the network; the result is the same whatever the links' drawn direction and order (to the iterations'
// accuracy). Near zero flow the loss is S·G·√(G² + g0²) with g0 = 1e-4 t/h instead of S·G·|G|, so that a link without
// flow still has a slope: the heads differ from the quadratic law's by less than S·g0²/2.
LinkSolution SolveLinkNetwork(const LinkNetwork& network, int maxIterations);
