// The printable report of the open scheme: rows from the tables merged into the RTF template, into TEMP.
#pragma once

#include <string>

#include "model/calc_settings.h"
#include "model/scheme.h"

// The report template's file name, shipped with the program and found by FindShippedFile.
inline constexpr const char* kReportTemplateName = "blank.rtf";

// What the window shows when no report could be made.
inline constexpr const char* kReportFailedText = "|Не могу создать отчет !|";

struct ReportOutcome {
    std::string path;   // the report written, "<TEMP>/_ot<k>.doc"; empty on failure
    std::string error;  // why there is no report (for logs and the batch command); empty on success
    bool ok() const { return error.empty(); }
};

// Makes the whole report: the rows for `settings` (what the settings tab shows) and the tables of `scheme`,
// merged into `templateFile` (blank.rtf) and written under the next free "_ot<k>.doc" in `tempFolder`. The
// segments and the consumers keep their current records, and their bound views stay still while they are scanned.
// A missing or malformed template, a band the template lacks, or an unwritable TEMP gives an error and no
// file. The window opens `path` in the desktop's application, or shows kReportFailedText on an error.
ReportOutcome PrintReport(Scheme& scheme, const CalcSettings& settings, const std::string& templateFile,
                          const std::string& tempFolder);
