// Segment hydraulics: the Prandtl-Nikuradse friction factor, the specific and total head losses and their text.
#include "calc/segment_hydraulics.h"

#include <cmath>
#include <vector>

#include "base/blocks_worked_ahead.h"
#include "base/text_codec.h"
#include "model/number_format.h"

namespace {

// Mean velocity, m/s: 4 * G / (d^2 * 3.6 * Pi * density), 0 when the diameter is 0.
long double Velocity(long double flow, long double d, const CalcState& s) {
    const long double J = d * d * (3.6L * s.Pi) * s.density;
    return J != 0 ? 4 * flow / J : 0;
}

// Friction factor of a fully rough pipe; 0 without roughness. The diameter is in m, the roughness in mm.
long double FrictionFactor(long double d, long double k) {
    long double a = 0;
    if (k != 0) {
        const long double t = 1.14L + 2 * std::log10(1000 * d / k);
        a = t * t;
    }
    return a != 0 ? 1 / a : 0;
}

// Head loss, m: local losses plus the specific loss (mm/m) over the length.
long double HeadLoss(long double v, long double z, long double R, long double length, const CalcState& s) {
    return v * v * z / (2 * s.g) + R * length / 1000;
}

// The same number, bit for bit (0 and -0 differ; a NaN is never the same).
bool Same(long double a, long double b) {
    return a == b && std::signbit(a) == std::signbit(b);
}

}  // namespace

SegmentResult CalculateSegment(const SegmentInput& in, bool twoPipe, const CalcState& s) {
    SegmentResult r;
    r.vp = Velocity(in.gp, in.dp, s);
    r.lamp = FrictionFactor(in.dp, in.kp);
    r.Rp = r.vp * r.vp * r.lamp * 1000 / (2 * s.g * in.dp);
    r.dhp = HeadLoss(r.vp, in.zp, r.Rp, in.lp, s);
    if (twoPipe) {
        // The return of a closed network mostly carries the supply's flow through the same pipe: the same
        // formulas of the same numbers give the same results, so they are taken over.
        const bool samePipe = Same(in.go, in.gp) && Same(in.do_, in.dp) && Same(in.ko, in.kp) && in.do_ != 0;
        r.vo = samePipe ? r.vp : Velocity(in.go, in.do_, s);
        r.lamo = samePipe ? r.lamp : FrictionFactor(in.do_, in.ko);
        r.Ro = samePipe ? r.Rp : in.do_ != 0 ? r.vo * r.vo * r.lamo * 1000 / (2 * s.g * in.do_) : 0;
        const bool sameLoss = samePipe && Same(in.zo, in.zp) && Same(in.lo, in.lp);
        r.dho = sameLoss ? r.dhp : HeadLoss(r.vo, in.zo, r.Ro, in.lo, s);
    }
    r.dh = r.dhp + r.dho;
    return r;
}

namespace {

// What keeps a segment from being calculated.
enum class InputFault { None, SupplyDiameter, ReturnDiameter };

InputFault FaultOf(const SegmentInput& in, bool twoPipe) {
    if (in.dp == 0) return InputFault::SupplyDiameter;
    if (twoPipe && in.do_ == 0 && in.ko != 0) return InputFault::ReturnDiameter;
    return InputFault::None;
}

bool AllFinite(const SegmentResult& r) {
    for (long double x : {r.vp, r.vo, r.lamp, r.lamo, r.Rp, r.Ro, r.dhp, r.dho, r.dh})
        if (!std::isfinite(x)) return false;
    return true;
}

}  // namespace

void CheckSegmentInput(const std::string& label, const SegmentInput& in, bool twoPipe) {
    switch (FaultOf(in, twoPipe)) {
        case InputFault::SupplyDiameter:
            throw CalcError("Участок № " + label +
                            ": внутренний диаметр подающего трубопровода равен нулю, расчет невозможен !");
        case InputFault::ReturnDiameter:
            throw CalcError("Участок № " + label +
                            ": внутренний диаметр обратного трубопровода равен нулю, расчет невозможен !");
        case InputFault::None:
            break;
    }
}

void CheckSegmentResult(const std::string& label, const SegmentResult& r) {
    if (!AllFinite(r))
        throw CalcError("Участок № " + label +
                        ": потери напора не определены (проверьте расход, диаметр, длину, шероховатость и "
                        "местные сопротивления), расчет невозможен !");
}

