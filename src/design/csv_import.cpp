// Reading, checking and appending the rows of a spreadsheet import.
#include "design/csv_import.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "base/text_codec.h"
#include "model/atomic_file.h"
#include "model/entered_records.h"
#include "model/record_rules.h"
#include "model/segment_label.h"

namespace {

// Where the columns of the file go, once the headings are read.
struct ColumnMap {
    std::vector<int> columnOf;   // per heading: index into the import columns, -1 left out
    std::vector<int> headingOf;  // per import column: the heading's position, -1 when the file lacks it
};

// The most characters of a heading or a cell the preview keeps to show: the file may hold a line of any length.
constexpr size_t kShownLength = 80;

// A heading as the columns are matched by it: on one line, blanks trimmed.
std::string OneLine(std::string_view text) {
    std::string line(TrimCsvBlanks(text));
    for (char& c : line)
        if (c == '\r' || c == '\n') c = ' ';
    return line;
}

// The cells of a row as the preview shows them, once they are read.
void ShortenCells(ImportRow& row) {
    for (std::string& cell : row.cells) cell = ShortPiece(cell, kShownLength);
}

// "строки 5, 9 записаны в кодировке Windows-1251, остальные — в UTF-8…": the lines of a file that mixes the two.
std::string MixedEncodingNote(const CsvText& csv) {
    constexpr size_t kNamed = 5;
    const std::vector<int>& lines = csv.otherEncodingLines;
    std::string list;
    for (size_t i = 0; i < lines.size() && i < kNamed; ++i) list += (i > 0 ? ", " : "") + std::to_string(lines[i]);
    if (lines.size() > kNamed) list += " и еще " + std::to_string(lines.size() - kNamed);
    const char* other = csv.dialect.windows1251 ? "UTF-8" : "Windows-1251";
    const char* main = csv.dialect.windows1251 ? "Windows-1251" : "UTF-8";
    return (lines.size() == 1 ? "строка " + list + " записана" : "строки " + list + " записаны") + " в кодировке " +
           other + ", остальные — в " + main + "; каждая строка прочитана в своей кодировке";
}

// The column of the segment label in an import of `target`, or -1.
int LabelColumn(ImportTarget target) {
    return target == ImportTarget::Segments ? ImportColumnOf(SegmentField::Label) : -1;
}

double NumberIn(const ImportRow& row, int column) {
    return ValueToFloat(row.values[column]);
}

int32_t NodeIn(const ImportRow& row, int column) {
    return static_cast<int32_t>(NumberIn(row, column));
}

// The segment a row of a segment import enters.
EnteredSegment SegmentOfRow(const ImportRow& row) {
    const auto number = [&row](SegmentField f) { return NumberIn(row, ImportColumnOf(f)); };
    using F = SegmentField;
    EnteredSegment e;
    e.inletNode = ValueToInteger(row.values[ImportColumnOf(F::InletNode)]);
    e.outletNode = ValueToInteger(row.values[ImportColumnOf(F::OutletNode)]);
    e.supplyFlow = number(F::EnteredSupplyFlow);
    e.returnFlow = number(F::EnteredReturnFlow);
    e.supplyDiameter = number(F::SupplyDiameter);
    e.returnDiameter = number(F::ReturnDiameter);
    e.supplyLength = number(F::SupplyLength);
    e.returnLength = number(F::ReturnLength);
    e.supplyLocalResistance = number(F::SupplyLocalResistance);
    e.returnLocalResistance = number(F::ReturnLocalResistance);
    e.supplyRoughness = number(F::SupplyRoughness);
    e.returnRoughness = number(F::ReturnRoughness);
    e.terminal = ValueToBoolean(row.values[ImportColumnOf(F::Terminal)]);
    return e;
}

// The consumer a row of a consumer import enters.
EnteredConsumer ConsumerOfRow(const ImportRow& row) {
    const auto number = [&row](ConsumerField f) { return NumberIn(row, ImportColumnOf(f)); };
    using F = ConsumerField;
    EnteredConsumer e;
    e.node = ValueToInteger(row.values[ImportColumnOf(F::Node)]);
    e.name = ValueToText(row.values[ImportColumnOf(F::Name)]);
    e.connection = ConnectionOf(ValueToInteger(row.values[ImportColumnOf(F::Connection)]));
    e.flow = number(F::Flow);
    e.resistance = number(F::Resistance);
    e.mixingRatio = number(F::MixingRatio);
    e.buildingHeight = number(F::BuildingHeight);
    return e;
}

// Everything one row is read and checked with.
class RowReader {
public:
    RowReader(const ImportPreview& preview, const ColumnMap& map, const Scheme& scheme, const CalcSettings& settings)
        : preview_(preview),
          map_(map),
          columns_(ImportColumns(preview.target)),
          labelColumn_(LabelColumn(preview.target)),
          schemeKind_(settings.schemeKind),
          pumpNode_(settings.pumpNodeNumber()) {
        if (preview.target == ImportTarget::Segments) {
            const SegmentTable& segments = scheme.segments;
            for (int r = 0; r < segments.RecordCount(); ++r) {
                const int32_t a = segments.integerAt(r, SegmentField::InletNode);
                const int32_t b = segments.integerAt(r, SegmentField::OutletNode);
                existingSegments_.insert(std::minmax(a, b));
                ++segmentsAt_[a], ++segmentsAt_[b];
            }
        } else {
            const ConsumerTable& consumers = scheme.consumers;
            for (int r = 0; r < consumers.RecordCount(); ++r)
                existingNames_.insert(std::string(TrimBlanks(ValueToText(consumers.valueAt(r, ConsumerField::Name)))));
        }
    }

