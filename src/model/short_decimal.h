// Exact quick reading of the short plain decimals that fill most number cells of a file ("0", "-12.5", "0.207").
#pragma once

#include <string_view>

// Reads an optional "-", digits, and optionally a point ("." or ",") followed by digits, with at most 15 significant
// digits and 22 fraction digits: the digits as a whole number and the power of ten are then both exact doubles, so
// the one division gives the correctly rounded value, the same bits as a full decimal conversion. False for any
// other text (which a full parser then reads), `out` left alone.
bool ParseShortDecimal(std::string_view text, double& out);
