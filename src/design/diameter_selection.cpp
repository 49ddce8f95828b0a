// Choosing catalogue pipes for the segments: flows from the flow step, the trunk, the smallest fitting pipe.
#include "design/diameter_selection.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "base/text_codec.h"
#include "calc/calc_text.h"
#include "calc/segment_hydraulics.h"
#include "calc/segment_pairs.h"
#include "calc/topology.h"
#include "model/number_format.h"

namespace {

// A copy of the segment table in a scheme of its own, for the flow step to write into.
void CopySegments(const MemTable& from, MemTable& to) {
    // Rows are copied field by field by position up to storedFieldCount, so `to` must have the
    // same stored fields in the same order as `from`. Each row is appended, filled and then posted
    // before the next one begins.
    to.reserve(from.RecordCount());
    for (int row = 0; row < from.RecordCount(); ++row) {
        to.Append();
        for (int f = 0; f < from.storedFieldCount(); ++f) to.FieldAt(f).setValue(from.valueAt(row, f));
        to.Post();
    }
}

// The velocity and the specific loss of a pipe of inner diameter `d` m and roughness `k` mm at `flow` t/h, rounded
// to 3 decimals as the calculation stores them.
std::pair<double, double> PipeHydraulics(double flow, double d, double k) {
    // Only the flow, the inner diameter and the roughness are set, and every other field of
    // SegmentInput keeps its default. The results are passed through StoredValue so that the
    // limits are checked against the same numbers the calculation would store.
    SegmentInput in;
    in.gp = flow;
    in.dp = d;
    in.kp = k;
    const CalcState constants;  // density, g and Pi as every calculation sets them
    const SegmentResult r = CalculateSegment(in, false, constants);
    return {StoredValue(r.vp), StoredValue(r.Rp)};
}

// Fills the proposal of `choice` from the catalogue.
void Choose(PipeChoice& choice, const PipeCatalogue& catalogue, double maxVelocity) {
    // The test is for exactly zero flow. Such a pipe keeps proposed at -1, so changes() is false
    // and the present diameter stands.
    if (choice.flow == 0) return;  // without flow the pipe is kept
    // ParsePipeCatalogue sorts the pipes by inner diameter, smallest first, so the first pipe that
    // passes both limits is the smallest one that fits. With an empty catalogue `last` is -1, the
    // loop never runs and the choice stays untouched.
    const int last = static_cast<int>(catalogue.pipes.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        const auto [v, r] = PipeHydraulics(choice.flow, catalogue.pipes[i].inner, choice.roughness);
        if ((r <= choice.maxLoss && v <= maxVelocity) || i == last) {
            choice.proposed = i;
            choice.velocity = v;
            choice.specificLoss = r;
            // The largest pipe is taken even when it fails the limits, so fits is checked again
            // here. For example, with three pipes of which none fits, pipe 2 is proposed and fits
            // is false.
            choice.fits = r <= choice.maxLoss && v <= maxVelocity;
            return;
        }
    }
}

// The pairs of consecutive nodes of the trunk, each as (smaller, larger).
std::set<std::pair<int32_t, int32_t>> TrunkPairs(const std::vector<int32_t>& trunk) {
    // std::minmax makes the pair independent of the direction in which the trunk passes the
    // segment. For example, the trunk {5, 3, 8} gives {(3,5), (3,8)}, and a trunk of fewer than
    // two nodes gives no pairs.
    std::set<std::pair<int32_t, int32_t>> pairs;
    for (size_t i = 1; i < trunk.size(); ++i) pairs.insert(std::minmax(trunk[i - 1], trunk[i]));
    return pairs;
}

std::string DiameterText(double d) {
    return FormatNumber(4, 0, d);
}

// For a kept pipe (proposed -1), proposedDiameter returns the present diameter, so the text reads
// "d -> d" and carries no DN part.
std::string PipeChange(const PipeChoice& c, const PipeCatalogue& catalogue) {
    std::string text = c.side == PipeSide::Supply ? "подающий " : "обратный ";
    const double proposed = c.proposedDiameter(catalogue);
    text += DiameterText(c.present) + " -> " + DiameterText(proposed) + " м";
    if (c.proposed >= 0) {
        const StandardPipe& p = catalogue.pipes[c.proposed];
        text += " (DN " + std::to_string(p.dn) + " — " + PipeSizeText(p) + ")";
    }
    if (!c.fits) text += ", ни одна труба каталога не укладывается в ограничения";
    return text;
}

}  // namespace

