// A segment's label, "uz1-uz2", and the order the segment table is kept in.
#pragma once

#include <cstdint>
#include <string>

#include "model/scheme_table.h"

// "12-13": the inlet node, "-", the outlet node.
std::string SegmentLabel(int32_t inletNode, int32_t outletNode);

// The label of record `row` as the user knows it: the stored label without its blanks, or the label of its nodes
// when none is stored.
std::string SegmentLabelAt(const SegmentTable& segments, int row);

// The segments in their order: by inlet node, then by outlet node.
void SortSegments(SegmentTable& segments);
