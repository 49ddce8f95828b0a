// Reading, checking and appending the rows of a spreadsheet import.
#include "design/csv_import.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "calc/calc_text.h"
#include "model/atomic_file.h"
#include "model/text_codec.h"

namespace {

// Where the columns of the file go, once the headings are read.
struct ColumnMap {
    std::vector<int> columnOf;   // per heading: index into the import columns, -1 left out
    std::vector<int> headingOf;  // per import column: the heading's position, -1 when the file lacks it
};

std::string OneLine(std::string_view text) {
    std::string line(TrimCsvBlanks(text));
    for (char& c : line)
        if (c == '\r' || c == '\n') c = ' ';
    return line;
}

int IndexOf(ImportTarget target, std::string_view field) {
    const std::vector<ImportColumn>& columns = ImportColumns(target);
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].field == field) return static_cast<int>(i);
    return -1;
}

// Everything one row is read and checked with.
class RowReader {
public:
    RowReader(const ImportPreview& preview, const ColumnMap& map, const Scheme& scheme, const CalcSettings& settings)
        : preview_(preview),
          map_(map),
          columns_(ImportColumns(preview.target)),
          twoPipe_(settings.vid == 1),
          pumpNode_(settings.pumpNode()) {
        if (preview.target == ImportTarget::Segments) {
            const MemTable& shem = scheme.Shem;
            const int uz1 = shem.fieldIndex("uz1"), uz2 = shem.fieldIndex("uz2");
            for (int r = 0; r < shem.RecordCount(); ++r) {
                const int32_t a = ValueToInteger(shem.valueAt(r, uz1)), b = ValueToInteger(shem.valueAt(r, uz2));
                existingSegments_.insert(std::minmax(a, b));
                ++segmentsAt_[a], ++segmentsAt_[b];
            }
        } else {
            const MemTable& abonent = scheme.Abonent;
            const int potreb = abonent.fieldIndex("potreb");
            for (int r = 0; r < abonent.RecordCount(); ++r)
                existingNames_.insert(std::string(TrimBlanks(ValueToText(abonent.valueAt(r, potreb)))));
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
            return row;
        }
        row.cells.resize(headings);
        for (size_t h = 0; h < headings; ++h) readCell(row, h);
        if (preview_.target == ImportTarget::Segments && readable(row, "uz1") && readable(row, "uz2")) {
            ++segmentsAt_[static_cast<int32_t>(numberOf(row, "uz1"))];
            ++segmentsAt_[static_cast<int32_t>(numberOf(row, "uz2"))];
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
        if (h >= 0) return OneLine(preview_.headings[h]);
        // the nodes of a segment read from its label
        const int label = IndexOf(preview_.target, "n_uch");
        if (column >= 0 && columns_[column].kind == ImportKind::Node && label >= 0 && map_.headingOf[label] >= 0)
            return OneLine(preview_.headings[map_.headingOf[label]]);
        return column >= 0 ? columns_[column].title : std::string();
    }

    void problem(ImportRow& row, int column, std::string reason) {
        row.problems.push_back({row.line, headingOfColumn(column), std::move(reason), column});
    }

    // Where the problem's column stands in the file; -1 for a problem of the row or of a column left out.
    int filePosition(const ImportProblem& p) const {
        if (p.field < 0) return -1;
        if (map_.headingOf[p.field] >= 0) return map_.headingOf[p.field];
        const int label = IndexOf(preview_.target, "n_uch");
        return label >= 0 ? map_.headingOf[label] : -1;  // a node read from the segment label
    }

    // Whether `field`'s cell of the row was read (a node read from the segment label is not when the label was not).
    bool readable(const ImportRow& row, std::string_view field) const {
        const int f = IndexOf(preview_.target, field);
        const int label = IndexOf(preview_.target, "n_uch");
        const bool node = field == "uz1" || field == "uz2";
        for (const ImportProblem& p : row.problems)
            if (p.field == f || (node && label >= 0 && p.field == label)) return false;
        return true;
    }

    // A number of the cell, 0 for an empty one; false with a problem noted when it is no number.
    bool number(ImportRow& row, int column, std::string_view text, double& out) {
        if (TrimCsvBlanks(text).empty()) {
            out = 0;
            return true;
        }
        const CsvNumberProblem p = ParseCsvNumber(text, preview_.dialect, out);
        if (p == CsvNumberProblem::None) return true;
        problem(row, column, CsvNumberProblemText(p) + ": «" + OneLine(text) + "»");
        return false;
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
                const int flag = ParseFlag(text);
                if (flag < 0)
                    problem(row, column, "ожидается «да» или «нет» (1 или 0): «" + OneLine(text) + "»");
                else
                    value = flag == 1;
                break;
            }
            case ImportKind::ConnectionKind: {
                const int kind = ParseConnectionKind(text);
                if (kind < 0)
                    problem(row, column, "неизвестная схема присоединения: «" + OneLine(text) + "»");
                else
                    value = int32_t{kind};
                break;
            }
            case ImportKind::Text:
                value = std::string(TrimBlanks(text));
                break;
        }
    }

    // "12-13": the nodes go to uz1 and uz2.
    void readLabel(ImportRow& row, int column, std::string_view text) {
        const std::string label(TrimCsvBlanks(text));
        const size_t dash = label.find('-', 1);
        int32_t a = 0, b = 0;
        double va = 0, vb = 0;
        const bool ok = dash != std::string::npos &&
                        ParseCsvNumber(label.substr(0, dash), preview_.dialect, va) == CsvNumberProblem::None &&
                        ParseCsvNumber(label.substr(dash + 1), preview_.dialect, vb) == CsvNumberProblem::None &&
                        va == std::floor(va) && vb == std::floor(vb) && std::fabs(va) < 2147483648.0 &&
                        std::fabs(vb) < 2147483648.0;
        if (!ok) {
            problem(row, column, "номер участка должен иметь вид «узел-узел», например 12-13: «" + label + "»");
            return;
        }
        a = static_cast<int32_t>(va);
        b = static_cast<int32_t>(vb);
        row.values[IndexOf(preview_.target, "uz1")] = a;
        row.values[IndexOf(preview_.target, "uz2")] = b;
    }

    double numberOf(const ImportRow& row, std::string_view field) const {
        return ValueToFloat(row.values[IndexOf(preview_.target, field)]);
    }

    // The editor's check of `field`, made only when the cell was read.
    void require(ImportRow& row, bool fails, std::string_view field, const char* message) {
        if (fails && readable(row, field)) problem(row, IndexOf(preview_.target, field), message);
    }

    // A node, other than the network pump's, that no other segment of the scheme or the file joins.
    bool endNode(int32_t node) const {
        const auto it = segmentsAt_.find(node);
        return node != pumpNode_ && it != segmentsAt_.end() && it->second == 1;
    }

    // The segment editor's checks, in its order; every failing one is noted.
    void checkSegment(ImportRow& row) {
        const auto uz1 = static_cast<int32_t>(numberOf(row, "uz1"));
        const auto uz2 = static_cast<int32_t>(numberOf(row, "uz2"));
        const int konecColumn = IndexOf(ImportTarget::Segments, "konec");
        // Without a column of the terminal mark, a segment with a supply flow that ends the network is terminal (a
        // grid's flows hold the flow of every segment, but only a terminal segment's entered flow counts).
        const bool terminal = map_.headingOf[konecColumn] >= 0
                                  ? ValueToBoolean(row.values[konecColumn])
                                  : numberOf(row, "gp1") > 0 && (endNode(uz1) || endNode(uz2));
        row.values[konecColumn] = terminal;
        const bool nodesRead = readable(row, "uz1") && readable(row, "uz2");
        if (nodesRead && uz1 > 0 && uz2 > 0) {
            const auto key = std::minmax(uz1, uz2);
            if (existingSegments_.count(key) > 0) {
                problem(row, IndexOf(ImportTarget::Segments, "uz1"), "Участок с этим номером уже существует !");
            } else if (const auto it = fileSegments_.find(key); it != fileSegments_.end()) {
                problem(row, IndexOf(ImportTarget::Segments, "uz1"),
                        "Участок с этим номером уже есть в строке " + std::to_string(it->second) + " файла !");
            } else {
                fileSegments_.emplace(key, row.line);
            }
        }
        require(row, uz1 <= 0, "uz1", "Вы забыли ввести номер узла вход !");
        require(row, uz2 <= 0, "uz2", "Вы забыли ввести номер узла выход !");
        require(row, nodesRead && uz1 > 0 && uz1 == uz2, "uz1",
                "Номер узла-вход и узла-выход на участке не должны совпадать !");
        require(row, numberOf(row, "dp") <= 0, "dp", "Вы забыли ввести диаметр подающего трубопровода !");
        require(row, numberOf(row, "lp") <= 0, "lp", "Вы забыли ввести длину подающего трубопровода на участке !");
        const bool terminalRead = readable(row, "konec");
        require(row, terminalRead && terminal && numberOf(row, "gp1") <= 0, "gp1",
                "Вы забыли ввести расход воды по подающему трубопроводу !");
        if (!twoPipe_) return;
        require(row, numberOf(row, "do") <= 0, "do", "Вы забыли ввести диаметр обратного трубопровода !");
        require(row, numberOf(row, "lo") <= 0, "lo", "Вы забыли ввести длину обратного трубопровода на участке !");
        require(row, terminalRead && terminal && numberOf(row, "go1") <= 0, "go1",
                "Вы забыли ввести расход воды по обратному трубопроводу !");
    }

    // The consumer editor's checks, in its order.
    void checkConsumer(ImportRow& row) {
        const std::string name = ValueToText(row.values[IndexOf(ImportTarget::Consumers, "potreb")]);
        if (!name.empty()) {
            if (existingNames_.count(name) > 0) {
                problem(row, IndexOf(ImportTarget::Consumers, "potreb"), "Такой Потребитель уже существует !");
            } else if (const auto it = fileNames_.find(name); it != fileNames_.end()) {
                problem(row, IndexOf(ImportTarget::Consumers, "potreb"),
                        "Такой Потребитель уже есть в строке " + std::to_string(it->second) + " файла !");
            } else {
                fileNames_.emplace(name, row.line);
            }
        }
        require(row, name.empty(), "potreb", "Вы забыли ввести наименование потребителя !");
        require(row, numberOf(row, "uz") <= 0, "uz", "Вы забыли ввести номер узла, к которому подключен потребитель !");
        require(row, numberOf(row, "gi") <= 0, "gi", "Вы забыли ввести расход сетевой воды через устройство !");
    }

    const ImportPreview& preview_;
    const ColumnMap& map_;
    const std::vector<ImportColumn>& columns_;
    bool twoPipe_;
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
            return Where(file, line, position) + "неизвестный заголовок столбца «" + heading + "»";
        }
        if (map.headingOf[column] >= 0)
            return Where(file, line, position) + "столбец «" + heading + "» повторяет столбец " +
                   std::to_string(map.headingOf[column] + 1);
        map.columnOf[h] = column;
        map.headingOf[column] = static_cast<int>(h);
    }
    return {};
}