double PipeChoice::proposedDiameter(const PipeCatalogue& catalogue) const {
    return proposed >= 0 ? catalogue.pipes[proposed].inner : present;
}

bool PipeChoice::changes(const PipeCatalogue& catalogue) const {
    // A kept pipe never changes. A catalogue diameter within SameInnerDiameter's tolerance of the
    // present one also counts as unchanged, so applying would not rewrite it.
    return proposed >= 0 && !SameInnerDiameter(catalogue.pipes[proposed].inner, present);
}

int DiameterSelection::changedSegments(const PipeCatalogue& catalogue) const {
    // A set of rows is used because the supply and return choices of one segment share a row, and
    // that segment must count once.
    std::set<int> rows;
    for (const PipeChoice& c : pipes)
        if (c.changes(catalogue)) rows.insert(c.row);
    return static_cast<int>(rows.size());
}

int FarthestMainLine(const std::vector<MainLine>& mainLines, const SegmentTable& segments, double& length) {
    // A pair of nodes that no record joins (firstJoining < 0) adds no length. The test best < 0
    // makes the first line win even at length 0, and the strict > keeps the earlier line on a tie.
    // Without main lines, -1 is returned and `length` stays 0.
    const SegmentPairs pairs(segments);
    int best = -1;
    length = 0;
    for (size_t i = 0; i < mainLines.size(); ++i) {
        const MainLine& line = mainLines[i];
        double total = 0;
        for (size_t k = 1; k < line.size(); ++k) {
            const int r = pairs.firstJoining(line[k - 1], line[k]);
            if (r >= 0) total += segments.floatAt(r, SegmentField::SupplyLength);
        }
        if (best < 0 || total > length) {
            best = static_cast<int>(i);
            length = total;
        }
    }
    return best;
}

SchemeFlows FlowsOfScheme(const Scheme& scheme, const CalcSettings& settings) {
    // The flow step runs on a copy of the segments, so the caller's scheme is never written.
    // BuildMainLines must come first because DistributeFlows takes its tree. The main lines left
    // in `state` are moved out before `state` is discarded.
    Scheme work;
    CopySegments(scheme.segments, work.segments);
    CalcState state;
    CalcHost host;
    CalcText text;  // never opened: the steps write nothing
    CalcContext ctx{work, settings, state, host, text, {}};
    const SegmentPairs pairs(work.segments);
    const MainLineTree tree = BuildMainLines(ctx, pairs);
    DistributeFlows(ctx, pairs, tree);
    SchemeFlows flows;
    for (int row = 0; row < work.segments.RecordCount(); ++row) {
        flows.gp.push_back(work.segments.floatAt(row, SegmentField::SupplyFlow));
        flows.go.push_back(work.segments.floatAt(row, SegmentField::ReturnFlow));
    }
    flows.mainLines = std::move(state.mainLines);
    return flows;
}

