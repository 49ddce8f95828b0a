// The headings and cell kinds of the spreadsheet import.
#include "design/import_columns.h"

#include <algorithm>

#include "base/text_codec.h"
#include "design/csv_reader.h"
#include "model/grid_headings.h"

namespace {

// Each line is followed by a space, so the result ends in a blank. HeadingKey removes it, so the
// blank never affects a comparison.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + " ";
    return text;
}

// The heading lines of `field` in the input grid and in the result grid of the table, joined.
std::vector<std::string> GridHeadings(ImportTarget target, const std::string& gridField) {
    // The input grid is looked at first, then the result grid. A grid with no heading lines for
    // the field adds nothing, so the result holds zero, one or two headings.
    const GridKind input = target == ImportTarget::Segments ? GridKind::Segments : GridKind::Consumers;
    const GridKind results = target == ImportTarget::Segments ? GridKind::SegmentResults : GridKind::ConsumerResults;
    std::vector<std::string> out;
    for (GridKind kind : {input, results}) {
        const std::vector<std::string> lines = GridHeadingLines(kind, gridField);
        if (!lines.empty()) out.push_back(Joined(lines));
    }
    return out;
}

// These overloads choose the table from the enum type of the field at compile time, which lets
// Column serve both tables.
constexpr ImportTarget TargetOf(SegmentField) {
    return ImportTarget::Segments;
}
constexpr ImportTarget TargetOf(ConsumerField) {
    return ImportTarget::Consumers;
}

// A column filling `field`, known by its title, its stored name, the grid headings of `gridField` (the field itself
// when none is given) and `more`.
template <typename F>
ImportColumn Column(F field, ImportKind kind, std::string title, std::vector<std::string> more = {},
                    std::optional<F> gridField = {}) {
    // The headings are assembled in order: the stored name, then the grid headings of `gridField`
    // (or of the field itself), then `more`. ImportColumnOfHeading accepts any of them.
    ImportColumn c{field, kind, std::move(title), {std::string(StoredName(field))}};
    for (const std::string& h : GridHeadings(TargetOf(field), std::string(StoredName(gridField.value_or(field)))))
        c.headings.push_back(h);
    for (std::string& h : more) c.headings.push_back(std::move(h));
    return c;
}

// The order of this list is the order templates write, and it fixes the indices that
// ImportColumnOf returns.
std::vector<ImportColumn> SegmentColumns() {
    using F = SegmentField;
    using K = ImportKind;
    return {
        Column(F::Label, K::SegmentLabel, "№ участка", {"Участок", "Номер участка"}),
        Column(F::InletNode, K::Node, "Номер узла вход"),
        Column(F::OutletNode, K::Node, "Номер узла выход"),
        Column(F::SupplyDiameter, K::Number, "Внутренний диаметр подающего трубопровода на участке (м)"),
        Column(F::ReturnDiameter, K::Number, "Внутренний диаметр обратного трубопровода на участке (м)"),
        Column(F::SupplyLength, K::Number, "Длина подающего трубопровода на участке (м)"),
        Column(F::ReturnLength, K::Number, "Длина обратного трубопровода на участке (м)"),
        Column(F::Terminal, K::Flag, "Участок является конечным (последним в магистрали)"),
        Column(F::EnteredSupplyFlow, K::Number, "Расход воды по подающему трубопроводу на участке  (т/ч)"),
        Column(F::EnteredReturnFlow, K::Number, "Расход воды по обратному трубопроводу на участке (т/ч)"),
        Column(F::SupplyLocalResistance, K::Number,
               "Сумма коэф. местных сопротивлений на участке по подающему трубопроводу",
               {"Сумма коэф.местных сопротивлений на участке по подающему трубопроводу на участке"}),
        Column(F::ReturnLocalResistance, K::Number,
               "Сумма коэф.местных сопротивлений на участке по обратному трубопроводу",
               {"Сумма коэф.местных сопротивлений на участке по обратному трубопроводу на участке"}),
        Column(F::SupplyRoughness, K::Number, "Абсолютная шероховатость подающего трубопровода на участке (мм)"),
        Column(F::ReturnRoughness, K::Number, "Абсолютная шероховатость обратного трубопровода на участке (мм)"),
    };
}