// The columns the table needs; the reason when the file lacks one, or empty.
std::string RequireColumns(ImportTarget target, bool twoPipe, const std::string& file, int line, ColumnMap& map) {
    const std::vector<ImportColumn>& columns = ImportColumns(target);
    const auto has = [&](const char* field) { return map.headingOf[IndexOf(target, field)] >= 0; };
    std::vector<const char*> required;
    if (target == ImportTarget::Segments) {
        const int label = IndexOf(target, "n_uch");
        if (has("uz1") || has("uz2") || !has("n_uch")) {
            required = {"uz1", "uz2"};
            // with both node columns the label is left out
            if (map.headingOf[label] >= 0) map.columnOf[map.headingOf[label]] = -1, map.headingOf[label] = -1;
        }
        for (const char* f : {"dp", "lp"}) required.push_back(f);
        if (twoPipe)
            for (const char* f : {"do", "lo"}) required.push_back(f);
    } else {
        required = {"potreb", "uz", "gi"};
    }
    for (const char* f : required)
        if (!has(f)) return Where(file, line) + "нет столбца «" + columns[IndexOf(target, f)].title + "»";
    return {};
}

}  // namespace

int ImportPreview::problemCount() const {
    int n = 0;
    for (const ImportRow& row : rows) n += static_cast<int>(row.problems.size());
    return n;
}

