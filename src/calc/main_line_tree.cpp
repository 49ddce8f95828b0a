// The tree of main-line beginnings: its steps as the tracing adds them, and which main line last passes each.
#include "calc/main_line_tree.h"

#include <algorithm>

void MainLineTree::reserve(int steps, int lines) {
    for (std::vector<int>* column : {&previous_, &position_, &firstLine_, &segment_}) column->reserve(steps);
    node_.reserve(steps);
    lastStep_.reserve(lines);
}

void MainLineTree::setLineCount(int count) {
    // Only grows the line count; a smaller count leaves the lines as they are, and each added line
    // gets -1 as its last step, so it reads as empty.
    if (lineCount() < count) lastStep_.resize(count, -1);
}

void MainLineTree::nodesOf(int line, std::vector<int32_t>& nodes) const {
    const int last = lastStep(line);
    // The vector is sized to the last step's position plus one, or 0 for an empty line; the
    // backward walk then fills every slot from the last node down to position 0.
    nodes.resize(last >= 0 ? position_[last] + 1 : 0);
    for (int s = last; s >= 0; s = previous_[s]) nodes[position_[s]] = node_[s];
}

std::vector<std::vector<int32_t>> MainLineTree::nodeLists() const {
    std::vector<std::vector<int32_t>> lists(lineCount());
    for (int j = 0; j < lineCount(); ++j) nodesOf(j, lists[j]);
    return lists;
}

int MainLineTree::addStep(int32_t node, int previous, int position, int line, int segment) {
    const int id = stepCount();
    node_.push_back(node);
    previous_.push_back(previous);
    position_.push_back(position);
    firstLine_.push_back(line);
    segment_.push_back(segment);
    // A line beyond the current count grows the table, and the lines skipped over stay empty (-1).
    if (static_cast<int>(lastStep_.size()) <= line) lastStep_.resize(line + 1, -1);
    lastStep_[line] = id;
    return id;
}

// First each line's end step is seeded with its line number, then the numbers are carried back to
// earlier steps.
std::vector<int> MainLineTree::lastLineThrough() const {
    std::vector<int> last(node_.size(), -1);
    for (int j = 0; j < static_cast<int>(lastStep_.size()); ++j)
        if (lastStep_[j] >= 0) last[lastStep_[j]] = std::max(last[lastStep_[j]], j);
    for (int s = stepCount() - 1; s >= 0; --s)
        if (previous_[s] >= 0) last[previous_[s]] = std::max(last[previous_[s]], last[s]);
    return last;
}
