// Tests of the chosen stretch: positions in either order, and a batch run's line and node options.
#include "profile/stretch.h"

#include <gtest/gtest.h>

#include "profile/stretch_request.h"

namespace {

// Node numbers differ from their positions 0 to 4, so a test can tell which of the two a function
// takes.
const MainLine kLine{1, 4, 9, 16, 25};

// StretchOfMainLine takes positions, includes both ends and keeps the line's own order whichever
// end comes first; a position outside 0 to 4 gives an empty stretch.
TEST(Stretch, EitherOrderOfTheTwoNodesGivesTheLinesOwnOrder) {
    EXPECT_EQ(StretchOfMainLine(kLine, 1, 3), (MainLine{4, 9, 16}));
    EXPECT_EQ(StretchOfMainLine(kLine, 3, 1), (MainLine{4, 9, 16}));
    EXPECT_EQ(StretchOfMainLine(kLine, 0, 4), kLine);
    EXPECT_EQ(StretchOfMainLine(kLine, 2, 2), (MainLine{9}));
    EXPECT_TRUE(StretchOfMainLine(kLine, 0, 5).empty());
    EXPECT_TRUE(StretchOfMainLine(kLine, -1, 2).empty());
}

TEST(StretchRequest, DefaultsAreTheMostLoadedLineFromEndToEnd) {
    const std::vector<MainLine> lines{{1, 2}, kLine};
    // The second argument is the index of the most loaded line; an empty request takes that line
    // whole.
    const ChosenStretch chosen = ChooseStretch(lines, 1, {});
    ASSERT_TRUE(chosen.ok()) << chosen.error;
    EXPECT_EQ(chosen.line, 1);
    EXPECT_TRUE(chosen.mostLoaded);
    EXPECT_EQ(chosen.nodes, kLine);
}

// The request's line counts from 1 and its ends are node numbers; a missing end defaults to the
// line's first or last node, and mostLoaded stays true only when the line asked for is the most
// loaded one.
TEST(StretchRequest, LineAndNodesAsAsked) {
    const std::vector<MainLine> lines{kLine, {1, 2}};
    struct Case {
        StretchRequest request;
        int line;
        bool mostLoaded;
        MainLine nodes;
    };
    const Case cases[] = {
        {{.line = 2}, 1, false, {1, 2}},      {{.line = 1, .from = 16}, 0, true, {16, 25}},
        {{.to = 9}, 0, true, {1, 4, 9}},      {{.from = 16, .to = 4}, 0, true, {4, 9, 16}},
        {{.from = 9, .to = 9}, 0, true, {9}},
    };
    for (const Case& c : cases) {
        const ChosenStretch chosen = ChooseStretch(lines, 0, c.request);
        ASSERT_TRUE(chosen.ok()) << chosen.error;
        EXPECT_EQ(chosen.line, c.line);
        EXPECT_EQ(chosen.mostLoaded, c.mostLoaded);
        EXPECT_EQ(chosen.nodes, c.nodes);
    }
}

// Each reason names the option and its value; nodes are looked up on the chosen line, numbered
// from 1 in the text, and when both ends are wrong the --from end is reported.
TEST(StretchRequest, WrongLineOrNodeIsRefusedWithAReason) {
    const std::vector<MainLine> lines{kLine, {1, 2}};
    struct Case {
        StretchRequest request;
        const char* error;
    };
    const Case cases[] = {
        {{.line = 0}, "--line 0: в схеме 2 магистрали, номер должен быть от 1 до 2"},
        {{.line = 3}, "--line 3: в схеме 2 магистрали, номер должен быть от 1 до 2"},
        {{.line = 2, .from = 9}, "--from 9: узла 9 нет в магистрали 2"},
        {{.to = 3}, "--to 3: узла 3 нет в магистрали 1"},
        {{.from = 7, .to = 8}, "--from 7: узла 7 нет в магистрали 1"},
    };
    for (const Case& c : cases) {
        const ChosenStretch chosen = ChooseStretch(lines, 0, c.request);
        EXPECT_EQ(chosen.error, c.error);
        EXPECT_TRUE(chosen.nodes.empty());
    }
    EXPECT_EQ(ChooseStretch({}, 0, {}).error, "в схеме нет магистралей");
}

}  // namespace
