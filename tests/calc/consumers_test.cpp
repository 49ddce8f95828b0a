// Tests of the consumer devices: diaphragms, elevators, outcome codes, the text and consumers that cannot be sized.
#include "calc/consumers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "model/number_format.h"
#include "text_capture.h"

namespace {

// The fields map, in `add`, onto connection code, flow, resistance, mixing ratio and available
// head. In the cases, code 0 is direct, 1 is elevator and 2 is unknown.
struct ConsumerInput {
    std::string name;
    int priznak;
    double gi, ha, ui, hr;
};

// Records the wait-window texts the calculation shows.
class RecordingHost : public CalcHost {
public:
    // Always returns true; only the texts are kept, one per consumer in mode 0.
    bool ShowWaitWindow(int mode, const std::string& text) override {
        waits.push_back(std::to_string(mode) + ":" + text);
        return true;
    }
    std::vector<std::string> waits;
};

// Sets up a two-pipe scheme with consumers, which CalculateConsumers needs to size devices. `ctx`
// binds references to the members above it, so it must stay declared after them, since members are
// initialized in declaration order.
struct ConsumersRun {
    ConsumersRun() {
        settings.schemeKind = SchemeKind::TwoPipe;
        settings.consumersMode = ConsumersMode::With;
    }
    // The default node is 5. The name is padded with spaces, and the texts are expected to show it
    // without them. The stale outcome "1" and orifice 99 must be overwritten by the calculation.
    void add(const ConsumerInput& c, int uz = 5) {
        ConsumerTable& t = scheme.consumers;
        t.Append();
        t.field(ConsumerField::Node).setInteger(uz);
        t.field(ConsumerField::Name).setString(" " + c.name + " ");
        t.field(ConsumerField::Connection).setInteger(c.priznak);
        t.field(ConsumerField::Flow).setFloat(c.gi);
        t.field(ConsumerField::Resistance).setFloat(c.ha);
        t.field(ConsumerField::MixingRatio).setFloat(c.ui);
        t.field(ConsumerField::AvailableHead).setFloat(c.hr);
        t.field(ConsumerField::Outcome).setString("1");  // a previous outcome, to be replaced
        t.field(ConsumerField::OrificeDiameter).setFloat(99);
        t.Post();
    }
    // Moves the current record (numbered from 1) before reading, so each call also changes the
    // table position.
    double field(int recNo, ConsumerField f) {
        scheme.consumers.SetRecNo(recNo);
        return scheme.consumers.field(f).asFloat();
    }
    std::string prim(int recNo) {
        scheme.consumers.SetRecNo(recNo);
        return scheme.consumers.field(ConsumerField::Outcome).asString();
    }

