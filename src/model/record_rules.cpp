// The checks of an entered segment, consumer and device.
#include "model/record_rules.h"

#include "base/text_codec.h"

namespace {

// Collects the problems of one record in the order the checks are made.
template <typename F>
class ProblemList {
public:
    // Appends only when `fails` is true, with `clash` left false, so the list keeps the order in
    // which the checks are called.
    void add(bool fails, F field, std::string message) {
        if (fails) problems_.push_back({field, std::move(message)});
    }
    // The clash with another record: "<who> уже существует !", or where in the file the other one stands.
    void clash(const Clash& c, F field, std::string_view who) {
        // No clash adds nothing, so the default Clash{} of the record functions costs no problem.
        if (c.with == Clash::With::Nothing) return;
        // A scheme clash reads "<who> уже существует !"; Clash::AtLine(7) with "Такой Потребитель"
        // reads "Такой Потребитель уже есть в строке 7 файла !".
        const std::string where = c.with == Clash::With::Scheme
                                      ? " уже существует !"
                                      : " уже есть в строке " + std::to_string(c.line) + " файла !";
        // Marked as a clash so that an editor leaves the focus where it is.
        problems_.push_back({field, std::string(who) + where, true});
    }
    // Moves the problems out, so it is called once, after the last check.
    std::vector<RecordProblem<F>> take() { return std::move(problems_); }

private:
    std::vector<RecordProblem<F>> problems_;
};

}  // namespace

std::vector<SegmentProblem> SegmentProblems(const EnteredSegment& e, SchemeKind kind, Clash clash) {
    using F = SegmentField;
    ProblemList<F> p;
    // The clash is checked first, so it heads the list and is the one an editor shows.
    p.clash(clash, F::InletNode, "Участок с этим номером");
    p.add(e.inletNode <= 0, F::InletNode, "Вы забыли ввести номер узла вход !");
    p.add(e.outletNode <= 0, F::OutletNode, "Вы забыли ввести номер узла выход !");
    // The `inletNode > 0` guard keeps two missing nodes (both 0) from also being reported as
    // equal.
    p.add(e.inletNode > 0 && e.inletNode == e.outletNode, F::InletNode,
          "Номер узла-вход и узла-выход на участке не должны совпадать !");
    p.add(e.supplyDiameter <= 0, F::SupplyDiameter, "Вы забыли ввести диаметр подающего трубопровода !");
    p.add(e.supplyLength <= 0, F::SupplyLength, "Вы забыли ввести длину подающего трубопровода на участке !");
    // Only a terminal segment needs an entered flow; the others may leave it at 0.
    p.add(e.terminal && e.supplyFlow <= 0, F::EnteredSupplyFlow,
          "Вы забыли ввести расход воды по подающему трубопроводу !");
    // Any kind code other than TwoPipe, including an unknown one, skips the return-pipe checks.
    if (kind == SchemeKind::TwoPipe) {
        p.add(e.returnDiameter <= 0, F::ReturnDiameter, "Вы забыли ввести диаметр обратного трубопровода !");
        p.add(e.returnLength <= 0, F::ReturnLength, "Вы забыли ввести длину обратного трубопровода на участке !");
        p.add(e.terminal && e.returnFlow <= 0, F::EnteredReturnFlow,
              "Вы забыли ввести расход воды по обратному трубопроводу !");
    }
    return p.take();
}

std::vector<ConsumerProblem> ConsumerProblems(const EnteredConsumer& e, Clash clash) {
    using F = ConsumerField;
    ProblemList<F> p;
    p.clash(clash, F::Name, "Такой Потребитель");
    // The name is judged as it would be stored, blanks trimmed, so a name of blanks only counts as
    // missing.
    p.add(TrimBlanks(StoredConsumerName(e.name)).empty(), F::Name, "Вы забыли ввести наименование потребителя !");
    p.add(e.node <= 0, F::Node, "Вы забыли ввести номер узла, к которому подключен потребитель !");
    p.add(e.flow <= 0, F::Flow, "Вы забыли ввести расход сетевой воды через устройство !");
    return p.take();
}

std::vector<DeviceProblem> DeviceProblems(const EnteredDevice& e) {
    using F = DeviceField;
    ProblemList<F> p;
    p.add(e.node <= 0, F::Node, "Вы забыли ввести номер узла подключения подкачивающего насоса !");
    p.add(e.head <= 0, F::Head, "Вы забыли ввести напор подкачивающего насоса !");
    return p.take();
}

// Each row is compared; `ownRow` -1 matches no row, so a new record is checked against all of
// them.
bool SegmentBetweenExists(const SegmentTable& segments, int32_t a, int32_t b, int ownRow) {
    for (int row = 0; row < segments.RecordCount(); ++row) {
        // The record being edited is skipped so that it does not clash with itself.
        if (row == ownRow) continue;
        const int32_t inlet = segments.integerAt(row, SegmentField::InletNode);
        const int32_t outlet = segments.integerAt(row, SegmentField::OutletNode);
        // Either direction counts: a segment 3–5 clashes with an entered 5–3.
        if ((inlet == a && outlet == b) || (inlet == b && outlet == a)) return true;
    }
    return false;
}

bool ConsumerNameExists(const ConsumerTable& consumers, std::string_view typedName, int ownRow) {
    // The typed name is converted and trimmed once; each stored name is trimmed before comparing.
    const std::string name(TrimBlanks(StoredConsumerName(typedName)));
    for (int row = 0; row < consumers.RecordCount(); ++row) {
        if (row == ownRow) continue;
        if (TrimBlanks(ValueToText(consumers.valueAt(row, ConsumerField::Name))) == name) return true;
    }
    return false;
}
