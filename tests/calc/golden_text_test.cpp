// The whole calculation text of a small two-pipe scheme, compared line by line with a text checked by hand.
#include <gtest/gtest.h>

#include "calc/calculate_network.h"
#include "scheme_fixture.h"

namespace {

TEST(GoldenTextTest, TwoPipeSchemeWithPumpsConsumersAndHeat) {
    Scheme scheme;
    CalcSettings settings;
    AddGoldenTwoPipeScheme(scheme, settings);
    CalcState state;
    CalcHost host;
    ScratchFolder folder;
    ASSERT_TRUE(CalculateNetwork(scheme, settings, state, host, folder.path(), true));

    const std::string expectedPath = std::string(MORVIKA_TEST_DATA) + "/golden_two_pipe.txt";
    const std::vector<std::string> expected = ReadCp1251Lines(expectedPath);
    const std::vector<std::string> actual = ReadCp1251Lines(state.CalcTextFile);
    ASSERT_FALSE(expected.empty());
    for (size_t i = 0; i < std::min(expected.size(), actual.size()); ++i)
        ASSERT_EQ(actual[i], expected[i]) << "line " << i + 1;
    EXPECT_EQ(actual.size(), expected.size());
    EXPECT_EQ(ReadBytes(state.CalcTextFile), ReadBytes(expectedPath)) << "bytes and CR LF line ends";

    EXPECT_EQ(state.summary.title, "Расчет произведен !");
    ASSERT_GE(state.summary.lines.size(), 3u);
    EXPECT_EQ(state.summary.lines[2].text, "Потери давления от источника по максимально нагруженной ветви= 18.492 (м)");
    for (const SummaryLine& line : state.summary.lines) EXPECT_FALSE(line.red) << line.text;
    EXPECT_FALSE(state.CalcFailed);
}

}  // namespace
