// Consumer resistances: the device formulas of the design calculation solved for the head at the design flow.
#include "network/consumer_resistance.h"

#include <algorithm>
#include <cmath>

#include "base/text_codec.h"
#include "model/scheme_codes.h"

namespace {

// Head of a throttling orifice of `dot` mm at 1 t/h, m: the orifice formula dot = 10·√G / h^¼ solved for h.
long double OrificeResistance(long double dot) {
    return dot != 0 ? 1e4L / (dot * dot * dot * dot) : 0;
}

// Head of an elevator nozzle of `ds` mm at 1 t/h, m: ds = 9.6·(G²/h)^¼ solved for h.
long double NozzleResistance(long double ds) {
    const long double k = 9.6L * 9.6L * 9.6L * 9.6L;
    return k / (ds * ds * ds * ds);
}

}  // namespace

double RoundedDiameter(double diameter, double step) {
    if (step <= 0 || diameter == 0) return diameter;
    return std::max(step, std::round(diameter / step) * step);
}

std::string ConsumerCaption(const ConsumerTable& consumers, int consumer) {
    const std::string name(TrimBlanks(consumers.textAt(consumer, ConsumerField::Name)));
    return "Потребитель " + name + " (узел " + std::to_string(consumers.integerAt(consumer, ConsumerField::Node)) + ")";
}

long double ConsumerResistance(const ConsumerTable& consumers, int consumer, double diameterStep) {
    auto get = [&](ConsumerField field) -> long double { return consumers.floatAt(consumer, field); };
    const long double gi = get(ConsumerField::Flow), ha = get(ConsumerField::Resistance);
    if (ha < 0)
        throw NetworkRefusal(ConsumerCaption(consumers, consumer) +
                             ": сопротивление потребителя отрицательно, поверочный расчет невозможен !");
    if (gi == 0) return 0;
    const long double g2 = gi * gi;
    const long double dot = RoundedDiameter(consumers.floatAt(consumer, ConsumerField::OrificeDiameter), diameterStep);
    const long double ds = RoundedDiameter(consumers.floatAt(consumer, ConsumerField::NozzleDiameter), diameterStep);
    const Connection connection = ConnectionOf(consumers.integerAt(consumer, ConsumerField::Connection));
    const std::string* prim = consumers.storedTextAt(consumer, ConsumerField::Outcome);
    const ConsumerOutcome outcome = ConsumerOutcomeOf(prim != nullptr ? *prim : std::string());

    long double S = 0;
    if (connection != Connection::Elevator) {
        // Direct (or a connection without a device): its resistance, and the orifice unless none was needed.
        S = ha / g2 + (connection == Connection::Direct && outcome != ConsumerOutcome::NoDeviceNeeded
                           ? OrificeResistance(dot)
                           : 0);
    } else if (outcome == ConsumerOutcome::NoDeviceNeeded) {
        // No nozzle was sized: the elevator needs its minimum head 1.4·ha·(1 + ui)² at the design flow.
        const long double mix = 1 + get(ConsumerField::MixingRatio);
        S = 1.4L * ha * mix * mix / g2;
    } else if (outcome == ConsumerOutcome::ExcessThrottled ||
               consumers.floatAt(consumer, ConsumerField::AvailableHead) ==
                   consumers.floatAt(consumer, ConsumerField::ElevatorMinHead)) {
        // The nozzle was sized to the elevator's own need hp; an extra orifice takes a large surplus.
        S = get(ConsumerField::ElevatorMinHead) / g2 + OrificeResistance(dot);
    } else {
        // The nozzle was sized to the available head.
        S = ds != 0 ? NozzleResistance(ds) : INFINITY;
    }
    if (!(S > 0) || !std::isfinite(S))
        throw NetworkRefusal(ConsumerCaption(consumers, consumer) +
                             ": сопротивление потребителя с его устройствами не определено, поверочный расчет "
                             "невозможен !");
    return S;
}
