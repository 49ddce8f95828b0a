// Heading lines and column sets of the main window's grids.
#include "model/grid_headings.h"

#include <algorithm>
#include <map>

namespace {

using Lines = std::vector<std::string>;

// Heading lines of a segment column. `results` chooses the result grid's wording. A field with no
// entry gets an empty list.
Lines SegmentHeading(std::string_view field, bool results) {
    // The transparent comparator lets find take the string_view fields in the other maps without
    // building a string.
    static const std::map<std::string, Lines, std::less<>> lines = {
        {"n_uch", {"№       ", "участка"}},
        {"gp", {"Расход по", "подающему", "трубоп-ду", "(т/час)"}},
        {"go", {"Расход по", "обратному", "трубоп-ду", "(т/час)"}},
        {"dp", {"Диаметр", "подающего", "трубоп-да", "(м)"}},
        {"do", {"Диаметр", "обратного", "трубоп-да", "(м)"}},
        {"lp", {"Длина", "подающего", "трубоп-да", "(м)"}},
        {"lo", {"Длина", "обратного", "трубоп-да", "(м)"}},
        {"zp", {"", "сопротивл.", "на подающем", "трубоп-де"}},
        {"zo", {"", "сопротивл.", "на обратном", "трубоп-де"}},
        {"kp", {"шерохов-ть", "подающего", "трубопр-да", "на участке"}},
        {"ko", {"шерохов-ть", "обратного", "трубопр-да", "на участке"}},
        {"vp", {"Ср.скорость", "в подающем", "трубопроводе", "(м/с)"}},
        {"vo", {"Ср.скорость", "в обратном", "трубопроводе", "(м/с)"}},
        {"rp", {"Уд.потери", "напора в", "в подающем", "(мм/м)"}},
        {"ro", {"Уд.потери", "напора в", "в обратном", "(мм/м)"}},
        {"lamp", {"Коэф.тре-", "ния в по-", "дающем", "трубоп-де"}},
        {"lamo", {"Коэф.тре-", "ния в об-", "ратном", "трубоп-де"}},
        {"dhp", {"потери", "напора в", "в подающем", "труб. (м)"}},
        {"dho", {"потери", "напора в", "в обратном", "труб. (м)"}},
        {"dh", {"потери", "напора на", "участке", "(м)"}},
        {"naporp11", {"Напор на", "входном", "узле уч-ка", "подающ.(м)"}},
        {"naporp22", {"Напор на", "выходном", "узле уч-ка", "подающ.(м)"}},
        {"naporo11", {"Напор на", "входном", "узле уч-ка", "обратн.(м)"}},
        {"naporo22", {"Напор на", "выходном", "узле уч-ка", "обратн.(м)"}},
        {"poterip", {"Потери", "давления от", "источника", "подающ. (м)"}},
        {"poterio", {"Потери", "давления от", "источника", "обратный (м)"}},
        {"poteri", {"Потери", "давления от", "источника", "всего (м)"}},
        {"Abonent", {"Потери", "давления на", "потребителе", "    (м)"}},
    };
    // The segment grid shows the entered flows under the headings of the computed ones.
    std::string key(field);
    // Only in the segment grid are "gp1" and "go1" cut to "gp" and "go", so entered flows borrow
    // the computed flows' headings. In the result grid they find nothing.
    if (!results && (key == "gp1" || key == "go1")) key.pop_back();
    const auto it = lines.find(key);
    if (it == lines.end()) return {};
    Lines l = it->second;
    // The table leaves the first line of zp and zo empty. It is filled in a copy, so the static
    // map stays unchanged: "Местные" in results, "Коэф.мест." when entering.
    if (key == "zp" || key == "zo") l[0] = results ? "Местные" : "Коэф.мест.";
    return l;
}

// Entered-data columns have the same heading in both consumer grids. The result-only columns are
// looked up only when `results` is true; otherwise they get no heading.
Lines ConsumerHeading(std::string_view field, bool results) {
    static const std::map<std::string, Lines, std::less<>> lines = {
        {"potreb", {"  ", "Потребитель"}},
        {"uz", {"№     ", "узла", "присоед. "}},
        {"priznak1", {"Признак", "схемы", "присоед."}},
        {"gi", {"Расход во-", "ды через", "устройство", "(т/час)"}},
        {"ha", {"Сопротив-", "ление", "потребит.", "(м)"}},
        {"ui", {"Коэф.", "смеше-", "ния"}},
        {"visota", {"Высота", "присоед.", "здания", "(м)"}},
    };
    static const std::map<std::string, Lines, std::less<>> resultLines = {
        {"dot", {"Диаметр", "отверстия", "диафрагмы", "(мм)"}},
        {"hp", {"Мин. расп.", "напор для", "элеватора", "(м)"}},
        {"dg", {"Диаметр", "горловины", "камеры сме-", "шения (мм)"}},
        {"ds", {"Диаметр", "сопла", "элеватора", "(мм)"}},
        {"prim1", {"Примечание", "   ", "   ", "   "}},
        {"napor_r", {"Располагае", "мый напор", "перед потре", "бителем(м)"}},
        {"napor_d", {"Дроссе-", "лируемый", "напор", "  (м)"}},
        {"Qi", {"Кол.тепло-", "ты потреб-", "ляемое", "(ГКал/час)"}},
    };
    // The entered-data map is searched first, so a field in both maps would take its entered
    // heading.
    if (const auto it = lines.find(field); it != lines.end()) return it->second;
    if (!results) return {};
    const auto it = resultLines.find(field);
    return it == resultLines.end() ? Lines{} : it->second;
}

// Each pump column has a single heading line; the pump grid has no separate result form.
Lines PumpHeading(std::string_view field) {
    static const std::map<std::string, Lines, std::less<>> lines = {
        {"uz", {"Узел присоединения"}},
        {"napor", {"Напор (м)"}},
        {"tip1", {"Вид"}},
        {"mesto1", {"Место установки"}},
    };
    const auto it = lines.find(field);
    return it == lines.end() ? Lines{} : it->second;
}

}  // namespace