ImportPreview PrepareImportBytes(std::string_view bytes, const std::string& fileName, ImportTarget target,
                                 const Scheme& scheme, const CalcSettings& settings) {
    ImportPreview preview;
    preview.target = target;
    const CsvText csv = ParseCsv(bytes);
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
    if (preview.error.empty()) preview.error = RequireColumns(target, settings.vid == 1, fileName, header.line, map);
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
    MemTable& table = segments ? scheme.Shem : scheme.Abonent;
    const std::vector<ImportColumn>& columns = ImportColumns(preview.target);
    table.DisableControls();
    MemTable::Bookmark first = 0;
    for (const ImportRow& row : preview.rows) {
        table.Append();
        for (size_t c = 0; c < columns.size(); ++c) {
            const ImportColumn& column = columns[c];
            if (column.kind == ImportKind::SegmentLabel) continue;
            const Value& v = row.values[c];
            if (column.kind == ImportKind::Number) {
                table.FieldByName(column.field).setFloat(ValueToFloat(v));
            } else if (column.kind == ImportKind::Flag) {
                table.FieldByName(column.field).setBoolean(ValueToBoolean(v));
            } else if (column.kind == ImportKind::Text) {
                table.FieldByName(column.field).setString(ValueToText(v));
            } else {
                table.FieldByName(column.field).setInteger(ValueToInteger(v));
            }
        }
        if (segments) {
            table.FieldByName("n_uch").setString(std::to_string(table.FieldByName("uz1").asInteger()) + "-" +
                                                 std::to_string(table.FieldByName("uz2").asInteger()));
        } else if (table.FieldByName("priznak").asInteger() != 1) {
            table.FieldByName("ui").setFloat(0);  // a direct connection has no mixing coefficient
        }
        table.Post();
        if (first == 0) first = table.GetBookmark();
    }
    table.SortBy(segments ? "uz1;uz2" : "uz");
    table.GotoBookmark(first);
    table.EnableControls();
    scheme.modified = true;
    scheme.recalcNeeded = true;
    return static_cast<int>(preview.rows.size());
}

std::string ImportTemplate(ImportTarget target, const CalcSettings& settings) {
    static const std::set<std::string> returnPipe = {"do", "lo", "go1", "zo", "ko"};
    std::vector<std::string> titles;
    for (const ImportColumn& c : ImportColumns(target)) {
        if (c.kind == ImportKind::SegmentLabel) continue;  // the template names the nodes one by one
        if (target == ImportTarget::Segments && settings.vid != 1 && returnPipe.count(c.field) > 0) continue;
        titles.push_back(c.title);
    }
    const CsvDialect russian{';', true};
    return CsvEncode(CsvLine(titles, russian), russian);
}

std::vector<std::string> ImportProblemLines(const ImportPreview& preview) {
    std::vector<std::string> lines;
    if (!preview.error.empty()) lines.push_back(preview.error);
    for (const ImportRow& row : preview.rows) {
        for (const ImportProblem& p : row.problems) {
            std::string line = "строка " + std::to_string(p.line);
            if (!p.column.empty()) line += ", столбец «" + p.column + "»";
            lines.push_back(line + ": " + p.reason);
        }
    }
    return lines;
}
