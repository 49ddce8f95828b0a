// Test support: one scheme with its settings, state and captured text, and the two ways to run the topology,
// flow and head steps (the calculation's own and the plain oracle), so that one test can check both.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "calc/calc_context.h"
#include "calc/node_heads.h"
#include "calc/topology.h"
#include "literal_calc.h"
#include "text_capture.h"

struct CalcRun {
    Scheme scheme;
    CalcSettings settings;
    CalcState state;
    CalcHost host;
    TextCapture capture;

    CalcContext ctx() { return CalcContext{scheme, settings, state, host, capture.text, {}}; }
};

// What the driver looks up once for the steps that walk the network; the plain steps look up nothing.
struct SharedLookups {
    std::optional<SegmentPairs> pairs;
    MainLineTree tree;
};

struct CalcSteps {
    const char* name;
    void (*build)(CalcContext&, SharedLookups&);
    void (*flows)(CalcContext&, const SharedLookups&);
    void (*heads)(CalcContext&, const SharedLookups&);
    void (*summary)(CalcContext&);
};

// The calculation's steps as the driver runs them: the segments' pairs read once, the tree made by the tracing.
inline const CalcSteps kIndexedSteps{
    "indexed",
    [](CalcContext& ctx, SharedLookups& shared) {
        shared.pairs.emplace(ctx.scheme.segments);
        shared.tree = BuildMainLines(ctx, *shared.pairs);
    },
    [](CalcContext& ctx, const SharedLookups& shared) { DistributeFlows(ctx, *shared.pairs, shared.tree); },
    [](CalcContext& ctx, const SharedLookups& shared) { CalculateHeads(ctx, *shared.pairs, shared.tree); },
    WriteHeadsSummary};
inline const CalcSteps kLiteralSteps{"literal", [](CalcContext& ctx, SharedLookups&) { literal::BuildMainLines(ctx); },
                                     [](CalcContext& ctx, const SharedLookups&) { literal::DistributeFlows(ctx); },
                                     [](CalcContext& ctx, const SharedLookups&) { literal::CalculateHeads(ctx); },
                                     literal::WriteHeadsSummary};

// The tree of any main lines, made plainly, for main lines a test puts in place of the traced ones: each line
// shares the steps of the longest beginning it has in common with an earlier line, short of its own last node.
inline MainLineTree TreeOfLines(const std::vector<MainLine>& lines, const SegmentPairs& pairs) {
    MainLineTree tree;
    std::vector<std::vector<int>> steps(lines.size());  // the step of every node of every line
    for (size_t j = 0; j < lines.size(); ++j) {
        const MainLine& line = lines[j];
        size_t shared = 0, from = 0;
        for (size_t k = 0; k < j; ++k) {
            size_t n = 0;
            while (n + 1 < line.size() && n < lines[k].size() && line[n] == lines[k][n]) ++n;
            if (n > shared) shared = n, from = k;
        }
        if (shared > 0) steps[j].assign(steps[from].begin(), steps[from].begin() + static_cast<long>(shared));
        for (size_t t = shared; t < line.size(); ++t) {
            const int previous = t > 0 ? steps[j][t - 1] : -1;
            const int segment = t > 0 ? pairs.firstJoining(line[t - 1], line[t]) : -1;
            steps[j].push_back(tree.addStep(line[t], previous, static_cast<int>(t), static_cast<int>(j), segment));
        }
    }
    return tree;
}

inline std::ostream& operator<<(std::ostream& out, const CalcSteps& steps) {
    return out << steps.name;
}
inline std::string StepsName(const testing::TestParamInfo<CalcSteps>& info) {
    return info.param.name;
}
