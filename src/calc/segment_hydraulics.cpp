// Segment hydraulics: the Prandtl-Nikuradse friction factor, the specific and total head losses and their text.
#include "calc/segment_hydraulics.h"

#include <cmath>

#include "model/number_format.h"
#include "model/text_codec.h"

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

}  // namespace

SegmentResult CalculateSegment(const SegmentInput& in, bool twoPipe, const CalcState& s) {
    SegmentResult r;
    r.vp = Velocity(in.gp, in.dp, s);
    r.lamp = FrictionFactor(in.dp, in.kp);
    r.Rp = r.vp * r.vp * r.lamp * 1000 / (2 * s.g * in.dp);
    r.dhp = HeadLoss(r.vp, in.zp, r.Rp, in.lp, s);
    if (twoPipe) {
        r.vo = Velocity(in.go, in.do_, s);
        r.lamo = FrictionFactor(in.do_, in.ko);
        r.Ro = in.do_ != 0 ? r.vo * r.vo * r.lamo * 1000 / (2 * s.g * in.do_) : 0;
        r.dho = HeadLoss(r.vo, in.zo, r.Ro, in.lo, s);
    }
    r.dh = r.dhp + r.dho;
    return r;
}

void CheckSegmentInput(const std::string& label, const SegmentInput& in, bool twoPipe) {
    if (in.dp == 0)
        throw CalcError("Участок № " + label +
                        ": внутренний диаметр подающего трубопровода равен нулю, расчет невозможен !");
    if (twoPipe && in.do_ == 0 && in.ko != 0)
        throw CalcError("Участок № " + label +
                        ": внутренний диаметр обратного трубопровода равен нулю, расчет невозможен !");
}

void CheckSegmentResult(const std::string& label, const SegmentResult& r) {
    for (long double x : {r.vp, r.vo, r.lamp, r.lamo, r.Rp, r.Ro, r.dhp, r.dho, r.dh}) {
        if (!std::isfinite(x))
            throw CalcError("Участок № " + label +
                            ": потери напора не определены (проверьте расход, диаметр, длину, шероховатость и "
                            "местные сопротивления), расчет невозможен !");
    }
}

namespace {

// Field positions of Shem, looked up once for the whole loop.
struct ShemFields {
    explicit ShemFields(const MemTable& t)
        : n_uch(t.fieldIndex("n_uch")),
          gp(t.fieldIndex("gp")),
          go(t.fieldIndex("go")),
          dp(t.fieldIndex("dp")),
          do_(t.fieldIndex("do")),
          lp(t.fieldIndex("lp")),
          lo(t.fieldIndex("lo")),
          zp(t.fieldIndex("zp")),
          zo(t.fieldIndex("zo")),
          kp(t.fieldIndex("kp")),
          ko(t.fieldIndex("ko")),
          vp(t.fieldIndex("vp")),
          vo(t.fieldIndex("vo")),
          rp(t.fieldIndex("rp")),
          ro(t.fieldIndex("ro")),
          lamp(t.fieldIndex("lamp")),
          lamo(t.fieldIndex("lamo")),
          dhp(t.fieldIndex("dhp")),
          dho(t.fieldIndex("dho")),
          dh(t.fieldIndex("dh")) {}
    int n_uch, gp, go, dp, do_, lp, lo, zp, zo, kp, ko;
    int vp, vo, rp, ro, lamp, lamo, dhp, dho, dh;
};

SegmentInput ReadSegment(const MemTable& shem, int row, const ShemFields& f) {
    auto get = [&](int field) -> long double { return shem.floatAt(row, field); };
    SegmentInput in;
    in.gp = get(f.gp);
    in.go = get(f.go);
    in.dp = get(f.dp);
    in.do_ = get(f.do_);
    in.lp = get(f.lp);
    in.lo = get(f.lo);
    in.zp = get(f.zp);
    in.zo = get(f.zo);
    in.kp = get(f.kp);
    in.ko = get(f.ko);
    return in;
}

void StoreSegment(MemTable& shem, int row, const ShemFields& f, const SegmentResult& r) {
    auto put = [&](int field, long double x) { shem.setFloatAt(row, field, static_cast<double>(RoundDecimals(3, x))); };
    put(f.vp, r.vp);
    put(f.vo, r.vo);
    put(f.lamp, r.lamp);
    put(f.lamo, r.lamo);
    put(f.rp, r.Rp);
    put(f.ro, r.Ro);
    put(f.dhp, r.dhp);
    put(f.dho, r.dho);
    put(f.dh, r.dh);
}

}  // namespace

void CalculateSegments(CalcContext& ctx) {
    MemTable& shem = ctx.scheme.Shem;
    const ShemFields fields(shem);
    const bool twoPipe = ctx.twoPipe();
    for (shem.First(); !shem.Eof(); shem.Next()) {
        const std::string label(TrimBlanks(ValueToText(shem.currentValue(fields.n_uch))));
        const int row = shem.RecNo() - 1;
        const SegmentInput in = ReadSegment(shem, row, fields);
        CheckSegmentInput(label, in, twoPipe);
        const SegmentResult r = CalculateSegment(in, twoPipe, ctx.state);
        CheckSegmentResult(label, r);
        if (ctx.text.isOpen()) WriteSegmentBlock(ctx.text, label, in, r, twoPipe);  // no text, no formatting
        StoreSegment(shem, row, fields, r);
        ctx.host.ShowWaitWindow(0, "Расчет участка: " + label);  // Esc does not stop the calculation
    }
}
