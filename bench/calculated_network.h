// A generated network after the design calculation, for the benchmarks of what runs over its results.
#pragma once

#include "calc/calc_context.h"
#include "model/calc_settings.h"
#include "model/scheme.h"
#include "network_generator.h"

struct CalculatedNetwork {
    Scheme scheme;
    CalcSettings settings;
    CalcState state;
    double calculationSeconds = 0;  // the design calculation with its text, as "Расчет" runs it

    // Whether the calculation found the heads (a ring's closing node may still upset the terminal-segment check).
    bool headsFound() const { return state.summary.succeeded; }
};

// Generates the network of `options`, calculates it in a temporary folder (removed again) and keeps the result.
// One per options' size, shape and rings for the whole benchmark run.
CalculatedNetwork& CalculatedNetworkOf(const NetworkOptions& options);
