// The nodes of the segments and the parts of the network they fall into: the nodes a main line reaches are those
// joined to the network pump's node by a chain of segments, whichever way each segment is entered.
#pragma once

#include <cstdint>
#include <vector>

#include "calc/node_index.h"
#include "model/scheme_table.h"

class NodeParts {
public:
    // One pass over the segments: every distinct node, with the first segment (table order) touching it.
    explicit NodeParts(const SegmentTable& segments);

    // Nodes are numbered 0 .. count() - 1 in order of first appearance, inlet node before outlet node.
    int count() const { return static_cast<int>(slots_.size()); }
    int find(int32_t node) const { return index_.find(node); }  // -1 for a node of no segment
    int32_t node(int i) const { return slots_[i].node; }
    int row(int i) const { return slots_[i].row; }
    bool atOutlet(int i) const { return slots_[i].atOutlet; }  // the node is that segment's outlet node
    // Whether nodes i and j are joined by a chain of segments.
    bool joined(int i, int j) { return root(i) == root(j); }

private:
    struct Slot {
        int32_t node;
        int row;
        bool atOutlet;
        int parent;  // the parts as a forest: each part's root is its first node
    };

    int add(int32_t node, int row, bool atOutlet);
    int root(int i);
    void join(int i, int j);

    NodeIndex index_;
    std::vector<Slot> slots_;
};
