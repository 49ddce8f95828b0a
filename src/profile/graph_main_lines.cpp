// Rebuilding the main lines for the graph without a calculation around it.
#include "profile/graph_main_lines.h"

#include "calc/topology.h"

void RebuildMainLines(Scheme& scheme, const CalcSettings& settings, CalcState& state) {
    CalcHost silent;
    CalcText noText;  // never opened: the tracing writes no text
    CalcContext ctx{scheme, settings, state, silent, noText, {}};
    BuildMainLines(ctx, SegmentPairs(scheme.segments));
}
