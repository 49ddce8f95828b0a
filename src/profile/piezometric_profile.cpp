// The plotted values of a stretch, each found as the first matching record in table order, with one pass over
// Shem and one over Abonent.
#include "profile/piezometric_profile.h"

#include "calc/calc_text.h"
#include "calc/node_index.h"
#include "model/text_codec.h"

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

// The Shem records the values come from: per node the first record touching it (and whether by uz2), per point
// after the first the first record from the previous node to it.
struct SegmentMatches {
    std::vector<int> touching;  // per node slot; -1 when no record touches the node
    std::vector<char> byOutlet;
    std::vector<int> arriving;  // per point; -1 when none
};

SegmentMatches MatchSegments(const MemTable& shem, const MainLine& stretch, const StretchNodes& nodes) {
    SegmentMatches m{std::vector<int>(nodes.count, -1), std::vector<char>(nodes.count, 0),
                     std::vector<int>(stretch.size(), -1)};
    FlatIndex pointOfStep(stretch.size());
    for (size_t i = 1; i < stretch.size(); ++i)
        pointOfStep.insertFirst(DirectedPairKey(stretch[i - 1], stretch[i]), static_cast<int>(i));
    std::vector<int> firstOfStep(stretch.size(), -1);  // by the first point with that step

    const int uz1 = shem.fieldIndex("uz1"), uz2 = shem.fieldIndex("uz2");
    for (int r = 0; r < shem.RecordCount(); ++r) {
        const int32_t a = shem.integerAt(r, uz1);
        const int32_t b = shem.integerAt(r, uz2);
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
void FillFromSegments(PiezometricProfile& profile, const MemTable& shem, const StretchNodes& nodes,
                      const SegmentMatches& m) {
    const auto field = [&](const char* name) { return shem.fieldIndex(name); };
    const int huz[] = {field("huz1"), field("huz2")}, lp = field("lp");
    const int supply[2][2] = {{field("naporp11"), field("naporp12")}, {field("naporp21"), field("naporp22")}};
    const int back[2][2] = {{field("naporo11"), field("naporo12")}, {field("naporo21"), field("naporo22")}};
    const auto value = [&](int row, int column) { return shem.floatAt(row, column); };

    for (size_t i = 0; i < profile.points.size(); ++i) {
        ProfilePoint& p = profile.points[i];
        if (m.arriving[i] >= 0) p.length = value(m.arriving[i], lp);
        const int slot = nodes.slotOfPoint[i];
        const int r = m.touching[slot];
        if (r < 0) continue;
        const int side = m.byOutlet[slot];
        p.terrain = value(r, huz[side]);
        p.supplyIn = value(r, supply[side][0]);
        p.supplyOut = value(r, supply[side][1]);
        if (profile.returnShown) {
            p.returnIn = value(r, back[side][0]);
            p.returnOut = value(r, back[side][1]);
        }
    }
}

// The first consumer of each node: name trimmed and building height.
void FillConsumers(PiezometricProfile& profile, const MemTable& abonent, const StretchNodes& nodes) {
    std::vector<int> first(nodes.count, -1);
    const int uz = abonent.fieldIndex("uz");
    for (int r = 0; r < abonent.RecordCount(); ++r) {
        const int slot = nodes.index.find(abonent.integerAt(r, uz));
        if (slot >= 0 && first[slot] < 0) first[slot] = r;
    }
    const int potreb = abonent.fieldIndex("potreb"), visota = abonent.fieldIndex("visota");
    for (size_t i = 0; i < profile.points.size(); ++i) {
        const int r = first[nodes.slotOfPoint[i]];
        if (r < 0) continue;
        ProfilePoint& p = profile.points[i];
        p.hasConsumer = true;
        p.consumer = std::string(TrimBlanks(ValueToText(abonent.storedValueAt(r, potreb))));
        p.buildingHeight = abonent.floatAt(r, visota);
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
    profile.returnShown = settings.vid == 1;
    profile.consumersShown = settings.ispotreb == 1;
    profile.equalSpacing = equalSpacing;
    if (stretch.empty()) return profile;

    profile.points.resize(stretch.size());
    for (size_t i = 0; i < stretch.size(); ++i) profile.points[i].node = stretch[i];
    const StretchNodes nodes(stretch);
    FillFromSegments(profile, scheme.Shem, nodes, MatchSegments(scheme.Shem, stretch, nodes));
    if (profile.consumersShown) FillConsumers(profile, scheme.Abonent, nodes);
    PlacePoints(profile);
    return profile;
}
