// What the segment, consumer and pump editors hand over, and how it is written into the scheme's tables.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/edit_mode.h"
#include "model/scheme.h"

// The fields of the segment editor (SegmentEditor) as it closed with OK.
struct SegmentEntry {
    int32_t uz1 = 0, uz2 = 0;  // inlet and outlet node
    double gp1 = 0, go1 = 0;   // entered flows of a terminal segment, t/h
    double dp = 0, do_ = 0;    // inner diameters, m
    double lp = 0, lo = 0;     // lengths, m
    double zp = 0, zo = 0;     // sums of local-resistance coefficients
    double kp = 0, ko = 0;     // absolute roughness, mm
    bool konec = false;        // terminal segment
};

// The fields of the consumer editor (ConsumerEditor).
struct ConsumerEntry {
    int32_t uz = 0;
    std::string potreb;  // name as typed (UTF-8)
    int priznak = 0;     // 0 direct connection, 1 elevator
    double gi = 0;       // network water flow through the device, t/h
    double ha = 0;       // resistance, m
    double ui = 0;       // mixing coefficient as typed
    double visota = 0;   // building height, m
};

// The fields of the pump editor (PumpEditor).
struct PumpEntry {
    int32_t uz = 0;
    double napor = 0;  // pump head or size of the additional resistance, m
    int mesto = 0;     // 0 supply pipe, 1 return pipe
    int tip = 0;       // 0 booster pump, 1 additional resistance
};

// Each appends a record (EditMode::Add) or edits the current one (EditMode::Change), posts it, sorts the table again
// and sets the scheme-modified and recalculation-needed marks. Segments: n_uch "uz1-uz2", sorted on "uz1;uz2"; the
// written record stays current.
void WriteSegment(Scheme& scheme, const SegmentEntry& entry, EditMode mode);
// Consumers: the name trimmed and cut to 80 characters, ui 0 for a direct connection, sorted on "uz"; the
// written record stays current.
void WriteConsumer(Scheme& scheme, const ConsumerEntry& entry, EditMode mode);
// Pumps: sorted on "uz", after which the record at the written record's former position is current (after an
// addition, the last record).
void WritePump(Scheme& scheme, const PumpEntry& entry, EditMode mode);
