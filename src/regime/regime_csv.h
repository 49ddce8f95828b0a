// The regime table as CSV: one row per node a main line reaches, for scripts and spreadsheets.
#pragma once

#include <string>

#include "regime/regime_check.h"

inline constexpr const char* kRegimeCsvHeader =
    "node,terrain_m,supply_min_m,supply_max_m,return_min_m,return_max_m,building_m,boiling_limit_m,fill_limit_m,"
    "max_system_m,min_return_m,max_supply_m,violations";

// UTF-8, comma-separated, lines ending with "\n": the header, then one row per node in ascending order. Heads with
// "." and 3 decimals; the limit columns are heads above the datum, empty where the check does not apply at the node;
// the return columns empty for a one-pipe scheme, the building empty without consumers at the node; `violations` the
// keys of the violated checks joined by ";" in the order of NodeCheck, empty when none.
std::string RegimeCsv(const RegimeResult& result);

// RegimeCsv written to `path` whole or not at all; false when it cannot be written.
bool WriteRegimeCsv(const std::string& path, const RegimeResult& result);

// `value` with "." and exactly 3 decimals, as the regime's texts print heads and margins: "12.500", "-0.001", "0.000".
std::string Decimal3(double value);
