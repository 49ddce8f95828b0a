// The lines and title of the summary shown at the end of a calculation, and the segment lists they quote.
#pragma once

#include <string>

#include "calc/calc_context.h"
#include "model/scheme.h"

// Labels (blanks trimmed) of the segments without the calculated mark, in table order, joined by ",".
std::string ListUnresolvedSegments(Scheme& scheme);

// Labels of the segments whose supply head at the outlet node after its devices is below 0.
std::string ListNegativeHeadSegments(Scheme& scheme);

// Fills ctx.state.summary at the end of a calculation: after a refused or failed one the check messages stay
// under "Расчет не произведен !"; after a successful one shown to the user the result lines, the segments
// lacking head, the warnings the calculation's steps added, and the terminal-segment checks under
// "Расчет произведен !"; a silent success shows nothing.
// Calls ctx.host.ShowSummaryWindow when the summary is to be shown.
void ShowCalcSummary(CalcContext& ctx, bool showResults);
