// The scheme operations of the core: save the open scheme, load a scheme file, start a new scheme.
#pragma once

#include <string>

#include "model/calc_settings.h"
#include "model/scheme.h"
#include "model/scheme_file_error.h"

// Copies the settings into the one Param record (appended when missing; uznasos rounded into its integer
// field) and writes Param, Shem, Abonent and Nasos to scheme.path. Clears scheme.modified only when the file
// was written; a failed save leaves the file on disk as it was and returns the error.
SchemeFileResult SaveScheme(Scheme& scheme, const CalcSettings& settings);

// Empties the four tables and reads the file at `path`. On success the path becomes the scheme's path, the
// modified mark is cleared, the path is stored under "name_shema" in `settingsFile` (skipped when that is
// empty), Param gets a record when it has none, `settings` is filled from Param (0 in uznasos, naporvh,
// t_voda, t_voda2 reads as 1, 15, 70, 30) and the tables are sorted ("uz1;uz2", "uz", "uz") and put on their
// first record. On failure the four tables are left empty, the scheme's path is empty and the error is returned. To
// keep a scheme open when a file fails, load into a new Scheme and swap the records (MemTable::swapRecords).
SchemeFileResult LoadScheme(Scheme& scheme, const std::string& path, CalcSettings& settings,
                            const std::string& settingsFile);

// Starts a new scheme at `path`: clears the modified mark, empties the tables, resets napor to 0, uznasos to 1,
// vid and ispotreb to 0 (the other settings are kept), takes the path, stores it under "name_shema" and writes
// the empty scheme at once. Returns what that write came to.
SchemeFileResult NewScheme(Scheme& scheme, const std::string& path, CalcSettings& settings,
                           const std::string& settingsFile);
