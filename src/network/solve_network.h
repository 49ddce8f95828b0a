// The two network commands over the solver: "Расчет кольцевой сети" (the design flows of the terminal segments, rings
// solved) and "Поверочный расчет" (the consumers with the devices the design calculation sized take what the heads
// give them). Neither changes the scheme.
#pragma once

#include "calc/calc_context.h"
#include "model/calc_settings.h"
#include "model/scheme.h"
#include "network/network_solution.h"

struct NetworkSolveOptions {
    NetworkMode mode = NetworkMode::Ring;
    // The pump's heads. The ring calculation reads the inlet head only when it is given (otherwise it finds it by the
    // design calculation's rule) and only in a two-pipe scheme.
    PumpHeads heads;
    double diameterStep = 0;  // mm: orifice and nozzle diameters rounded to it first (checking calculation); 0: not
    int maxIterations = 50;
};

// The heads the last design calculation worked with: its outlet head and its inlet head (a given inlet head raised by
// the terrain height of the pump's node, as the return heads are carried from it). Needs a calculation that found
// the heads.
PumpHeads DesignPumpHeads(const CalcSettings& settings, const CalcState& state);

// Solves the network of `scheme` with the settings as the settings tab shows them. Never throws: a scheme that cannot
// be solved comes back refused, with the reason naming the segment or consumer, and iterations that do not settle come
// back not converged; neither has numbers.
NetworkSolution SolveNetwork(const Scheme& scheme, const CalcSettings& settings, const NetworkSolveOptions& options);
