// The resistance of a segment's pipes, S of the loss S·G·|G| (G in t/h), and a pipe's hydraulics at a given flow,
// both from the design calculation's own formulas.
#pragma once

#include <string>

#include "calc/segment_hydraulics.h"
#include "model/scheme_table.h"

// What a segment's calculation reads from record `row`, with both flows set to `flow`.
SegmentInput SegmentPipesAt(const SegmentTable& segments, int row, long double flow);

struct PipeResistances {
    long double supply = 0, back = 0;  // m per (t/h)²; 0 for a pipe without any resistance
};

// The losses at 1 t/h. The return pipe's is 0 in a one-pipe scheme. Throws CalcError naming the segment when it
// cannot be calculated (as the design calculation refuses it).
PipeResistances SegmentResistances(const SegmentTable& segments, int row, bool twoPipe);

// Velocity (m/s), specific loss (mm/m) and loss (m) of the supply and return pipe of record `row` at the flows' sizes,
// exactly as the design calculation computes them unrounded.
SegmentResult SegmentHydraulicsAt(const SegmentTable& segments, int row, long double supplyFlow, long double returnFlow,
                                  bool twoPipe);
