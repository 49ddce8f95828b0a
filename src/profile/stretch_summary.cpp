// The batch command's line about the plotted stretch.
#include "profile/stretch_summary.h"

#include "profile/russian_count.h"

// Example: 2, 5, 10, 40, 7, true gives "Магистраль 2 из 5: узлы 10–40 (7 узлов) — самая
// нагруженная". An en dash joins the nodes and an em dash opens the suffix.
std::string StretchSummaryLine(int lineNumber, int lineCount, int32_t first, int32_t last, int nodeCount,
                               bool mostLoaded) {
    std::string line = "Магистраль " + std::to_string(lineNumber) + " из " + std::to_string(lineCount) + ": узлы " +
                       std::to_string(first) + "–" + std::to_string(last) + " (" +
                       CountWithNoun(nodeCount, "узел", "узла", "узлов") + ")";
    if (mostLoaded) line += " — самая нагруженная";
    return line;
}
