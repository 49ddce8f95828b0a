// The rows of the printable report: input data and results of the segments and of the consumers.
#pragma once

#include "model/calc_settings.h"
#include "model/scheme.h"
#include "report/report_generator.h"

// Adds every row of the report to a started report, in this order: the one-pipe or the two-pipe input
// and results (by settings.schemeKind), then, for a calculation with consumers, the consumer input and the
// consumer results, with the heat and its total when settings.heatWanted is set.
// Scans the segments and the consumers from their first records; the caller keeps their current records.
void BuildReportRows(ReportGenerator& generator, Scheme& scheme, const CalcSettings& settings);

// A pair of heads before and after a node's pumps, m: "a" when they are equal, else "a/b" (3 decimals each).
std::string HeadPair(double before, double after);
