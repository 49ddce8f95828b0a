// The plotted values of a stretch as CSV, for scripts and spreadsheets.
#pragma once

#include <string>

#include "profile/piezometric_profile.h"

// The header line of the CSV.
inline constexpr const char* kProfileCsvHeader =
    "node,x_m,terrain_m,supply_in_m,supply_out_m,return_in_m,return_out_m,consumer,building_m";

// UTF-8, comma-separated, lines ending with "\n": the header, then one row per point in order. Numbers in plain
// decimal with "." and at most 6 decimals; the return columns empty unless the return heads are plotted, the
// consumer columns empty where the node has no consumer plotted; a name quoted when it holds a comma, a quote or
// a line break, its quotes doubled.
std::string ProfileCsv(const PiezometricProfile& profile);

// `value` in plain decimal with "." and at most 6 decimals, trailing zeros dropped: "12.5", "-3", "0.000001".
std::string PlainDecimal(double value);

// `text` as one CSV field: quoted, quotes doubled, when it holds a comma, a quote, CR or LF.
std::string CsvField(const std::string& text);