    ImportRow read(const CsvRecord& record) {
        ImportRow row;
        row.line = record.line;
        row.cells = record.fields;
        row.values.assign(columns_.size(), Value{});
        const size_t headings = preview_.headings.size();
        bool extraFilled = false;
        for (size_t i = headings; i < record.fields.size(); ++i)
            extraFilled |= !TrimCsvBlanks(record.fields[i]).empty();
        if (record.fields.size() < headings || extraFilled) {
            row.problems.push_back({row.line,
                                    {},
                                    "в строке " + std::to_string(record.fields.size()) + " полей, а в заголовке " +
                                        std::to_string(headings)});
            ShortenCells(row);
            return row;
        }
        row.cells.resize(headings);
        for (size_t h = 0; h < headings; ++h) readCell(row, h);
        ShortenCells(row);
        if (preview_.target == ImportTarget::Segments) {
            const int inlet = ImportColumnOf(SegmentField::InletNode);
            const int outlet = ImportColumnOf(SegmentField::OutletNode);
            if (readable(row, inlet) && readable(row, outlet)) {
                ++segmentsAt_[NodeIn(row, inlet)];
                ++segmentsAt_[NodeIn(row, outlet)];
            }
        }
        return row;
    }

    // The editors' checks of a row, skipping the fields that could not be read; run once every row is read.
    void check(ImportRow& row) {
        const bool wrongLength = !row.problems.empty() && row.problems.front().column.empty();
        if (wrongLength) return;
        if (preview_.target == ImportTarget::Segments)
            checkSegment(row);
        else
            checkConsumer(row);
        // The problems in the order of the file's columns.
        std::stable_sort(
            row.problems.begin(), row.problems.end(),
            [this](const ImportProblem& a, const ImportProblem& b) { return filePosition(a) < filePosition(b); });
    }

private:
    std::string headingOfColumn(int column) const {
        const int h = column >= 0 ? map_.headingOf[column] : -1;
        if (h >= 0) return ShortPiece(preview_.headings[h], kShownLength);
        // the nodes of a segment read from its label
        if (column >= 0 && columns_[column].kind == ImportKind::Node && labelColumn_ >= 0 &&
            map_.headingOf[labelColumn_] >= 0)
            return ShortPiece(preview_.headings[map_.headingOf[labelColumn_]], kShownLength);
        return column >= 0 ? columns_[column].title : std::string();
    }

