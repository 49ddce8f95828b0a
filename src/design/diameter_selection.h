// Diameter selection: for each segment's supply and return pipe, the smallest catalogue pipe whose specific head
// loss and velocity stay within the limits at the flows the calculation would give.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calc/calc_context.h"
#include "design/pipe_catalogue.h"
#include "design/selection_limits.h"
#include "model/calc_settings.h"
#include "model/scheme.h"

enum class PipeSide { Supply, Return };

// The choice for one pipe of one segment.
struct PipeChoice {
    int row = 0;          // the Shem record, 0-based in table order
    std::string segment;  // its label n_uch, blanks trimmed
    PipeSide side = PipeSide::Supply;
    bool trunk = false;       // the segment lies on the trunk
    double flow = 0;          // t/h, as the flow step gives it
    double roughness = 0;     // the pipe's roughness, mm
    double present = 0;       // the inner diameter now, m
    double maxLoss = 0;       // the limit of the specific loss that applies, mm/m
    int proposed = -1;        // index into the catalogue's pipes; -1 for a pipe without flow, which is kept
    bool fits = true;         // false: no catalogue pipe keeps within the limits, the largest is proposed
    double velocity = 0;      // m/s, of the proposed pipe, rounded to 3 decimals as the calculation stores it
    double specificLoss = 0;  // mm/m, of the proposed pipe, rounded likewise

    // The inner diameter proposed, m (the present one when the pipe is kept).
    double proposedDiameter(const PipeCatalogue& catalogue) const;
    // Whether applying changes the stored diameter (by more than SameInnerDiameter allows).
    bool changes(const PipeCatalogue& catalogue) const;
};

struct DiameterSelection {
    std::vector<PipeChoice> pipes;  // in table order, the supply pipe before the return pipe of each segment
    std::vector<int32_t> trunk;     // the trunk's nodes from the network pump outwards; empty without main lines
    double trunkLength = 0;         // m, along the supply pipes

    // Segments (distinct rows) that applying would change.
    int changedSegments(const PipeCatalogue& catalogue) const;
};

// The index of the trunk in `mainLines`: the main line whose end lies farthest from the network pump along the
// pipes, the length being the sum of lp of the first Shem record (table order) joining each pair of consecutive
// nodes; a tie keeps the earlier line. -1 for no main line. `length` receives the trunk's length in m.
int FarthestMainLine(const std::vector<MainLine>& mainLines, const SegmentTable& segments, double& length);

// The flows (gp, go in t/h, per Shem record in table order) that the calculation's flow step gives, and the main
// lines it traces; the scheme itself is not changed.
struct SchemeFlows {
    std::vector<double> gp, go;
    std::vector<MainLine> mainLines;
};
SchemeFlows FlowsOfScheme(const Scheme& scheme, const CalcSettings& settings);

// The selection for the records `rows` of Shem (0-based; every record when empty). The return pipes are chosen only
// in a two-pipe scheme. A pipe is within the limits when its specific loss (the calculation's friction formula
// with the pipe's roughness) and its velocity, rounded to 3 decimals as the calculation stores them, are at most
// `limits`: the trunk's limit of the specific loss on segments that join two consecutive nodes of the trunk, the
// branch limit elsewhere. `catalogue` must hold pipes.
DiameterSelection SelectDiameters(const Scheme& scheme, const CalcSettings& settings, const PipeCatalogue& catalogue,
                                  const SelectionLimits& limits, const std::vector<int>& rows = {});

// Writes the proposed diameters into dp and do of their records and, when anything changed, sets the modified and
// recalculation-needed marks. Returns the number of segments changed.
int ApplyDiameters(Scheme& scheme, const DiameterSelection& selection, const PipeCatalogue& catalogue);

// One line per segment whose pipes change or for which no catalogue pipe keeps within the limits, in table order:
// "Участок 1-2: подающий 0.2000 -> 0.2590 м (DN 250 — 273×7), обратный ..."; a line naming a pipe that keeps
// outside the limits begins with "! ".
std::vector<std::string> SelectionLines(const DiameterSelection& selection, const PipeCatalogue& catalogue);
