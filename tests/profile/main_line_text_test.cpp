// Tests of the main-line texts: shortening of long lines, the most-loaded mark, row sizing and wrapping.
#include "profile/main_line_text.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// Numbers the nodes consecutively from first: Nodes(3) is {1, 2, 3}.
MainLine Nodes(int count, int first = 1) {
    MainLine line(count);
    std::iota(line.begin(), line.end(), first);
    return line;
}

// Joined(1, 3) is "1-2-3", the expected text of a run of nodes shown whole.
std::string Joined(int from, int to) {
    std::string text;
    for (int n = from; n <= to; ++n) text += (n > from ? "-" : "") + std::to_string(n);
    return text;
}

TEST(MainLineText, LinesUpTo110NodesAreShownWhole) {
    EXPECT_EQ(MainLineText({7}, false), "7");
    EXPECT_EQ(MainLineText({1, 20, 300}, false), "1-20-300");
    EXPECT_EQ(MainLineText(Nodes(110), false), Joined(1, 110));
}

TEST(MainLineText, LongerLinesKeepTheFirst51AndTheLast49Nodes) {
    // Of 111 nodes, 1 to 51 and the last 49, 63 to 111, stay; "-...-" replaces the 11 nodes 52 to
    // 62.
    EXPECT_EQ(MainLineText(Nodes(111), false), Joined(1, 51) + "-...-" + Joined(63, 111));
    EXPECT_EQ(MainLineText(Nodes(500), false), Joined(1, 51) + "-...-" + Joined(452, 500));
}

TEST(MainLineText, MostLoadedLineCarriesTheMark) {
    EXPECT_EQ(MainLineText({1, 2}, true), "1-2 * Самая нагруженная магистраль *");
}

TEST(MainLineText, LengthCountsDigitsPlusOnePerShownNodeAndTheMarks) {
    struct Case {
        MainLine line;
        bool mostLoaded;
        int length;
    };
    // The first case counts 1+1, 2+1 and 3+1, giving 9; the mark adds 33 more.
    const Case cases[] = {
        {{1, 20, 300}, false, 2 + 3 + 4},
        {{1, 20, 300}, true, 9 + 33},
        {Nodes(110), false, 9 * 2 + 90 * 3 + 11 * 4},
        // nodes 1..51 and 63..111 shown, plus 3 for the hidden ones
        {Nodes(111), false, 9 * 2 + 42 * 3 + 37 * 3 + 12 * 4 + 3},
        {Nodes(111), true, 9 * 2 + 42 * 3 + 37 * 3 + 12 * 4 + 3 + 33},
    };
    // The line's size is streamed so that a failure names its case.
    for (const Case& c : cases) EXPECT_EQ(MainLineTextLength(c.line, c.mostLoaded), c.length) << c.line.size();
}

TEST(MainLineTextRows, LinesBreakBetweenNodesWithinTheWidth) {
    struct Case {
        MainLine line;
        bool mostLoaded;
        int width;
        std::vector<std::string> rows;
    };
    const std::string mark = kMostLoadedMark;
    const Case cases[] = {
        {{1, 22, 333, 4}, false, 100, {"1-22-333-4"}},
        {{1, 22, 333, 4}, false, 4, {"1-22", "333", "4"}},
        {{1, 22, 333, 4}, false, 5, {"1-22", "333-4"}},
        {{1, 22, 333, 4}, false, 1, {"1", "22", "333", "4"}},  // a node longer than the width keeps a line
        {{1, 22}, true, 100, {"1-22" + mark}},
        {{1, 22}, true, 5, {"1-22", mark}},
    };
    // With width 4, "333-4" would take 5 characters, so 4 goes to a row of its own; with width 5
    // it fits.
    for (const Case& c : cases) EXPECT_EQ(MainLineTextRows(c.line, c.mostLoaded, c.width), c.rows) << c.width;
}

TEST(MainLineTextRows, ShortenedLineWrapsAroundTheHiddenNodes) {
    const std::vector<std::string> rows = MainLineTextRows(Nodes(111), false, 40);
    std::string joined;
    for (const std::string& row : rows) {
        EXPECT_LE(static_cast<int>(row.size()), 40);
        // Rows are rejoined with "-", which checks that breaks fall only at separators, that each
        // separator is dropped at a break, and that no node is split.
        joined += (joined.empty() ? "" : "-") + row;
    }
    EXPECT_EQ(joined, MainLineText(Nodes(111), false));
}

TEST(MainLineRowLines, TheRowHoldsEveryTextLine) {
    // "1-2-3-4-5-66" counts 13: the size asks for 4 lines of 4, where breaking needs only "1-2", "3-4", "5-66".
    EXPECT_EQ(MainLineRowLines({1, 2, 3, 4, 5, 66}, false, 4), 4);
    // "100-" pieces of 4 in lines of 5: the size asks for 3 lines of 16 counted characters, breaking for 4.
    EXPECT_EQ(MainLineRowLines({100, 200, 300, 400}, false, 5), 4);
    // Width 200 takes the whole 16-character text in one line.
    EXPECT_EQ(MainLineRowLines({100, 200, 300, 400}, false, 200), 1);
    EXPECT_EQ(MainLineRowLines({1}, true, 200), 1);
}

}  // namespace