    void problem(ImportRow& row, int column, std::string reason) {
        row.problems.push_back({row.line, headingOfColumn(column), std::move(reason), column});
    }

    // Where the problem's column stands in the file; -1 for a problem of the row or of a column left out.
    int filePosition(const ImportProblem& p) const {
        if (p.field < 0) return -1;
        if (map_.headingOf[p.field] >= 0) return map_.headingOf[p.field];
        return labelColumn_ >= 0 ? map_.headingOf[labelColumn_] : -1;  // a node read from the segment label
    }

    // Whether the cell of `column` was read (a node read from the segment label is not when the label was not).
    bool readable(const ImportRow& row, int column) const {
        const bool node = columns_[column].kind == ImportKind::Node;
        for (const ImportProblem& p : row.problems)
            if (p.field == column || (node && labelColumn_ >= 0 && p.field == labelColumn_)) return false;
        return true;
    }

    // A number of the cell, 0 for an empty one; false with a problem noted when it is no number.
    bool number(ImportRow& row, int column, std::string_view text, double& out) {
        if (TrimCsvBlanks(text).empty()) {
            out = 0;
            return true;
        }
        const CsvNumberProblem p = ParseCsvNumber(text, preview_.dialect, out);
        if (p != CsvNumberProblem::None) {
            problem(row, column, CsvNumberProblemText(p) + ": " + QuotedPiece(text));
            return false;
        }
        // Every number of a segment or a consumer is a size, a flow or a count: none can be below zero.
        if (out < 0) {
            problem(row, column,
                    std::string(columns_[column].kind == ImportKind::Node ? "номер узла" : "число") +
                        " не может быть отрицательным: " + QuotedPiece(text));
            return false;
        }
        return true;
    }

    bool node(ImportRow& row, int column, std::string_view text, int32_t& out) {
        double v = 0;
        if (!number(row, column, text, v)) return false;
        if (v != std::floor(v) || std::fabs(v) > 2147483647.0) {
            problem(row, column, "номер узла должен быть целым числом: «" + OneLine(text) + "»");
            return false;
        }
        out = static_cast<int32_t>(v);
        return true;
    }

    void readCell(ImportRow& row, size_t h) {
        const std::string& text = row.cells[h];
        const int column = map_.columnOf[h];
        if (column < 0) {
            if (TrimCsvBlanks(preview_.headings[h]).empty() && !TrimCsvBlanks(text).empty())
                row.problems.push_back(
                    {row.line, "столбец " + std::to_string(h + 1), "значение в столбце без заголовка"});
            return;
        }
        Value& value = row.values[column];
        switch (columns_[column].kind) {
            case ImportKind::Number: {
                double v = 0;
                if (number(row, column, text, v)) value = v;
                break;
            }
            case ImportKind::Node: {
                int32_t n = 0;
                if (node(row, column, text, n)) value = n;
                break;
            }
            case ImportKind::SegmentLabel:
                readLabel(row, column, text);
                break;
            case ImportKind::Flag: {
                const std::optional<bool> flag = ParseFlag(text);
                if (!flag)
                    problem(row, column, "ожидается «да» или «нет» (1 или 0): «" + OneLine(text) + "»");
                else
                    value = *flag;
                break;
            }
            case ImportKind::ConnectionKind: {
                const std::optional<Connection> connection = ParseConnectionKind(text);
                if (!connection)
                    problem(row, column, "неизвестная схема присоединения: «" + OneLine(text) + "»");
                else
                    value = CodeOf(*connection);
                break;
            }
            case ImportKind::Text:
                value = std::string(TrimBlanks(text));
                break;
        }
    }

