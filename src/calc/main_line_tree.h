// The main lines as a tree of their distinct beginnings, so that a walk along every main line can do the shared
// part once: main lines copied from one another at a branch share every node up to it.
#pragma once

#include <cstdint>
#include <vector>

class MainLineTree {
public:
    MainLineTree() = default;  // no main lines

    // Room for about `steps` steps and `lines` main lines, taken once before the tracing.
    void reserve(int steps, int lines);

    // The tree grows while the main lines are traced, where each new beginning is known as it is made: a step for
    // `node` after `previous` (-1 at a line's first node) at `position`, first had by main line `line`, which then
    // ends there; `segment` as segment() gives it. Returns the step.
    int addStep(int32_t node, int previous, int position, int line, int segment);

    // A step is one distinct beginning of a main line: its last node, the step before it (-1 at the first node),
    // its position in the line (0 for the first node) and the first main line that has it. Every step comes after
    // the step before it.
    int stepCount() const { return static_cast<int>(node_.size()); }
    int32_t node(int step) const { return node_[step]; }
    int previous(int step) const { return previous_[step]; }
    int position(int step) const { return position_[step]; }
    int firstLine(int step) const { return firstLine_[step]; }
    // The first Shem record joining the step's node and the node before it, either way round; -1 at a line's
    // first node or when no record joins them.
    int segment(int step) const { return segment_[step]; }

    // The main lines, each with its number in the main-line numbering less one; a line without a step is empty.
    int lineCount() const { return static_cast<int>(lastStep_.size()); }
    // Makes the main lines `count` at least (the lines added are empty).
    void setLineCount(int count);

    // The step at the end of main line `line`; -1 for an empty line (or one the tree has no step for). Walking back
    // through previous() from it visits the line's nodes from last to first.
    int lastStep(int line) const { return line < static_cast<int>(lastStep_.size()) ? lastStep_[line] : -1; }

    // The nodes of main line `line` from the pump's node outwards, into `nodes` (its room is reused).
    void nodesOf(int line, std::vector<int32_t>& nodes) const;
    // Every main line's nodes, as lists of their own.
    std::vector<std::vector<int32_t>> nodeLists() const;

    // For every step, the last main line in list order whose beginning it is.
    std::vector<int> lastLineThrough() const;

private:
    std::vector<int32_t> node_;
    std::vector<int> previous_, position_, firstLine_, segment_;
    std::vector<int> lastStep_;
};
