// The results of a calculation as a spreadsheet: the segment and consumer result grids and a summary sheet.
#pragma once

#include <string>
#include <vector>

#include "calc/calc_context.h"
#include "export/xlsx_workbook.h"
#include "model/calc_settings.h"
#include "model/scheme.h"
#include "regime/regime_limits.h"

// Sheet names of the workbook.
inline constexpr const char* kSegmentSheetName = "Участки";
inline constexpr const char* kConsumerSheetName = "Потребители";
inline constexpr const char* kSummarySheetName = "Сводка";

// The sheets: "Участки" with the columns the segment result grid shows for `settings` (headings line by line,
// floats with the grid's three decimals, whole numbers without decimals, zeros the grid blanks left empty, heads
// changed by a device at the node as the field's value with the pair of heads in a note, negative supply heads in
// red); "Потребители" likewise from the consumer result grid, only for a calculation with consumers; "Сводка"
// with the scheme file, the settings as the settings tab shows them and the title and lines of `state`'s summary;
// "Режим" with the regime table of the checks under `limits` (as the regime CSV has it) after a successful
// calculation.
// The heading rows are frozen with the first column, as the grids keep the segment number and the consumer in
// view.
std::vector<XlsxSheet> ResultSheets(const Scheme& scheme, const CalcSettings& settings, const CalcState& state,
                                    const RegimeLimits& limits = {});

// Writes ResultSheets as a workbook at `path`; an error text naming the file, empty on success. The caller offers
// it only after a successful calculation (state.CalcFailed false).
std::string WriteResultWorkbook(const std::string& path, const Scheme& scheme, const CalcSettings& settings,
                                const CalcState& state, const RegimeLimits& limits = {});
