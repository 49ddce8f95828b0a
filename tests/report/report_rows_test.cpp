// The rows of the report: which sections, in which order, and the text of every cell.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/calc_settings.h"
#include "report/report_generator.h"
#include "report/report_sections.h"
#include "report_fixture.h"

namespace {

// Only the four settings these tests switch between are set; every other field keeps its
// CalcSettings default.
CalcSettings Settings(SchemeKind schemeKind, ConsumersMode consumersMode, ReturnMethod returnMethod, bool heatWanted) {
    CalcSettings s;
    s.schemeKind = schemeKind;
    s.consumersMode = consumersMode;
    s.returnMethod = returnMethod;
    s.heatWanted = heatWanted;
    return s;
}

constexpr SchemeKind kOnePipe = SchemeKind::OnePipe, kTwoPipe = SchemeKind::TwoPipe;
constexpr ConsumersMode kWithout = ConsumersMode::Without, kWith = ConsumersMode::With;
constexpr ReturnMethod kComputed = ReturnMethod::ComputeInletHead, kGiven = ReturnMethod::GivenInletHead;

// Only the rows the generator collects are read back as text through RowTexts. The folder and
// template names are never used to write a document here.
std::vector<std::string> BuildRows(Scheme& scheme, const CalcSettings& settings) {
    ReportGenerator generator("/nonexistent");
    generator.StartReport("blank.rtf", kReportCells, kReportBands, "out.doc");
    BuildReportRows(generator, scheme, settings);
    return RowTexts(generator.rows());
}

bool Contains(const std::vector<std::string>& rows, const std::string& row) {
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

// Two segments; the second has no local resistances (their sum 0) and a pump at its outlet node.
void AddOnePipeSegments(Scheme& s) {
    using enum SegmentField;
    // Segment 1-2 has equal before and after heads at both ends, so no pump acts on it: 50 minus
    // the loss 0.575 gives 49.425.
    AddSegmentRecord(s, 1, 2,
                     {{EnteredSupplyFlow, 100},
                      {SupplyDiameter, 0.2},
                      {SupplyLength, 100},
                      {SupplyLocalResistance, 2},
                      {SupplyRoughness, 0.5},
                      {SupplyFlow, 100},
                      {SupplyVelocity, 0.885},
                      {SupplySpecificLoss, 4.955},
                      {SupplyFriction, 0.025},
                      {SupplyLoss, 0.575},
                      {SupplyHeadInletBefore, 50},
                      {SupplyHeadInletAfter, 50},
                      {SupplyHeadOutletBefore, 49.425},
                      {SupplyHeadOutletAfter, 49.425},
                      {LossFromSource, 0.575},
                      {SupplyLossFromSource, 0.575}});
    // Segment 2-3 starts at 49.425, and its inlet head after the pump is 59.425. The loss 37.189
    // leaves 22.236 at the outlet, and its loss from the source is 0.575 + 37.189 = 37.764.
    AddSegmentRecord(s, 2, 3,
                     {{EnteredSupplyFlow, 40},
                      {SupplyDiameter, 0.1},
                      {SupplyLength, 1234.5},
                      {SupplyLocalResistance, 0},
                      {SupplyRoughness, 0.5},
                      {SupplyFlow, 40},
                      {SupplyVelocity, 1.415},
                      {SupplySpecificLoss, 30.125},
                      {SupplyFriction, 0.0306},
                      {SupplyLoss, 37.189},
                      {SupplyHeadInletBefore, 49.425},
                      {SupplyHeadInletAfter, 59.425},
                      {SupplyHeadOutletBefore, 22.236},
                      {SupplyHeadOutletAfter, 22.236},
                      {LossFromSource, 37.764},
                      {SupplyLossFromSource, 37.764}});
}

TEST(ReportRows, OnePipeWithoutConsumersHasInputAndResultsOnly) {
    Scheme scheme;
    SetPumpHeads(scheme, 50, 0);
    AddOnePipeSegments(scheme);
    // The one-pipe report has only the zag1 input table and the zag2 result table, with no inlet
    // head line. A zero local resistance prints as a dash, length 1234.5 as 1`234.500, and
    // diameters with four decimals. Friction 0.0306 shows as 0.031, and the differing inlet heads
    // of 2-3 show as the pair 49.425/59.425.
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
    EXPECT_EQ(BuildRows(scheme, Settings(kOnePipe, kWithout, kComputed, false)), expected);
}

TEST(ReportRows, ResultsBeforeAnyCalculationShowDashes) {
    using enum SegmentField;
    Scheme scheme;  // no settings record at all, and no results in the segments
    AddSegmentRecord(scheme, 4, 5,
                     {{EnteredSupplyFlow, 10}, {SupplyDiameter, 0.05}, {SupplyLength, 20}, {SupplyRoughness, 1}});
    const std::vector<std::string> rows = BuildRows(scheme, Settings(kOnePipe, kWithout, kComputed, false));
    // With no settings record and no result fields, the pump head and every result cell read as
    // dashes instead of failing.
    EXPECT_TRUE(Contains(rows, "str: Выходной напор сетевого насоса irn=- (м)"));
    EXPECT_TRUE(Contains(rows, "str2: 4-5 | - | - | - | - | - | - | - | -"));
}

// One two-pipe segment with a pump on the supply pipe at node 1.
void AddTwoPipeSegment(Scheme& s) {
    using enum SegmentField;
    // The supply starts at 60, the pump raises it to 70, and the loss 0.575 leaves 69.425. The
    // return enters at 20.5 and gains 2.781 to reach 23.281. The total loss 3.356 is the two
    // losses summed.
    AddSegmentRecord(s, 1, 2,
                     {{EnteredSupplyFlow, 100},
                      {EnteredReturnFlow, 90},
                      {SupplyDiameter, 0.2},
                      {ReturnDiameter, 0.15},
                      {SupplyLength, 100},
                      {ReturnLength, 110},
                      {SupplyLocalResistance, 2},
                      {ReturnLocalResistance, 3},
                      {SupplyRoughness, 0.5},
                      {ReturnRoughness, 1},
                      {SupplyFlow, 100},
                      {ReturnFlow, 90},
                      {SupplyVelocity, 0.885},
                      {ReturnVelocity, 1.415},
                      {SupplySpecificLoss, 4.955},
                      {ReturnSpecificLoss, 22.5},
                      {SupplyFriction, 0.025},
                      {ReturnFriction, 0.033},
                      {SupplyLoss, 0.575},
                      {ReturnLoss, 2.781},
                      {TotalLoss, 3.356},
                      {SupplyHeadInletBefore, 60},
                      {SupplyHeadInletAfter, 70},
                      {SupplyHeadOutletBefore, 69.425},
                      {SupplyHeadOutletAfter, 69.425},
                      {ReturnHeadInletBefore, 20.5},
                      {ReturnHeadInletAfter, 20.5},
                      {ReturnHeadOutletBefore, 23.281},
                      {ReturnHeadOutletAfter, 23.281},
                      {LossFromSource, 3.356},
                      {SupplyLossFromSource, 0.575},
                      {ReturnLossFromSource, 2.781}});
}

TEST(ReportRows, TwoPipeWithComputedInletHead) {
    Scheme scheme;
    SetPumpHeads(scheme, 60, 20.5);
    AddTwoPipeSegment(scheme);
    // The input table is zag3, with supply and return columns side by side. The computed inlet
    // head irno opens the results, followed by separate supply and return tables and the zag4
    // totals. In the totals row, 49.500 matches 70 - 20.5 and 46.144 matches 69.425 - 23.281,
    // followed by the total loss and the loss from the source.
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
    EXPECT_EQ(BuildRows(scheme, Settings(kTwoPipe, kWithout, kComputed, false)), expected);
}

TEST(ReportRows, TwoPipeWithGivenInletHeadNamesItInTheInput) {
    Scheme scheme;
    SetPumpHeads(scheme, 60, 20.5);
    AddTwoPipeSegment(scheme);
    // With a given inlet head, the irno line moves into the input section with the user note, its
    // own spacing, and one row before zag3. The results then open directly with the supply pipe
    // heading.
    const std::vector<std::string> rows = BuildRows(scheme, Settings(kTwoPipe, kWithout, kGiven, false));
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
    // One head prints when both are equal, otherwise before/after, and a zero before prints as a
    // dash. 1234.5 and 1234.5004 print alike yet still form a pair, so the comparison uses the raw
    // values, not the printed text.
    for (const Case& c : {Case{48.35, 48.35, "48.350"}, Case{48.35, 58.35, "48.350/58.350"}, Case{0, 0, "-"},
                          Case{0, 12, "-/12.000"}, Case{1234.5, 1234.5004, "1`234.500/1`234.500"}}) {
        EXPECT_EQ(HeadPair(c.before, c.after), c.text) << c.before << " " << c.after;
    }
}

void AddConsumers(Scheme& s) {
    // The braces and backslash in the name must pass into the row text unchanged. The two heats
    // sum to 1.6234567894, and the second prints as 1.500000000 at nine decimals.
    AddConsumerRecord(s, "Школа {№1} \\ корпус", 2, Connection::Elevator, ConsumerOutcome::ExcessThrottled,
                      {{ConsumerField::Flow, 12.5},
                       {ConsumerField::Resistance, 1.5},
                       {ConsumerField::MixingRatio, 2.2},
                       {ConsumerField::AvailableHead, 25.125},
                       {ConsumerField::ThrottledHead, 3.5},
                       {ConsumerField::OrificeDiameter, 8.75},
                       {ConsumerField::ElevatorMinHead, 12.1},
                       {ConsumerField::ThroatDiameter, 25},
                       {ConsumerField::NozzleDiameter, 6.4},
                       {ConsumerField::Heat, 0.123456789}});
    AddConsumerRecord(s, "Баня", 3, Connection::Direct, ConsumerOutcome::NoDeviceNeeded,
                      {{ConsumerField::Flow, 4},
                       {ConsumerField::Resistance, 15},
                       {ConsumerField::AvailableHead, 12.25},
                       {ConsumerField::Heat, 1.5000000004}});
}

// The input rows shared by both consumer tests are the same for a one-pipe scheme with heat and a
// two-pipe scheme without. The bath house, which has no mixing ratio, gets a dash.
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

// Returns the last count rows, or all rows when there are fewer, so a short result fails the
// comparison instead of reading outside the vector.
std::vector<std::string> Tail(const std::vector<std::string>& rows, size_t count) {
    return std::vector<std::string>(rows.end() - static_cast<long>(std::min(count, rows.size())), rows.end());
}

TEST(ReportRows, ConsumersWithHeatEndWithTheTotal) {
    Scheme scheme;
    AddOnePipeSegments(scheme);
    AddConsumers(scheme);
    std::vector<std::string> expected = kConsumerInputRows;
    // With heat wanted, the table is zag7 with a heat column and a closing total row. The total
    // 0.123456789 + 1.5000000004 prints as 1.623456789, and the other cells of that row stay empty
    // rather than dashed.
    expected.insert(expected.end(),
                    {"zag7:",
                     "str7: Школа {№1} \\ корпус | 2 | 25.125 | 3.500 | 8.750 | 12.100 | 25.000 | 6.400 | "
                     "избыток напора дросселирован шайбой | 0.123456789",
                     "str7: Баня | 3 | 12.250 | - | - | - | - | - | Не нуждается в дросселир.устройствах | 1.500000000",
                     "str7: ИТОГО: |  |  |  |  |  |  |  |  | 1.623456789"});
    const std::vector<std::string> rows = BuildRows(scheme, Settings(kOnePipe, kWith, kComputed, true));
    EXPECT_EQ(Tail(rows, expected.size()), expected);
    EXPECT_TRUE(Contains(rows, "str:"));  // the segment sections come first
}

TEST(ReportRows, ConsumersWithoutHeatHaveNoTotal) {
    Scheme scheme;
    AddTwoPipeSegment(scheme);
    AddConsumers(scheme);
    std::vector<std::string> expected = kConsumerInputRows;
    // Without heat, the table is zag6, with the same columns minus heat and no total row.
    expected.insert(expected.end(),
                    {"zag6:",
                     "str6: Школа {№1} \\ корпус | 2 | 25.125 | 3.500 | 8.750 | 12.100 | 25.000 | 6.400 | "
                     "избыток напора дросселирован шайбой",
                     "str6: Баня | 3 | 12.250 | - | - | - | - | - | Не нуждается в дросселир.устройствах"});
    const std::vector<std::string> rows = BuildRows(scheme, Settings(kTwoPipe, kWith, kComputed, false));
    EXPECT_EQ(Tail(rows, expected.size()), expected);
}

TEST(ReportRows, HeatTotalOfNoConsumersIsADash) {
    Scheme scheme;
    AddOnePipeSegments(scheme);
    const std::vector<std::string> rows = BuildRows(scheme, Settings(kOnePipe, kWith, kComputed, true));
    // With no consumer records, the heat table still ends with its total row, and the empty sum
    // prints as a dash.
    EXPECT_EQ(Tail(rows, 2), (std::vector<std::string>{"zag7:", "str7: ИТОГО: |  |  |  |  |  |  |  |  | -"}));
}

}  // namespace
