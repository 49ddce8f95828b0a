// Node numbers of the segments and the chains of segments between the same two nodes.
#include "calc/segment_pairs.h"

SegmentPairs::SegmentPairs(const SegmentTable& segments) {
    const int count = segments.RecordCount();
    inletNode_.resize(count);
    outletNode_.resize(count);
    for (int r = 0; r < count; ++r) {
        inletNode_[r] = segments.integerAt(r, SegmentField::InletNode);
        outletNode_[r] = segments.integerAt(r, SegmentField::OutletNode);
    }
    first_ = FlatIndex(count);
    next_.assign(count, -1);
    isFirst_.assign(count, 0);
    std::vector<int> lastOfPair(count, -1);  // per first record of a pair: the last record joining the pair so far
    for (int r = 0; r < count; ++r) {
        const int first = first_.insertFirst(NodePairKey(inletNode_[r], outletNode_[r]), r);
        if (first == r)
            isFirst_[r] = 1;
        else
            next_[lastOfPair[first]] = r;
        lastOfPair[first] = r;
    }
}
