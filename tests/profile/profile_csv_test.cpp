// Tests of the CSV of the plotted values and of the batch command's stretch line.
#include "profile/profile_csv.h"

#include <gtest/gtest.h>

#include "profile/russian_count.h"
#include "profile/stretch_summary.h"

namespace {

// Rounded to six decimals, then printed without trailing zeros or digit grouping: 2.0000006 gives
// 2.000001, while 0.0000004, -0.0000001 and -0.0 all give an unsigned "0".
TEST(PlainDecimal, AtMostSixDecimalsWithoutGrouping) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {{0, "0"},
                          {-0.0, "0"},
                          {12.5, "12.5"},
                          {-3, "-3"},
                          {1234567.25, "1234567.25"},
                          {0.000001, "0.000001"},
                          {0.0000004, "0"},
                          {2.0000006, "2.000001"},
                          {58.123, "58.123"},
                          {-0.0000001, "0"}};
    for (const Case& c : cases) EXPECT_EQ(PlainDecimal(c.value), c.text) << c.value;
}

// A field is quoted only for a comma, a double quote or a line break, and inner quotes are
// doubled; a "№" alone needs no quotes.
TEST(CsvField, QuotedOnlyWhenItMustBe) {
    EXPECT_EQ(CsvField("Школа №5"), "Школа №5");
    EXPECT_EQ(CsvField("Дом 1, корпус 2"), "\"Дом 1, корпус 2\"");
    EXPECT_EQ(CsvField("Дом \"Ромашка\""), "\"Дом \"\"Ромашка\"\"\"");
    EXPECT_EQ(CsvField("две\nстроки"), "\"две\nстроки\"");
}

// Node 2 lies 150 m from node 1, its supply head rises from 68.5 to 76.5 in the node, and its
// consumer's name holds a comma that forces quoting.
PiezometricProfile TwoNodes(bool twoPipe) {
    PiezometricProfile p;
    p.returnShown = twoPipe;
    p.consumersShown = true;
    p.points.resize(2);
    p.points[0] = {.node = 1, .terrain = 10, .supplyIn = 70, .supplyOut = 70, .returnIn = 40, .returnOut = 40};
    p.points[1] = {.node = 2,
                   .terrain = 12.25,
                   .length = 150,
                   .distance = 150,
                   .x = 150,
                   .supplyIn = 68.5,
                   .supplyOut = 76.5,
                   .returnIn = 41,
                   .returnOut = 41,
                   .hasConsumer = true,
                   .consumer = "Дом 1, корпус 2",
                   .buildingHeight = 15};
    return p;
}

// Node 1 has no consumer, so its consumer and building fields are empty and its row ends in two
// commas.
TEST(ProfileCsv, HeaderAndOneRowPerNode) {
    EXPECT_EQ(ProfileCsv(TwoNodes(true)),
              "node,x_m,terrain_m,supply_in_m,supply_out_m,return_in_m,return_out_m,consumer,building_m\n"
              "1,0,10,70,70,40,40,,\n"
              "2,150,12.25,68.5,76.5,41,41,\"Дом 1, корпус 2\",15\n");
}

// The return columns stay in the header and in every row, empty, so each row keeps nine fields.
TEST(ProfileCsv, OnePipeSchemeLeavesTheReturnColumnsEmpty) {
    EXPECT_EQ(ProfileCsv(TwoNodes(false)),
              "node,x_m,terrain_m,supply_in_m,supply_out_m,return_in_m,return_out_m,consumer,building_m\n"
              "1,0,10,70,70,,,,\n"
              "2,150,12.25,68.5,76.5,,,\"Дом 1, корпус 2\",15\n");
}

// The teens count by their last two digits: 11, 12, 14, 111 and 112 take the third form, while 1,
// 21 and 101 take the first.
TEST(StretchSummary, NounAgreesWithTheCount) {
    struct Case {
        int count;
        const char* text;
    };
    const Case cases[] = {{1, "1 узел"},     {2, "2 узла"},      {4, "4 узла"},      {5, "5 узлов"},  {11, "11 узлов"},
                          {12, "12 узлов"},  {14, "14 узлов"},   {21, "21 узел"},    {22, "22 узла"}, {25, "25 узлов"},
                          {101, "101 узел"}, {111, "111 узлов"}, {112, "112 узлов"}, {0, "0 узлов"}};
    for (const Case& c : cases) EXPECT_EQ(CountWithNoun(c.count, "узел", "узла", "узлов"), c.text);
    // The node count is passed in, not derived from the end nodes, so nodes 1–5 can read 4 nodes;
    // the last flag adds the most-loaded suffix, and one node still prints both ends.
    EXPECT_EQ(StretchSummaryLine(2, 3, 1, 5, 4, false), "Магистраль 2 из 3: узлы 1–5 (4 узла)");
    EXPECT_EQ(StretchSummaryLine(1, 1, 7, 7, 1, true), "Магистраль 1 из 1: узлы 7–7 (1 узел) — самая нагруженная");
}

}  // namespace
