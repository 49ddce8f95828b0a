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
#include "main_line_tree_fixture.h"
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
    void (*summary)(CalcContext&, const SharedLookups&);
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
    [](CalcContext& ctx, const SharedLookups& shared) { WriteHeadsSummary(ctx, shared.tree); }};
inline const CalcSteps kLiteralSteps{"literal", [](CalcContext& ctx, SharedLookups&) { literal::BuildMainLines(ctx); },
                                     [](CalcContext& ctx, const SharedLookups&) { literal::DistributeFlows(ctx); },
                                     [](CalcContext& ctx, const SharedLookups&) { literal::CalculateHeads(ctx); },
                                     [](CalcContext& ctx, const SharedLookups&) { literal::WriteHeadsSummary(ctx); }};

inline std::ostream& operator<<(std::ostream& out, const CalcSteps& steps) {
    return out << steps.name;
}
inline std::string StepsName(const testing::TestParamInfo<CalcSteps>& info) {
    return info.param.name;
}
