// The two node numbers of every segment and the segments that join the same two nodes, read once for the steps
// that walk the network.
#pragma once

#include <cstdint>
#include <vector>

#include "calc/node_index.h"
#include "model/scheme_table.h"

class SegmentPairs {
public:
    explicit SegmentPairs(const SegmentTable& segments);

    int count() const { return static_cast<int>(inletNode_.size()); }
    // The nodes of record r, as the record holds them.
    int32_t inletNode(int r) const { return inletNode_[r]; }
    int32_t outletNode(int r) const { return outletNode_[r]; }

    // The first record (in table order) joining nodes a and b either way round, or -1.
    int firstJoining(int32_t a, int32_t b) const { return first_.find(NodePairKey(a, b)); }
    // Whether record r is the first to join its two nodes.
    bool isFirstOfPair(int r) const { return isFirst_[r] != 0; }
    // The next record after r joining the same two nodes, or -1.
    int nextOfPair(int r) const { return next_[r]; }

private:
    std::vector<int32_t> inletNode_, outletNode_;
    FlatIndex first_;
    std::vector<int> next_;
    std::vector<char> isFirst_;
};