    Scheme scheme;
    CalcSettings settings;
    CalcState state;
    RecordingHost host;
    TextCapture capture;
    // The text output goes to the capture, whose `lines()` the tests compare.
    CalcContext ctx{scheme, settings, state, host, capture.text, {}};
};

// Expected outputs: orifice, elevator minimum head, throat and nozzle diameters, throttled and
// excess head, and the outcome code.
struct DeviceCase {
    ConsumerInput input;
    double dot, hp, dg, ds, napor_d, napor_i;
    const char* prim;
};

class ConsumerDeviceTest : public ::testing::TestWithParam<DeviceCase> {};

// Heat is not wanted in these runs, so it must stay 0. The available head is stored rounded to 3
// decimals, and a sizeable consumer adds no summary line.
TEST_P(ConsumerDeviceTest, SizesTheDevice) {
    const DeviceCase& c = GetParam();
    ConsumersRun run;
    run.add(c.input);
    CalculateConsumers(run.ctx);
    EXPECT_DOUBLE_EQ(run.field(1, ConsumerField::OrificeDiameter), c.dot);
    EXPECT_DOUBLE_EQ(run.field(1, ConsumerField::ElevatorMinHead), c.hp);
    EXPECT_DOUBLE_EQ(run.field(1, ConsumerField::ThroatDiameter), c.dg);
    EXPECT_DOUBLE_EQ(run.field(1, ConsumerField::NozzleDiameter), c.ds);
    EXPECT_DOUBLE_EQ(run.field(1, ConsumerField::AvailableHead), static_cast<double>(RoundDecimals(3, c.input.hr)));
    EXPECT_DOUBLE_EQ(run.field(1, ConsumerField::ThrottledHead), c.napor_d);
    EXPECT_DOUBLE_EQ(run.field(1, ConsumerField::ExcessHead), c.napor_i);
    EXPECT_DOUBLE_EQ(run.field(1, ConsumerField::Heat), 0);
    EXPECT_EQ(run.prim(1), c.prim);
    EXPECT_TRUE(run.state.summary.lines.empty());
}

// Elevator_large_head: hp = 1.4*10*(1+0)^2 = 14 and 40/14 = 2.857. The excess 40 - 14 = 26 gets a
// diaphragm dot = 10*5^0.5/26^0.25 = 22.36/2.258 = 9.902, and dg = 8.5*(25/10)^0.25 = 10.688.
// Elevator_small_head: hp = 1.4*10*2.2^2 = 67.76. The short cases (hr below ha) store zeros and
// outcome "3".
INSTANTIATE_TEST_SUITE_P(Cases, ConsumerDeviceTest,
                         ::testing::Values(
                             // dn = 10, dot = 10 * 4^0.5 / 10^0.25
                             DeviceCase{{"direct", 0, 4, 15, 0, 25}, 11.247, 0, 0, 0, 10, 0, ""},
                             // hr equals ha to 3 decimals: nothing to throttle
                             DeviceCase{{"direct_equal", 0, 4, 15, 0, 15.0004}, 0, 0, 0, 0, 0, 0, ""},
                             DeviceCase{{"direct_short", 0, 4, 15, 0, 14}, 0, 0, 0, 0, 0, 0, "3"},
                             DeviceCase{{"elevator_short", 1, 5, 10, 1.2, 9}, 0, 0, 0, 0, 0, 0, "3"},
                             // hp = 67.76 above hr: dn = hr; nozzle by hr; hr/hp = 0.443
                             DeviceCase{{"elevator_small_head", 1, 5, 10, 1.2, 30}, 0, 67.76, 15.853, 9.172, 30, 0, ""},
                             // hr/hp = 2.857 > 2: the excess 26 goes to a diaphragm, the nozzle is sized for hp
                             DeviceCase{
                                 {"elevator_large_head", 1, 5, 10, 0, 40}, 9.902, 14, 10.688, 10.688, 26, 26, "2"},
                             // hr equals hp: nozzle for the elevator's own need
                             DeviceCase{{"elevator_equal", 1, 5, 10, 0, 14}, 0, 14, 10.688, 10.688, 0, 0, ""},
                             // an unknown connection gets no device
                             DeviceCase{{"unknown_kind", 2, 5, 10, 0, 40}, 0, 0, 0, 0, 0, 0, ""}),
                         [](const auto& info) { return info.param.input.name; });

// The HR/HP>2 block prints the nozzle twice: first for hr, 9.6*(25/40)^0.25 = 8.536, then for hp,
// 10.688, before the diaphragm. The node number and the trimmed name appear in the text.
TEST(CalculateConsumersTest, WritesTheElevatorBlockWithTheExtraDiaphragm) {
    ConsumersRun run;
    run.add({"Школа №3", 1, 5, 10, 0, 40}, 17);
    CalculateConsumers(run.ctx);
    const std::vector<std::string> expected = {
        "",
        "          Расчет потребителей",
        "          ===================",
        "",
        "Расчет потребителя Школа №3",
        "--------------------------------",
        "Исходные данные: ",
        "Потребитель подключен к узлу -  17",
        "Схема присоединения потребителя к сети -  элеваторное",
        "Расход сетевой воды через устройство  Gi=5.000 (т/час)",
        "Сопротивление потребителя  ha=10.000 (м)",
        "Располагаемый напор перед потребителем  hr=40.000 (м)",
        "Коэф. смешения  ui=-",
        "Минимально необходимый располагаемый напор для нормальной работы элеватора",
        "hp=1.4*ha*(1+ui)^2=14.000 (м)",
        "Дросселируемый напор = 26.000 (м)",
        "Диаметр горловины камеры смешения элеватора",
        "dg=8.5* ( gi^2* (1+ui)^2 /ha )^0.25=10.688 (мм)",
        "Минимально необходимый располагаемый напор для нормальной работы элеватора hp не равен",
        "располагаемому напору перед потребителем hr.",
        "Диаметр сопла элеватора",
        "ds=9.6* ( gi^2/hr)^0.25=8.536 (мм)",
        "У потребителя большой располагаемый напор (HR/HP>2) !",
        "Избыточный напор (HR-HP) = 26.000 (м)",
        "Его следует погасить дросселирующей шайбой !",
        "Диаметр сопла элеватора",
        "ds=8.5* ( gi^2/((1+ui)^2 * ha))^0.25=10.688 (мм)",
        "Диаметр отверстия дроссельной диафрагмы",
        "dot=10*(gi^0.5/(hr-ha)^0.25)=9.902 (мм)",
    };
    EXPECT_EQ(run.capture.lines(), expected);
    EXPECT_EQ(run.host.waits, std::vector<std::string>{"0:Расчет потребителя: Школа №3"});
}

TEST(CalculateConsumersTest, WritesTheDirectBlocks) {
    ConsumersRun run;
    run.add({"Баня", 0, 4, 15, 0, 25});
    run.add({"Гараж", 0, 4, 15, 0, 10});
    CalculateConsumers(run.ctx);
    const std::vector<std::string> lines = run.capture.lines();
    const std::vector<std::string> direct(lines.begin() + 8, lines.begin() + 15);
    const std::vector<std::string> expectedDirect = {
        "Схема присоединения потребителя к сети -  дроссельное",
        "Расход сетевой воды через устройство  Gi=4.000 (т/час)",
        "Сопротивление потребителя  ha=15.000 (м)",
        "Располагаемый напор перед потребителем  hr=25.000 (м)",
        "Дросселируемый напор ",
        "(hr-ha)=10.000 (м)",
        "Диаметр отверстия дроссельной диафрагмы",
    };
    EXPECT_EQ(direct, expectedDirect);
    EXPECT_EQ(lines[15], "dot=10*(gi^0.5/(hr-ha)^0.25)=11.247 (мм)");
    EXPECT_EQ(lines.back(), "Так как избыточного напора нет, то диафрагма не требуется.");
    EXPECT_EQ(run.host.waits.size(), 2u);
}

// Heat is stored in Gcal/h, the printed kcal/h value divided by a million. The printed kcal/h uses
// a backquote as the thousands separator. The enthalpy intro line comes before the consumer
// blocks.
TEST(CalculateConsumersTest, StoresTheHeatWhenWanted) {
    ConsumersRun run;
    run.settings.heatWanted = true;
    run.settings.supplyTemperature = 150;
    run.settings.returnTemperature = 70;
    run.add({"Котельная", 0, 10, 15, 0, 25});
    CalculateConsumers(run.ctx);
    EXPECT_DOUBLE_EQ(run.field(1, ConsumerField::Heat), 0.842959427);
    const std::vector<std::string> lines = run.capture.lines();
    EXPECT_EQ(lines.back(), "Q=1000*Gi*(h_подающ-h_обр)=842`959.427 (Ккал/час) = 0.842959427 (Гкал/час)");
    EXPECT_EQ(lines[3], " Для оценки потребляемого количества тепла абонентами найдем энтельпию воды.");
}

struct NotCalculableCase {
    ConsumerInput input;
    const char* reason;  // a word of the reason given
};

class NotCalculableTest : public ::testing::TestWithParam<NotCalculableCase> {};

// The consumer is named in the text and in a red summary line, stores only finite values, and the next
// consumer is still calculated.
TEST_P(NotCalculableTest, IsReportedAndTheOthersAreCalculated) {
    const NotCalculableCase& c = GetParam();
    ConsumersRun run;
    run.settings.heatWanted = true;
    run.add(c.input, 8);
    run.add({"next", 0, 4, 15, 0, 25});
    CalculateConsumers(run.ctx);

    ASSERT_EQ(run.state.summary.lines.size(), 1u);
    const SummaryLine& line = run.state.summary.lines[0];
    EXPECT_TRUE(line.red);
    // `rfind(..., 0) == 0` tests for a prefix; it holds the name without padding and node 8 as
    // passed to `add`.
    EXPECT_EQ(line.text.rfind("Потребитель " + c.input.name + " (узел 8) не может быть рассчитан: ", 0), 0u)
        << line.text;
    EXPECT_NE(line.text.find(c.reason), std::string::npos) << line.text;

    const std::vector<std::string> lines = run.capture.lines();
    // The reason must appear exactly once in the text, so a consumer is not reported twice.
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& l) { return l.rfind("Потребитель не может быть рассчитан: ", 0) == 0; }),
        1);
    for (ConsumerField f :
         {ConsumerField::OrificeDiameter, ConsumerField::ElevatorMinHead, ConsumerField::ThroatDiameter,
          ConsumerField::NozzleDiameter, ConsumerField::ThrottledHead, ConsumerField::ExcessHead, ConsumerField::Heat})
        EXPECT_TRUE(std::isfinite(run.field(1, f))) << StoredName(f);
    // The second consumer has the inputs of the "direct" case and so gets the same 11.247.
    EXPECT_DOUBLE_EQ(run.field(2, ConsumerField::OrificeDiameter), 11.247);
    EXPECT_GT(run.field(2, ConsumerField::Heat), 0);
}