    // "12-13": the nodes go to the inlet and the outlet node.
    void readLabel(ImportRow& row, int column, std::string_view text) {
        const std::string label(TrimCsvBlanks(text));
        const size_t dash = label.find('-', 1);
        double va = 0, vb = 0;
        const bool ok = dash != std::string::npos &&
                        ParseCsvNumber(label.substr(0, dash), preview_.dialect, va) == CsvNumberProblem::None &&
                        ParseCsvNumber(label.substr(dash + 1), preview_.dialect, vb) == CsvNumberProblem::None &&
                        va == std::floor(va) && vb == std::floor(vb) && std::fabs(va) < 2147483648.0 &&
                        std::fabs(vb) < 2147483648.0;
        if (ok && (va < 0 || vb < 0)) {
            problem(row, column, "номер узла не может быть отрицательным: " + QuotedPiece(label));
            return;
        }
        if (!ok) {
            problem(row, column, "номер участка должен иметь вид «узел-узел», например 12-13: " + QuotedPiece(label));
            return;
        }
        row.values[ImportColumnOf(SegmentField::InletNode)] = static_cast<int32_t>(va);
        row.values[ImportColumnOf(SegmentField::OutletNode)] = static_cast<int32_t>(vb);
    }

    // The problems the editor would find, each noted when the cell of its field was read.
    template <typename F>
    void note(ImportRow& row, const std::vector<RecordProblem<F>>& problems) {
        for (const RecordProblem<F>& p : problems) {
            const int column = ImportColumnOf(p.field);
            if (readable(row, column)) problem(row, column, p.message);
        }
    }

    // A node, other than the network pump's, that no other segment of the scheme or the file joins.
    bool endNode(int32_t node) const {
        const auto it = segmentsAt_.find(node);
        return node != pumpNode_ && it != segmentsAt_.end() && it->second == 1;
    }

    // Another segment between the row's nodes: in the scheme, or on an earlier line of the file.
    Clash segmentClash(const ImportRow& row, int32_t uz1, int32_t uz2) {
        const bool nodesRead = readable(row, ImportColumnOf(SegmentField::InletNode)) &&
                               readable(row, ImportColumnOf(SegmentField::OutletNode));
        if (!nodesRead || uz1 <= 0 || uz2 <= 0) return {};
        const auto key = std::minmax(uz1, uz2);
        if (existingSegments_.count(key) > 0) return Clash::InScheme(true);
        if (const auto it = fileSegments_.find(key); it != fileSegments_.end()) return Clash::AtLine(it->second);
        fileSegments_.emplace(key, row.line);
        return {};
    }

    // The segment editor's checks, in its order; every failing one is noted.
    void checkSegment(ImportRow& row) {
        const int terminalColumn = ImportColumnOf(SegmentField::Terminal);
        EnteredSegment entry = SegmentOfRow(row);
        // Without a column of the terminal mark, a segment with a supply flow that ends the network is terminal (a
        // grid's flows hold the flow of every segment, but only a terminal segment's entered flow counts).
        if (map_.headingOf[terminalColumn] < 0)
            entry.terminal = entry.supplyFlow > 0 && (endNode(entry.inletNode) || endNode(entry.outletNode));
        row.values[terminalColumn] = entry.terminal;
        note(row, SegmentProblems(entry, schemeKind_, segmentClash(row, entry.inletNode, entry.outletNode)));
    }

    // Another consumer of the name: in the scheme, or on an earlier line of the file.
    Clash consumerClash(const ImportRow& row, const std::string& name) {
        if (name.empty()) return {};
        if (existingNames_.count(name) > 0) return Clash::InScheme(true);
        if (const auto it = fileNames_.find(name); it != fileNames_.end()) return Clash::AtLine(it->second);
        fileNames_.emplace(name, row.line);
        return {};
    }

    // The consumer editor's checks, in its order.
    void checkConsumer(ImportRow& row) {
        const EnteredConsumer entry = ConsumerOfRow(row);
        note(row, ConsumerProblems(entry, consumerClash(row, entry.name)));
    }

