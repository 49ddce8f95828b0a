// Sizing of the consumers' throttling diaphragms and elevators, with the explanation in the calculation text.
#include "calc/consumers.h"

#include <cmath>
#include <string>

#include "base/text_codec.h"
#include "calc/heat.h"
#include "model/number_format.h"
#include "model/scheme_codes.h"

namespace {

// x^0.25 through two square roots: the same value as the power, at a fraction of its cost.
long double FourthRoot(long double x) {
    return std::sqrt(std::sqrt(x));
}

// The working values of one consumer (extended precision), all 0 at its start, and the way its sizing went. The
// values are named as the formulas of the calculation text name them.
struct ConsumerWork {
    int32_t node = 0;
    std::string name;
    Connection connection = Connection::Direct;
    long double gi = 0, ha = 0, ui = 0;
    long double hr = 0;      // available head, m
    long double dn = 0;      // throttled head, m
    long double excess = 0;  // excess head of an elevator, m
    long double hp = 0, dot = 0, dg = 0, ds = 0, Q = 0;
    long double firstNozzle = 0;  // elevator: the nozzle as first sized, before a large surplus resizes it
    bool hpEqualsHr = false;      // elevator: hr and hp agree to 3 decimals
    ConsumerOutcome outcome = ConsumerOutcome::Sized;
    std::string problem;  // why the consumer cannot be calculated; empty when it can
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
    w.outcome = ConsumerOutcome::ExcessThrottled;
    w.ds = OwnNozzle(w);
    w.dot = Diaphragm(w, w.excess);
}

void WriteInputData(CalcText& text, const ConsumerWork& w) {
    text.CalcTextLine("");
    text.CalcTextLine("Расчет потребителя " + w.name);
    text.CalcTextLine("--------------------------------");
    text.CalcTextLine("Исходные данные: ");
    text.CalcTextLine("Потребитель подключен к узлу -  " + std::to_string(w.node));
    text.CalcTextLine("Схема присоединения потребителя к сети -  " + ConnectionKindText(w.connection));
    text.CalcTextLine("Расход сетевой воды через устройство  Gi=" + F3(w.gi) + " (т/час)");
    text.CalcTextLine("Сопротивление потребителя  ha=" + F3(w.ha) + " (м)");
    text.CalcTextLine("Располагаемый напор перед потребителем  hr=" + F3(w.hr) + " (м)");
    if (w.connection == Connection::Elevator) text.CalcTextLine("Коэф. смешения  ui=" + F3(w.ui));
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
    if (w.outcome == ConsumerOutcome::ExcessThrottled) {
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
    if (w.outcome == ConsumerOutcome::NoDeviceNeeded) {
        WriteNoDiaphragm(text);
    } else if (w.connection == Connection::Direct) {
        WriteDirect(text, w);
    } else if (w.connection == Connection::Elevator) {
        WriteElevator(text, w);
    }
    if (!w.problem.empty()) text.CalcTextLine("Потребитель не может быть рассчитан: " + w.problem + ".");
}

// The results of every consumer: rounded to 3 decimals as stored fields hold them, the heat to 9.
class ConsumerResultWriter {
public:
    explicit ConsumerResultWriter(ConsumerTable& t)
        : table_(t),
          orifice_(WriterOf<double>(t, ConsumerField::OrificeDiameter)),
          elevatorMinHead_(WriterOf<double>(t, ConsumerField::ElevatorMinHead)),
          throat_(WriterOf<double>(t, ConsumerField::ThroatDiameter)),
          nozzle_(WriterOf<double>(t, ConsumerField::NozzleDiameter)),
          availableHead_(WriterOf<double>(t, ConsumerField::AvailableHead)),
          throttledHead_(WriterOf<double>(t, ConsumerField::ThrottledHead)),
          excessHead_(WriterOf<double>(t, ConsumerField::ExcessHead)),
          heat_(WriterOf<double>(t, ConsumerField::Heat)) {}

    // A consumer's results start from nothing.
    void clear(int row) {
        for (ColumnWriter<double>* field :
             {&orifice_, &elevatorMinHead_, &throat_, &nozzle_, &throttledHead_, &excessHead_, &heat_})
            field->set(row, 0);
        setOutcome(row, ConsumerOutcome::Sized);
    }

    void store(int row, const ConsumerWork& w) {
        orifice_.set(row, StoredValue(w.dot));
        elevatorMinHead_.set(row, StoredValue(w.hp));
        throat_.set(row, StoredValue(w.dg));
        nozzle_.set(row, StoredValue(w.ds));
        availableHead_.set(row, StoredValue(w.hr));
        throttledHead_.set(row, StoredValue(w.dn));
        excessHead_.set(row, StoredValue(w.excess));
        if (w.outcome != ConsumerOutcome::Sized) setOutcome(row, w.outcome);  // Sized is there since clear()
        heat_.set(row, static_cast<double>(w.Q));
    }

private:
    void setOutcome(int row, ConsumerOutcome outcome) {
        const std::string wanted = CodeOf(outcome);
        const Value stored = table_.storedValueAt(row, ConsumerField::Outcome);
        // The mark most often holds what it is to hold already: the write would change nothing.
        if (const auto* text = std::get_if<std::string>(&stored); text != nullptr && *text == wanted) return;
        table_.setValueAt(row, ConsumerField::Outcome, Value{wanted});
    }

    ConsumerTable& table_;
    ColumnWriter<double> orifice_, elevatorMinHead_, throat_, nozzle_, availableHead_, throttledHead_, excessHead_,
        heat_;
};

// The consumer's input into `w`, every working value 0 again; the room of the name is kept for the next one.
void ReadConsumer(const ConsumerTable& t, int row, ConsumerWork& w) {
    std::string name = std::move(w.name);
    w = ConsumerWork{};
    const std::string* stored = t.storedTextAt(row, ConsumerField::Name);
    if (stored != nullptr)
        name = TrimBlanks(*stored);
    else
        name = TrimBlanks(ValueToText(t.storedValueAt(row, ConsumerField::Name)));
    w.name = std::move(name);
    w.node = t.integerAt(row, ConsumerField::Node);
    w.connection = ConnectionOf(t.integerAt(row, ConsumerField::Connection));
    w.gi = t.floatAt(row, ConsumerField::Flow);
    w.ha = t.floatAt(row, ConsumerField::Resistance);
    w.ui = t.floatAt(row, ConsumerField::MixingRatio);
    w.hr = t.floatAt(row, ConsumerField::AvailableHead);
}

void CalculateConsumer(CalcContext& ctx, ConsumerWork& w) {
    if (w.hr < w.ha) {
        w.outcome = ConsumerOutcome::NoDeviceNeeded;  // no throttling device, for an elevator either
    } else if (w.connection == Connection::Direct) {
        SizeDirect(w);
    } else if (w.connection == Connection::Elevator) {
        SizeElevator(w);
    }
    if (ctx.text.isOpen()) WriteConsumerBlock(ctx.text, w);  // no text, no formatting
    if (!w.problem.empty()) {
        ctx.state.summary.AddLine("Потребитель " + w.name + " (узел " + std::to_string(w.node) +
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

    ConsumerTable& t = ctx.scheme.consumers;
    ConsumerResultWriter results(t);
    static const std::string kWaitPrefix = "Расчет потребителя: ";
    std::string waitText;  // reused with the work: no allocation per consumer
    ConsumerWork w;
    for (int row = 0; row < t.RecordCount(); ++row) {
        ReadConsumer(t, row, w);
        results.clear(row);
        waitText.assign(kWaitPrefix).append(w.name);
        ctx.host.ShowWaitWindow(0, waitText);
        CalculateConsumer(ctx, w);
        results.store(row, w);
    }
}
