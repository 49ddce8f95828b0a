// The report host: building the row table and merging it through the template engine.
#include "report/report_generator.h"

#include "calc/calc_text.h"
#include "model/text_codec.h"

namespace {
constexpr int kBandFieldSize = 15;
constexpr int kCellFieldSize = 255;
}  // namespace

ReportGenerator::ReportGenerator(std::string tempFolder)
    : tempFolder_(std::move(tempFolder)), data1_(std::make_unique<MemTable>("Data1")) {}

void ReportGenerator::StartReport(const std::string& templateFile, const std::vector<std::string>& cellNames,
                                  const std::vector<std::string>& bandNames, const std::string& outputFile) {
    engine_.SetTemplateFile(templateFile);
    engine_.SetOutputFile(outputFile.empty() ? TempFileName(tempFolder_, "doc") : outputFile);
    engine_.ClearVars();
    bandNames_.clear();

    data1_ = std::make_unique<MemTable>("Data1");  // closed, empty, and with no fields declared
    MemTable& Data1 = *data1_;
    Data1.addField("polosa", FieldKind::Text, kBandFieldSize);
    for (const std::string& band : bandNames) {
        engine_.CreateBoolVar(band, false);
        bandNames_.push_back(Utf8ToUpper(TrimBlanks(band)));
    }
    for (const std::string& cell : cellNames) {
        engine_.CreateTextVar(cell, "");
        Data1.addField(cell, FieldKind::Text, kCellFieldSize);
    }
    Data1.Open();
}

void ReportGenerator::AddReportRow(const std::string& band, const std::vector<ReportCell>& cells) {
    MemTable& Data1 = *data1_;
    std::vector<std::string> texts;
    texts.reserve(cells.size());
    for (const ReportCell& cell : cells) texts.push_back(FormatReportCell(cell.value, cell.format, cell.decimals));
    Data1.Append();
    try {
        Data1.FieldByName("polosa").setString(std::string(TrimBlanks(band)));
        for (size_t k = 0; k < cells.size(); ++k) Data1.FieldByName(cells[k].name).setString(texts[k]);
    } catch (...) {
        Data1.Cancel();
        throw;
    }
    Data1.Post();
}

void ReportGenerator::RunReport(ReportMode mode) {
    MemTable& Data1 = *data1_;
    if (mode != ReportMode::Discard) {
        Data1.First();
        engine_.Execute(Data1.RecordCount(), [this, &Data1](int row) {
            Data1.SetRecNo(row + 1);
            ScanRecord();
        });
    }
    Finish();
}

void ReportGenerator::ScanRecord() {
    MemTable& Data1 = *data1_;
    const std::string band = Utf8ToUpper(TrimBlanks(Data1.FieldByName("polosa").asString()));
    for (const std::string& name : bandNames_) engine_.SetBoolVar(name, false);
    engine_.SetBoolVar(band, true);
    const std::vector<FieldDef>& fields = Data1.fields();
    for (int k = 1; k < Data1.storedFieldCount(); ++k) {
        engine_.SetTextVar(fields[k].name, Data1.FieldAt(k).asString());
    }
}

void ReportGenerator::Finish() {
    data1_ = std::make_unique<MemTable>("Data1");
    engine_.ClearVars();
}