    const ImportPreview& preview_;
    const ColumnMap& map_;
    const std::vector<ImportColumn>& columns_;
    int labelColumn_;
    SchemeKind schemeKind_;
    int32_t pumpNode_;
    std::map<int32_t, int> segmentsAt_;  // node -> segments of the scheme and the file that join it
    std::set<std::pair<int32_t, int32_t>> existingSegments_;
    std::map<std::pair<int32_t, int32_t>, int> fileSegments_;
    std::set<std::string> existingNames_;
    std::map<std::string, int> fileNames_;
};

std::string Where(const std::string& file, int line, int column = 0) {
    std::string text = file + ", строка " + std::to_string(line);
    if (column > 0) text += ", столбец " + std::to_string(column);
    return text + ": ";
}

// Matches the headings to the import columns; the reason the file cannot be imported, or empty.
std::string MapHeadings(const ImportPreview& preview, const std::string& file, int line, ColumnMap& map) {
    const std::vector<ImportColumn>& columns = ImportColumns(preview.target);
    map.columnOf.assign(preview.headings.size(), -1);
    map.headingOf.assign(columns.size(), -1);
    for (size_t h = 0; h < preview.headings.size(); ++h) {
        const std::string heading = OneLine(preview.headings[h]);
        const int column = ImportColumnOfHeading(preview.target, heading);
        const int position = static_cast<int>(h) + 1;
        if (column < 0) {
            if (heading.empty() || IsResultHeading(preview.target, heading)) continue;
            return Where(file, line, position) + "неизвестный заголовок столбца " + QuotedPiece(heading);
        }
        if (map.headingOf[column] >= 0)
            return Where(file, line, position) + "столбец " + QuotedPiece(heading) + " повторяет столбец " +
                   std::to_string(map.headingOf[column] + 1);
        map.columnOf[h] = column;
        map.headingOf[column] = static_cast<int>(h);
    }
    return {};
}

// The columns the table needs; the reason when the file lacks one, or empty.
std::string RequireColumns(ImportTarget target, SchemeKind kind, const std::string& file, int line, ColumnMap& map) {
    const std::vector<ImportColumn>& columns = ImportColumns(target);
    const auto has = [&](int column) { return map.headingOf[column] >= 0; };
    std::vector<int> required;
    if (target == ImportTarget::Segments) {
        using F = SegmentField;
        const int label = ImportColumnOf(F::Label);
        const int inlet = ImportColumnOf(F::InletNode), outlet = ImportColumnOf(F::OutletNode);
        if (has(inlet) || has(outlet) || !has(label)) {
            required = {inlet, outlet};
            // with both node columns the label is left out
            if (has(label)) map.columnOf[map.headingOf[label]] = -1, map.headingOf[label] = -1;
        }
        for (F f : {F::SupplyDiameter, F::SupplyLength}) required.push_back(ImportColumnOf(f));
        if (kind == SchemeKind::TwoPipe)
            for (F f : {F::ReturnDiameter, F::ReturnLength}) required.push_back(ImportColumnOf(f));
    } else {
        using F = ConsumerField;
        required = {ImportColumnOf(F::Name), ImportColumnOf(F::Node), ImportColumnOf(F::Flow)};
    }
    for (int column : required)
        if (!has(column)) return Where(file, line) + "нет столбца «" + columns[column].title + "»";
    return {};
}

}  // namespace

int ImportPreview::problemCount() const {
    int n = 0;
    for (const ImportRow& row : rows) n += static_cast<int>(row.problems.size());
    return n;
}

namespace {

ImportPreview ReadPreview(const CsvText& csv, const std::string& fileName, ImportTarget target, const Scheme& scheme,
                          const CalcSettings& settings) {
    ImportPreview preview;
    preview.target = target;
    if (!csv.ok()) {
        const bool atLine = csv.error.rfind("строка", 0) == 0;
        preview.error = fileName + (atLine ? ", " : ": ") + csv.error;
        return preview;
    }
    preview.dialect = csv.dialect;
    const CsvRecord& header = csv.records.front();
    preview.headings = header.fields;
    ColumnMap map;
    preview.error = MapHeadings(preview, fileName, header.line, map);
    if (preview.error.empty()) preview.error = RequireColumns(target, settings.schemeKind, fileName, header.line, map);
    if (!preview.error.empty()) return preview;
    preview.columnOf = map.columnOf;
    if (csv.records.size() == 1) {
        preview.error = Where(fileName, header.line) + "после строки заголовков нет ни одной строки данных";
        return preview;
    }
    RowReader reader(preview, map, scheme, settings);
    for (size_t r = 1; r < csv.records.size(); ++r) preview.rows.push_back(reader.read(csv.records[r]));
    for (ImportRow& row : preview.rows) reader.check(row);
    return preview;
}

}  // namespace

