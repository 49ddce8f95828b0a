// Sizing of the consumers' throttling diaphragms and elevators, with the explanation in the calculation text.
#include "calc/consumers.h"

#include <cmath>
#include <string>

#include "calc/heat.h"
#include "model/number_format.h"
#include "model/scheme_tables.h"

namespace {

std::string F3(long double x) {
    return FormatNumber(3, 0, x);
}

// Field positions of Abonent, looked up once for the whole loop.
struct AbonentFields {
    int uz, potreb, priznak, gi, ha, ui, dot, hp, dg, ds, napor_r, napor_d, napor_i, prim, Qi;

    explicit AbonentFields(MemTable& t)
        : uz(t.FieldByName("uz").index()),
          potreb(t.FieldByName("potreb").index()),
          priznak(t.FieldByName("priznak").index()),
          gi(t.FieldByName("gi").index()),
          ha(t.FieldByName("ha").index()),
          ui(t.FieldByName("ui").index()),
          dot(t.FieldByName("dot").index()),
          hp(t.FieldByName("hp").index()),
          dg(t.FieldByName("dg").index()),
          ds(t.FieldByName("ds").index()),
          napor_r(t.FieldByName("napor_r").index()),
          napor_d(t.FieldByName("napor_d").index()),
          napor_i(t.FieldByName("napor_i").index()),
          prim(t.FieldByName("prim").index()),
          Qi(t.FieldByName("Qi").index()) {}
};

// The working values of one consumer (extended precision), all 0 at its start.
struct ConsumerWork {
    int32_t uz = 0;
    std::string name;
    int priznak = 0;
    long double gi = 0, ha = 0, ui = 0;
    long double hr = 0;      // available head, m
    long double dn = 0;      // throttled head, m
    long double excess = 0;  // excess head of an elevator, m
    long double hp = 0, dot = 0, dg = 0, ds = 0, Q = 0;
    char prim = 0;        // outcome code, 0 for none
    std::string problem;  // why the consumer cannot be calculated; empty when it can
};

// A device value that came out non-finite (a negative resistance or head, say) is kept at 0, and the consumer
// is reported as not calculable with the first such reason.
long double Checked(ConsumerWork& w, long double value, const std::string& what) {
    if (std::isfinite(value)) return value;
    if (w.problem.empty()) w.problem = "не удается вычислить " + what + " (проверьте исходные данные потребителя)";
    return 0;
}

void ClearResults(MemTable& t, const AbonentFields& f) {
    t.Edit();
    for (int field : {f.dot, f.hp, f.dg, f.ds, f.napor_d, f.napor_i, f.Qi}) t.FieldAt(field).setFloat(0);
    t.FieldAt(f.prim).setString("");
    t.Post();
}

void WriteInputData(CalcText& text, const ConsumerWork& w) {
    text.CalcTextLine("");
    text.CalcTextLine("Расчет потребителя " + w.name);
    text.CalcTextLine("--------------------------------");
    text.CalcTextLine("Исходные данные: ");
    text.CalcTextLine("Потребитель подключен к узлу -  " + std::to_string(w.uz));
    text.CalcTextLine("Схема присоединения потребителя к сети -  " + ConnectionKindText(w.priznak));
    text.CalcTextLine("Расход сетевой воды через устройство  Gi=" + F3(w.gi) + " (т/час)");
    text.CalcTextLine("Сопротивление потребителя  ha=" + F3(w.ha) + " (м)");
    text.CalcTextLine("Располагаемый напор перед потребителем  hr=" + F3(w.hr) + " (м)");
    if (w.priznak == 1) text.CalcTextLine("Коэф. смешения  ui=" + F3(w.ui));
}

void WriteNoDiaphragm(CalcText& text) {
    text.CalcTextLine("Так как избыточного напора нет, то диафрагма не требуется.");
}

// Nozzle for the elevator's own need, used when hr equals hp and again for a large surplus.
void SizeOwnNozzle(CalcText& text, ConsumerWork& w) {
    const long double mix = 1 + w.ui;
    w.ds = (w.ha == 0 || mix == 0) ? 0 : 8.5L * std::pow(w.gi * w.gi / (mix * mix * w.ha), 0.25L);
    w.ds = Checked(w, w.ds, "диаметр сопла элеватора ds");
    text.CalcTextLine("Диаметр сопла элеватора", "ds=8.5* ( gi^2/((1+ui)^2 * ha))^0.25=" + F3(w.ds) + " (мм)");
}

void SizeDirect(CalcText& text, ConsumerWork& w) {
    w.dn = RoundDecimals(3, w.hr - w.ha);
    text.CalcTextLine("Дросселируемый напор ", "(hr-ha)=" + F3(w.dn) + " (м)");
    if (w.dn == 0) {
        w.dot = 0;
        WriteNoDiaphragm(text);
        return;
    }
    w.dot = Checked(w, 10 * std::pow(w.gi, 0.5L) / std::pow(w.dn, 0.25L), "диаметр отверстия диафрагмы dot");
    text.CalcTextLine("Диаметр отверстия дроссельной диафрагмы", "dot=10*(gi^0.5/(hr-ha)^0.25)=" + F3(w.dot) + " (мм)");
}

// The surplus test hr/hp > 2 and, when it holds, the extra diaphragm that takes the excess head.
void ThrottleLargeSurplus(CalcText& text, ConsumerWork& w) {
    if (w.hp == 0) {
        if (w.problem.empty())
            w.problem =
                "минимально необходимый напор элеватора hp равен 0 (ha=0 или ui=-1), отношение hr/hp не определено";
        return;
    }
    if (!(w.hr / w.hp > 2)) return;
    w.excess = w.hr - w.hp;
    text.CalcTextLine("У потребителя большой располагаемый напор (HR/HP>2) !",
                      "Избыточный напор (HR-HP) = " + F3(w.excess) + " (м)");
    text.CalcTextLine("Его следует погасить дросселирующей шайбой !");
    w.prim = '2';
    SizeOwnNozzle(text, w);
    w.dot = w.excess == 0 ? 0 : 10 * std::pow(w.gi, 0.5L) / std::pow(w.excess, 0.25L);
    w.dot = Checked(w, w.dot, "диаметр отверстия диафрагмы dot");
    text.CalcTextLine("Диаметр отверстия дроссельной диафрагмы", "dot=10*(gi^0.5/(hr-ha)^0.25)=" + F3(w.dot) + " (мм)");
}

void SizeElevator(CalcText& text, ConsumerWork& w) {
    const long double mix = 1 + w.ui;
    w.hp = mix * mix * 1.4L * w.ha;
    text.CalcTextLine("Минимально необходимый располагаемый напор для нормальной работы элеватора",
                      "hp=1.4*ha*(1+ui)^2=" + F3(w.hp) + " (м)");
    w.dn = w.hr - w.hp;
    if (w.dn < 0) w.dn = w.hr;
    text.CalcTextLine("Дросселируемый напор = " + F3(w.dn) + " (м)");

    w.dg = w.ha == 0 ? 0 : 8.5L * std::pow(w.gi * w.gi * mix * mix / w.ha, 0.25L);
    w.dg = Checked(w, w.dg, "диаметр горловины элеватора dg");
    text.CalcTextLine("Диаметр горловины камеры смешения элеватора",
                      "dg=8.5* ( gi^2* (1+ui)^2 /ha )^0.25=" + F3(w.dg) + " (мм)");

    if (RoundDecimals(3, w.hr) == RoundDecimals(3, w.hp)) {
        text.CalcTextLine("Минимально необходимый располагаемый напор для нормальной работы элеватора hp равен",
                          "располагаемому напору перед потребителем hr.");
        SizeOwnNozzle(text, w);
    } else {
        text.CalcTextLine("Минимально необходимый располагаемый напор для нормальной работы элеватора hp не равен",
                          "располагаемому напору перед потребителем hr.");
        w.ds = w.hr == 0 ? 0 : 9.6L * std::pow(w.gi * w.gi / w.hr, 0.25L);
        w.ds = Checked(w, w.ds, "диаметр сопла элеватора ds");
        text.CalcTextLine("Диаметр сопла элеватора", "ds=9.6* ( gi^2/hr)^0.25=" + F3(w.ds) + " (мм)");
    }
    ThrottleLargeSurplus(text, w);
}

void StoreResults(MemTable& t, const AbonentFields& f, const ConsumerWork& w) {
    t.Edit();
    t.FieldAt(f.dot).setFloat(static_cast<double>(RoundDecimals(3, w.dot)));
    t.FieldAt(f.hp).setFloat(static_cast<double>(RoundDecimals(3, w.hp)));
    t.FieldAt(f.dg).setFloat(static_cast<double>(RoundDecimals(3, w.dg)));
    t.FieldAt(f.ds).setFloat(static_cast<double>(RoundDecimals(3, w.ds)));
    t.FieldAt(f.napor_r).setFloat(static_cast<double>(RoundDecimals(3, w.hr)));
    t.FieldAt(f.napor_d).setFloat(static_cast<double>(RoundDecimals(3, w.dn)));
    t.FieldAt(f.napor_i).setFloat(static_cast<double>(RoundDecimals(3, w.excess)));
    t.FieldAt(f.prim).setString(w.prim != 0 ? std::string(1, w.prim) : std::string());
    t.FieldAt(f.Qi).setFloat(static_cast<double>(w.Q));
    t.Post();
}

ConsumerWork ReadConsumer(MemTable& t, const AbonentFields& f) {
    ConsumerWork w;
    w.uz = t.FieldAt(f.uz).asInteger();
    w.name = TrimBlanks(t.FieldAt(f.potreb).asString());
    w.priznak = t.FieldAt(f.priznak).asInteger();
    w.gi = t.FieldAt(f.gi).asFloat();
    w.ha = t.FieldAt(f.ha).asFloat();
    w.ui = t.FieldAt(f.ui).asFloat();
    w.hr = t.FieldAt(f.napor_r).asFloat();
    return w;
}

void CalculateConsumer(CalcContext& ctx, MemTable& t, const AbonentFields& f) {
    CalcText& text = ctx.text;
    ConsumerWork w = ReadConsumer(t, f);
    ClearResults(t, f);
    ctx.host.ShowWaitWindow(0, "Расчет потребителя: " + w.name);
    WriteInputData(text, w);

    if (w.hr < w.ha) {
        w.prim = '3';
        WriteNoDiaphragm(text);
    } else if (w.priznak == 0) {
        SizeDirect(text, w);
    } else if (w.priznak == 1) {
        SizeElevator(text, w);
    }
    if (!w.problem.empty()) {
        text.CalcTextLine("Потребитель не может быть рассчитан: " + w.problem + ".");
        ctx.state.summary.AddRasLine("Потребитель " + w.name + " (узел " + std::to_string(w.uz) +
                                         ") не может быть рассчитан: " + w.problem + " !",
                                     true);
    }
    w.Q = ConsumerHeat(ctx, w.gi);
    StoreResults(t, f, w);
}

}  // namespace

void CalculateConsumers(CalcContext& ctx) {
    CalcText& text = ctx.text;
    text.CalcTextLine("");
    text.CalcTextLine("          Расчет потребителей");
    text.CalcTextLine("          ===================");
    CalculateEnthalpy(ctx);

    MemTable& t = ctx.scheme.Abonent;
    const AbonentFields fields(t);
    for (t.First(); !t.Eof(); t.Next()) CalculateConsumer(ctx, t, fields);
}
