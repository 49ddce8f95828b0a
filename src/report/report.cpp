// The report command: start the report, add its rows, merge, and keep the tables' cursors where they were.
#include "report/report.h"

#include <exception>

#include "model/table_guards.h"
#include "report/report_generator.h"
#include "report/report_sections.h"

ReportOutcome PrintReport(Scheme& scheme, const CalcSettings& settings, const std::string& templateFile,
                          const std::string& tempFolder) {
    TableScan segments(scheme.segments);
    TableScan consumers(scheme.consumers);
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
