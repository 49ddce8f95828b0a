// The report command: start the report, add its rows, merge, and keep the tables' cursors where they were.
#include "report/report.h"

#include <exception>

#include "report/report_generator.h"
#include "report/report_sections.h"

namespace {

// Freezes a table's views and remembers its current record for as long as it lives.
class ScanGuard {
public:
    explicit ScanGuard(MemTable& table) : table_(table), hadRecord_(table.RecordCount() > 0) {
        table_.DisableControls();
        if (hadRecord_) bookmark_ = table_.GetBookmark();
    }
    ~ScanGuard() {
        if (hadRecord_) {
            try {
                table_.GotoBookmark(bookmark_);
            } catch (const MemTableError&) {  // the record is gone: the cursor stays where it is
            }
            table_.FreeBookmark(bookmark_);
        }
        table_.EnableControls();
    }
    ScanGuard(const ScanGuard&) = delete;
    ScanGuard& operator=(const ScanGuard&) = delete;

private:
    MemTable& table_;
    bool hadRecord_;
    MemTable::Bookmark bookmark_ = 0;
};

}  // namespace

ReportOutcome PrintReport(Scheme& scheme, const CalcSettings& settings, const std::string& templateFile,
                          const std::string& tempFolder) {
    ScanGuard segments(scheme.Shem);
    ScanGuard consumers(scheme.Abonent);
    ReportGenerator generator(tempFolder);
    ReportOutcome outcome;
    try {
        generator.StartReport(templateFile, kReportCells, kReportBands, "");
        BuildReportRows(generator, scheme, settings);
        generator.RunReport(ReportMode::MergeAndOpen);
        outcome.path = generator.OutputFile();
    } catch (const std::exception& e) {
        outcome.error = e.what();
    }
    return outcome;
}
