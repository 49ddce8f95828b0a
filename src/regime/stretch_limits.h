// The regime limits along a stretch of the piezometric graph: the limit lines and marks to draw over the heads,
// and the stretches of the head lines that break a limit.
#pragma once

#include <optional>
#include <vector>

#include "profile/piezometric_profile.h"
#include "regime/regime_check.h"

// A point of the graph: position along the stretch (as the profile places the node) and head above the datum, m.
struct GraphPoint {
    double x = 0;
    double y = 0;

    bool operator==(const GraphPoint&) const = default;
};

using GraphPolyline = std::vector<GraphPoint>;

struct StretchLimits {
    // One point per node of the stretch, heads above the datum (terrain + limit).
    GraphPolyline boiling;    // the boiling limit: z + max(0, saturation head) + boiling reserve
    GraphPolyline maxSystem;  // z + max system head
    GraphPolyline minReturn;  // z + min return head; empty for a one-pipe scheme
    // At each node with consumers: z + b + fill reserve, b the highest of its buildings.
    std::vector<GraphPoint> filling;
    std::optional<double> staticHead;  // as given; nothing when not set or without consumers
    // The parts of the supply and return head lines that break a limit, each a polyline along its line in the
    // stretch's order.
    std::vector<GraphPolyline> supplyViolations;
    std::vector<GraphPolyline> returnViolations;
    // The head at each node where a check of its pipe is violated (the lowest head for a lower limit, the highest
    // for an upper one): a node check shows there even where the head line has no length at the node.
    std::vector<GraphPoint> violatedHeads;
};

// The limits and violations of `profile`'s nodes under `regime`, the checks of the scheme the profile was drawn
// from: the limits come from the checks, the heads from the profile (the calculation's, or a network solution's put
// in their place). A node no main line reaches (none of a main line's stretch) gets its lines from its terrain and
// breaks nothing. The head lines break a limit where the node's heads break it: between two nodes where a limit that
// applies at every node (boiling, the return pipe's lowest head, the supply pipe's highest head) is crossed, the
// stretch is cut where the straight head line meets the straight limit line; the consumer checks (filling, the
// systems' highest head) show on the node's own step of the head line.
StretchLimits MakeStretchLimits(const PiezometricProfile& profile, const RegimeResult& regime);
