// Sizing of the consumers' throttling diaphragms and elevators, with the explanation in the calculation text.
#include "calc/consumers.h"

#include <cmath>
#include <string>

#include "calc/heat.h"
#include "model/number_format.h"
#include "model/scheme_tables.h"
#include "model/text_codec.h"

namespace {

// x^0.25 through two square roots: the same value as the power, at a fraction of its cost.
long double FourthRoot(long double x) {
    return std::sqrt(std::sqrt(x));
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

// The working values of one consumer (extended precision), all 0 at its start, and the way its sizing went.
struct ConsumerWork {
    int32_t uz = 0;
    std::string name;
    int priznak = 0;
    long double gi = 0, ha = 0, ui = 0;
    long double hr = 0;      // available head, m
    long double dn = 0;      // throttled head, m
    long double excess = 0;  // excess head of an elevator, m
    long double hp = 0, dot = 0, dg = 0, ds = 0, Q = 0;
    long double firstNozzle = 0;  // elevator: the nozzle as first sized, before a large surplus resizes it
    bool hpEqualsHr = false;      // elevator: hr and hp agree to 3 decimals
    char prim = 0;                // outcome code, 0 for none
    std::string problem;          // why the consumer cannot be calculated; empty when it can
};

// A device value that came out non-finite (a negative resistance or head, say) is kept at 0, and the consumer
// is reported as not calculable with the first such reason.
long double Checked(ConsumerWork& w, long double value, const char* what) {
    if (std::isfinite(value)) return value;
    if (w.problem.empty())
        w.problem = std::string("не удается вычислить ") + what + " (проверьте исходные данные потребителя)";
    return 0;
}

// Nozzle for the elevator's own need (used when hr equals hp and for a large surplus), mm.
long double OwnNozzle(ConsumerWork& w) {
    const long double mix = 1 + w.ui;
    if (w.ha == 0 || mix == 0) return 0;
    return Checked(w, 8.5L * FourthRoot(w.gi * w.gi / (mix * mix * w.ha)), "диаметр сопла элеватора ds");
}

// Diaphragm orifice that throttles `head` (m), mm.
long double Diaphragm(ConsumerWork& w, long double head) {
    if (head == 0) return 0;
    return Checked(w, 10 * std::sqrt(w.gi) / FourthRoot(head), "диаметр отверстия диафрагмы dot");
}

void SizeDirect(ConsumerWork& w) {
    w.dn = RoundDecimals(3, w.hr - w.ha);
    w.dot = Diaphragm(w, w.dn);
}

void SizeElevator(ConsumerWork& w) {
    const long double mix = 1 + w.ui;
    w.hp = mix * mix * 1.4L * w.ha;
    w.dn = w.hr - w.hp;
    if (w.dn < 0) w.dn = w.hr;
    if (w.ha != 0)
        w.dg = Checked(w, 8.5L * FourthRoot(w.gi * w.gi * mix * mix / w.ha), "диаметр горловины элеватора dg");

    w.hpEqualsHr = RoundDecimals(3, w.hr) == RoundDecimals(3, w.hp);
    if (w.hpEqualsHr) {
        w.ds = OwnNozzle(w);
    } else if (w.hr != 0) {
        w.ds = Checked(w, 9.6L * FourthRoot(w.gi * w.gi / w.hr), "диаметр сопла элеватора ds");
    }
    w.firstNozzle = w.ds;

    // A large surplus (hr/hp > 2) goes to an extra diaphragm, and the nozzle serves the elevator's own need.
    if (w.hp == 0) {
        if (w.problem.empty())
            w.problem =
                "минимально необходимый напор элеватора hp равен 0 (ha=0 или ui=-1), отношение hr/hp не определено";
        return;
    }
    if (!(w.hr / w.hp > 2)) return;
    w.excess = w.hr - w.hp;
    w.prim = '2';
    w.ds = OwnNozzle(w);
    w.dot = Diaphragm(w, w.excess);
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

void WriteDiaphragm(CalcText& text, long double dot) {
    text.CalcTextLine("Диаметр отверстия дроссельной диафрагмы", "dot=10*(gi^0.5/(hr-ha)^0.25)=" + F3(dot) + " (мм)");
}

void WriteOwnNozzle(CalcText& text, long double ds) {
    text.CalcTextLine("Диаметр сопла элеватора", "ds=8.5* ( gi^2/((1+ui)^2 * ha))^0.25=" + F3(ds) + " (мм)");
}

void WriteDirect(CalcText& text, const ConsumerWork& w) {
    text.CalcTextLine("Дросселируемый напор ", "(hr-ha)=" + F3(w.dn) + " (м)");
    if (w.dn == 0) {
        WriteNoDiaphragm(text);
    } else {
        WriteDiaphragm(text, w.dot);
    }
}

void WriteElevator(CalcText& text, const ConsumerWork& w) {
    text.CalcTextLine("Минимально необходимый располагаемый напор для нормальной работы элеватора",
                      "hp=1.4*ha*(1+ui)^2=" + F3(w.hp) + " (м)");
    text.CalcTextLine("Дросселируемый напор = " + F3(w.dn) + " (м)");
    text.CalcTextLine("Диаметр горловины камеры смешения элеватора",
                      "dg=8.5* ( gi^2* (1+ui)^2 /ha )^0.25=" + F3(w.dg) + " (мм)");
    if (w.hpEqualsHr) {
        text.CalcTextLine("Минимально необходимый располагаемый напор для нормальной работы элеватора hp равен",
                          "располагаемому напору перед потребителем hr.");
        WriteOwnNozzle(text, w.firstNozzle);
    } else {
        text.CalcTextLine("Минимально необходимый располагаемый напор для нормальной работы элеватора hp не равен",
                          "располагаемому напору перед потребителем hr.");
        text.CalcTextLine("Диаметр сопла элеватора", "ds=9.6* ( gi^2/hr)^0.25=" + F3(w.firstNozzle) + " (мм)");
    }
    if (w.prim == '2') {
        text.CalcTextLine("У потребителя большой располагаемый напор (HR/HP>2) !",
                          "Избыточный напор (HR-HP) = " + F3(w.excess) + " (м)");
        text.CalcTextLine("Его следует погасить дросселирующей шайбой !");
        WriteOwnNozzle(text, w.ds);
        WriteDiaphragm(text, w.dot);
    }
}

// The consumer's block of the calculation text, up to its heat, from the working values.
void WriteConsumerBlock(CalcText& text, const ConsumerWork& w) {
    WriteInputData(text, w);
    if (w.prim == '3') {
        WriteNoDiaphragm(text);
    } else if (w.priznak == 0) {
        WriteDirect(text, w);
    } else if (w.priznak == 1) {
        WriteElevator(text, w);
    }
    if (!w.problem.empty()) text.CalcTextLine("Потребитель не может быть рассчитан: " + w.problem + ".");
}

// The results of every consumer: rounded to 3 decimals as stored fields hold them, the heat to 9.
class ConsumerResultWriter {
public:
    ConsumerResultWriter(MemTable& t, const AbonentFields& f)
        : table_(t),
          prim_(f.prim),
          dot_(t, f.dot),
          hp_(t, f.hp),
          dg_(t, f.dg),
          ds_(t, f.ds),
          naporR_(t, f.napor_r),
          naporD_(t, f.napor_d),
          naporI_(t, f.napor_i),
          Qi_(t, f.Qi) {}

    // A consumer's results start from nothing.
    void clear(int row) {
        for (ColumnWriter<double>* field : {&dot_, &hp_, &dg_, &ds_, &naporD_, &naporI_, &Qi_}) field->set(row, 0);
        setPrim(row, 0);
    }

    void store(int row, const ConsumerWork& w) {
        dot_.set(row, StoredValue(w.dot));
        hp_.set(row, StoredValue(w.hp));
        dg_.set(row, StoredValue(w.dg));
        ds_.set(row, StoredValue(w.ds));
        naporR_.set(row, StoredValue(w.hr));
        naporD_.set(row, StoredValue(w.dn));
        naporI_.set(row, StoredValue(w.excess));
        if (w.prim != 0) setPrim(row, w.prim);  // none is there since clear()
        Qi_.set(row, static_cast<double>(w.Q));
    }

private:
    void setPrim(int row, char prim) {
        const std::string wanted = prim != 0 ? std::string(1, prim) : std::string();
        const Value stored = table_.storedValueAt(row, prim_);
        // The mark most often holds what it is to hold already: the write would change nothing.
        if (const auto* text = std::get_if<std::string>(&stored); text != nullptr && *text == wanted) return;
        table_.setValueAt(row, prim_, Value{wanted});
    }

    MemTable& table_;
    int prim_;
    ColumnWriter<double> dot_, hp_, dg_, ds_, naporR_, naporD_, naporI_, Qi_;
};

// The consumer's input into `w`, every working value 0 again; the room of the name is kept for the next one.
void ReadConsumer(const MemTable& t, int row, const AbonentFields& f, ConsumerWork& w) {
    std::string name = std::move(w.name);
    w = ConsumerWork{};
    const std::string* stored = t.storedTextAt(row, f.potreb);
    if (stored != nullptr)
        name = TrimBlanks(*stored);
    else
        name = TrimBlanks(ValueToText(t.storedValueAt(row, f.potreb)));
    w.name = std::move(name);
    w.uz = t.integerAt(row, f.uz);
    w.priznak = t.integerAt(row, f.priznak);
    w.gi = t.floatAt(row, f.gi);
    w.ha = t.floatAt(row, f.ha);
    w.ui = t.floatAt(row, f.ui);
    w.hr = t.floatAt(row, f.napor_r);
}

void CalculateConsumer(CalcContext& ctx, ConsumerWork& w) {
    if (w.hr < w.ha) {
        w.prim = '3';  // no throttling device, for an elevator either
    } else if (w.priznak == 0) {
        SizeDirect(w);
    } else if (w.priznak == 1) {
        SizeElevator(w);
    }
    if (ctx.text.isOpen()) WriteConsumerBlock(ctx.text, w);  // no text, no formatting
    if (!w.problem.empty()) {
        ctx.state.summary.AddLine("Потребитель " + w.name + " (узел " + std::to_string(w.uz) +
                                      ") не может быть рассчитан: " + w.problem + " !",
                                  true);
    }
    w.Q = ConsumerHeat(ctx, w.gi);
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
    ConsumerResultWriter results(t, fields);
    static const std::string kWaitPrefix = "Расчет потребителя: ";
    std::string waitText;  // reused with the work: no allocation per consumer
    ConsumerWork w;
    for (int row = 0; row < t.RecordCount(); ++row) {
        ReadConsumer(t, row, fields, w);
        results.clear(row);
        waitText.assign(kWaitPrefix).append(w.name);
        ctx.host.ShowWaitWindow(0, waitText);
        CalculateConsumer(ctx, w);
        results.store(row, w);
    }
}
