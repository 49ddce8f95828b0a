// Test support: segments with the heads a calculation would have left, and consumers, written straight into the
// tables.
#pragma once

#include <string>

#include "model/scheme.h"
#include "model/segment_label.h"

// One segment as the graph reads it: nodes, supply length, terrain heights and the heads at both nodes.
struct StoredSegment {
    int inlet = 0, outlet = 0;
    double length = 100;
    double inletTerrain = 0, outletTerrain = 0;
    double p11 = 0, p12 = 0, p21 = 0, p22 = 0;  // supply heads at the inlet and the outlet, before and after devices
    double o11 = 0, o12 = 0, o21 = 0, o22 = 0;  // return heads likewise
    double lossFromSource = 0;
};

inline void AddStoredSegment(Scheme& s, const StoredSegment& g) {
    using enum SegmentField;
    SegmentTable& t = s.segments;
    t.Append();
    const std::pair<SegmentField, double> fields[] = {
        {SupplyLength, g.length},        {InletTerrain, g.inletTerrain}, {OutletTerrain, g.outletTerrain},
        {SupplyHeadInletBefore, g.p11},  {SupplyHeadInletAfter, g.p12},  {SupplyHeadOutletBefore, g.p21},
        {SupplyHeadOutletAfter, g.p22},  {ReturnHeadInletBefore, g.o11}, {ReturnHeadInletAfter, g.o12},
        {ReturnHeadOutletBefore, g.o21}, {ReturnHeadOutletAfter, g.o22}, {LossFromSource, g.lossFromSource}};
    t.field(Label).setString(SegmentLabel(g.inlet, g.outlet));
    t.field(InletNode).setInteger(g.inlet);
    t.field(OutletNode).setInteger(g.outlet);
    for (const auto& [field, value] : fields) t.field(field).setFloat(value);
    t.Post();
}

inline void AddStoredConsumer(Scheme& s, int node, const std::string& name, double resistance, double buildingHeight) {
    ConsumerTable& t = s.consumers;
    t.Append();
    t.field(ConsumerField::Node).setInteger(node);
    t.field(ConsumerField::Name).setString(name);
    t.field(ConsumerField::Resistance).setFloat(resistance);
    t.field(ConsumerField::BuildingHeight).setFloat(buildingHeight);
    t.Post();
}
