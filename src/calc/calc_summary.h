// The message list behind the summary window: coloured lines and the title of the last calculation.
#pragma once

#include <string>
#include <vector>

struct SummaryLine {
    std::string text;
    bool red = false;
};

struct CalcSummary {
    std::vector<SummaryLine> lines;
    std::string title;       // "Расчет произведен !" or "Расчет не произведен !"
    bool succeeded = false;  // picks the picture and the title colour (blue on success, red otherwise)
    bool shown = false;      // the summary window is to be shown for this calculation

    void clear() {
        lines.clear();
        title.clear();
        succeeded = false;
        shown = false;
    }
    // Appends a red or black line.
    void AddLine(const std::string& text, bool red) { lines.push_back({text, red}); }
};
