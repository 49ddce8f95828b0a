// The fields of the scheme tables: every name stored in a scheme file stands here once, beside the English identity
// the rest of the program uses, its unit and its meaning. This is the glossary of the scheme file's names.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "value.h"

// One field of a table: its stored name, kind, size (characters, text fields only), unit and meaning. A calculated
// field is a text worked out from the record's stored fields, shown in grids and never stored.
struct FieldDefinition {
    std::string_view stored;
    FieldKind kind;
    int size;
    std::string_view unit;
    std::string_view meaning;
    bool calculated = false;
};

// ---- Param: the calculation settings, one record --------------------------------------------------------------

enum class SettingsField {
    OutletHead,         // napor
    TotalLoss,          // poternap
    SchemeKind,         // vid
    ConsumersMode,      // ispotreb
    PumpNode,           // uznasos
    InletHead,          // naporvh
    ReturnMethod,       // tiprasch
    HeatWanted,         // flagteplo
    SupplyTemperature,  // t_voda
    ReturnTemperature,  // t_voda2
};

inline constexpr FieldDefinition kSettingsFields[] = {
    {"napor", FieldKind::Float, 0, "m", "outlet head of the network pump"},
    {"poternap", FieldKind::Float, 0, "m", "total head loss along the main line, supply plus return, last calculation"},
    {"vid", FieldKind::Integer, 0, "code", "kind of scheme: 0 one-pipe, 1 two-pipe (SchemeKind)"},
    {"ispotreb", FieldKind::Integer, 0, "code", "0 calculate without consumers, 1 with consumers (ConsumersMode)"},
    {"uznasos", FieldKind::Integer, 0, "node", "node of the network pump"},
    {"naporvh", FieldKind::Float, 0, "m", "inlet head of the network pump"},
    {"tiprasch", FieldKind::Integer, 0, "code", "return-pipe method: 0 compute the inlet head, 1 given (ReturnMethod)"},
    {"flagteplo", FieldKind::Integer, 0, "code", "1 compute the heat received by consumers, 0 do not"},
    {"t_voda", FieldKind::Float, 0, "°C", "water temperature in the supply pipe"},
    {"t_voda2", FieldKind::Float, 0, "°C", "water temperature in the return pipe"},
};

// ---- Shem: one record per pipe segment; suffix p the supply pipe, o the return pipe ---------------------------

enum class SegmentField {
    Label,                   // n_uch
    InletNode,               // uz1
    OutletNode,              // uz2
    EnteredSupplyFlow,       // gp1
    EnteredReturnFlow,       // go1
    SupplyFlow,              // gp
    ReturnFlow,              // go
    SupplyDiameter,          // dp
    ReturnDiameter,          // do
    SupplyLength,            // lp
    ReturnLength,            // lo
    SupplyLocalResistance,   // zp
    ReturnLocalResistance,   // zo
    SupplyRoughness,         // kp
    ReturnRoughness,         // ko
    SupplyVelocity,          // vp
    ReturnVelocity,          // vo
    SupplySpecificLoss,      // rp
    ReturnSpecificLoss,      // ro
    SupplyFriction,          // lamp
    ReturnFriction,          // lamo
    SupplyLoss,              // dhp
    ReturnLoss,              // dho
    TotalLoss,               // dh
    LossFromSource,          // poteri
    SupplyLossFromSource,    // poterip
    ReturnLossFromSource,    // poterio
    Mark,                    // flag
    InletTerrain,            // huz1
    OutletTerrain,           // huz2
    SupplyHeadInletBefore,   // naporp11
    SupplyHeadInletAfter,    // naporp12
    SupplyHeadOutletBefore,  // naporp21
    SupplyHeadOutletAfter,   // naporp22
    ReturnHeadInletBefore,   // naporo11
    ReturnHeadInletAfter,    // naporo12
    ReturnHeadOutletBefore,  // naporo21
    ReturnHeadOutletAfter,   // naporo22
    Terminal,                // konec
    ConsumerResistance,      // Abonent
};

