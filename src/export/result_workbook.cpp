// The result grids and the summary of a calculation as workbook sheets.
#include "export/result_workbook.h"

#include "base/text_codec.h"
#include "calc/calc_text.h"
#include "export/regime_sheet.h"
#include "model/grid_cell_marks.h"
#include "model/grid_headings.h"

namespace {

// Calculated and text fields go out as text and integers as whole numbers. Other fields become
// numbers with the grid's decimals and grouping, which the grid's cell mark may then blank,
// annotate or turn red.
XlsxCell GridCell(GridKind kind, const MemTable& table, int row, const std::string& field) {
    const int f = table.fieldIndex(field);
    const FieldDef& def = table.fields()[f];
    const Value value = table.valueAt(row, f);
    if (def.calculated || def.kind == FieldKind::Text) return XlsxCell::Text(ValueToText(value));
    if (def.kind == FieldKind::Integer) return XlsxCell::Number(ValueToInteger(value), 0);
    // The cell is built before the mark is read so that HeadPair and NegativeHead only adjust it,
    // while Blank discards it.
    XlsxCell cell = XlsxCell::Number(ValueToFloat(value), kGridDecimals, GroupedGridField(field));
    const GridCellMark mark = GridCellMarkOf(kind, table, row, field);
    switch (mark.kind) {
        case GridCellMark::Kind::Blank:
            // The grid blanks this value, so the sheet writes nothing rather than a zero.
            return XlsxCell{};
        case GridCellMark::Kind::HeadPair:
            // The cell keeps the field's value, and the note carries the heads before and after
            // the device.
            cell.comment = "до и после насоса или сопротивления в узле: " + HeadPairText(mark.before, mark.after);
            break;
        case GridCellMark::Kind::NegativeHead:
            cell.red = true;
            break;
        case GridCellMark::Kind::Plain:
            break;
    }
    return cell;
}

// The columns are those VisibleGridFields gives for the scheme kind, the consumer mode and the
// heat choice, matching the grid on screen. There is one row per table record, in record order.
XlsxSheet GridSheet(const char* name, GridKind kind, const MemTable& table, const CalcSettings& settings) {
    XlsxSheet sheet;
    sheet.name = name;
    sheet.frozenColumns = 1;
    const std::vector<std::string> fields =
        VisibleGridFields(kind, CodeOf(settings.schemeKind), CodeOf(settings.consumersMode), settings.heatWanted);
    for (const std::string& field : fields) {
        std::vector<std::string> lines;
        // The grids pad some lines to place them; the sheet's heading cells wrap and need no padding.
        for (const std::string& line : GridHeadingLines(kind, field))
            if (const std::string text(TrimBlanks(line)); !text.empty()) lines.push_back(text);
        // A field whose heading lines all trim to nothing still gets an empty entry, so headings
        // and cells keep the same column count.
        sheet.headings.push_back(lines);
    }
    for (int row = 0; row < table.RecordCount(); ++row) {
        std::vector<XlsxCell> cells;
        for (const std::string& field : fields) cells.push_back(GridCell(kind, table, row, field));
        sheet.rows.push_back(std::move(cells));
    }
    return sheet;
}

XlsxCell Bold(std::string text) {
    XlsxCell cell = XlsxCell::Text(std::move(text));
    cell.bold = true;
    return cell;
}

// The settings that the settings tab shows for `s`, each as its caption and value.
void AddSettings(XlsxSheet& sheet, const CalcSettings& s) {
    // Each setting is a two-cell row: the caption in the first column, the value in the second.
    auto add = [&](const char* caption, XlsxCell value) { sheet.rows.push_back({XlsxCell::Text(caption), value}); };
    sheet.rows.push_back({Bold("Настройки расчета")});
    add("Вид схемы", XlsxCell::Text(s.twoPipe() ? "двухтрубная схема" : "однотрубная схема"));
    add("Произвести расчет", XlsxCell::Text(s.withConsumers() ? "с потребителями" : "без потребителей"));
    add("Узел присоединения сетевого насоса", XlsxCell::Number(s.pumpNodeNumber(), 0));
    // Heads use three decimals with thousands grouped; the temperatures below use whole degrees.
    add("Выходной напор сетевого насоса (м)", XlsxCell::Number(s.outletHead, 3, true));
    // The return-line method appears only for a two-pipe scheme, and the inlet head only when it
    // is given rather than calculated.
    if (s.twoPipe()) {
        add("Метод расчета обратного трубопровода",
            XlsxCell::Text(s.inletHeadGiven() ? "Задать входной напор сетевого насоса (м)"
                                              : "Рассчитать  входной напор сетевого насоса"));
        if (s.inletHeadGiven()) add("Входной напор сетевого насоса (м)", XlsxCell::Number(s.inletHead, 3, true));
    }
    // Without consumers, the heat and temperature settings are left out, as the settings tab
    // leaves them out.
    if (!s.withConsumers()) return;
    add("Вычислить количество теплоты получаемое потребителями", XlsxCell::Text(s.heatWanted ? "да" : "нет"));
    if (!s.heatWanted) return;
    add("Температура воды в подающем трубопроводе (град.C)", XlsxCell::Number(s.supplyTemperature, 0, true));
    if (s.returnTemperatureShown())
        add("Температура воды в обратном трубопроводе (град.С)", XlsxCell::Number(s.returnTemperature, 0, true));
}

// Has no heading row, so nothing is frozen or filtered. The rows are the scheme path, a blank row,
// the settings, a blank row, the summary title and the summary lines.
XlsxSheet SummarySheet(const Scheme& scheme, const CalcSettings& settings, const CalcState& state) {
    XlsxSheet sheet;
    sheet.name = kSummarySheetName;
    sheet.rows.push_back({XlsxCell::Text("Схема"), XlsxCell::Text(scheme.path)});
    sheet.rows.push_back({});
    AddSettings(sheet, settings);
    sheet.rows.push_back({});
    XlsxCell title = Bold(state.summary.title);
    // The title turns red when the calculation's summary did not succeed.
    title.red = !state.summary.succeeded;
    sheet.rows.push_back({title});
    for (const SummaryLine& line : state.summary.lines) {
        XlsxCell cell = XlsxCell::Text(line.text);
        cell.red = line.red;
        sheet.rows.push_back({cell});
    }
    return sheet;
}

}  // namespace

// The sheets come in workbook order: segments, consumers (only with consumers), summary, then the
// regime when there is one.
std::vector<XlsxSheet> ResultSheets(const Scheme& scheme, const CalcSettings& settings, const CalcState& state,
                                    const RegimeLimits& limits) {
    std::vector<XlsxSheet> sheets;
    sheets.push_back(GridSheet(kSegmentSheetName, GridKind::SegmentResults, scheme.segments, settings));
    if (settings.withConsumers())
        sheets.push_back(GridSheet(kConsumerSheetName, GridKind::ConsumerResults, scheme.consumers, settings));
    sheets.push_back(SummarySheet(scheme, settings, state));
    // The regime is read from the heads of a calculation that succeeded, shown or silent (the window recalculates
    // silently before an export); a state without one has none.
    if (!state.CalcFailed && !state.CalcTextFile.empty())
        sheets.push_back(RegimeSheet(CheckRegime(scheme, settings, state, limits)));
    return sheets;
}

std::string WriteResultWorkbook(const std::string& path, const Scheme& scheme, const CalcSettings& settings,
                                const CalcState& state, const RegimeLimits& limits) {
    // Any error text comes from WriteXlsxWorkbook, which names the file; an empty text means the
    // workbook is in place.
    return WriteXlsxWorkbook(path, ResultSheets(scheme, settings, state, limits));
}
