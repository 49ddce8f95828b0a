// The regime findings as text lines.
#include "regime/regime_lines.h"

#include "regime/regime_csv.h"

namespace {

std::string NodeAndMargin(int32_t node, double margin) {
    return "худший узел " + std::to_string(node) + ", запас " + Decimal3(margin) + " м";
}

std::string CheckLine(NodeCheck check, const CheckOverNodes& over) {
    return std::string(NodeCheckTitle(check)) + " — узлов: " + std::to_string(over.violations) + ", " +
           NodeAndMargin(over.worstNode, over.worstMargin);
}

std::string PumpInletLine(const PumpInletRegime& pump) {
    return "Напор на входе сетевого насоса — узел " + std::to_string(pump.node) + ", напор " +
           Decimal3(pump.inletHead) + " м, запас " + Decimal3(pump.check.margin) + " м";
}

std::string StaticHeadLine(const StaticHeadRegime& s) {
    // The line names whichever side of the static head has the smaller margin; equal margins count
    // as too low. For example, a low margin of -2 and a high margin of 10 give "недостаточен для
    // заполнения систем".
    const bool tooLow = s.lowMargin <= s.highMargin;
    return "Статический напор " + Decimal3(s.head) + " м " +
           (tooLow ? "недостаточен для заполнения систем" : "выше допустимого в системах") + " — узел " +
           std::to_string(s.worstNode()) + ", запас " + Decimal3(s.worstMargin()) + " м";
}

std::string ShortfallLine(const ConsumerShortfall& c) {
    return "Потребителю \"" + c.name + "\" (узел " + std::to_string(c.node) + ") недостаточно напора: располагаемый " +
           Decimal3(c.available) + " м, требуется " + Decimal3(c.needed) + " м";
}

}  // namespace

// The count is the result's violatedNodes against every node it holds. For example, 3 violated
// nodes out of 40 read "нарушения в 3 узлах из 40".
std::string RegimeHeadline(const RegimeResult& result) {
    if (!result.anyViolation()) return "Режим: нарушений нет";
    return "Режим: нарушения в " + std::to_string(result.violatedNodes) + " узлах из " +
           std::to_string(result.nodes.size());
}

// A node check gets a line only when at least one node violates it. The pump inlet gets one only
// when it is present and violated, and so does the static head. Every consumer in shortOfHead gets
// a line without further filtering.
std::vector<std::string> RegimeLines(const RegimeResult& result) {
    std::vector<std::string> lines{RegimeHeadline(result)};
    for (NodeCheck check : kNodeChecks)
        if (result.over(check).violations > 0) lines.push_back(CheckLine(check, result.over(check)));
    if (result.pumpInlet && result.pumpInlet->check.violated()) lines.push_back(PumpInletLine(*result.pumpInlet));
    if (result.staticHead && result.staticHead->violated()) lines.push_back(StaticHeadLine(*result.staticHead));
    for (const ConsumerShortfall& c : result.shortOfHead) lines.push_back(ShortfallLine(c));
    return lines;
}
