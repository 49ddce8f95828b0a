// A segment's label and the order of the segment table.
#include "model/segment_label.h"

#include "base/text_codec.h"

std::string SegmentLabel(int32_t inletNode, int32_t outletNode) {
    return std::to_string(inletNode) + "-" + std::to_string(outletNode);
}

// Blanks around a stored label are trimmed first, so a label of only blanks counts as none; then
// inlet 12 and outlet 13 give "12-13".
std::string SegmentLabelAt(const SegmentTable& segments, int row) {
    const std::string stored(TrimBlanks(ValueToText(segments.valueAt(row, SegmentField::Label))));
    if (!stored.empty()) return stored;
    return SegmentLabel(segments.integerAt(row, SegmentField::InletNode),
                        segments.integerAt(row, SegmentField::OutletNode));
}

// Records with the same inlet node keep the outlet node as the second key, so 12-14 comes after
// 12-13.
void SortSegments(SegmentTable& segments) {
    segments.sortBy(SegmentField::InletNode, SegmentField::OutletNode);
}