// The full column list of each grid. The last entry ("uz1", or the repeated "uz") is the one
// VisibleGridFields drops for the grids that drop a column.
std::vector<std::string> GridFields(GridKind kind) {
    switch (kind) {
        case GridKind::Segments:
            return {"n_uch", "gp1", "go1", "dp", "do", "lp", "lo", "zp", "zo", "kp", "ko", "uz1"};
        case GridKind::SegmentResults:
            return {"n_uch",   "gp",      "go",     "dp",      "do",       "lp",       "lo",       "zp",
                    "zo",      "kp",      "ko",     "vp",      "vo",       "rp",       "ro",       "lamp",
                    "lamo",    "dhp",     "dho",    "dh",      "naporp11", "naporp22", "naporo11", "naporo22",
                    "poterip", "poterio", "poteri", "Abonent", "uz1"};
        case GridKind::Pumps:
            return {"uz", "napor", "tip1", "mesto1"};
        case GridKind::Consumers:
            return {"potreb", "uz", "priznak1", "gi", "ha", "ui", "visota", "uz"};
        case GridKind::ConsumerResults:
            return {"potreb", "uz", "priznak1", "gi", "ha",     "ui", "napor_r", "napor_d",
                    "dot",    "hp", "dg",       "ds", "visota", "Qi", "prim1",   "uz"};
    }
    // Reached only for a kind outside the named values; such a kind gets no columns.
    return {};
}

// Both segment grids share SegmentHeading, and both consumer grids share ConsumerHeading; the flag
// tells them apart.
std::vector<std::string> GridHeadingLines(GridKind kind, std::string_view field) {
    switch (kind) {
        case GridKind::Segments:
            return SegmentHeading(field, false);
        case GridKind::SegmentResults:
            return SegmentHeading(field, true);
        case GridKind::Consumers:
            return ConsumerHeading(field, false);
        case GridKind::ConsumerResults:
            return ConsumerHeading(field, true);
        case GridKind::Pumps:
            return PumpHeading(field);
    }
    return {};
}

// True for every field not in this list, including names no grid has.
bool GroupedGridField(std::string_view field) {
    static const std::vector<std::string_view> ungrouped = {"kp",  "rp",  "ro", "lamp",  "lamo",
                                                            "dhp", "dho", "dh", "poteri"};
    return std::find(ungrouped.begin(), ungrouped.end(), field) == ungrouped.end();
}

// Only vid 1 counts as two-pipe and only ispotreb 1 as with consumers; any other value is taken as
// one-pipe or without. For example, one-pipe with consumers gives the thirteen supply columns plus
// Abonent.
std::vector<std::string> VisibleGridFields(GridKind kind, int vid, int ispotreb, bool flagteplo) {
    const bool twoPipe = vid == 1;
    const bool consumers = ispotreb == 1;
    std::vector<std::string> fields = GridFields(kind);
    switch (kind) {
        case GridKind::Segments:
            // The segment grid ignores GridFields. Two-pipe drops only uz1; one-pipe keeps only
            // the supply columns.
            if (twoPipe) return {"n_uch", "gp1", "go1", "dp", "do", "lp", "lo", "zp", "zo", "kp", "ko"};
            return {"n_uch", "gp1", "dp", "lp", "zp", "kp"};
        case GridKind::SegmentResults: {
            if (twoPipe) {
                // This relies on GridFields ending the result list with "Abonent" then "uz1".
                fields.pop_back();                  // uz1
                if (!consumers) fields.pop_back();  // Abonent
                return fields;
            }
            std::vector<std::string> one = {"n_uch", "gp",   "dp", "lp",       "zp",       "kp",    "vp",
                                            "rp",    "lamp", "dh", "naporp11", "naporp22", "poteri"};
            if (consumers) one.push_back("Abonent");
            return one;
        }
        case GridKind::ConsumerResults:
            // Dropping the trailing "uz" leaves fifteen columns. Without heat wanted, Qi goes too,
            // leaving fourteen.
            fields.pop_back();
            if (!flagteplo) fields.erase(std::remove(fields.begin(), fields.end(), "Qi"), fields.end());
            return fields;
        case GridKind::Consumers:
            // The entered consumer grid drops the trailing "uz" and keeps seven columns.
            fields.pop_back();
            return fields;
        case GridKind::Pumps:
            // The pump grid shows all four of its columns under every setting.
            return fields;
    }
    return fields;
}