inline constexpr FieldDefinition kSegmentFields[] = {
    {"n_uch", FieldKind::Text, 12, "", "label of the segment: inlet and outlet node joined by \"-\""},
    {"uz1", FieldKind::Integer, 0, "node", "inlet node"},
    {"uz2", FieldKind::Integer, 0, "node", "outlet node"},
    {"gp1", FieldKind::Float, 0, "t/h", "supply flow as entered (terminal segments)"},
    {"go1", FieldKind::Float, 0, "t/h", "return flow as entered (terminal segments)"},
    {"gp", FieldKind::Float, 0, "t/h", "supply flow the calculation uses"},
    {"go", FieldKind::Float, 0, "t/h", "return flow the calculation uses"},
    {"dp", FieldKind::Float, 0, "m", "inner diameter of the supply pipe"},
    {"do", FieldKind::Float, 0, "m", "inner diameter of the return pipe"},
    {"lp", FieldKind::Float, 0, "m", "length of the supply pipe"},
    {"lo", FieldKind::Float, 0, "m", "length of the return pipe"},
    {"zp", FieldKind::Float, 0, "", "sum of the local-resistance coefficients of the supply pipe"},
    {"zo", FieldKind::Float, 0, "", "sum of the local-resistance coefficients of the return pipe"},
    {"kp", FieldKind::Float, 0, "mm", "absolute roughness of the supply pipe"},
    {"ko", FieldKind::Float, 0, "mm", "absolute roughness of the return pipe"},
    {"vp", FieldKind::Float, 0, "m/s", "mean velocity in the supply pipe"},
    {"vo", FieldKind::Float, 0, "m/s", "mean velocity in the return pipe"},
    {"rp", FieldKind::Float, 0, "mm/m", "specific linear head loss of the supply pipe"},
    {"ro", FieldKind::Float, 0, "mm/m", "specific linear head loss of the return pipe"},
    {"lamp", FieldKind::Float, 0, "", "friction factor of the supply pipe"},
    {"lamo", FieldKind::Float, 0, "", "friction factor of the return pipe"},
    {"dhp", FieldKind::Float, 0, "m", "head loss in the supply pipe of the segment"},
    {"dho", FieldKind::Float, 0, "m", "head loss in the return pipe of the segment"},
    {"dh", FieldKind::Float, 0, "m", "total head loss of the segment, supply plus return"},
    {"poteri", FieldKind::Float, 0, "m", "head loss from the source to the outlet node, supply plus return"},
    {"poterip", FieldKind::Float, 0, "m", "head loss from the pump's outlet to the outlet node, supply pipe"},
    {"poterio", FieldKind::Float, 0, "m", "head loss from the outlet node to the pump's inlet, return pipe"},
    // One stored mark with two uses. The calculation clears it on every segment with the flows and sets it on each
    // segment whose nodes got heads; a segment left without it is reported as not calculated. The group change of
    // segments marks with it the segments the user selects, and clears it on each one it writes.
    {"flag", FieldKind::Boolean, 0, "", "work mark: calculated / selected for a group change"},
    {"huz1", FieldKind::Float, 0, "m", "terrain height of the inlet node"},
    {"huz2", FieldKind::Float, 0, "m", "terrain height of the outlet node"},
    {"naporp11", FieldKind::Float, 0, "m", "supply head at the inlet node before its pumps and resistances"},
    {"naporp12", FieldKind::Float, 0, "m", "supply head at the inlet node after them"},
    {"naporp21", FieldKind::Float, 0, "m", "supply head at the outlet node before its pumps and resistances"},
    {"naporp22", FieldKind::Float, 0, "m", "supply head at the outlet node after them"},
    {"naporo11", FieldKind::Float, 0, "m", "return head at the inlet node before its pumps and resistances"},
    {"naporo12", FieldKind::Float, 0, "m", "return head at the inlet node after them"},
    {"naporo21", FieldKind::Float, 0, "m", "return head at the outlet node before its pumps and resistances"},
    {"naporo22", FieldKind::Float, 0, "m", "return head at the outlet node after them"},
    {"konec", FieldKind::Boolean, 0, "", "the segment is terminal, the last of its main line"},
    {"Abonent", FieldKind::Float, 0, "m", "resistance of a consumer at the segment's inlet or outlet node"},
};

