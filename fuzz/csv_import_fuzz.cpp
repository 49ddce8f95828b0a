// libFuzzer target: the spreadsheet import on arbitrary bytes gives a preview whose messages and shown cells stay
// short, and a preview that passes is appended whole.
#include <cstdint>
#include <string_view>

#include "design/csv_import.h"
#include "fuzz_check.h"

using fuzz::Require;

namespace {

// The longest message line: the file name, a line and a column, a column's title and a short quoted piece.
constexpr size_t kLongestMessage = 600;
constexpr size_t kLongestShownCell = 4 * 80 + 3;

// A scheme with records the rows can clash with.
void AddRecords(Scheme& scheme) {
    scheme.segments.Append();
    scheme.segments.field(SegmentField::InletNode).setInteger(1);
    scheme.segments.field(SegmentField::OutletNode).setInteger(2);
    scheme.segments.Post();
    scheme.consumers.Append();
    scheme.consumers.field(ConsumerField::Node).setInteger(2);
    scheme.consumers.field(ConsumerField::Name).setString("Школа");
    scheme.consumers.Post();
}

void CheckPreview(const ImportPreview& preview, const CalcSettings& settings) {
    for (const std::string& line : ImportProblemLines(preview)) Require(line.size() <= kLongestMessage, "long message");
    for (const std::string& heading : preview.headings) Require(heading.size() <= kLongestShownCell, "long heading");
    for (const ImportRow& row : preview.rows) {
        for (const std::string& cell : row.cells) Require(cell.size() <= kLongestShownCell, "long cell");
        Require(row.values.size() == ImportColumns(preview.target).size(), "a row without a value per column");
    }
    if (!preview.ok()) return;
    Scheme scheme;
    AddRecords(scheme);
    MemTable& table = preview.target == ImportTarget::Segments ? static_cast<MemTable&>(scheme.segments)
                                                               : static_cast<MemTable&>(scheme.consumers);
    const int before = table.RecordCount();
    Require(ApplyImport(scheme, preview) == static_cast<int>(preview.rows.size()), "rows not appended");
    Require(table.RecordCount() == before + static_cast<int>(preview.rows.size()), "record count");
    (void)settings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    static Scheme scheme;
    static const bool ready = (AddRecords(scheme), true);
    (void)ready;
    for (SchemeKind kind : {SchemeKind::OnePipe, SchemeKind::TwoPipe}) {
        CalcSettings settings;
        settings.schemeKind = kind;
        for (ImportTarget target : {ImportTarget::Segments, ImportTarget::Consumers})
            CheckPreview(PrepareImportBytes(bytes, "f.csv", target, scheme, settings), settings);
    }
    return 0;
}
