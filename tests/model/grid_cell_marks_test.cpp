// Marked cells of the segment grids: blanked zeros, head pairs (which win over red) and red negative supply heads.
#include "model/grid_cell_marks.h"

#include <gtest/gtest.h>

#include <map>

#include "model/scheme.h"

namespace {

using Kind = GridCellMark::Kind;

TEST(GridCellMarks, EachHeadColumnComparesItsOwnPair) {
    // Each case sets some fields of a single segment record and asks for the mark of one field in
    // one grid. A default mark means that no mark is given.
    const struct {
        std::map<std::string, double> values;
        GridKind grid;
        const char* field;
        GridCellMark mark;
    } cases[] = {
        {{{"gp1", 0}}, GridKind::Segments, "gp1", {Kind::Blank}},
        {{{"go1", 2}}, GridKind::Segments, "go1", {}},
        {{{"gp", 0}}, GridKind::SegmentResults, "gp", {}},
        {{{"Abonent", 0}}, GridKind::SegmentResults, "Abonent", {Kind::Blank}},
        {{{"Abonent", 4}}, GridKind::SegmentResults, "Abonent", {}},
        {{{"naporp11", 50}, {"naporp12", 58}}, GridKind::SegmentResults, "naporp11", {Kind::HeadPair, 50, 58}},
        {{{"naporp21", 40}, {"naporp22", 48}}, GridKind::SegmentResults, "naporp22", {Kind::HeadPair, 40, 48}},
        {{{"naporp21", 40}, {"naporp22", 48}}, GridKind::SegmentResults, "naporp11", {}},
        {{{"naporo11", 30}, {"naporo12", 27}}, GridKind::SegmentResults, "naporo11", {Kind::HeadPair, 30, 27}},
        {{{"naporo21", 30}, {"naporo22", 27}}, GridKind::SegmentResults, "naporo22", {Kind::HeadPair, 30, 27}},
        {{{"naporp11", 2}, {"naporp12", -1}}, GridKind::SegmentResults, "naporp11", {Kind::HeadPair, 2, -1}},
        {{{"naporp11", -1}, {"naporp12", -1}}, GridKind::SegmentResults, "naporp11", {Kind::NegativeHead}},
        {{{"naporp21", -2}, {"naporp22", -2}}, GridKind::SegmentResults, "naporp22", {Kind::NegativeHead}},
        {{{"naporo21", -2}, {"naporo22", -2}}, GridKind::SegmentResults, "naporo22", {}},
        {{{"naporp11", -1}, {"naporp12", -1}}, GridKind::ConsumerResults, "naporp11", {}},
    };
    for (const auto& c : cases) {
        Scheme s;
        s.segments.Append();
        // Fields the case does not name are never set, so naporp11 in the case that sets only the
        // 21/22 pair gets no mark.
        for (const auto& [field, value] : c.values) s.segments.FieldByName(field).setFloat(value);
        s.segments.Post();
        // The cases show that a supply pair with differing heads is a HeadPair even when one head
        // is negative. Only an equal negative supply pair turns red, a return pair does not, and
        // the consumer results grid marks none of these fields.
        EXPECT_EQ(GridCellMarkOf(c.grid, s.segments, 0, c.field), c.mark) << c.field;
    }
    // Both heads are printed with three decimals and joined by a slash, so 45.12 becomes "45.120".
    EXPECT_EQ(HeadPairText(45.12, 65.12), "45.120/65.120");
}

}  // namespace
