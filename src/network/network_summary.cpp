// Summary texts of a network solution.
#include "network/network_summary.h"

#include <cmath>
#include <cstdio>

#include "network/consumer_resistance.h"

namespace {

// A share below which a consumer is reported as short of flow.
constexpr long double kShortShare = 0.95L;

// Gives the value as text with `decimals` places. A negative value that would round to zero is set
// to 0 first, so the text reads "0.000" and not "-0.000". For example, with 3 decimals the bound
// is -0.0005, so -0.0003 prints as "0.000".
std::string Fixed(long double value, int decimals) {
    if (value > -0.5L * std::pow(10.0L, -decimals) && value < 0) value = 0;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*Lf", decimals, value);
    return buffer;
}

// Gives one digit after the point in exponent form, so 0.000123 prints as "1.2e-04".
std::string Scientific(long double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1Le", value);
    return buffer;
}

}  // namespace

std::string NetworkModeName(NetworkMode mode) {
    return mode == NetworkMode::Ring ? "Расчет кольцевой сети" : "Поверочный расчет";
}

std::string NetworkSummaryLine(const NetworkSolution& solution) {
    const std::string mode = NetworkModeName(solution.mode);
    // A refused or non-converged solution shows only its reason, with no iterations or imbalances.
    if (!solution.solved()) return mode + ": " + solution.reason;
    return mode + ": итераций " + std::to_string(solution.iterations) + ", наибольший небаланс расхода " +
           Scientific(solution.largestFlowImbalance) + " т/ч, напора " + Scientific(solution.largestHeadImbalance) +
           " м";
}

// Needs a solved consumer, a found actual flow and a positive design flow, so the share is
// defined. With a design flow of 10 t/h, 9.4 falls short (below 9.5) and 9.5 does not.
bool FallsShort(const ConsumerFlows& consumer) {
    return consumer.solved && consumer.hasFlow && consumer.designFlow > 0 &&
           consumer.actualFlow < kShortShare * consumer.designFlow;
}

std::string ShortConsumersText(const Scheme& scheme, const NetworkSolution& solution) {
    std::string text;
    // In the ring calculation hasFlow stays false, so FallsShort never holds and the text stays
    // empty there too.
    if (!solution.solved()) return text;
    for (size_t c = 0; c < solution.consumers.size(); ++c) {
        const ConsumerFlows& f = solution.consumers[c];
        if (!FallsShort(f)) continue;
        // FallsShort already requires a design flow above 0, so the percentage never divides by
        // zero.
        text += ConsumerCaption(scheme.consumers, static_cast<int>(c)) + ": расход " + Fixed(f.actualFlow, 3) + " из " +
                Fixed(f.designFlow, 3) + " т/ч (" + Fixed(100 * f.actualFlow / f.designFlow, 1) + " %)\n";
    }
    return text;
}