ImportPreview PrepareImportBytes(std::string_view bytes, const std::string& fileName, ImportTarget target,
                                 const Scheme& scheme, const CalcSettings& settings) {
    const CsvText csv = ParseCsv(bytes);
    ImportPreview preview = ReadPreview(csv, fileName, target, scheme, settings);
    for (std::string& heading : preview.headings) heading = ShortPiece(heading, kShownLength);
    if (csv.ok() && !csv.otherEncodingLines.empty()) preview.notes.push_back(MixedEncodingNote(csv));
    return preview;
}

ImportPreview PrepareImport(const std::string& path, ImportTarget target, const Scheme& scheme,
                            const CalcSettings& settings) {
    std::string bytes;
    ImportPreview preview;
    if (!ReadWholeFile(path, bytes)) {
        preview.target = target;
        preview.error = path + ": не удалось прочитать файл";
    } else {
        preview = PrepareImportBytes(bytes, path, target, scheme, settings);
    }
    preview.path = path;
    return preview;
}

int ApplyImport(Scheme& scheme, const ImportPreview& preview) {
    if (!preview.ok()) return 0;
    const bool segments = preview.target == ImportTarget::Segments;
    MemTable& table = segments ? static_cast<MemTable&>(scheme.segments) : scheme.consumers;
    table.DisableControls();
    MemTable::Bookmark first = 0;
    for (const ImportRow& row : preview.rows) {
        if (segments)
            StoreSegment(scheme.segments, SegmentOfRow(row), EditMode::Add);
        else
            StoreConsumer(scheme.consumers, ConsumerOfRow(row), EditMode::Add);
        if (first == 0) first = table.GetBookmark();
    }
    if (segments)
        SortSegments(scheme.segments);
    else
        scheme.consumers.sortBy(ConsumerField::Node);
    table.GotoBookmark(first);
    table.EnableControls();
    scheme.modified = true;
    scheme.recalcNeeded = true;
    return static_cast<int>(preview.rows.size());
}

std::string ImportTemplate(ImportTarget target, const CalcSettings& settings) {
    using F = SegmentField;
    static const std::set<F> returnPipe = {F::ReturnDiameter, F::ReturnLength, F::EnteredReturnFlow,
                                           F::ReturnLocalResistance, F::ReturnRoughness};
    std::vector<std::string> titles;
    for (const ImportColumn& c : ImportColumns(target)) {
        if (c.kind == ImportKind::SegmentLabel) continue;  // the template names the nodes one by one
        const F* field = std::get_if<F>(&c.field);
        if (!settings.twoPipe() && field && returnPipe.count(*field) > 0) continue;
        titles.push_back(c.title);
    }
    const CsvDialect russian{';', true};
    return CsvEncode(CsvLine(titles, russian), russian);
}

std::vector<std::string> ImportProblemLines(const ImportPreview& preview) {
    std::vector<std::string> lines;
    if (!preview.error.empty()) lines.push_back(preview.error);
    lines.insert(lines.end(), preview.notes.begin(), preview.notes.end());
    for (const ImportRow& row : preview.rows) {
        for (const ImportProblem& p : row.problems) {
            std::string line = "строка " + std::to_string(p.line);
            if (!p.column.empty()) line += ", столбец «" + p.column + "»";
            lines.push_back(line + ": " + p.reason);
        }
    }
    return lines;
}