namespace {

// A segment's results rounded to 3 decimals as the stored fields hold them: velocities, friction factors, specific
// and head losses of the supply and the return pipe, and the total loss.
struct StoredSegmentResult {
    double vp, vo, lamp, lamo, rp, ro, dhp, dho, dh;
};

// A return value equal to its supply value is rounded once for both.
void RoundPair(long double p, long double o, double& supply, double& back) {
    supply = StoredValue(p);
    back = p == o ? supply : StoredValue(o);  // 0 and -0 both round to 0
}

StoredSegmentResult RoundForStoring(const SegmentResult& r) {
    StoredSegmentResult stored;
    RoundPair(r.vp, r.vo, stored.vp, stored.vo);
    RoundPair(r.lamp, r.lamo, stored.lamp, stored.lamo);
    RoundPair(r.Rp, r.Ro, stored.rp, stored.ro);
    RoundPair(r.dhp, r.dho, stored.dhp, stored.dho);
    stored.dh = StoredValue(r.dh);
    return stored;
}

// The rounded results of every segment into its record.
class SegmentResultWriter {
public:
    explicit SegmentResultWriter(SegmentTable& segments)
        : supplyVelocity_(WriterOf<double>(segments, SegmentField::SupplyVelocity)),
          returnVelocity_(WriterOf<double>(segments, SegmentField::ReturnVelocity)),
          supplyFriction_(WriterOf<double>(segments, SegmentField::SupplyFriction)),
          returnFriction_(WriterOf<double>(segments, SegmentField::ReturnFriction)),
          supplySpecificLoss_(WriterOf<double>(segments, SegmentField::SupplySpecificLoss)),
          returnSpecificLoss_(WriterOf<double>(segments, SegmentField::ReturnSpecificLoss)),
          supplyLoss_(WriterOf<double>(segments, SegmentField::SupplyLoss)),
          returnLoss_(WriterOf<double>(segments, SegmentField::ReturnLoss)),
          totalLoss_(WriterOf<double>(segments, SegmentField::TotalLoss)) {}

    void store(int row, const StoredSegmentResult& r) {
        supplyVelocity_.set(row, r.vp);
        returnVelocity_.set(row, r.vo);
        supplyFriction_.set(row, r.lamp);
        returnFriction_.set(row, r.lamo);
        supplySpecificLoss_.set(row, r.rp);
        returnSpecificLoss_.set(row, r.ro);
        supplyLoss_.set(row, r.dhp);
        returnLoss_.set(row, r.dho);
        totalLoss_.set(row, r.dh);
    }

private:
    ColumnWriter<double> supplyVelocity_, returnVelocity_, supplyFriction_, returnFriction_, supplySpecificLoss_,
        returnSpecificLoss_, supplyLoss_, returnLoss_, totalLoss_;
};

// A segment's results as worked out ahead of the loop that checks, writes and stores them in table order, and
// whether its input and its results pass the checks (the loop reads the record again only when they do not, or for
// the text).
struct WorkedSegment {
    SegmentResult result;
    StoredSegmentResult stored;
    bool inputPasses, resultPasses;
};

// Segments worked out at a time: about a hundred kilobytes of results, below the size from which the C library takes
// every block from the system anew (and the system hands it over page by page, cleared), so that the blocks reuse
// the memory of the blocks before them. A network of up to kOneBlock segments is one block, worked out on the
// calculation's own thread: starting the helper would cost more than it saves.
constexpr int kSegmentsInBlock = 512;
constexpr int kOneBlock = 4096;

// The segment's number as the text and the messages show it: the stored text without its blanks.
std::string_view SegmentLabel(const SegmentTable& segments, int row, std::string& room) {
    if (const std::string* text = segments.storedTextAt(row, SegmentField::Label)) return TrimBlanks(*text);
    room = ValueToText(segments.storedValueAt(row, SegmentField::Label));
    return TrimBlanks(room);
}

}  // namespace

void CalculateSegments(CalcContext& ctx) {
    SegmentTable& segments = ctx.scheme.segments;
    const bool twoPipe = ctx.twoPipe();
    SegmentResultWriter results(segments);
    // The records' hydraulics do not depend on each other: they are worked out ahead, on two threads, while this loop
    // checks, writes and stores them in table order.
    const auto work = [&](int begin, int end, std::vector<WorkedSegment>& worked) {
        for (int row = begin; row < end; ++row) {
            WorkedSegment& w = worked[static_cast<size_t>(row - begin)];
            const SegmentInput in = ReadSegmentInput(segments, row);
            w.result = CalculateSegment(in, twoPipe, ctx.state);
            w.stored = RoundForStoring(w.result);
            w.inputPasses = FaultOf(in, twoPipe) == InputFault::None;
            w.resultPasses = AllFinite(w.result);
        }
    };
    const int rows = segments.RecordCount();
    BlocksWorkedAhead<WorkedSegment> blocks(rows, rows <= kOneBlock ? kOneBlock : kSegmentsInBlock, work);
    static const std::string kWaitPrefix = "Расчет участка: ";
    std::string labelRoom, label, waitText;  // reused: no allocation per segment
    for (int b = 0; b < blocks.blockCount(); ++b) {
        const std::vector<WorkedSegment>& block = blocks.block(b);
        for (size_t i = 0; i < block.size(); ++i) {
            const int row = blocks.blockBegin(b) + static_cast<int>(i);
            const WorkedSegment& worked = block[i];
            label = SegmentLabel(segments, row, labelRoom);
            if (!worked.inputPasses) CheckSegmentInput(label, ReadSegmentInput(segments, row), twoPipe);
            if (!worked.resultPasses) CheckSegmentResult(label, worked.result);
            if (ctx.text.isOpen())
                WriteSegmentBlock(ctx.text, label, ReadSegmentInput(segments, row), worked.result, twoPipe);
            results.store(row, worked.stored);
            waitText.assign(kWaitPrefix).append(label);
            ctx.host.ShowWaitWindow(0, waitText);  // Esc does not stop the calculation
        }
    }
}
