// A count with its noun in the form Russian agrees with it.
#pragma once

#include <string>

// "1 узел", "3 узла", "11 узлов", "21 узел" from CountWithNoun(n, "узел", "узла", "узлов"): `one` after 1, 21,
// 31, ... (not 11), `few` after 2-4, 22-24, ... (not 12-14), `many` otherwise.
std::string CountWithNoun(int count, const char* one, const char* few, const char* many);
