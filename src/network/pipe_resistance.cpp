// Pipe resistances through the design calculation's segment formulas.
#include "network/pipe_resistance.h"

#include <cmath>

#include "model/segment_label.h"

namespace {

const CalcState kConstants;  // density 1000, g 9.81, Pi 3.14

}  // namespace

SegmentInput SegmentPipesAt(const SegmentTable& segments, int row, long double flow) {
    SegmentInput in = ReadSegmentInput(segments, row);
    in.gp = in.go = flow;
    return in;
}

PipeResistances SegmentResistances(const SegmentTable& segments, int row, bool twoPipe) {
    const SegmentInput in = SegmentPipesAt(segments, row, 1);
    // The label is made only for the message of a segment that cannot be calculated.
    if (in.dp == 0 || (twoPipe && in.do_ == 0 && in.ko != 0))
        CheckSegmentInput(SegmentLabelAt(segments, row), in, twoPipe);
    const SegmentResult r = CalculateSegment(in, twoPipe, kConstants);
    if (!std::isfinite(r.dhp) || !std::isfinite(r.dho)) CheckSegmentResult(SegmentLabelAt(segments, row), r);
    return {r.dhp, r.dho};
}

SegmentResult SegmentHydraulicsAt(const SegmentTable& segments, int row, long double supplyFlow, long double returnFlow,
                                  bool twoPipe) {
    SegmentInput in = SegmentPipesAt(segments, row, std::fabs(supplyFlow));
    in.go = std::fabs(returnFlow);
    return CalculateSegment(in, twoPipe, kConstants);
}
