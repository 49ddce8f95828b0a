// The regime limits along a stretch: limit lines from the terrain, the violated parts of the head lines.
#include "regime/stretch_limits.h"

#include <algorithm>
#include <cmath>

#include "model/rounding.h"

namespace {

// How a check bounds a head line: from below or from above; along the whole line or at the node alone.
struct LineCheck {
    NodeCheck check;
    bool lowerLimit;
    bool alongLine;
};

constexpr LineCheck kSupplyChecks[] = {{NodeCheck::Boiling, true, true}, {NodeCheck::SupplyMax, false, true}};
// A one-pipe scheme's consumers stand the supply heads.
constexpr LineCheck kOnePipeConsumerChecks[] = {{NodeCheck::Filling, true, false},
                                                {NodeCheck::SystemMax, false, false}};
constexpr LineCheck kReturnChecks[] = {
    {NodeCheck::Filling, true, false}, {NodeCheck::SystemMax, false, false}, {NodeCheck::ReturnMin, true, true}};

// A part [from, to] of a piece of head line, as fractions of its length.
struct Interval {
    double from, to;
};

// One piece of a head line: a node's step (arriving head to leaving head) or the line between two nodes.
struct Piece {
    GraphPoint start, end;
    GraphPoint at(double t) const { return {start.x + t * (end.x - start.x), start.y + t * (end.y - start.y)}; }
    bool hasLength() const { return !(start == end); }
};

// How far `head` keeps a limit at `limit`, as the checks round it: below zero the limit is broken.
double Margin(const LineCheck& c, double head, double limit) {
    return StoredValue(c.lowerLimit ? static_cast<long double>(head) - limit : static_cast<long double>(limit) - head);
}

// The part of a piece where the margin, going straight from `atStart` to `atEnd`, is below zero.
std::optional<Interval> BelowZero(double atStart, double atEnd) {
    if (atStart >= 0 && atEnd >= 0) return std::nullopt;
    if (atStart < 0 && atEnd < 0) return Interval{0, 1};
    const double crossing = atStart / (atStart - atEnd);
    return atStart < 0 ? Interval{0, crossing} : Interval{crossing, 1};
}

class HeadLine {
public:
    HeadLine(const PiezometricProfile& profile, const std::vector<const NodeRegime*>& nodes, bool supply,
             std::vector<LineCheck> checks)
        : profile_(profile), nodes_(nodes), supply_(supply), checks_(std::move(checks)) {}

    // The violated parts of the line in order, and the violated heads at the nodes.
    void trace(std::vector<GraphPolyline>& runs, std::vector<GraphPoint>& heads) {
        const size_t n = profile_.points.size();
        for (size_t i = 0; i < n; ++i) {
            take({point(i, true), point(i, false)}, stepIntervals(i), runs);
            markHeads(i, heads);
            if (i + 1 < n) take({point(i, false), point(i + 1, true)}, lineIntervals(i, i + 1), runs);
        }
        close(runs);
    }

private:
    GraphPoint point(size_t i, bool arriving) const {
        const ProfilePoint& p = profile_.points[i];
        if (supply_) return {p.x, arriving ? p.supplyIn : p.supplyOut};
        return {p.x, arriving ? p.returnIn : p.returnOut};
    }

    // The check's limit at node i when the line's own heads there break it (the lowest of the two heads for a lower
    // limit, the highest for an upper one, as the checks take them); nullptr when they keep it or it does not apply.
    const CheckMargin* violated(size_t i, const LineCheck& c) const {
        const NodeRegime* n = nodes_[i];
        if (!n || !n->check(c.check).applies) return nullptr;
        const CheckMargin& m = n->check(c.check);
        const double in = point(i, true).y, out = point(i, false).y;
        const double head = c.lowerLimit ? std::min(in, out) : std::max(in, out);
        return Margin(c, head, m.limit) < 0 ? &m : nullptr;
    }

    // On a node's step: where its head is beyond the limit of a check violated at the node.
    std::vector<Interval> stepIntervals(size_t i) const {
        std::vector<Interval> parts;
        const Piece step{point(i, true), point(i, false)};
        for (const LineCheck& c : checks_) {
            const CheckMargin* m = violated(i, c);
            if (!m) continue;
            if (!step.hasLength()) {
                parts.push_back({0, 1});
                continue;
            }
            if (auto part = BelowZero(Margin(c, step.start.y, m->limit), Margin(c, step.end.y, m->limit)))
                parts.push_back(*part);
        }
        return parts;
    }

