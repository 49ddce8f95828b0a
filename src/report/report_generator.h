// The report host: the table of report rows, the engine, and the steps StartReport, AddReportRow and RunReport.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/mem_table.h"
#include "report/report_cell.h"
#include "report/rtf_merge.h"

// The 16 bands: headings and plain lines, and the header and rows of the seven tables.
inline const std::vector<std::string> kReportBands = {"zag", "zag1", "zag2", "zag3", "zag4", "zag5", "zag6", "zag7",
                                                      "str", "str1", "str2", "str3", "str4", "str5", "str6", "str7"};
// The 13 cells of a row, the text variables of the template.
inline const std::vector<std::string> kReportCells = {"n1", "n2", "n3",  "n4",  "n5",  "n6", "n7",
                                                      "n8", "n9", "n10", "n11", "n12", "n13"};

// What RunReport does: merge and have the caller open the result, merge only, or discard the rows.
enum class ReportMode { MergeAndOpen = 1, Merge = 2, Discard = -1 };

class ReportGenerator {
public:
    // `tempFolder` is the program folder's TEMP, where reports get their fresh names.
    explicit ReportGenerator(std::string tempFolder);

    // The rows of the report being built: band (text 15) and one text-255 field per cell name.
    // Its fields are declared anew by every StartReport; between reports it is closed and has none.
    MemTable& rows() { return *rows_; }

    // Prepares a report: declares the row table anew and empty, creates a boolean variable per band and a text
    // variable per cell. An empty `outputFile` takes the next free "_ot<k>.doc" in the TEMP folder.
    void StartReport(const std::string& templateFile, const std::vector<std::string>& cellNames,
                     const std::vector<std::string>& bandNames, const std::string& outputFile);

    // Appends one row of band `band` (blanks trimmed); cells not given stay empty. A cell text longer than
    // 255 characters is cut to 255.
    void AddReportRow(const std::string& band, const std::vector<ReportCell>& cells);

    // Merge (or, for Discard, drop the rows). Merging writes the output file; opening it in the desktop's
    // application is the caller's business, for MergeAndOpen. The rows and the variables are cleared after a
    // successful merge and after Discard. Errors of the merge (RtfTemplateError, RtfMergeError) pass to the
    // caller; the next StartReport starts afresh anyway.
    void RunReport(ReportMode mode);

    const std::string& OutputFile() const { return engine_.OutputFile(); }

private:
    void ScanRecord();  // sets the variables from the current row, before it is merged
    void Finish();

    std::string tempFolder_;
    std::unique_ptr<MemTable> rows_;
    RtfMergeEngine engine_;
    std::vector<std::string> bandNames_;  // trimmed and upper-cased
};
