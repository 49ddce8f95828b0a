// The whole calculation text of a small two-pipe and a small one-pipe scheme, compared line by line with texts
// recomputed independently (tests/data/golden_calc.py).
#include <gtest/gtest.h>

#include "calc/calculate_network.h"
#include "model/scheme_ops.h"
#include "scheme_fixture.h"

namespace {

// `make` fills the scheme and settings, `text` is the expected file under MORVIKA_TEST_DATA, and
// `lossLine` is the expected third summary line.
struct GoldenCase {
    const char* name;
    void (*make)(Scheme&, CalcSettings&);
    const char* text;      // in tests/data
    const char* lossLine;  // the summary's line of the largest loss
};

// An ASSERT in a void helper returns only from the helper, so the caller goes on and then fails on
// the empty scheme.
void LoadOnePipeScheme(Scheme& scheme, CalcSettings& settings) {
    ASSERT_TRUE(LoadScheme(scheme, std::string(MORVIKA_TEST_DATA) + "/golden_one_pipe.tvr", settings, ""));
}

const GoldenCase kGoldenCases[] = {
    {"two-pipe scheme with pumps, consumers and heat, built in memory", AddGoldenTwoPipeScheme, "golden_two_pipe.txt",
     "Потери давления от источника по максимально нагруженной ветви= 18.492 (м)"},
    {"one-pipe scheme with pumps, consumers and heat, loaded from its file", LoadOnePipeScheme, "golden_one_pipe.txt",
     "Потери давления от источника по максимально нагруженной ветви= 96.353 (м)"},
};

TEST(GoldenTextTest, WholeTextsAsTheIndependentCheckMakesThem) {
    for (const GoldenCase& c : kGoldenCases) {
        SCOPED_TRACE(c.name);
        Scheme scheme;
        CalcSettings settings;
        c.make(scheme, settings);
        CalcState state;
        CalcHost host;
        ScratchFolder folder;
        ASSERT_TRUE(CalculateNetwork(scheme, settings, state, host, folder.path(), true));

        const std::string expectedPath = std::string(MORVIKA_TEST_DATA) + "/" + c.text;
        const std::vector<std::string> expected = ReadCp1251Lines(expectedPath);
        const std::vector<std::string> actual = ReadCp1251Lines(state.CalcTextFile);
        ASSERT_FALSE(expected.empty());
        // Comparing line by line over the shorter length names the first differing line. The size
        // and byte checks then catch a length, encoding or CR LF difference.
        for (size_t i = 0; i < std::min(expected.size(), actual.size()); ++i)
            ASSERT_EQ(actual[i], expected[i]) << "line " << i + 1;
        EXPECT_EQ(actual.size(), expected.size());
        EXPECT_EQ(ReadBytes(state.CalcTextFile), ReadBytes(expectedPath)) << "bytes and CR LF line ends";

        EXPECT_EQ(state.summary.title, "Расчет произведен !");
        ASSERT_GE(state.summary.lines.size(), 3u);
        // The third summary line carries the largest loss from the source: 18.492 m for the
        // two-pipe scheme and 96.353 m for the one-pipe scheme.
        EXPECT_EQ(state.summary.lines[2].text, c.lossLine);
        for (const SummaryLine& line : state.summary.lines) EXPECT_FALSE(line.red) << line.text;
        EXPECT_FALSE(state.CalcFailed);
    }
}

}  // namespace
