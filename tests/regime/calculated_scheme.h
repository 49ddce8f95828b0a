// Test support: a scheme as a successful calculation leaves it, written straight into the tables: each node's
// terrain and heads copied to its end of every segment touching it, the consumers' available heads and the pump's
// inlet head in the settings record.
#pragma once

#include <map>
#include <string>

#include "calc/calc_context.h"
#include "model/calc_settings.h"
#include "model/scheme.h"
#include "regime/regime_check.h"

struct NodeHeads {
    double terrain = 0;
    double supplyIn = 0, supplyOut = 0;  // on arrival and after the node's pumps and resistances
    double returnIn = 0, returnOut = 0;
};

class CalculatedScheme {
public:
    explicit CalculatedScheme(SchemeKind kind = SchemeKind::TwoPipe, ConsumersMode mode = ConsumersMode::With) {
        settings.pumpNode = 1;
        settings.schemeKind = kind;
        settings.consumersMode = mode;
        settings.supplyTemperature = 70;
        setInletHead(30);
    }

    void setNode(int node, const NodeHeads& heads) { nodes_[node] = heads; }

    // A segment joining two nodes given before, with their heads and terrain at its two ends.
    void addSegment(int inlet, int outlet) {
        using F = SegmentField;
        SegmentTable& t = scheme.segments;
        const NodeHeads& a = nodes_.at(inlet);
        const NodeHeads& b = nodes_.at(outlet);
        t.Append();
        t.field(F::Label).setString(std::to_string(inlet) + "-" + std::to_string(outlet));
        t.field(F::InletNode).setInteger(inlet);
        t.field(F::OutletNode).setInteger(outlet);
        t.field(F::InletTerrain).setFloat(a.terrain);
        t.field(F::OutletTerrain).setFloat(b.terrain);
        t.field(F::SupplyHeadInletBefore).setFloat(a.supplyIn);
        t.field(F::SupplyHeadInletAfter).setFloat(a.supplyOut);
        t.field(F::SupplyHeadOutletBefore).setFloat(b.supplyIn);
        t.field(F::SupplyHeadOutletAfter).setFloat(b.supplyOut);
        t.field(F::ReturnHeadInletBefore).setFloat(a.returnIn);
        t.field(F::ReturnHeadInletAfter).setFloat(a.returnOut);
        t.field(F::ReturnHeadOutletBefore).setFloat(b.returnIn);
        t.field(F::ReturnHeadOutletAfter).setFloat(b.returnOut);
        t.field(F::Mark).setBoolean(true);
        t.Post();
    }

    // `connection` as stored: 0 direct, 1 elevator, any other code kept.
    void addConsumer(int node, const std::string& name, double height, double available, double resistance = 10,
                     int connection = 0, double mixing = 0) {
        using C = ConsumerField;
        ConsumerTable& t = scheme.consumers;
        t.Append();
        t.field(C::Node).setInteger(node);
        t.field(C::Name).setString(name);
        t.field(C::Connection).setInteger(connection);
        t.field(C::Resistance).setFloat(resistance);
        t.field(C::MixingRatio).setFloat(mixing);
        t.field(C::AvailableHead).setFloat(available);
        t.field(C::BuildingHeight).setFloat(height);
        t.Post();
    }

    // The inlet head as the calculation stores it: computed above the datum, given as entered.
    void setInletHead(double head) {
        SettingsTable& t = scheme.settings;
        if (t.RecordCount() == 0) {
            t.Append();
            t.Post();
        }
        t.setFloatAt(0, SettingsField::InletHead, head);
    }

    RegimeResult check(const RegimeLimits& limits = {}) const { return CheckRegime(scheme, settings, state, limits); }

    Scheme scheme;
    CalcSettings settings;
    CalcState state;

private:
    std::map<int, NodeHeads> nodes_;
};
