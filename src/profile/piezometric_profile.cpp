// The plotted values of a stretch, each found as the first matching record in table order, with one pass over
// the segments and one over the consumers.
#include "profile/piezometric_profile.h"

#include "base/text_codec.h"
#include "calc/calc_text.h"
#include "calc/node_index.h"

namespace {

// Key of the pair (from, to) in this orientation only.
uint64_t DirectedPairKey(int32_t from, int32_t to) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(from)) << 32) | static_cast<uint32_t>(to);
}

// The stretch's distinct nodes, each with a small slot, and the slot of every point.
struct StretchNodes {
    explicit StretchNodes(const MainLine& stretch) : index(stretch) {
        slotOfPoint.reserve(stretch.size());
        for (int32_t node : stretch) {
            const int slot = index.insertFirst(node, count);
            if (slot == count) ++count;
            slotOfPoint.push_back(slot);
        }
    }
    NodeIndex index;
    int count = 0;
    std::vector<int> slotOfPoint;
};

// The segments the values come from: per node the first record touching it (and whether by its outlet node), per
// point after the first the first record from the previous node to it.
struct SegmentMatches {
    std::vector<int> touching;  // per node slot; -1 when no record touches the node
    std::vector<char> byOutlet;
    std::vector<int> arriving;  // per point; -1 when none
};

SegmentMatches MatchSegments(const SegmentTable& segments, const MainLine& stretch, const StretchNodes& nodes) {
    SegmentMatches m{std::vector<int>(nodes.count, -1), std::vector<char>(nodes.count, 0),
                     std::vector<int>(stretch.size(), -1)};
    FlatIndex pointOfStep(stretch.size());
    for (size_t i = 1; i < stretch.size(); ++i)
        pointOfStep.insertFirst(DirectedPairKey(stretch[i - 1], stretch[i]), static_cast<int>(i));
    std::vector<int> firstOfStep(stretch.size(), -1);  // by the first point with that step

    for (int r = 0; r < segments.RecordCount(); ++r) {
        const int32_t a = segments.integerAt(r, SegmentField::InletNode);
        const int32_t b = segments.integerAt(r, SegmentField::OutletNode);
        const int slotA = nodes.index.find(a);
        if (slotA >= 0 && m.touching[slotA] < 0) m.touching[slotA] = r;
        const int slotB = nodes.index.find(b);
        if (slotB >= 0 && m.touching[slotB] < 0) {
            m.touching[slotB] = r;
            m.byOutlet[slotB] = 1;
        }
        const int point = pointOfStep.find(DirectedPairKey(a, b));
        if (point >= 0 && firstOfStep[point] < 0) firstOfStep[point] = r;
    }
    for (size_t i = 1; i < stretch.size(); ++i)
        m.arriving[i] = firstOfStep[pointOfStep.find(DirectedPairKey(stretch[i - 1], stretch[i]))];
    return m;
}

// Terrain, length and heads of every point from the matched records.
void FillFromSegments(PiezometricProfile& profile, const SegmentTable& segments, const StretchNodes& nodes,
                      const SegmentMatches& m) {
    using enum SegmentField;
    // By side: [0] the record's inlet node, [1] its outlet node; heads before and after the node's devices.
    const SegmentField terrain[] = {InletTerrain, OutletTerrain};
    const SegmentField supply[2][2] = {{SupplyHeadInletBefore, SupplyHeadInletAfter},
                                       {SupplyHeadOutletBefore, SupplyHeadOutletAfter}};
    const SegmentField back[2][2] = {{ReturnHeadInletBefore, ReturnHeadInletAfter},
                                     {ReturnHeadOutletBefore, ReturnHeadOutletAfter}};
    const auto value = [&](int row, SegmentField f) { return segments.floatAt(row, f); };

    for (size_t i = 0; i < profile.points.size(); ++i) {
        ProfilePoint& p = profile.points[i];
        if (m.arriving[i] >= 0) p.length = value(m.arriving[i], SupplyLength);
        const int slot = nodes.slotOfPoint[i];
        const int r = m.touching[slot];
        if (r < 0) continue;
        const int side = m.byOutlet[slot];
        p.terrain = value(r, terrain[side]);
        p.supplyIn = value(r, supply[side][0]);
        p.supplyOut = value(r, supply[side][1]);
        if (profile.returnShown) {
            p.returnIn = value(r, back[side][0]);
            p.returnOut = value(r, back[side][1]);
        }
    }
}

// The first consumer of each node: name trimmed and building height.
void FillConsumers(PiezometricProfile& profile, const ConsumerTable& consumers, const StretchNodes& nodes) {
    std::vector<int> first(nodes.count, -1);
    for (int r = 0; r < consumers.RecordCount(); ++r) {
        const int slot = nodes.index.find(consumers.integerAt(r, ConsumerField::Node));
        if (slot >= 0 && first[slot] < 0) first[slot] = r;
    }
    for (size_t i = 0; i < profile.points.size(); ++i) {
        const int r = first[nodes.slotOfPoint[i]];
        if (r < 0) continue;
        ProfilePoint& p = profile.points[i];
        p.hasConsumer = true;
        p.consumer = std::string(TrimBlanks(ValueToText(consumers.storedValueAt(r, ConsumerField::Name))));
        p.buildingHeight = consumers.floatAt(r, ConsumerField::BuildingHeight);
    }
}

// Positions along the stretch (the running sum in extended precision), X and M.
void PlacePoints(PiezometricProfile& profile) {
    long double sum = 0;
    for (size_t i = 0; i < profile.points.size(); ++i) {
        ProfilePoint& p = profile.points[i];
        sum += p.length;
        p.distance = static_cast<double>(sum);
        p.x = profile.equalSpacing ? static_cast<double>(i) : p.distance;
        if (p.supplyIn > profile.highestSupply) profile.highestSupply = p.supplyIn;
        if (p.supplyOut > profile.highestSupply) profile.highestSupply = p.supplyOut;
    }
    profile.extentX = profile.points.back().x;
}

}  // namespace

PiezometricProfile MakePiezometricProfile(const Scheme& scheme, const CalcSettings& settings, const MainLine& stretch,
                                          bool equalSpacing) {
    PiezometricProfile profile;
    profile.returnShown = settings.twoPipe();
    profile.consumersShown = settings.withConsumers();
    profile.equalSpacing = equalSpacing;
    if (stretch.empty()) return profile;

    profile.points.resize(stretch.size());
    for (size_t i = 0; i < stretch.size(); ++i) profile.points[i].node = stretch[i];
    const StretchNodes nodes(stretch);
    FillFromSegments(profile, scheme.segments, nodes, MatchSegments(scheme.segments, stretch, nodes));
    if (profile.consumersShown) FillConsumers(profile, scheme.consumers, nodes);
    PlacePoints(profile);
    return profile;
}
