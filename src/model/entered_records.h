// What the segment, consumer and device editors hand over (and a spreadsheet import reads from a row), and the one
// place that writes such a record into its table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/scheme.h"
#include "model/scheme_codes.h"

// Whether an editor adds a new record or changes the current one.
enum class EditMode {
    Add,     // empty fields; the record is appended
    Change,  // the current record's fields; the record is written over
};

// A pipe segment as entered; suffix-free pairs are the supply and the return pipe.
struct EnteredSegment {
    int32_t inletNode = 0;
    int32_t outletNode = 0;
    double supplyFlow = 0, returnFlow = 0;                        // flows of a terminal segment, t/h
    double supplyDiameter = 0, returnDiameter = 0;                // inner diameters, m
    double supplyLength = 0, returnLength = 0;                    // m
    double supplyLocalResistance = 0, returnLocalResistance = 0;  // sums of local-resistance coefficients
    double supplyRoughness = 0, returnRoughness = 0;              // absolute roughness, mm
    bool terminal = false;                                        // the last segment of its main line
};

// A heat consumer as entered.
struct EnteredConsumer {
    int32_t node = 0;
    std::string name;  // as typed (UTF-8)
    Connection connection = Connection::Direct;
    double flow = 0;            // network water flow through the device, t/h
    double resistance = 0;      // m
    double mixingRatio = 0;     // as typed; only an elevator keeps it
    double buildingHeight = 0;  // m
};

// A booster pump or an additional resistance as entered.
struct EnteredDevice {
    int32_t node = 0;
    double head = 0;  // the pump's head or the size of the resistance, m
    DevicePlace place = DevicePlace::Supply;
    DeviceKind kind = DeviceKind::BoosterPump;
};

// A consumer's name as the table holds it: blanks trimmed, cut to the field's 80 characters.
std::string StoredConsumerName(std::string_view typed);

// Each appends the record (EditMode::Add) or writes it over the current one (EditMode::Change) and posts it; the
// table is left unsorted and the scheme's marks alone. A segment gets its label "uz1-uz2"; a consumer connected
// directly gets no mixing coefficient.
void StoreSegment(SegmentTable& segments, const EnteredSegment& entry, EditMode mode);
void StoreConsumer(ConsumerTable& consumers, const EnteredConsumer& entry, EditMode mode);
void StoreDevice(DeviceTable& devices, const EnteredDevice& entry, EditMode mode);

// What an editor's OK does: stores the record, sorts the table again and sets the scheme-modified and
// recalculation-needed marks. Segments (sorted by nodes) and consumers (by node): the written record stays current.
// Devices (by node): the record at the written record's former position is current (after an addition, the last).
void WriteSegment(Scheme& scheme, const EnteredSegment& entry, EditMode mode);
void WriteConsumer(Scheme& scheme, const EnteredConsumer& entry, EditMode mode);
void WriteDevice(Scheme& scheme, const EnteredDevice& entry, EditMode mode);
