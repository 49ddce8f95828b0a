// The rows of the report: which sections, in which order, and the text of every cell.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/calc_settings.h"
#include "report/report_generator.h"
#include "report/report_sections.h"
#include "report_fixture.h"

namespace {

CalcSettings Settings(int vid, int ispotreb, int tiprasch, bool flagteplo) {
    CalcSettings s;
    s.vid = vid;
    s.ispotreb = ispotreb;
    s.tiprasch = tiprasch;
    s.flagteplo = flagteplo;
    return s;
}

std::vector<std::string> BuildRows(Scheme& scheme, const CalcSettings& settings) {
    ReportGenerator generator("/nonexistent");
    generator.StartReport("blank.rtf", kReportCells, kReportBands, "out.doc");
    BuildReportRows(generator, scheme, settings);
    return RowTexts(generator.rows());
}

bool Contains(const std::vector<std::string>& rows, const std::string& row) {
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

// Two segments; the second has no local resistances (zp = 0) and a pump at its outlet node.
void AddOnePipeSegments(Scheme& s) {
    AddSegmentRecord(s, 1, 2,
                     {{"gp1", 100},
                      {"dp", 0.2},
                      {"lp", 100},
                      {"zp", 2},
                      {"kp", 0.5},
                      {"gp", 100},
                      {"vp", 0.885},
                      {"rp", 4.955},
                      {"lamp", 0.025},
                      {"dhp", 0.575},
                      {"naporp11", 50},
                      {"naporp12", 50},
                      {"naporp21", 49.425},
                      {"naporp22", 49.425},
                      {"poteri", 0.575},
                      {"poterip", 0.575}});
    AddSegmentRecord(s, 2, 3,
                     {{"gp1", 40},
                      {"dp", 0.1},
                      {"lp", 1234.5},
                      {"zp", 0},
                      {"kp", 0.5},
                      {"gp", 40},
                      {"vp", 1.415},
                      {"rp", 30.125},
                      {"lamp", 0.0306},
                      {"dhp", 37.189},
                      {"naporp11", 49.425},
                      {"naporp12", 59.425},
                      {"naporp21", 22.236},
                      {"naporp22", 22.236},
                      {"poteri", 37.764},
                      {"poterip", 37.764}});
}

TEST(ReportRows, OnePipeWithoutConsumersHasInputAndResultsOnly) {
    Scheme scheme;
    SetParam(scheme, 50, 0);
    AddOnePipeSegments(scheme);
    const std::vector<std::string> expected = {
        "zag: Гидравлический расчет однотрубной тепловой сети",
        "zag:",
        "zag: Исходные данные:",
        "str:",
        "str: Выходной напор сетевого насоса irn=50.000 (м)",
        "str:",
        "zag1:",
        "str1: 1-2 | 100.000 | 0.2000 | 100.000 | 2.000 | 0.500",
        "str1: 2-3 | 40.000 | 0.1000 | 1`234.500 | - | 0.500",
        "zag:",
        "zag: Результаты расчета:",
        "zag:",
        "zag2:",
        "str2: 1-2 | 100.000 | 0.885 | 4.955 | 0.025 | 0.575 | 50.000 | 49.425 | 0.575",
        "str2: 2-3 | 40.000 | 1.415 | 30.125 | 0.031 | 37.189 | 49.425/59.425 | 22.236 | 37.764",
        "str:",
    };
    EXPECT_EQ(BuildRows(scheme, Settings(0, 0, 0, false)), expected);
}

TEST(ReportRows, ResultsBeforeAnyCalculationShowDashes) {
    Scheme scheme;  // no Param record at all, and no results in Shem
    AddSegmentRecord(scheme, 4, 5, {{"gp1", 10}, {"dp", 0.05}, {"lp", 20}, {"kp", 1}});
    const std::vector<std::string> rows = BuildRows(scheme, Settings(0, 0, 0, false));
    EXPECT_TRUE(Contains(rows, "str: Выходной напор сетевого насоса irn=- (м)"));
    EXPECT_TRUE(Contains(rows, "str2: 4-5 | - | - | - | - | - | - | - | -"));
}

// One two-pipe segment with a pump on the supply pipe at node 1.
void AddTwoPipeSegment(Scheme& s) {
    AddSegmentRecord(s, 1, 2, {{"gp1", 100},         {"go1", 90},        {"dp", 0.2},        {"do", 0.15},
                               {"lp", 100},          {"lo", 110},        {"zp", 2},          {"zo", 3},
                               {"kp", 0.5},          {"ko", 1},          {"gp", 100},        {"go", 90},
                               {"vp", 0.885},        {"vo", 1.415},      {"rp", 4.955},      {"ro", 22.5},
                               {"lamp", 0.025},      {"lamo", 0.033},    {"dhp", 0.575},     {"dho", 2.781},
                               {"dh", 3.356},        {"naporp11", 60},   {"naporp12", 70},   {"naporp21", 69.425},
                               {"naporp22", 69.425}, {"naporo11", 20.5}, {"naporo12", 20.5}, {"naporo21", 23.281},
                               {"naporo22", 23.281}, {"poteri", 3.356},  {"poterip", 0.575}, {"poterio", 2.781}});
}

TEST(ReportRows, TwoPipeWithComputedInletHead) {
    Scheme scheme;
    SetParam(scheme, 60, 20.5);
    AddTwoPipeSegment(scheme);
    const std::vector<std::string> expected = {
        "zag: Гидравлический расчет двухтрубной тепловой сети",
        "zag:",
        "zag: Исходные данные:",
        "str:",
        "str: Выходной напор сетевого насоса irn=60.000 (м)",
        "str:",
        "zag3:",
        "str3: 1-2 | 100.000 | 90.000 | 0.2000 | 0.1500 | 100.000 | 110.000 | 2.000 | 3.000 | 0.500 | 1.000",
        "zag:",
        "zag: Результаты расчета:",
        "zag:",
        "str: Входной напор сетевого насоса irno=20.500 (м)",
        "zag:",
        "zag: Расчет прямого трубопровода:",
        "zag2:",
        "str2: 1-2 | 100.000 | 0.885 | 4.955 | 0.025 | 0.575 | 60.000/70.000 | 69.425 | 0.575",
        "zag:",
        "zag: Расчет обратного трубопровода:",
        "zag2:",
        "str2: 1-2 | 90.000 | 1.415 | 22.500 | 0.033 | 2.781 | 20.500 | 23.281 | 2.781",
        "zag:",
        "zag: Всего по прямому и обратному трубопроводу:",
        "zag4:",
        "str4: 1-2 | 49.500 | 46.144 | 3.356 | 3.356",
        "str:",
    };
    EXPECT_EQ(BuildRows(scheme, Settings(1, 0, 0, false)), expected);
}

TEST(ReportRows, TwoPipeWithGivenInletHeadNamesItInTheInput) {
    Scheme scheme;
    SetParam(scheme, 60, 20.5);
    AddTwoPipeSegment(scheme);
    const std::vector<std::string> rows = BuildRows(scheme, Settings(1, 0, 1, false));
    const std::string given = "str: Входной напор сетевого насоса  irno=20.500 (м) - задан пользователем";
    ASSERT_TRUE(Contains(rows, given));
    EXPECT_EQ(std::find(rows.begin(), rows.end(), given) + 2, std::find(rows.begin(), rows.end(), "zag3:"));
    EXPECT_FALSE(Contains(rows, "str: Входной напор сетевого насоса irno=20.500 (м)"));
    const auto results = std::find(rows.begin(), rows.end(), "zag: Результаты расчета:");
    ASSERT_NE(results, rows.end());
    EXPECT_EQ(*(results + 1), "zag:");
    EXPECT_EQ(*(results + 2), "zag: Расчет прямого трубопровода:");
}

TEST(ReportRows, HeadPairShowsTheSecondHeadOnlyWhenItDiffers) {
    struct Case {
        double before, after;
        const char* text;
    };
    for (const Case& c : {Case{48.35, 48.35, "48.350"}, Case{48.35, 58.35, "48.350/58.350"}, Case{0, 0, "-"},
                          Case{0, 12, "-/12.000"}, Case{1234.5, 1234.5004, "1`234.500/1`234.500"}}) {
        EXPECT_EQ(HeadPair(c.before, c.after), c.text) << c.before << " " << c.after;
    }
}

void AddConsumers(Scheme& s) {
    AddConsumerRecord(s, "Школа {№1} \\ корпус", 2, 1, "2",
                      {{"gi", 12.5},
                       {"ha", 1.5},
                       {"ui", 2.2},
                       {"napor_r", 25.125},
                       {"napor_d", 3.5},
                       {"dot", 8.75},
                       {"hp", 12.1},
                       {"dg", 25},
                       {"ds", 6.4},
                       {"Qi", 0.123456789}});
    AddConsumerRecord(s, "Баня", 3, 0, "3", {{"gi", 4}, {"ha", 15}, {"napor_r", 12.25}, {"Qi", 1.5000000004}});
}

const std::vector<std::string> kConsumerInputRows = {
    "zag:",
    "zag: Расчет потребителей тепла",
    "zag:",
    "zag: Исходные данные:",
    "str:",
    "zag5:",
    "str5: Школа {№1} \\ корпус | 2 | элеваторное | 12.500 | 1.500 | 2.200",
    "str5: Баня | 3 | дроссельное | 4.000 | 15.000 | -",
    "zag:",
    "zag: Результаты расчета:",
    "zag:",
};

std::vector<std::string> Tail(const std::vector<std::string>& rows, size_t count) {
    return std::vector<std::string>(rows.end() - static_cast<long>(std::min(count, rows.size())), rows.end());
}

TEST(ReportRows, ConsumersWithHeatEndWithTheTotal) {
    Scheme scheme;
    AddOnePipeSegments(scheme);
    AddConsumers(scheme);
    std::vector<std::string> expected = kConsumerInputRows;
    expected.insert(expected.end(),
                    {"zag7:",
                     "str7: Школа {№1} \\ корпус | 2 | 25.125 | 3.500 | 8.750 | 12.100 | 25.000 | 6.400 | "
                     "избыток напора дросселирован шайбой | 0.123456789",
                     "str7: Баня | 3 | 12.250 | - | - | - | - | - | Не нуждается в дросселир.устройствах | 1.500000000",
                     "str7: ИТОГО: |  |  |  |  |  |  |  |  | 1.623456789"});
    const std::vector<std::string> rows = BuildRows(scheme, Settings(0, 1, 0, true));
    EXPECT_EQ(Tail(rows, expected.size()), expected);
    EXPECT_TRUE(Contains(rows, "str:"));  // the segment sections come first
}

TEST(ReportRows, ConsumersWithoutHeatHaveNoTotal) {
    Scheme scheme;
    AddTwoPipeSegment(scheme);
    AddConsumers(scheme);
    std::vector<std::string> expected = kConsumerInputRows;
    expected.insert(expected.end(),
                    {"zag6:",
                     "str6: Школа {№1} \\ корпус | 2 | 25.125 | 3.500 | 8.750 | 12.100 | 25.000 | 6.400 | "
                     "избыток напора дросселирован шайбой",
                     "str6: Баня | 3 | 12.250 | - | - | - | - | - | Не нуждается в дросселир.устройствах"});
    const std::vector<std::string> rows = BuildRows(scheme, Settings(1, 1, 0, false));
    EXPECT_EQ(Tail(rows, expected.size()), expected);
}

TEST(ReportRows, HeatTotalOfNoConsumersIsADash) {
    Scheme scheme;
    AddOnePipeSegments(scheme);
    const std::vector<std::string> rows = BuildRows(scheme, Settings(0, 1, 0, true));
    EXPECT_EQ(Tail(rows, 2), (std::vector<std::string>{"zag7:", "str7: ИТОГО: |  |  |  |  |  |  |  |  | -"}));
}

}  // namespace