// With ha 0 or ui -1, hp = 1.4*ha*(1+ui)^2 is 0. A negative ha makes the root base of dg negative,
// and a negative flow does the same for dot.
INSTANTIATE_TEST_SUITE_P(Cases, NotCalculableTest,
                         ::testing::Values(NotCalculableCase{{"no_resistance", 1, 4, 0, 0.5, 20}, "hp равен 0"},
                                           NotCalculableCase{{"mixing_minus_one", 1, 4, 10, -1, 20}, "hp равен 0"},
                                           NotCalculableCase{{"negative_resistance", 1, 4, -10, 0, 5}, "dg"},
                                           NotCalculableCase{{"negative_flow", 0, -4, 15, 0, 25}, "dot"}),
                         [](const auto& info) { return info.param.input.name; });

// With ha 0, hp is 0, so the whole hr of 20 is throttled, the throat is 0 and the nozzle uses hr:
// 9.6*(16/20)^0.25. The outcome stays empty, and only finite values are stored.
TEST(CalculateConsumersTest, ElevatorWithZeroMinimumHeadKeepsItsDefinedResults) {
    ConsumersRun run;
    run.add({"Склад", 1, 4, 0, 0.5, 20});
    CalculateConsumers(run.ctx);
    EXPECT_DOUBLE_EQ(run.field(1, ConsumerField::ElevatorMinHead), 0);
    EXPECT_DOUBLE_EQ(run.field(1, ConsumerField::ThrottledHead), 20);
    EXPECT_DOUBLE_EQ(run.field(1, ConsumerField::ThroatDiameter), 0);
    EXPECT_DOUBLE_EQ(run.field(1, ConsumerField::NozzleDiameter),
                     static_cast<double>(RoundDecimals(3, 9.6L * std::pow(16.0L / 20, 0.25L))));
    EXPECT_DOUBLE_EQ(run.field(1, ConsumerField::OrificeDiameter), 0);
    EXPECT_EQ(run.prim(1), "");
}

}  // namespace
