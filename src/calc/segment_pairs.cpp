// Node numbers of the segments and the chains of segments between the same two nodes.
#include "calc/segment_pairs.h"

SegmentPairs::SegmentPairs(const MemTable& shem) {
    const int uz1 = shem.fieldIndex("uz1"), uz2 = shem.fieldIndex("uz2");
    const int count = shem.RecordCount();
    uz1_.resize(count);
    uz2_.resize(count);
    for (int r = 0; r < count; ++r) {
        uz1_[r] = shem.integerAt(r, uz1);
        uz2_[r] = shem.integerAt(r, uz2);
    }
    first_ = FlatIndex(count);
    next_.assign(count, -1);
    isFirst_.assign(count, 0);
    std::vector<int> lastOfPair(count, -1);  // per first record of a pair: the last record joining the pair so far
    for (int r = 0; r < count; ++r) {
        const int first = first_.insertFirst(NodePairKey(uz1_[r], uz2_[r]), r);
        if (first == r)
            isFirst_[r] = 1;
        else
            next_[lastOfPair[first]] = r;
        lastOfPair[first] = r;
    }
}
