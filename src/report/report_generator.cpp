// The report host: building the row table and merging it through the template engine.
#include "report/report_generator.h"

#include "base/text_codec.h"
#include "calc/calc_text.h"

namespace {
// These are the widths of the row table's text fields: the band name and each cell.
constexpr int kBandFieldSize = 15;
constexpr int kCellFieldSize = 255;
}  // namespace

ReportGenerator::ReportGenerator(std::string tempFolder)
    : tempFolder_(std::move(tempFolder)), rows_(std::make_unique<MemTable>("ReportRows")) {}

void ReportGenerator::StartReport(const std::string& templateFile, const std::vector<std::string>& cellNames,
                                  const std::vector<std::string>& bandNames, const std::string& outputFile) {
    engine_.SetTemplateFile(templateFile);
    // With no output file given, a fresh name is taken in the TEMP folder with the "doc"
    // extension.
    engine_.SetOutputFile(outputFile.empty() ? TempFileName(tempFolder_, "doc") : outputFile);
    engine_.ClearVars();
    bandNames_.clear();

    // A fresh table drops the fields of any earlier report. The band field is declared first, at
    // index 0, which ScanRecord relies on when it skips it.
    rows_ = std::make_unique<MemTable>("ReportRows");  // closed, empty, and with no fields declared
    MemTable& rows = *rows_;
    rows.addField("band", FieldKind::Text, kBandFieldSize);
    for (const std::string& band : bandNames) {
        engine_.CreateBoolVar(band, false);
        // Bands are kept trimmed and upper-cased so ScanRecord can match them against a row's band
        // normalised the same way.
        bandNames_.push_back(Utf8ToUpper(TrimBlanks(band)));
    }
    for (const std::string& cell : cellNames) {
        engine_.CreateTextVar(cell, "");
        rows.addField(cell, FieldKind::Text, kCellFieldSize);
    }
    rows.Open();
}

void ReportGenerator::AddReportRow(const std::string& band, const std::vector<ReportCell>& cells) {
    MemTable& rows = *rows_;
    std::vector<std::string> texts;
    texts.reserve(cells.size());
    // All texts are formatted before Append, so a FormatReportCell throw leaves no half-filled
    // row.
    for (const ReportCell& cell : cells) texts.push_back(FormatReportCell(cell.value, cell.format, cell.decimals));
    rows.Append();
    try {
        rows.FieldByName("band").setString(std::string(TrimBlanks(band)));
        for (size_t k = 0; k < cells.size(); ++k) rows.FieldByName(cells[k].name).setString(texts[k]);
    } catch (...) {
        rows.Cancel();
        throw;
    }
    rows.Post();
}

void ReportGenerator::RunReport(ReportMode mode) {
    MemTable& rows = *rows_;
    if (mode != ReportMode::Discard) {
        rows.First();
        // The engine counts rows from zero while SetRecNo counts from one, so row 0 is record 1.
        engine_.Execute(rows.RecordCount(), [this, &rows](int row) {
            rows.SetRecNo(row + 1);
            ScanRecord();
        });
    }
    Finish();
}

void ReportGenerator::ScanRecord() {
    MemTable& rows = *rows_;
    const std::string band = Utf8ToUpper(TrimBlanks(rows.FieldByName("band").asString()));
    // Every band is reset to false before the row's own band is set true, so no band from the
    // previous row stays on.
    for (const std::string& name : bandNames_) engine_.SetBoolVar(name, false);
    engine_.SetBoolVar(band, true);
    const std::vector<FieldDef>& fields = rows.fields();
    // Starting at 1 skips the band field at index 0, so only cell fields become text variables.
    for (int k = 1; k < rows.storedFieldCount(); ++k) {
        engine_.SetTextVar(fields[k].name, rows.FieldAt(k).asString());
    }
}

void ReportGenerator::Finish() {
    // Finish is reached only when Execute returns normally. It leaves a closed table with no
    // fields until the next StartReport.
    rows_ = std::make_unique<MemTable>("ReportRows");
    engine_.ClearVars();
}