// ---- Abonent: one record per heat consumer -----------------------------------------------------------------------

enum class ConsumerField {
    Node,              // uz
    Name,              // potreb
    Connection,        // priznak
    Flow,              // gi
    Resistance,        // ha
    MixingRatio,       // ui
    OrificeDiameter,   // dot
    ElevatorMinHead,   // hp
    ThroatDiameter,    // dg
    NozzleDiameter,    // ds
    AvailableHead,     // napor_r
    ThrottledHead,     // napor_d
    ExcessHead,        // napor_i
    Outcome,           // prim
    BuildingHeight,    // visota
    Heat,              // Qi
    ConnectionText,    // priznak1 (calculated)
    OutcomeText,       // prim1 (calculated)
};

inline constexpr FieldDefinition kConsumerFields[] = {
    {"uz", FieldKind::Integer, 0, "node", "node at which the consumer is connected"},
    {"potreb", FieldKind::Text, 80, "", "name of the consumer"},
    {"priznak", FieldKind::Integer, 0, "code", "connection: 0 direct, 1 through an elevator (Connection)"},
    {"gi", FieldKind::Float, 0, "t/h", "network water flow through the consumer's device"},
    {"ha", FieldKind::Float, 0, "m", "resistance of the consumer"},
    {"ui", FieldKind::Float, 0, "", "mixing coefficient of the elevator; 0 for a direct connection"},
    {"dot", FieldKind::Float, 0, "mm", "diameter of the throttling orifice"},
    {"hp", FieldKind::Float, 0, "m", "minimum available head the elevator needs"},
    {"dg", FieldKind::Float, 0, "mm", "diameter of the elevator's mixing-chamber throat"},
    {"ds", FieldKind::Float, 0, "mm", "diameter of the elevator nozzle"},
    {"napor_r", FieldKind::Float, 0, "m", "available head before the consumer"},
    {"napor_d", FieldKind::Float, 0, "m", "head to be throttled"},
    {"napor_i", FieldKind::Float, 0, "m", "excess head"},
    {"prim", FieldKind::Text, 1, "code", "outcome of the consumer calculation (ConsumerOutcome)"},
    {"visota", FieldKind::Float, 0, "m", "height of the connected building"},
    {"Qi", FieldKind::Float, 0, "Gcal/h", "heat consumed"},
    {"priznak1", FieldKind::Text, 11, "", "the connection as a word", true},
    {"prim1", FieldKind::Text, 100, "", "the outcome as a remark", true},
};

// ---- Nasos: one record per booster pump or additional resistance -------------------------------------------------

enum class DeviceField {
    Node,          // uz
    Head,          // napor
    Place,         // mesto
    Kind,          // tip
    Terrain,       // huz
    SupplyDone,    // flag
    ReturnDone,    // flago
    PlaceText,     // mesto1 (calculated)
    KindText,      // tip1 (calculated)
};

inline constexpr FieldDefinition kDeviceFields[] = {
    {"uz", FieldKind::Integer, 0, "node", "node at which it is installed"},
    {"napor", FieldKind::Float, 0, "m", "head of the pump, or the size of the additional resistance"},
    {"mesto", FieldKind::Integer, 0, "code", "place: 0 supply pipe, 1 return pipe (DevicePlace)"},
    {"tip", FieldKind::Integer, 0, "code", "kind: 0 booster pump, 1 additional resistance (DeviceKind)"},
    {"huz", FieldKind::Float, 0, "m", "terrain height of the node"},
    {"flag", FieldKind::Boolean, 0, "", "already applied on the supply pipe in this pass of the heads"},
    {"flago", FieldKind::Boolean, 0, "", "already applied on the return pipe in this pass of the heads"},
    {"mesto1", FieldKind::Text, 20, "", "the place as words", true},
    {"tip1", FieldKind::Text, 20, "", "the kind as words", true},
};

