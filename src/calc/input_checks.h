// Checks of the scheme before a calculation and of its terminal segments and consumers after it.
#pragma once

#include "calc/calc_context.h"
#include "calc/segment_pairs.h"

// Clears the summary's message list, then runs every check of the settings, the temperatures, the segments
// and the nodes of pumps and consumers (`pairs` are those of Shem), adding red blocks for what it finds (and setting
// CalcFailed).
// True when the calculation may go on.
bool CheckInput(CalcContext& ctx, const SegmentPairs& pairs);

// After a successful calculation, while ctx.state.mainLineTree holds the main lines: compares the segments marked as
// terminal with the ends of the main lines (a wrong marking sets CalcFailed) and lists the consumers that
// lack head. All its lines are black.
void CheckTerminalSegments(CalcContext& ctx);
