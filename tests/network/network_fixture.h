// Test support for the network solver: a scheme, its settings, its design calculation and its network solution.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "../calc/scheme_fixture.h"
#include "calc/calculate_network.h"
#include "network/solve_network.h"

struct NetworkCase {
    Scheme scheme;
    CalcSettings settings;
    CalcState state;

    // Pump at node 1 with an outlet head of 60 m, two-pipe, without consumers, the inlet head computed.
    NetworkCase() {
        settings.outletHead = 60;
        settings.pumpNode = 1;
        settings.schemeKind = SchemeKind::TwoPipe;
    }

    void add(const SegmentEntry& segment) { AddSegment(scheme, segment); }

    // The design calculation; fails the test unless it found the heads.
    void design() {
        ScratchFolder folder;
        CalcHost host;
        CalculateNetwork(scheme, settings, state, host, folder.path(), false);
        ASSERT_FALSE(state.CalcTextFile.empty()) << "the design calculation did not get to the heads";
    }

    NetworkSolution solve(NetworkMode mode, double diameterStep = 0, int maxIterations = 50) const {
        NetworkSolveOptions options;
        options.mode = mode;
        options.heads = DesignPumpHeads(settings, state);
        options.diameterStep = diameterStep;
        options.maxIterations = maxIterations;
        return SolveNetwork(scheme, settings, options);
    }

    // The segment's stored design value.
    double stored(int row, SegmentField field) const { return scheme.segments.floatAt(row, field); }
};

// The resistance of a pipe of the fixture's kind, m per (t/h)², as the design calculation's loss at 1 t/h.
inline long double PipeS(double d, double length, double roughness, double local) {
    const long double J = d * d * 3.6L * 3.14L * 1000;
    const long double v = 4 / J;
    const long double t = roughness != 0 ? 1.14L + 2 * std::log10(1000 * d / roughness) : 0;
    const long double lambda = t != 0 ? 1 / (t * t) : 0;
    return v * v * local / (2 * 9.81L) + v * v * lambda * 1000 / (2 * 9.81L * d) * length / 1000;
}
