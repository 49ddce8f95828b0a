// Test support: one scheme with its settings, state and captured text, and the two ways to run the topology,
// flow and head steps (the calculation's own and the plain oracle), so that one test can check both.
#pragma once

#include <ostream>
#include <string>

#include "calc/calc_context.h"
#include "calc/node_heads.h"
#include "calc/topology.h"
#include "literal_calc.h"
#include "text_capture.h"

struct CalcRun {
    Scheme scheme;
    CalcSettings settings;
    CalcState state;
    CalcHost host;
    TextCapture capture;

    CalcContext ctx() { return CalcContext{scheme, settings, state, host, capture.text, {}}; }
};

struct CalcSteps {
    const char* name;
    void (*build)(CalcContext&);
    void (*flows)(CalcContext&);
    void (*heads)(CalcContext&);
    void (*summary)(CalcContext&);
};

inline const CalcSteps kIndexedSteps{"indexed", BuildMagistrali, DistributeFlows, CalculateHeads, WriteHeadsSummary};
inline const CalcSteps kLiteralSteps{"literal", literal::BuildMagistrali, literal::DistributeFlows,
                                     literal::CalculateHeads, literal::WriteHeadsSummary};

inline std::ostream& operator<<(std::ostream& out, const CalcSteps& steps) {
    return out << steps.name;
}
inline std::string StepsName(const testing::TestParamInfo<CalcSteps>& info) {
    return info.param.name;
}
