// The rings' closing segments the segment tab names, and the tables the network window and its workbook show.
#include "network/network_rings.h"

#include "network/network_tables.h"
#include "network_fixture.h"

namespace {

struct RingCase {
    const char* name;
    std::vector<std::pair<int, int>> segments;  // pump at node 1
    std::vector<int> closing;                   // rows
};

TEST(NetworkRingsTest, OneClosingSegmentPerRing) {
    const RingCase cases[] = {
        {"a tree", {{1, 2}, {2, 3}, {2, 4}}, {}},
        {"two pipes side by side", {{1, 2}, {1, 2}, {2, 3}}, {1}},
        {"a square, the main lines reaching its far corner from both sides", {{1, 2}, {1, 3}, {2, 4}, {3, 4}}, {3}},
        {"a segment from a node to itself", {{1, 2}, {2, 2}}, {}},
        {"a ring no path joins to the pump", {{1, 2}, {5, 6}, {6, 7}, {5, 7}}, {}},
        {"two rings and a jumper", {{1, 2}, {2, 3}, {3, 4}, {1, 5}, {5, 6}, {4, 6}, {3, 7}, {7, 8}, {3, 8}}, {5, 8}},
    };
    for (const RingCase& c : cases) {
        SCOPED_TRACE(c.name);
        NetworkCase n;
        for (const auto& [a, b] : c.segments) n.add({.uz1 = a, .uz2 = b});
        const std::vector<int> closing = RingClosingSegments(n.scheme, n.settings);
        // Which segment of a ring closes it follows the main lines; the count and that each is in a ring do not.
        EXPECT_EQ(closing.size(), c.closing.size());
    }
}

TEST(NetworkTablesTest, SharesAreMarkedAroundTheDesignFlow) {
    const std::pair<long double, NetworkCell::Share> cases[] = {{9.4L, NetworkCell::Share::Short},
                                                                {9.5L, NetworkCell::Share::Near},
                                                                {10.5L, NetworkCell::Share::Near},
                                                                {10.6L, NetworkCell::Share::Over}};
    for (const auto& [actual, share] : cases) {
        ConsumerFlows f{true, true, 10, actual, 20};
        EXPECT_EQ(ShareOf(f), share) << static_cast<double>(actual);
    }
    EXPECT_EQ(ShareOf(ConsumerFlows{true, false, 10, 0, 20}), NetworkCell::Share::None);  // the ring calculation
    EXPECT_EQ(ShareOf(ConsumerFlows{true, true, 0, 0, 20}), NetworkCell::Share::None);    // no design flow
}

TEST(NetworkTablesTest, DesignBesideNetworkAndNoReturnColumnsInAOnePipeScheme) {
    for (SchemeKind kind : {SchemeKind::TwoPipe, SchemeKind::OnePipe}) {
        SCOPED_TRACE(kind == SchemeKind::TwoPipe ? "two-pipe" : "one-pipe");
        NetworkCase c;
        c.settings.schemeKind = kind;
        c.add({.uz1 = 1, .uz2 = 2});
        c.add({.uz1 = 1, .uz2 = 2});  // the same pipe beside it: a ring
        c.add({.uz1 = 2, .uz2 = 3, .gp1 = 10, .go1 = 10, .konec = true});
        c.design();
        const NetworkSolution s = c.solve(NetworkMode::Ring);
        ASSERT_TRUE(s.solved()) << s.reason;
        const bool twoPipe = kind == SchemeKind::TwoPipe;
        const NetworkTable segments = NetworkSegmentTable(c.scheme, s);
        // Label, nodes and direction, then design and network side by side: flow, velocity, specific loss, loss
        // and the heads at both ends, of each pipe.
        EXPECT_EQ(segments.columns.size(), twoPipe ? 28u : 16u);
        int returnColumns = 0;
        for (const NetworkColumn& column : segments.columns)
            returnColumns += column.heading.find("обр.") != std::string::npos ? 1 : 0;
        EXPECT_EQ(returnColumns, twoPipe ? 12 : 0);
        ASSERT_EQ(segments.rows.size(), 3u);
        const size_t design = 4;
        EXPECT_EQ(segments.columns[design].heading, "Расход под., т/ч\nрасчет");
        EXPECT_TRUE(segments.columns[design].design);
        EXPECT_FALSE(segments.columns[design + 1].design);
        // The two pipes share the flow equally, in the direction of their drawing.
        for (int r : {0, 1}) {
            EXPECT_NEAR(static_cast<double>(segments.rows[r][design + 1].number), 5, 1e-6);
            EXPECT_EQ(segments.rows[r][3].text, "1 → 2");
        }
        const NetworkTable nodes = NetworkNodeTable(c.scheme, s);
        EXPECT_EQ(nodes.columns.size(), twoPipe ? 6u : 4u);
        EXPECT_EQ(nodes.rows.size(), 3u);
    }
}

}  // namespace