// ---- The node work table: one record per node with its heads while a calculation runs (never stored) ------------

enum class NodeField {
    Node,                // uz
    SupplyHeadBefore,    // nap1
    SupplyHeadAfter,     // nap2
    ReturnHeadBefore,    // nap1o
    ReturnHeadAfter,     // nap2o
    Terrain,             // huz
    SupplyLoss,          // poterp
    ReturnLoss,          // potero
    AvailableHead,       // rasp
    Done,                // gotov
};

inline constexpr FieldDefinition kNodeFields[] = {
    {"uz", FieldKind::Integer, 0, "node", "node number"},
    {"nap1", FieldKind::Float, 0, "m", "supply head before the node's pumps and resistances"},
    {"nap2", FieldKind::Float, 0, "m", "supply head after them"},
    {"nap1o", FieldKind::Float, 0, "m", "return head before the node's pumps and resistances"},
    {"nap2o", FieldKind::Float, 0, "m", "return head after them"},
    {"huz", FieldKind::Float, 0, "m", "terrain height of the node"},
    {"poterp", FieldKind::Float, 0, "m", "head loss from the pump's outlet to the node, supply pipe"},
    {"potero", FieldKind::Float, 0, "m", "head loss from the node to the pump's inlet, return pipe"},
    {"rasp", FieldKind::Float, 0, "m", "available head at the node, supply after minus return after"},
    {"gotov", FieldKind::Boolean, 0, "", "the node's heads are computed"},
};

// ---- The terrain-heights work table: one record per node while the terrain-heights window is open ----------------

enum class TerrainField {
    Node,     // uz
    Height,   // h
    Edited,   // edit
};

inline constexpr FieldDefinition kTerrainFields[] = {
    {"uz", FieldKind::Integer, 0, "node", "node number"},
    {"h", FieldKind::Float, 0, "m", "terrain height of the node"},
    {"edit", FieldKind::Boolean, 0, "", "the user changed this row"},
};

// The list of fields of each identity, in the declared order the scheme file relies on.
template <typename F>
constexpr std::span<const FieldDefinition> FieldsOf();
template <>
constexpr std::span<const FieldDefinition> FieldsOf<SettingsField>() { return kSettingsFields; }
template <>
constexpr std::span<const FieldDefinition> FieldsOf<SegmentField>() { return kSegmentFields; }
template <>
constexpr std::span<const FieldDefinition> FieldsOf<ConsumerField>() { return kConsumerFields; }
template <>
constexpr std::span<const FieldDefinition> FieldsOf<DeviceField>() { return kDeviceFields; }
template <>
constexpr std::span<const FieldDefinition> FieldsOf<NodeField>() { return kNodeFields; }
template <>
constexpr std::span<const FieldDefinition> FieldsOf<TerrainField>() { return kTerrainFields; }

// A field identity is its position in the table's declared fields.
template <typename F>
constexpr int FieldIndex(F field) {
    return static_cast<int>(field);
}
template <typename F>
constexpr const FieldDefinition& DefinitionOf(F field) {
    return FieldsOf<F>()[static_cast<size_t>(field)];
}
// The name the scheme file and the column headings of a spreadsheet import use.
template <typename F>
constexpr std::string_view StoredName(F field) {
    return DefinitionOf(field).stored;
}

static_assert(std::size(kSettingsFields) == static_cast<size_t>(SettingsField::ReturnTemperature) + 1);
static_assert(std::size(kSegmentFields) == static_cast<size_t>(SegmentField::ConsumerResistance) + 1);
static_assert(std::size(kConsumerFields) == static_cast<size_t>(ConsumerField::OutcomeText) + 1);
static_assert(std::size(kDeviceFields) == static_cast<size_t>(DeviceField::KindText) + 1);
static_assert(std::size(kNodeFields) == static_cast<size_t>(NodeField::Done) + 1);
static_assert(std::size(kTerrainFields) == static_cast<size_t>(TerrainField::Edited) + 1);
