// Test support: the tree of main lines a test writes out as node lists.
#pragma once

#include <vector>

#include "calc/calc_context.h"
#include "calc/main_line_tree.h"
#include "calc/segment_pairs.h"

// The tree of any main lines, made plainly, for main lines a test puts in place of the traced ones: each line
// shares the steps of the longest beginning it has in common with an earlier line, short of its own last node.
// The segments of the steps come from `pairs` (none without it).
inline MainLineTree TreeOfLines(const std::vector<MainLine>& lines, const SegmentPairs* pairs = nullptr) {
    MainLineTree tree;
    std::vector<std::vector<int>> steps(lines.size());  // the step of every node of every line
    for (size_t j = 0; j < lines.size(); ++j) {
        const MainLine& line = lines[j];
        size_t shared = 0, from = 0;
        for (size_t k = 0; k < j; ++k) {
            size_t n = 0;
            while (n + 1 < line.size() && n < lines[k].size() && line[n] == lines[k][n]) ++n;
            if (n > shared) shared = n, from = k;
        }
        if (shared > 0) steps[j].assign(steps[from].begin(), steps[from].begin() + static_cast<long>(shared));
        for (size_t t = shared; t < line.size(); ++t) {
            const int previous = t > 0 ? steps[j][t - 1] : -1;
            const int segment = t > 0 && pairs != nullptr ? pairs->firstJoining(line[t - 1], line[t]) : -1;
            steps[j].push_back(tree.addStep(line[t], previous, static_cast<int>(t), static_cast<int>(j), segment));
        }
    }
    tree.setLineCount(static_cast<int>(lines.size()));
    return tree;
}