DiameterSelection SelectDiameters(const Scheme& scheme, const CalcSettings& settings, const PipeCatalogue& catalogue,
                                  const SelectionLimits& limits, const std::vector<int>& rows) {
    const SegmentTable& shem = scheme.segments;
    const SchemeFlows flows = FlowsOfScheme(scheme, settings);
    DiameterSelection selection;
    const int trunk = FarthestMainLine(flows.mainLines, shem, selection.trunkLength);
    if (trunk >= 0) selection.trunk = flows.mainLines[trunk];
    const auto trunkPairs = TrunkPairs(selection.trunk);

    // Sorting and dropping duplicates gives one choice per row in table order, which
    // SelectionLines relies on when it groups choices by row. Rows outside the table are skipped
    // in the loop below.
    std::vector<int> chosen = rows;
    if (chosen.empty())
        for (int row = 0; row < shem.RecordCount(); ++row) chosen.push_back(row);
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());

    const auto field = [&](int row, SegmentField f) { return ValueToFloat(shem.valueAt(row, f)); };
    using F = SegmentField;
    for (int row : chosen) {
        if (row < 0 || row >= shem.RecordCount()) continue;
        PipeChoice c;
        c.row = row;
        c.segment = std::string(TrimBlanks(ValueToText(shem.valueAt(row, F::Label))));
        const auto uz1 = static_cast<int32_t>(field(row, F::InletNode));
        const auto uz2 = static_cast<int32_t>(field(row, F::OutletNode));
        // The segment counts as trunk when its two nodes, in either order, are consecutive on the
        // trunk.
        c.trunk = trunkPairs.count(std::minmax(uz1, uz2)) > 0;
        c.maxLoss = c.trunk ? limits.maxLossMain : limits.maxLossBranch;
        // flows.gp holds one value per record of the copied table, so `row` indexes it directly.
        c.flow = flows.gp[row];
        c.roughness = field(row, F::SupplyRoughness);
        c.present = field(row, F::SupplyDiameter);
        Choose(c, catalogue, limits.maxVelocity);
        selection.pipes.push_back(c);
        // In a one-pipe scheme only the supply choice is made.
        if (!settings.twoPipe()) continue;
        c.side = PipeSide::Return;
        c.flow = flows.go[row];
        c.roughness = field(row, F::ReturnRoughness);
        c.present = field(row, F::ReturnDiameter);
        // `c` still holds the supply result. Without this reset, a return pipe with zero flow
        // would keep the supply's proposal, because Choose returns early and leaves it as it was.
        c.proposed = -1;
        c.fits = true;
        c.velocity = c.specificLoss = 0;
        Choose(c, catalogue, limits.maxVelocity);
        selection.pipes.push_back(c);
    }
    return selection;
}

int ApplyDiameters(Scheme& scheme, const DiameterSelection& selection, const PipeCatalogue& catalogue) {
    SegmentTable& shem = scheme.segments;
    std::set<int> changed;
    shem.DisableControls();
    for (const PipeChoice& c : selection.pipes) {
        // Kept pipes, unchanged pipes and rows beyond the current table are skipped. `changed`
        // collects rows, so a segment whose two pipes both change counts once.
        if (!c.changes(catalogue) || c.row >= shem.RecordCount()) continue;
        const SegmentField diameter =
            c.side == PipeSide::Supply ? SegmentField::SupplyDiameter : SegmentField::ReturnDiameter;
        shem.setValueAt(c.row, diameter, Value{catalogue.pipes[c.proposed].inner});
        changed.insert(c.row);
    }
    shem.EnableControls();
    // The marks are set only when at least one diameter was written.
    if (!changed.empty()) {
        scheme.modified = true;
        scheme.recalcNeeded = true;
    }
    return static_cast<int>(changed.size());
}

std::vector<std::string> SelectionLines(const DiameterSelection& selection, const PipeCatalogue& catalogue) {
    std::vector<std::string> lines;
    // Choices sharing a row are consecutive, as SelectDiameters gives them. The inner loop
    // consumes one row's group and leaves `i` at the next group.
    for (size_t i = 0; i < selection.pipes.size();) {
        const int row = selection.pipes[i].row;
        std::vector<std::string> parts;
        bool outside = false;
        for (; i < selection.pipes.size() && selection.pipes[i].row == row; ++i) {
            const PipeChoice& c = selection.pipes[i];
            // A pipe appears in the line only when it changes or stays outside the limits.
            if (!c.changes(catalogue) && c.fits) continue;
            parts.push_back(PipeChange(c, catalogue));
            outside = outside || !c.fits;
        }
        if (parts.empty()) continue;
        // `i` now points past the group, so i - 1 is its last choice, and every choice in the
        // group carries the same label.
        std::string line = std::string(outside ? "! " : "") + "Участок " + selection.pipes[i - 1].segment + ": ";
        for (size_t k = 0; k < parts.size(); ++k) line += (k > 0 ? ", " : "") + parts[k];
        lines.push_back(line);
    }
    return lines;
}
