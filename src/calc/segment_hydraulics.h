// Hydraulics of the pipe segments: velocity, friction factor, specific and total head loss of each pipe.
#pragma once

#include <string>

#include "calc/calc_context.h"

// What one segment's calculation reads from its record: flows in t/h, diameters and lengths in m, roughness in mm,
// named as the calculation text names them. The return values are used only in a two-pipe scheme.
struct SegmentInput {
    long double gp = 0, go = 0;
    long double dp = 0, do_ = 0;
    long double lp = 0, lo = 0;
    long double zp = 0, zo = 0;
    long double kp = 0, ko = 0;
};

// Unrounded results: velocities in m/s, friction factors, specific losses in mm/m, head losses in m.
// The return pipe's values stay 0 in a one-pipe scheme.
struct SegmentResult {
    long double vp = 0, vo = 0;
    long double lamp = 0, lamo = 0;
    long double Rp = 0, Ro = 0;
    long double dhp = 0, dho = 0;
    long double dh = 0;
};

// The formulas, with the working constants density, g and Pi of `state`. A zero diameter is not guarded
// here (see CheckSegmentInput).
// What the segment's calculation reads from record `row`: flows, diameters, lengths, local-resistance sums and
// roughness of both pipes. Inline: the calculation reads every record twice.
inline SegmentInput ReadSegmentInput(const SegmentTable& segments, int row) {
    auto get = [&](SegmentField field) -> long double { return segments.floatAt(row, field); };
    SegmentInput in;
    in.gp = get(SegmentField::SupplyFlow);
    in.go = get(SegmentField::ReturnFlow);
    in.dp = get(SegmentField::SupplyDiameter);
    in.do_ = get(SegmentField::ReturnDiameter);
    in.lp = get(SegmentField::SupplyLength);
    in.lo = get(SegmentField::ReturnLength);
    in.zp = get(SegmentField::SupplyLocalResistance);
    in.zo = get(SegmentField::ReturnLocalResistance);
    in.kp = get(SegmentField::SupplyRoughness);
    in.ko = get(SegmentField::ReturnRoughness);
    return in;
}

SegmentResult CalculateSegment(const SegmentInput& in, bool twoPipe, const CalcState& state);

// Throws CalcError naming the segment `label` when it cannot be calculated: a zero supply diameter, or in a
// two-pipe scheme a zero return diameter with a non-zero return roughness.
void CheckSegmentInput(const std::string& label, const SegmentInput& in, bool twoPipe);

// Throws CalcError naming the segment when any result is an infinity or not a number.
void CheckSegmentResult(const std::string& label, const SegmentResult& r);

// The segment's block of the calculation text, printing the unrounded values.
void WriteSegmentBlock(CalcText& text, const std::string& label, const SegmentInput& in, const SegmentResult& r,
                       bool twoPipe);

// Every segment in table order: check, calculate, write its block, store the velocities, friction factors, specific
// and head losses of both pipes and the total loss rounded to 3 decimals, and report it to the wait window. Throws
// CalcError at the first segment that cannot be calculated (the segments before it keep their results).
void CalculateSegments(CalcContext& ctx);
