// Column lists, four-line headings, widths and display formats of the main window's grids.
#include "grids/grid_columns.h"

#include <QHash>

namespace {

constexpr int kSegmentColumnWidth = 75;
constexpr int kDefaultColumnWidth = 64;

// Heading lines of the segment grids; the local-resistance columns differ between the two grids.
QString SegmentHeading(const QString& field, bool results) {
    static const QHash<QString, QStringList> lines = {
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
    QString key = field;
    if (key == "gp1" || key == "go1") key.chop(1);
    QStringList l = lines.value(key);
    if (key == "zp" || key == "zo") l[0] = results ? "Местные" : "Коэф.мест.";
    return l.join('\n');
}

QString ConsumerHeading(const QString& field) {
    static const QHash<QString, QStringList> lines = {
        {"potreb", {"  ", "Потребитель"}},
        {"uz", {"№     ", "узла", "присоед. "}},
        {"priznak1", {"Признак", "схемы", "присоед."}},
        {"gi", {"Расход во-", "ды через", "устройство", "(т/час)"}},
        {"ha", {"Сопротив-", "ление", "потребит.", "(м)"}},
        {"ui", {"Коэф.", "смеше-", "ния"}},
        {"dot", {"Диаметр", "отверстия", "диафрагмы", "(мм)"}},
        {"hp", {"Мин. расп.", "напор для", "элеватора", "(м)"}},
        {"dg", {"Диаметр", "горловины", "камеры сме-", "шения (мм)"}},
        {"ds", {"Диаметр", "сопла", "элеватора", "(мм)"}},
        {"prim1", {"Примечание", "   ", "   ", "   "}},
        {"napor_r", {"Располагае", "мый напор", "перед потре", "бителем(м)"}},
        {"napor_d", {"Дроссе-", "лируемый", "напор", "  (м)"}},
        {"visota", {"Высота", "присоед.", "здания", "(м)"}},
        {"Qi", {"Кол.тепло-", "ты потреб-", "ляемое", "(ГКал/час)"}},
    };
    return lines.value(field).join('\n');
}

// Fields whose display format is "###0.###" or "####0.###": three decimals at most, no grouping.
bool UngroupedField(const QString& field) {
    static const QStringList names = {"kp", "rp", "ro", "lamp", "lamo", "dhp", "dho", "dh", "poteri"};
    return names.contains(field);
}

// What the segment grids mark: an entered flow shows only where one was entered (on terminal segments), the loss
// at a consumer only where there is one; a head changed by a pump or resistance at its node shows both values,
// and a negative supply head after the node's devices shows in red.
void MarkSegmentCells(GridColumn& c) {
    const QString& f = c.field;
    c.blankZero = f == "gp1" || f == "go1" || f == "Abonent";
    static const QHash<QString, QStringList> heads = {
        // field: before, after, red when negative
        {"naporp11", {"naporp11", "naporp12", "naporp12"}},
        {"naporp22", {"naporp21", "naporp22", "naporp22"}},
        {"naporo11", {"naporo11", "naporo12", ""}},
        {"naporo22", {"naporo21", "naporo22", ""}},
    };
    const QStringList head = heads.value(f);
    if (head.isEmpty()) return;
    c.headBefore = head[0];
    c.headAfter = head[1];
    c.redWhenNegative = head[2];
}

std::vector<GridColumn> SegmentColumns(const QStringList& fields, bool results) {
    std::vector<GridColumn> out;
    for (const QString& f : fields) {
        GridColumn c{f, SegmentHeading(f, results), kSegmentColumnWidth};
        c.grouped = !UngroupedField(f);
        MarkSegmentCells(c);
        out.push_back(c);
    }
    out.back().heading.clear();  // the hidden node column
    return out;
}

std::vector<GridColumn> ConsumerColumns(const std::vector<std::pair<QString, int>>& fields) {
    std::vector<GridColumn> out;
    for (const auto& [f, width] : fields) out.push_back(GridColumn{f, ConsumerHeading(f), width});
    out.back().heading.clear();
    return out;
}

}  // namespace

std::vector<GridColumn> GridColumns(GridKind kind) {
    const int d = kDefaultColumnWidth;
    switch (kind) {
        case GridKind::Segments:
            return SegmentColumns({"n_uch", "gp1", "go1", "dp", "do", "lp", "lo", "zp", "zo", "kp", "ko", "uz1"},
                                  false);
        case GridKind::SegmentResults:
            return SegmentColumns(
                {"n_uch",    "gp",       "go",       "dp",       "do",      "lp",      "lo",     "zp",      "zo",  "kp",
                 "ko",       "vp",       "vo",       "rp",       "ro",      "lamp",    "lamo",   "dhp",     "dho", "dh",
                 "naporp11", "naporp22", "naporo11", "naporo22", "poterip", "poterio", "poteri", "Abonent", "uz1"},
                true);
        case GridKind::Pumps:
            return {GridColumn{"uz", "Узел присоединения", 125}, GridColumn{"napor", "Напор (м)", 85},
                    GridColumn{"tip1", "Вид", 144}, GridColumn{"mesto1", "Место установки", 140}};
        case GridKind::Consumers:
            return ConsumerColumns({{"potreb", 330},
                                    {"uz", d},
                                    {"priznak1", d},
                                    {"gi", d},
                                    {"ha", d},
                                    {"ui", d},
                                    {"visota", d},
                                    {"uz", d}});
        case GridKind::ConsumerResults:
            return ConsumerColumns({{"potreb", 184},
                                    {"uz", 52},
                                    {"priznak1", 71},
                                    {"gi", 63},
                                    {"ha", d},
                                    {"ui", 40},
                                    {"napor_r", 71},
                                    {"napor_d", 76},
                                    {"dot", d},
                                    {"hp", 72},
                                    {"dg", 71},
                                    {"ds", 63},
                                    {"visota", d},
                                    {"Qi", 75},
                                    {"prim1", 265},
                                    {"uz", d}});
    }
    return {};
}

QStringList VisibleFields(GridKind kind, int vid, int ispotreb, bool flagteplo) {
    const bool twoPipe = vid == 1;
    const bool consumers = ispotreb == 1;
    QStringList fields;
    for (const GridColumn& c : GridColumns(kind)) fields << c.field;
    switch (kind) {
        case GridKind::Segments:
            if (twoPipe) return {"n_uch", "gp1", "go1", "dp", "do", "lp", "lo", "zp", "zo", "kp", "ko"};
            return {"n_uch", "gp1", "dp", "lp", "zp", "kp"};
        case GridKind::SegmentResults: {
            if (twoPipe) {
                fields.removeLast();                  // uz1
                if (!consumers) fields.removeLast();  // Abonent
                return fields;
            }
            QStringList one = {"n_uch", "gp",   "dp", "lp",       "zp",       "kp",    "vp",
                               "rp",    "lamp", "dh", "naporp11", "naporp22", "poteri"};
            if (consumers) one << "Abonent";
            return one;
        }
        case GridKind::ConsumerResults:
            fields.removeLast();
            if (!flagteplo) fields.removeAll("Qi");
            return fields;
        case GridKind::Consumers:
            fields.removeLast();
            return fields;
        case GridKind::Pumps:
            return fields;
    }
    return fields;
}

std::vector<int> ColumnPositions(const std::vector<GridColumn>& columns, const QStringList& fields) {
    std::vector<int> out;
    for (const QString& f : fields) {
        for (size_t i = 0; i < columns.size(); ++i) {
            if (columns[i].field == f) {
                out.push_back(static_cast<int>(i));
                break;
            }
        }
    }
    return out;
}
