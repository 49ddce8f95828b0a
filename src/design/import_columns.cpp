// The headings and cell kinds of the spreadsheet import.
#include "design/import_columns.h"

#include <algorithm>

#include "design/csv_reader.h"
#include "model/grid_headings.h"
#include "model/text_codec.h"

namespace {

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + " ";
    return text;
}

// The heading lines of `field` in the input grid and in the result grid of the table, joined.
std::vector<std::string> GridHeadings(ImportTarget target, const std::string& gridField) {
    const GridKind input = target == ImportTarget::Segments ? GridKind::Segments : GridKind::Consumers;
    const GridKind results = target == ImportTarget::Segments ? GridKind::SegmentResults : GridKind::ConsumerResults;
    std::vector<std::string> out;
    for (GridKind kind : {input, results}) {
        const std::vector<std::string> lines = GridHeadingLines(kind, gridField);
        if (!lines.empty()) out.push_back(Joined(lines));
    }
    return out;
}

ImportColumn Column(ImportTarget target, std::string field, ImportKind kind, std::string title,
                    std::vector<std::string> more = {}, std::string gridField = {}) {
    ImportColumn c{field, kind, std::move(title), {field}};
    for (const std::string& h : GridHeadings(target, gridField.empty() ? field : gridField)) c.headings.push_back(h);
    for (std::string& h : more) c.headings.push_back(std::move(h));
    return c;
}

std::vector<ImportColumn> SegmentColumns() {
    const ImportTarget t = ImportTarget::Segments;
    using K = ImportKind;
    return {
        Column(t, "n_uch", K::SegmentLabel, "№ участка", {"Участок", "Номер участка"}),
        Column(t, "uz1", K::Node, "Номер узла вход"),
        Column(t, "uz2", K::Node, "Номер узла выход"),
        Column(t, "dp", K::Number, "Внутренний диаметр подающего трубопровода на участке (м)"),
        Column(t, "do", K::Number, "Внутренний диаметр обратного трубопровода на участке (м)"),
        Column(t, "lp", K::Number, "Длина подающего трубопровода на участке (м)"),
        Column(t, "lo", K::Number, "Длина обратного трубопровода на участке (м)"),
        Column(t, "konec", K::Flag, "Участок является конечным (последним в магистрали)"),
        Column(t, "gp1", K::Number, "Расход воды по подающему трубопроводу на участке  (т/ч)"),
        Column(t, "go1", K::Number, "Расход воды по обратному трубопроводу на участке (т/ч)"),
        Column(t, "zp", K::Number, "Сумма коэф. местных сопротивлений на участке по подающему трубопроводу",
               {"Сумма коэф.местных сопротивлений на участке по подающему трубопроводу на участке"}),
        Column(t, "zo", K::Number, "Сумма коэф.местных сопротивлений на участке по обратному трубопроводу",
               {"Сумма коэф.местных сопротивлений на участке по обратному трубопроводу на участке"}),
        Column(t, "kp", K::Number, "Абсолютная шероховатость подающего трубопровода на участке (мм)"),
        Column(t, "ko", K::Number, "Абсолютная шероховатость обратного трубопровода на участке (мм)"),
    };
}

std::vector<ImportColumn> ConsumerColumns() {
    const ImportTarget t = ImportTarget::Consumers;
    using K = ImportKind;
    return {
        Column(t, "potreb", K::Text, "Наименование потребителя:"),
        Column(t, "uz", K::Node, "Потребитель подключен к узлу №"),
        Column(t, "priznak", K::ConnectionKind, "Схема присоединения потребителя", {"priznak1"}, "priznak1"),
        Column(t, "gi", K::Number, "Расход сетевой воды через устройство (т/час)"),
        Column(t, "ha", K::Number, "Сопротивление потребителя (м)"),
        Column(t, "ui", K::Number, "Коэф. смешения"),
        Column(t, "visota", K::Number, "Высота присоединяемого здания (м)"),
    };
}

bool IsBlank(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

const std::vector<ImportColumn>& ImportColumns(ImportTarget target) {
    static const std::vector<ImportColumn> segments = SegmentColumns();
    static const std::vector<ImportColumn> consumers = ConsumerColumns();
    return target == ImportTarget::Segments ? segments : consumers;
}

std::string HeadingKey(std::string_view heading) {
    std::string key;
    for (size_t i = 0; i < heading.size(); ++i) {
        const auto c = static_cast<unsigned char>(heading[i]);
        if (IsBlank(c)) continue;
        if (heading.substr(i, 2) == "\xC2\xA0") {  // no-break space
            ++i;
            continue;
        }
        key += heading[i];
    }
    if (!key.empty() && key.back() == ':') key.pop_back();
    return Utf8ToUpper(key);
}

int ImportColumnOfHeading(ImportTarget target, std::string_view heading) {
    const std::string key = HeadingKey(heading);
    if (key.empty()) return -1;
    const std::vector<ImportColumn>& columns = ImportColumns(target);
    for (size_t i = 0; i < columns.size(); ++i) {
        if (HeadingKey(columns[i].title) == key) return static_cast<int>(i);
        for (const std::string& h : columns[i].headings)
            if (HeadingKey(h) == key) return static_cast<int>(i);
    }
    return -1;
}

bool IsResultHeading(ImportTarget target, std::string_view heading) {
    const std::string key = HeadingKey(heading);
    const GridKind kind = target == ImportTarget::Segments ? GridKind::SegmentResults : GridKind::ConsumerResults;
    for (const std::string& field : GridFields(kind)) {
        if (HeadingKey(field) == key) return true;
        const std::vector<std::string> lines = GridHeadingLines(kind, field);
        if (!lines.empty() && HeadingKey(Joined(lines)) == key) return true;
    }
    return false;
}

int ParseConnectionKind(std::string_view text) {
    const std::string key = HeadingKey(TrimCsvBlanks(text));
    if (key.empty() || key == "0" || key == HeadingKey("дроссельное") || key == HeadingKey("непосредственное") ||
        key == HeadingKey("Непосредственное присоединение"))
        return 0;
    if (key == "1" || key == HeadingKey("элеваторное") || key == HeadingKey("Элеваторное присоединение")) return 1;
    return -1;
}

int ParseFlag(std::string_view text) {
    const std::string key = HeadingKey(TrimCsvBlanks(text));
    for (const char* yes : {"1", "да", "true", "yes", "+", "истина"})
        if (key == HeadingKey(yes)) return 1;
    for (const char* no : {"", "0", "нет", "false", "no", "-", "ложь"})
        if (key == HeadingKey(no)) return 0;
    return -1;
}
