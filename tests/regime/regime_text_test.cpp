// The regime table as CSV and the findings as the batch command prints them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "calculated_scheme.h"
#include "regime/regime_csv.h"
#include "regime/regime_lines.h"

namespace {

// The pump's node 1; node 2 with a house of 20 m whose return heads break both consumer checks; node 3 with its
// supply below the boiling limit and its return below the lowest return head. Listed out of node order.
void AddThreeNodes(CalculatedScheme& s) {
    s.setNode(1, {0, 120, 120, 30, 30});
    // The five numbers are terrain, supply in and out, and return in and out. With terrain 10 and
    // a 20 m house, the filling mark is 10 + 20 + 5 = 35 and the system maximum is 10 + 60 = 70,
    // so the return range 34 to 71 breaks both.
    s.setNode(2, {10, 100, 97.5, 71, 34});
    s.setNode(3, {0, 4.5, 4.5, 4, 4});
    s.addSegment(2, 3);
    s.addSegment(1, 2);
    s.addConsumer(2, "Дом", 20, 50);
}

RegimeResult CheckThreeNodes(SchemeKind kind) {
    CalculatedScheme s(kind);
    AddThreeNodes(s);
    return s.check();
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace

TEST(RegimeCsv, TwoPipeScheme) {
    // Rows come in node order even though the segments were added out of order. Each min and max
    // column is the smaller and larger of a node's in and out heads. Columns that need a consumer
    // (building, filling, system max) stay empty at nodes without one. Violations are joined with
    // semicolons: node 3's 4.5 < 5 is boiling and its 4 < 5 is return_min.
    EXPECT_EQ(RegimeCsv(CheckThreeNodes(SchemeKind::TwoPipe)),
              "node,terrain_m,supply_min_m,supply_max_m,return_min_m,return_max_m,building_m,boiling_limit_m,"
              "fill_limit_m,max_system_m,min_return_m,max_supply_m,violations\n"
              "1,0.000,120.000,120.000,30.000,30.000,,5.000,,,5.000,160.000,\n"
              "2,10.000,97.500,100.000,34.000,71.000,20.000,15.000,35.000,70.000,15.000,170.000,filling;system_max\n"
              "3,0.000,4.500,4.500,4.000,4.000,,5.000,,,5.000,160.000,boiling;return_min\n");
}

// The one-pipe scheme keeps the header but leaves the return columns and the return minimum empty.
// Node 2 is then judged on its supply heads, 97.5 to 100, which clear the filling mark 35 but
// exceed the system maximum 70.
TEST(RegimeCsv, OnePipeSchemeHasNoReturnColumns) {
    EXPECT_EQ(RegimeCsv(CheckThreeNodes(SchemeKind::OnePipe)),
              std::string(kRegimeCsvHeader) +
                  "\n"
                  "1,0.000,120.000,120.000,,,,5.000,,,,160.000,\n"
                  "2,10.000,97.500,100.000,,,20.000,15.000,35.000,70.000,,170.000,system_max\n"
                  "3,0.000,4.500,4.500,,,,5.000,,,,160.000,boiling\n");
}

// -0.0004 rounds to zero and prints without a sign, while -0.001 keeps its minus.
TEST(RegimeCsv, NumbersKeepThreeDecimalsAndNoNegativeZero) {
    EXPECT_EQ(Decimal3(12.5), "12.500");
    EXPECT_EQ(Decimal3(-0.001), "-0.001");
    EXPECT_EQ(Decimal3(-0.0), "0.000");
    EXPECT_EQ(Decimal3(-0.0004), "0.000");
    EXPECT_EQ(Decimal3(1234567.8916), "1234567.892");  // no grouping of thousands
}

TEST(RegimeCsv, WrittenWholeOrNotAtAll) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("morvika_regime_csv_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const RegimeResult r = CheckThreeNodes(SchemeKind::TwoPipe);
    const std::string path = (folder / "режим.csv").string();
    ASSERT_TRUE(WriteRegimeCsv(path, r));
    EXPECT_EQ(ReadFile(path), RegimeCsv(r));
    EXPECT_FALSE(WriteRegimeCsv((folder / "нет такой папки" / "режим.csv").string(), r));
    std::filesystem::remove_all(folder);
}

TEST(RegimeLines, EveryViolatedCheckWithItsWorstNodeThenTheShortfalls) {
    CalculatedScheme s;
    AddThreeNodes(s);
    // An inlet head of 4 m at the pump's node 1, against the default lowest inlet head of 5 m,
    // adds node 1 to the violations. That gives 3 of 3 nodes and a margin of -1.
    s.setInletHead(4);
    s.addConsumer(2, "Школа, корпус \"Б\"", 9, 12.5, 15);
    RegimeLimits limits;
    limits.staticHead = 30;
    // The headline comes first, then each violated node check with its node count, worst node and
    // margin, then the inlet head and the static head, and the consumer shortfalls last. The
    // margins here are 34 - 35, 70 - 71, 4.5 - 5, 4 - 5, 4 - 5 and 30 - 35. The school's 9 m house
    // leaves the 20 m house setting the mark, and its name keeps its comma and quotes.
    EXPECT_EQ(RegimeLines(s.check(limits)),
              (std::vector<std::string>{
                  "Режим: нарушения в 3 узлах из 3",
                  "Заполнение систем потребителей — узлов: 1, худший узел 2, запас -1.000 м",
                  "Наибольший напор в системах потребителей — узлов: 1, худший узел 2, запас -1.000 м",
                  "Вскипание в подающем трубопроводе — узлов: 1, худший узел 3, запас -0.500 м",
                  "Наименьший напор в обратном трубопроводе — узлов: 1, худший узел 3, запас -1.000 м",
                  "Напор на входе сетевого насоса — узел 1, напор 4.000 м, запас -1.000 м",
                  "Статический напор 30.000 м недостаточен для заполнения систем — узел 2, запас -5.000 м",
                  "Потребителю \"Школа, корпус \"Б\"\" (узел 2) недостаточно напора: располагаемый 12.500 м, "
                  "требуется 15.000 м",
              }));

    // A static head above node 2's system maximum of 70 m is reported from the other side, with
    // margin 70 - 70.5.
    limits.staticHead = 70.5;
    const std::vector<std::string> lines = RegimeLines(s.check(limits));
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Статический напор 70.500 м выше допустимого в системах — узел 2, запас -0.500 м"),
              lines.end());
}

TEST(RegimeLines, NoViolationsOnlyTheShortfallsFollow) {
    CalculatedScheme s;
    s.setNode(1, {0, 120, 120, 30, 30});
    s.setNode(2, {10, 100, 100, 50, 50});
    s.addSegment(1, 2);
    // A consumer 1 m short of head still adds its line while the headline stays "no violations",
    // so shortfalls are not counted among the regime violations.
    EXPECT_EQ(RegimeLines(s.check()), std::vector<std::string>{"Режим: нарушений нет"});
    s.addConsumer(2, "Дом", 20, 49, 50);
    EXPECT_EQ(RegimeLines(s.check()),
              (std::vector<std::string>{"Режим: нарушений нет",
                                        "Потребителю \"Дом\" (узел 2) недостаточно напора: располагаемый 49.000 м, "
                                        "требуется 50.000 м"}));
}

// A static head of 34 m is below node 2's filling mark of 10 + 20 + 5 = 35, but no node's heads
// break a limit, so the headline counts 0 of 2 nodes.
TEST(RegimeLines, StaticHeadAloneBreaksAtNoNode) {
    CalculatedScheme s;
    s.setNode(1, {0, 120, 120, 30, 30});
    s.setNode(2, {10, 100, 100, 50, 50});
    s.addSegment(1, 2);
    s.addConsumer(2, "Дом", 20, 50);
    RegimeLimits limits;
    limits.staticHead = 34;
    EXPECT_EQ(RegimeHeadline(s.check(limits)), "Режим: нарушения в 0 узлах из 2");
}
