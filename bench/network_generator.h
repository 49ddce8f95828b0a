// Seeded generator of district-heating networks for the benchmarks and the calculation tests.
#pragma once

#include <cstdint>

#include "model/calc_settings.h"
#include "model/scheme.h"

// How the tree joined to the pump grows. Spread: a short trunk with many branches, sub-branches and service pipes
// (at most a few dozen nodes deep). Deep: the shape of a real city network, one long trunk (about 1.75 × the square
// root of the segment count, some 550 nodes at 100 000 segments) with short runs hung on any node already built, so
// that branches carry branches and about a sixth of the nodes are ends.
enum class NetworkShape { Spread, Deep };

// What to generate. The defaults give a realistic two-pipe network that calculates without warnings: a trunk
// from the network pump's node, branches off the trunk, sub-branches and service pipes, pipe diameters chosen
// for 0.8-1.6 m/s and so decreasing outwards, lengths 20-300 m, roughness 0.5 mm, terrain heights drifting
// from node to node, a consumer ("Потребитель N", direct or through an elevator) at every end with the terminal
// segment carrying its flow, a few booster pumps and additional resistances, and an outlet head that leaves
// the pump an inlet head about 20 m above its node. The same options and seed always give the same scheme.
struct NetworkOptions {
    int segments = 1000;  // segments of the network joined to the pump (the irregular extras come on top)
    uint32_t seed = 1;
    NetworkShape shape = NetworkShape::Spread;
    bool twoPipe = true;          // vid
    bool consumers = true;        // ispotreb: consumers at the ends
    bool heat = true;             // flagteplo, supply 95 and return 70 degrees C
    bool givenInletHead = false;  // tiprasch = 1 with an inlet head of 20 m
    int devices = -1;             // booster pumps and resistances; -1: one per 2 000 segments, at least 2
    // Looped quarters: jumpers between nearby nodes of neighbouring branches (a few pipes apart along the tree, as
    // the rings of a real network are), not terminal, no flow entered.
    int localRings = 0;

    // Irregular schemes, for comparing the calculation with its plain reading.
    int rings = 0;                  // extra segments between two nodes of the network (not terminal)
    int separateParts = 0;          // small trees that no segment joins to the pump's node
    double reversedShare = 0;       // share of segments entered outlet node first
    int duplicatePairs = 0;         // second segments between two nodes already joined, some terminal
    int selfLoops = 0;              // segments from a node to itself
    int oddTerminals = 0;           // segments inside the network marked terminal, with a flow
    int extraConsumers = 0;         // consumers at random nodes, possibly several at one node
    bool devicesAnywhere = false;   // devices at any node (pump's node and ends too), several at one node
    bool pumpInside = false;        // the network pump sits at a random node instead of the trunk's start
    bool pumpOutside = false;       // the network pump's node is in no segment
    bool scatteredNumbers = false;  // node numbers spread over 1 .. 2e9 instead of 1, 2, 3, ...
    bool shuffled = false;          // table order shuffled instead of sorted as after loading
};

// Empties the scheme's tables and fills Shem, Abonent, Nasos and Param; `settings` gets what the settings tab
// would show for this scheme.
void GenerateNetwork(Scheme& scheme, CalcSettings& settings, const NetworkOptions& options);