std::vector<ImportColumn> ConsumerColumns() {
    using F = ConsumerField;
    using K = ImportKind;
    return {
        Column(F::Name, K::Text, "Наименование потребителя:"),
        Column(F::Node, K::Node, "Потребитель подключен к узлу №"),
        Column(F::Connection, K::ConnectionKind, "Схема присоединения потребителя",
               {std::string(StoredName(F::ConnectionText))}, std::optional(F::ConnectionText)),
        Column(F::Flow, K::Number, "Расход сетевой воды через устройство (т/час)"),
        Column(F::Resistance, K::Number, "Сопротивление потребителя (м)"),
        Column(F::MixingRatio, K::Number, "Коэф. смешения"),
        Column(F::BuildingHeight, K::Number, "Высота присоединяемого здания (м)"),
    };
}

// The index of the column whose field is `field` among `columns`, or -1.
template <typename F>
int IndexOfField(const std::vector<ImportColumn>& columns, F field) {
    for (size_t i = 0; i < columns.size(); ++i)
        if (const F* f = std::get_if<F>(&columns[i].field); f && *f == field) return static_cast<int>(i);
    return -1;
}

// Only ASCII blanks are tested here. HeadingKey removes the two-byte UTF-8 no-break space
// separately.
bool IsBlank(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

const std::vector<ImportColumn>& ImportColumns(ImportTarget target) {
    // Both lists are built once, on the first call, and live to the end of the program, so the
    // references returned stay valid.
    static const std::vector<ImportColumn> segments = SegmentColumns();
    static const std::vector<ImportColumn> consumers = ConsumerColumns();
    return target == ImportTarget::Segments ? segments : consumers;
}

int ImportColumnOf(SegmentField field) {
    return IndexOfField(ImportColumns(ImportTarget::Segments), field);
}

int ImportColumnOf(ConsumerField field) {
    return IndexOfField(ImportColumns(ImportTarget::Consumers), field);
}

std::string HeadingKey(std::string_view heading) {
    std::string key;
    // Blanks are dropped anywhere in the text, not only at the ends, so words run together. For
    // example, "Коэф. смешения" and "Коэф.смешения" give the same key. Every other byte is kept as
    // it is.
    for (size_t i = 0; i < heading.size(); ++i) {
        const auto c = static_cast<unsigned char>(heading[i]);
        if (IsBlank(c)) continue;
        if (heading.substr(i, 2) == "\xC2\xA0") {  // no-break space
            ++i;
            continue;
        }
        key += heading[i];
    }
    // Only one colon is dropped, and only after the blanks are gone, so "Узел :" loses its colon
    // too.
    if (!key.empty() && key.back() == ':') key.pop_back();
    return Utf8ToUpper(key);
}

int ImportColumnOfHeading(ImportTarget target, std::string_view heading) {
    const std::string key = HeadingKey(heading);
    // A heading that reduces to nothing never matches a column. Otherwise the first column whose
    // title or any of whose headings gives the same key wins.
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
    // Both a result grid's field name and its joined heading lines count, so either form of the
    // heading is recognised.
    for (const std::string& field : GridFields(kind)) {
        if (HeadingKey(field) == key) return true;
        const std::vector<std::string> lines = GridHeadingLines(kind, field);
        if (!lines.empty() && HeadingKey(Joined(lines)) == key) return true;
    }
    return false;
}

std::optional<Connection> ParseConnectionKind(std::string_view text) {
    // The text is reduced like a heading, so blanks and letter case are ignored. An empty cell and
    // "дроссельное" also read as direct.
    const std::string key = HeadingKey(TrimCsvBlanks(text));
    if (key.empty() || key == "0" || key == HeadingKey("дроссельное") || key == HeadingKey("непосредственное") ||
        key == HeadingKey("Непосредственное присоединение"))
        return Connection::Direct;
    if (key == "1" || key == HeadingKey("элеваторное") || key == HeadingKey("Элеваторное присоединение"))
        return Connection::Elevator;
    return std::nullopt;
}

std::optional<bool> ParseFlag(std::string_view text) {
    const std::string key = HeadingKey(TrimCsvBlanks(text));
    // The yes and no lists share no entry, so the order of the two checks does not affect the
    // result. The empty string in the no list makes an empty or blank cell read as no.
    for (const char* yes : {"1", "да", "true", "yes", "+", "истина"})
        if (key == HeadingKey(yes)) return true;
    for (const char* no : {"", "0", "нет", "false", "no", "-", "ложь"})
        if (key == HeadingKey(no)) return false;
    return std::nullopt;
}
