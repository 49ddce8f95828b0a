// What the piezometric graph plots for a stretch of a main line: terrain, supply and return heads, consumers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calc/calc_context.h"
#include "model/calc_settings.h"
#include "model/scheme.h"

// One node of the stretch. Every value comes from the first record in table order that the rule names.
struct ProfilePoint {
    int32_t node = 0;
    double terrain = 0;   // h: terrain height of the node on the first segment touching it, m (0 if none)
    double length = 0;    // l: supply length of the first segment from the previous node to this one, m (0 if none)
    double distance = 0;  // the running sum of l from the stretch's start, m
    double x = 0;         // plotted position: distance, or the node's index with equal spacing
    // Supply heads of the first segment touching the node, at the node's end of it (inlet or outlet), m: on
    // arrival and after the node's booster pumps and additional resistances.
    double supplyIn = 0, supplyOut = 0;
    double returnIn = 0, returnOut = 0;  // the same of the return pipe; 0 unless returnShown
    bool hasConsumer = false;            // only with consumersShown
    std::string consumer{};              // name of the first consumer at the node, blanks trimmed
    double buildingHeight = 0;           // the height of its building, m
};

struct PiezometricProfile {
    std::vector<ProfilePoint> points;
    bool returnShown = false;        // a two-pipe scheme
    bool consumersShown = false;     // calculated "с потребителями"
    bool equalSpacing = false;       // "Не масштабировать": the nodes at 0, 1, 2, ...
    double extentX = 0;              // X: the last node's position
    double highestSupply = -999999;  // M: the highest supply head (return heads do not count)

    // The invisible point that gives the graph its headroom, 10 % beyond X and above M.
    double headroomX() const { return extentX + 0.1 * extentX; }
    double headroomY() const { return highestSupply + 0.1 * highestSupply; }
};

// The plotted values of `stretch` (node numbers in the order of their main line) from the segments and the
// consumers as the calculation left them. One pass over each table, so a stretch of a large network costs little.
PiezometricProfile MakePiezometricProfile(const Scheme& scheme, const CalcSettings& settings, const MainLine& stretch,
                                          bool equalSpacing);
