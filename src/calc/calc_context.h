// Everything one calculation works with: the scheme, the settings, the main lines, the process-wide heads
// and the outcome, plus the host that shows the wait window and the summary.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "calc/calc_summary.h"
#include "calc/calc_text.h"
#include "calc/main_line_tree.h"
#include "model/calc_settings.h"
#include "model/scheme.h"
#include "model/wait_reporter.h"

// What the calculation asks of the window that runs it. The defaults do nothing (batch command, tests).
class CalcHost : public SilentWaitReporter {
public:
    // The segment results are ready: the main window makes "Расчетная таблица - УЧАСТКИ" active.
    virtual void ShowSegmentResults() {}
    // Show the summary window modally (summary.shown is set); after a refused or failed calculation the main
    // window then makes "2. Участки схемы сети" active.
    virtual void ShowSummaryWindow(const CalcSummary& /*summary*/) {}
};

// A step that cannot go on (a segment that cannot be calculated, a text file that cannot be created): the
// calculation stops and the message becomes a red line of the summary.
class CalcError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One main line: node numbers from the network pump's node outwards.
using MainLine = std::vector<int32_t>;

// The state that outlives one calculation (the main window keeps one of these) and the working values.
struct CalcState {
    // Outcome of the last calculation.
    bool CalcFailed = false;
    std::string CalcTextFile;  // path of the last calculation text; empty when the checks refused it
    CalcSummary summary;

    // Process-wide heads (extended precision), kept after the calculation.
    long double OutletHead = 0;
    long double InletHead = 0;
    long double MaxEndLoss = 0;

    // Enthalpies of the supply and return water, kept between calculations.
    long double EnthalpySupply = 0;
    long double EnthalpyReturn = 0;

    // Working constants.
    long double density = 1000;  // kg/m3
    long double g = 9.81L;       // m/s2
    long double Pi = 3.14L;      // the circle constant as the calculation has always used it

    // The main lines of the calculation under way as the tree of their beginnings, and, where a caller asks for
    // them (graph, diameter selection), as node lists.
    MainLineTree mainLineTree;
    std::vector<MainLine> mainLines;
    bool running = false;  // a calculation is under way; a second one is refused
};

// One calculation: references to what it reads and writes.
struct CalcContext {
    Scheme& scheme;
    const CalcSettings& settings;
    CalcState& state;
    CalcHost& host;
    CalcText& text;
    std::string tempFolder;  // the program folder's TEMP, where the text file is created

    // The network pump's node, fraction dropped; 0 (no node) for a value outside the node range.
    int32_t pumpNode() const { return settings.pumpNodeNumber(); }
    bool twoPipe() const { return settings.twoPipe(); }
};
