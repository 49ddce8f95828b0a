// The CSV files and the summary texts of a network solution.
#include "network/network_csv.h"

#include <gtest/gtest.h>

#include "../calc/scheme_fixture.h"
#include "model/atomic_file.h"
#include "network/network_summary.h"

namespace {

// Line `index` (from 0) of a text, without its line break.
std::string Line(const std::string& text, int index) {
    size_t start = 0;
    // Each pass moves start just past the next line break; the text needs at least index breaks.
    for (int i = 0; i < index; ++i) start = text.find('\n', start) + 1;
    // On a last line without a break, find gives npos, and substr clamps the oversized length to
    // the end of the text.
    return text.substr(start, text.find('\n', start) - start);
}

// Two segments, the second left out, and two consumers: one short of flow, one named with a comma.
struct Solved {
    Scheme scheme;
    NetworkSolution solution;

    // The solution is filled in by hand, so the formatting is tested apart from the solver.
    explicit Solved(bool twoPipe) {
        AddSegment(scheme, {.uz1 = 1, .uz2 = 2});
        // Its terrain heights reach the node rows, while its flows stay default, so its cells
        // print empty.
        AddSegment(scheme, {.uz1 = 7, .uz2 = 8, .huz1 = 3.25, .huz2 = 4});
        AddConsumer(scheme, 2, "Дом 1", 0, 20, 15, 0);
        // The comma and the quotes make the CSV writer quote the name and double its quotes.
        AddConsumer(scheme, 2, "Школа, корпус \"Б\"", 1, 10, 8, 1.2);
        solution.mode = NetworkMode::Check;
        solution.outcome = NetworkOutcome::Solved;
        solution.twoPipe = twoPipe;
        solution.iterations = 4;
        solution.largestFlowImbalance = 2.5e-13L;
        solution.largestHeadImbalance = 1e-15L;
        SegmentFlows s;
        s.solved = true;
        // Values are printed to three decimals with their sign: -27.5004 becomes -27.500 and
        // 1.23456 becomes 1.235.
        s.supplyFlow = -27.5004L;
        s.returnFlow = -27.4996L;
        s.supplyLoss = 1.23456L;
        s.returnLoss = 0.0004L;
        s.supplyHead1 = 60;
        s.supplyHead2 = 58.7654L;
        s.returnHead1 = 20;
        s.returnHead2 = 21.2345L;
        // A default SegmentFlows is not solved, which gives the empty row 7-8.
        solution.segments = {s, SegmentFlows{}};
        // The ratio column is actual over design: 17.5/20 = 0.875 and 9.6/10 = 0.960.
        ConsumerFlows a{true, true, 20, 17.5L, 18.25L}, b{true, true, 10, 9.6L, 18.25L};
        solution.consumers = {a, b};
        solution.nodes = {
            {1, true, 60, 20, 0}, {2, true, 58.7654L, 21.2345L, 0}, {7, false, 0, 0, 3.25L}, {8, false, 0, 0, 4}};
    }
};

TEST(NetworkCsvTest, SegmentsConsumersAndNodesInTheirFormats) {
    Solved two(true);
    // The unsolved segment keeps its label and its nodes, but every numeric cell is empty.
    EXPECT_EQ(SegmentsCsv(two.scheme, two.solution),
              "segment,uz1,uz2,supply_flow,return_flow,supply_loss,return_loss,supply_head1,supply_head2,"
              "return_head1,return_head2\n"
              "1-2,1,2,-27.500,-27.500,1.235,0.000,60.000,58.765,20.000,21.235\n"
              "7-8,7,8,,,,,,,,\n");
    EXPECT_EQ(ConsumersCsv(two.scheme, two.solution),
              "consumer,node,design_flow,actual_flow,ratio,available_head\n"
              "Дом 1,2,20.000,17.500,0.875,18.250\n"
              "\"Школа, корпус \"\"Б\"\"\",2,10.000,9.600,0.960,18.250\n");
    EXPECT_EQ(NodesCsv(two.solution),
              "node,supply_head,return_head,terrain\n"
              "1,60.000,20.000,0.000\n"
              "2,58.765,21.235,0.000\n"
              "7,,,3.250\n"
              "8,,,4.000\n");

    Solved one(false);
    one.solution.mode = NetworkMode::Ring;
    // A ring calculation gives consumers no flow, so actual and ratio are blank while the
    // available head is still printed.
    for (ConsumerFlows& c : one.solution.consumers) c.hasFlow = false;
    // A one-pipe solution leaves every return column empty.
    EXPECT_EQ(Line(SegmentsCsv(one.scheme, one.solution), 1), "1-2,1,2,-27.500,,1.235,,60.000,58.765,,");
    EXPECT_EQ(Line(ConsumersCsv(one.scheme, one.solution), 1), "Дом 1,2,20.000,,,18.250");
    EXPECT_EQ(Line(NodesCsv(one.solution), 1), "1,60.000,,0.000");
}

TEST(NetworkCsvTest, FilesHoldTheTexts) {
    Solved two(true);
    // Gives a temporary folder for the files to be written into.
    ScratchFolder folder;
    ASSERT_TRUE(WriteSegmentsCsv(folder.file("s.csv"), two.scheme, two.solution));
    ASSERT_TRUE(WriteConsumersCsv(folder.file("c.csv"), two.scheme, two.solution));
    ASSERT_TRUE(WriteNodesCsv(folder.file("n.csv"), two.solution));
    // Each file holds exactly the text its function returns, byte for byte.
    EXPECT_EQ(ReadBytes(folder.file("s.csv")), SegmentsCsv(two.scheme, two.solution));
    EXPECT_EQ(ReadBytes(folder.file("c.csv")), ConsumersCsv(two.scheme, two.solution));
    EXPECT_EQ(ReadBytes(folder.file("n.csv")), NodesCsv(two.solution));
    // Writing into a folder that does not exist reports failure instead of creating it.
    EXPECT_FALSE(WriteNodesCsv(folder.file("missing/n.csv"), two.solution));
}

TEST(NetworkSummaryTest, ModeIterationsImbalancesAndShortConsumers) {
    Solved two(true);
    // The flow imbalance is printed as 2.5e-13; the head imbalance, 1e-15, is printed as 1.0e-15.
    EXPECT_EQ(NetworkSummaryLine(two.solution),
              "Поверочный расчет: итераций 4, наибольший небаланс расхода 2.5e-13 т/ч, напора 1.0e-15 м");
    // Only the house at 87.5 % is listed; the school at 96 % of its design flow is not.
    EXPECT_EQ(ShortConsumersText(two.scheme, two.solution),
              "Потребитель Дом 1 (узел 2): расход 17.500 из 20.000 т/ч (87.5 %)\n");

    two.solution.outcome = NetworkOutcome::NotConverged;
    two.solution.mode = NetworkMode::Ring;
    two.solution.reason = "Расчет сети не сошелся за 50 итераций !";
    // When the solution is not converged, its reason replaces the iteration and imbalance figures.
    EXPECT_EQ(NetworkSummaryLine(two.solution), "Расчет кольцевой сети: Расчет сети не сошелся за 50 итераций !");
    // A ring calculation has no consumer flows, so no consumer is listed as short.
    EXPECT_EQ(ShortConsumersText(two.scheme, two.solution), "");
}

}  // namespace