    // Between two nodes: where the straight head line is beyond the straight limit line, for a limit along the
    // line that applies at both nodes and is violated at one of them at least.
    std::vector<Interval> lineIntervals(size_t i, size_t j) const {
        std::vector<Interval> parts;
        if (!nodes_[i] || !nodes_[j]) return parts;
        for (const LineCheck& c : checks_) {
            const CheckMargin& a = nodes_[i]->check(c.check);
            const CheckMargin& b = nodes_[j]->check(c.check);
            if (!c.alongLine || !a.applies || !b.applies || (!violated(i, c) && !violated(j, c))) continue;
            if (auto part = BelowZero(Margin(c, point(i, false).y, a.limit), Margin(c, point(j, true).y, b.limit)))
                parts.push_back(*part);
        }
        return parts;
    }

    void markHeads(size_t i, std::vector<GraphPoint>& heads) const {
        const GraphPoint in = point(i, true), out = point(i, false);
        for (const LineCheck& c : checks_) {
            if (!violated(i, c)) continue;
            const GraphPoint worst = (in.y < out.y) == c.lowerLimit ? in : out;
            if (std::find(heads.begin(), heads.end(), worst) == heads.end()) heads.push_back(worst);
        }
    }

    // Adds the violated parts of `piece` to the runs: a part from the piece's start continues the open run when
    // that ended where the piece starts.
    void take(const Piece& piece, std::vector<Interval> parts, std::vector<GraphPolyline>& runs) {
        if (parts.empty()) {
            if (piece.hasLength()) close(runs);
            return;
        }
        std::sort(parts.begin(), parts.end(), [](const Interval& a, const Interval& b) { return a.from < b.from; });
        std::vector<Interval> merged{parts.front()};
        for (const Interval& part : parts) {
            if (part.from <= merged.back().to)
                merged.back().to = std::max(merged.back().to, part.to);
            else
                merged.push_back(part);
        }
        for (const Interval& part : merged) {
            const bool continues = open_ && part.from == 0 && run_.back() == piece.start;
            if (!continues) {
                close(runs);
                run_ = {piece.at(part.from)};
                open_ = true;
            }
            if (!(piece.at(part.to) == run_.back())) run_.push_back(piece.at(part.to));
            if (part.to < 1) close(runs);
        }
    }

    // Ends the open run; a run without length (a node's step of none) is left to the violated heads.
    void close(std::vector<GraphPolyline>& runs) {
        if (!open_) return;
        open_ = false;
        const bool hasLength =
            std::any_of(run_.begin(), run_.end(), [&](const GraphPoint& p) { return !(p == run_[0]); });
        if (hasLength) runs.push_back(std::move(run_));
        run_.clear();
    }

    const PiezometricProfile& profile_;
    const std::vector<const NodeRegime*>& nodes_;
    bool supply_;
    std::vector<LineCheck> checks_;
    GraphPolyline run_;
    bool open_ = false;
};

// A limit above the terrain, rounded as the checks round it.
double AboveTerrain(double terrain, long double limit) {
    return StoredValue(static_cast<long double>(terrain) + limit);
}

}  // namespace

StretchLimits MakeStretchLimits(const PiezometricProfile& profile, const RegimeResult& regime) {
    StretchLimits limits;
    const RegimeLimits& l = regime.limits;
    const long double boiling =
        std::isfinite(regime.saturationHead) && regime.saturationHead > 0 ? regime.saturationHead : 0;
    std::vector<const NodeRegime*> nodes;
    nodes.reserve(profile.points.size());
    for (const ProfilePoint& p : profile.points) {
        const NodeRegime* n = regime.find(p.node);
        nodes.push_back(n);
        limits.boiling.push_back({p.x, AboveTerrain(p.terrain, boiling + l.boilingReserve)});
        limits.maxSystem.push_back({p.x, AboveTerrain(p.terrain, l.maxSystemHead)});
        if (regime.twoPipe) limits.minReturn.push_back({p.x, AboveTerrain(p.terrain, l.minReturnHead)});
        if (n && n->check(NodeCheck::Filling).applies)
            limits.filling.push_back({p.x, n->check(NodeCheck::Filling).limit});
    }
    if (regime.staticHead) limits.staticHead = regime.staticHead->head;

    std::vector<LineCheck> supplyChecks(std::begin(kSupplyChecks), std::end(kSupplyChecks));
    if (!regime.twoPipe)
        supplyChecks.insert(supplyChecks.end(), std::begin(kOnePipeConsumerChecks), std::end(kOnePipeConsumerChecks));
    HeadLine(profile, nodes, true, supplyChecks).trace(limits.supplyViolations, limits.violatedHeads);
    if (regime.twoPipe && profile.returnShown)
        HeadLine(profile, nodes, false, {std::begin(kReturnChecks), std::end(kReturnChecks)})
            .trace(limits.returnViolations, limits.violatedHeads);
    return limits;
}
