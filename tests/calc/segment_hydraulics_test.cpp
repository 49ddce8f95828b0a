// Tests of the segment hydraulics: the formulas, the stored rounding, the text block and the refused segments.
#include "calc/segment_hydraulics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/text_codec.h"
#include "model/number_format.h"
#include "network_generator.h"
#include "scheme_fixture.h"

namespace {

// gp = 100 t/h, dp = 0.2 m, kp = 0.5 mm, lp = 100 m, zp = 2; the return pipe go = 60, do = 0.15, lo = 80,
// zo = 1.5, ko = 1. Expected values worked out in 40-digit decimal arithmetic.
SegmentInput WorkedExample() {
    SegmentInput in;
    in.gp = 100, in.dp = 0.2L, in.lp = 100, in.zp = 2, in.kp = 0.5L;
    in.go = 60, in.do_ = 0.15L, in.lo = 80, in.zo = 1.5L, in.ko = 1;
    return in;
}

// Both sides are compared as double, so digits beyond double precision are not checked. The bound
// is 1e-12 relative plus 1e-12 absolute. For expected 4.955 it allows about 5.96e-12, and for an
// expected 0 it allows 1e-12.
void ExpectClose(long double actual, long double expected, const char* what) {
    EXPECT_NEAR(static_cast<double>(actual), static_cast<double>(expected), 1e-12 * (1 + std::fabs(expected))) << what;
}

TEST(SegmentHydraulicsTest, OnePipeWorkedExample) {
    // A default CalcState and false for a one-pipe scheme. With dp = 0.2 and kp = 0.5, lamp =
    // 1/(1.14 + 2*lg 400)^2 = 1/6.344^2 ≈ 0.02485. Then Rp = 0.02485*0.8846^2*1000/(2g*0.2) ≈
    // 4.955. Finally dhp = 4.955*100/1000 + 2*0.8846^2/(2g) ≈ 0.4955 + 0.0798 = 0.5753.
    const SegmentResult r = CalculateSegment(WorkedExample(), false, CalcState{});
    ExpectClose(r.vp, 0.884642604387827317L, "vp");
    ExpectClose(r.lamp, 0.0248460425197335252L, "lamp");
    ExpectClose(r.Rp, 4.95523125950647248L, "Rp");
    ExpectClose(r.dhp, 0.575298104288881494L, "dhp");
    ExpectClose(r.dh, r.dhp, "dh");
    EXPECT_EQ(r.vo, 0);  // the return pipe is ignored in a one-pipe scheme
    EXPECT_EQ(r.lamo, 0);
    EXPECT_EQ(r.Ro, 0);
    EXPECT_EQ(r.dho, 0);
}

TEST(SegmentHydraulicsTest, TwoPipeReturnPipe) {
    // With true the return pipe is calculated too, and dh becomes the sum of both losses: 0.5753 +
    // 0.8705 ≈ 1.4458. The text block below prints this as 1.446.
    const SegmentResult r = CalculateSegment(WorkedExample(), true, CalcState{});
    ExpectClose(r.vo, 0.943618778013682472L, "vo");
    ExpectClose(r.lamo, 0.0331520262145122736L, "lamo");
    ExpectClose(r.Ro, 10.0302778714312647L, "Ro");
    ExpectClose(r.dho, 0.870496877896461065L, "dho");
    ExpectClose(r.dh, 0.575298104288881494L + 0.870496877896461065L, "dh");
}

// The return pipe's results are those the supply's formulas give for the return pipe's own numbers, to the last bit,
// whether it repeats the supply pipe (its results are then taken over) or differs from it anywhere.
TEST(SegmentHydraulicsTest, ReturnPipeAsItsOwnSupplyPipe) {
    // Each case changes the input through a captureless lambda, which converts to this plain
    // function pointer.
    struct Case {
        const char* name;
        void (*change)(SegmentInput&);
    };
    const Case cases[] = {
        {"the same pipe", [](SegmentInput&) {}},
        {"no flow, written -0", [](SegmentInput& in) { in.gp = 0.0L, in.go = -0.0L; }},
        {"other local losses", [](SegmentInput& in) { in.zo = 3; }},
        {"another length", [](SegmentInput& in) { in.lo = 120; }},
        {"another roughness", [](SegmentInput& in) { in.ko = 1; }},
        {"another flow", [](SegmentInput& in) { in.go = 99.999L; }},
    };
    // The sign bit is compared as well, because -0 == +0 would pass with == alone. This matters
    // for the case that writes go as -0.
    auto same = [](long double a, long double b) { return a == b && std::signbit(a) == std::signbit(b); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SegmentInput in = WorkedExample();
        // The return pipe first copies the supply pipe exactly, so each case differs from a full
        // copy in at most the one field it changes.
        in.go = in.gp, in.do_ = in.dp, in.lo = in.lp, in.zo = in.zp, in.ko = in.kp;
        c.change(in);
        // The return pipe's numbers are moved into the supply slots. A one-pipe calculation of
        // that input then gives the reference results for the return pipe.
        SegmentInput returnAlone = in;
        returnAlone.gp = in.go, returnAlone.dp = in.do_, returnAlone.lp = in.lo, returnAlone.zp = in.zo;
        returnAlone.kp = in.ko;
        const SegmentResult r = CalculateSegment(in, true, CalcState{});
        const SegmentResult expected = CalculateSegment(returnAlone, false, CalcState{});
        // Exact equality is checked, not ExpectClose. Taking over the supply results and
        // calculating the return pipe anew must therefore agree to the last bit.
        EXPECT_TRUE(same(r.vo, expected.vp));
        EXPECT_TRUE(same(r.lamo, expected.lamp));
        EXPECT_TRUE(same(r.Ro, expected.Rp));
        EXPECT_TRUE(same(r.dho, expected.dhp));
        // dh must equal the sum of the two losses already in the result.
        EXPECT_TRUE(same(r.dh, r.dhp + r.dho));
    }
}

// With zero roughness, lg(1000*dp/kp) has no finite value. The expected lamp and Rp are therefore
// 0, and only the local term remains: 0.8846^2*2/(2*9.81) ≈ 0.07977.
TEST(SegmentHydraulicsTest, NoRoughnessAndNoFlow) {
    SegmentInput smooth = WorkedExample();
    smooth.kp = 0;
    const SegmentResult a = CalculateSegment(smooth, false, CalcState{});
    EXPECT_EQ(a.lamp, 0);
    EXPECT_EQ(a.Rp, 0);
    ExpectClose(a.dhp, 0.0797749783382342459L, "only the local losses vp^2*zp/(2g)");

    SegmentInput still = WorkedExample();
    // Zero flow makes the velocity 0, so Rp and dhp are 0 too. lamp depends only on dp and kp and
    // keeps its worked value of about 0.02485.
    still.gp = 0;
    const SegmentResult b = CalculateSegment(still, false, CalcState{});
    EXPECT_EQ(b.vp, 0);
    EXPECT_EQ(b.Rp, 0);
    EXPECT_EQ(b.dhp, 0);
    ExpectClose(b.lamp, 0.0248460425197335252L, "the friction factor still follows dp and kp");
}

// The 31 lines of the two-pipe block, and the 18 of the one-pipe block (rows 1-8, 14-17 and 22).
TEST(SegmentHydraulicsTest, TextBlock) {
    // The expected block opens with an empty line, then the heading with the label passed in.
    // After that come 11 input rows and 9 result rows; each result row has a caption line and a
    // formula line.
    const std::vector<std::string> twoPipe = {
        "",
        "Участок №1-2",
        "-----------------",
        "Расход воды по подающему трубопроводу gp=100.000 (м3/ч)",
        "Внутренний диаметр подающего трубопровода dp=0.2000 (м)",
        "Длина подающего трубопровода на участке  lp=100.000 (м)",
        "Cумма коэф.местных сопротивлений на участке по подающему трубопроводу zp=2.000 ",
        "Абсолютная шероховатость подающего трубопровода на участке kp=0.500 (мм)",
        "Расход воды по обратному трубопроводу go=60.000 (м3/ч)",
        "Внутренний диаметр обратного трубопровода do=0.1500 (м)",
        "Длина обратного трубопровода на участке  lo=80.000 (м)",
        "Cумма коэф.местных сопротивлений на участке по обратному трубопроводу zo=1.500 ",
        "Абсолютная шероховатость обратного трубопровода на участке ko=1.000 (мм)",
        "Средняя скорость воды в подающем трубопроводе на участке",
        " vp=4*Gp/(3.6*Pi*dp^2)*ro)=0.885 (м/c)",
        "Безразмерный коэф. трения в подающем трубопроводе на участке",
        " lamp=1/( 1.14+2*lg(1000*dp/kp) )^2=0.025 ",
        "Удельная линейная потеря напора в подающем трубопроводе на участке ",
        " Rp=lamp*vp[i]^2*1000/(2*g*dp)=4.955 (мм/м)",
        "Потеря напора в подающем трубопроводе на участке ",
        " dhp=Rp*lp[i]/1000 + zp*vp^2/(2*g)=0.575 (м)",
        "Средняя скорость воды в обратном трубопроводе на участке",
        " vo=4*Go/(3.6*Pi*do^2)*ro)=0.944 (м/c)",
        "Безразмерный коэф. трения в обратном трубопроводе на участке",
        " lamo=1/( 1.14+2*lg(1000*do/ko) )^2=0.033 ",
        "Удельная линейная потеря напора в обратном трубопроводе на участке ",
        " Ro=lamo*vo[i]^2*1000/(2*g*do)=10.030 (мм/м)",
        "Потеря напора в обратном трубопроводе на участке ",
        " dho=Ro*lo[i]/1000 + zo*vo^2/(2*g)=0.870 (м)",
        "Суммарная потеря давления на участке ",
        " dh:=dhp+dho=1.446 (м)",
    };
    std::vector<std::string> onePipe;
    for (size_t i = 0; i < twoPipe.size(); ++i) {
        const size_t row = i < 13 ? i + 1 : 14 + (i - 13) / 2;  // table row (1-based) of line i
        // Rows 9 to 13 (go to ko) and 18 to 21 (vo to dho) concern the return pipe and are
        // dropped. This leaves 8 + 4*2 + 2 = 18 lines.
        const bool returnRow = (row >= 9 && row <= 13) || (row >= 18 && row <= 21);
        if (!returnRow) onePipe.push_back(twoPipe[i]);
    }
    // In the one-pipe block the total repeats dhp, 0.575, rather than 1.446.
    onePipe[onePipe.size() - 1] = " dh:=dhp+dho=0.575 (м)";
    ASSERT_EQ(onePipe.size(), 18u);

    for (const bool two : {true, false}) {
        ScratchFolder folder;
        CalcText text;
        ASSERT_TRUE(text.open(folder.file("t.txt")));
        const SegmentInput in = WorkedExample();
        // The same flag picks both the calculation and the block layout, so the block always
        // matches the result it prints.
        WriteSegmentBlock(text, "1-2", in, CalculateSegment(in, two, CalcState{}), two);
        text.close();
        // The text is compared line by line, and only after close, so every line written is in the
        // file.
        EXPECT_EQ(ReadCp1251Lines(folder.file("t.txt")), two ? twoPipe : onePipe) << (two ? "two-pipe" : "one-pipe");
    }
}

TEST(SegmentHydraulicsTest, ZeroResultsPrintAsDash) {
    ScratchFolder folder;
    CalcText text;
    ASSERT_TRUE(text.open(folder.file("t.txt")));
    SegmentInput in = WorkedExample();
    // With gp = 0 the printed gp, vp, Rp and dh are zero, and kp = 0 zeroes kp and lamp. Each of
    // these must print as "-" in place of a number.
    in.gp = 0;
    in.kp = 0;
    WriteSegmentBlock(text, "1-2", in, CalculateSegment(in, false, CalcState{}), false);
    text.close();
    const std::vector<std::string> lines = ReadCp1251Lines(folder.file("t.txt"));
    ASSERT_EQ(lines.size(), 18u);
    // Indices are 0-based in the 18-line one-pipe block, and index 0 is the empty line.
    EXPECT_EQ(lines[3], "Расход воды по подающему трубопроводу gp=- (м3/ч)");
    EXPECT_EQ(lines[7], "Абсолютная шероховатость подающего трубопровода на участке kp=- (мм)");
    EXPECT_EQ(lines[9], " vp=4*Gp/(3.6*Pi*dp^2)*ro)=- (м/c)");
    EXPECT_EQ(lines[11], " lamp=1/( 1.14+2*lg(1000*dp/kp) )^2=- ");
    EXPECT_EQ(lines[13], " Rp=lamp*vp[i]^2*1000/(2*g*dp)=- (мм/м)");
    EXPECT_EQ(lines[17], " dh:=dhp+dho=- (м)");
}

struct RefusalCase {
    const char* name;
    double dp, do_, kp, ko;
    bool twoPipe;
    // An empty message means no CalcError is expected from any of the three calls.
    const char* message;  // empty: the segment is calculated
};

// A zero return diameter is refused only in a two-pipe scheme with nonzero ko. With ko = 0, or in
// a one-pipe scheme, the segment is calculated. Negative roughness passes the diameter checks but
// is refused with the undefined-loss message.
TEST(SegmentHydraulicsTest, SegmentsThatCannotBeCalculated) {
    const RefusalCase cases[] = {
        {"zero supply diameter", 0, 0.1, 0.5, 0.5, false,
         "Участок № 3-4: внутренний диаметр подающего трубопровода равен нулю, расчет невозможен !"},
        {"zero supply diameter, smooth", 0, 0.1, 0, 0.5, true,
         "Участок № 3-4: внутренний диаметр подающего трубопровода равен нулю, расчет невозможен !"},
        {"zero return diameter, rough", 0.1, 0, 0.5, 0.5, true,
         "Участок № 3-4: внутренний диаметр обратного трубопровода равен нулю, расчет невозможен !"},
        {"zero return diameter, smooth", 0.1, 0, 0.5, 0, true, ""},
        {"zero return diameter, one-pipe", 0.1, 0, 0.5, 0.5, false, ""},
        {"negative roughness", 0.1, 0.1, -0.5, 0.5, false,
         "Участок № 3-4: потери напора не определены (проверьте расход, диаметр, длину, шероховатость и местные "
         "сопротивления), расчет невозможен !"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        SegmentInput in;
        // zp and zo keep the SegmentInput defaults.
        in.gp = in.go = 10;
        in.lp = in.lo = 50;
        in.dp = c.dp, in.do_ = c.do_, in.kp = c.kp, in.ko = c.ko;
        std::string message;
        try {
            // The calls run in the calculation's order: input check, calculation, result check.
            // The first one that throws leaves message set to its text, and the rest are skipped.
            CheckSegmentInput("3-4", in, c.twoPipe);
            const SegmentResult r = CalculateSegment(in, c.twoPipe, CalcState{});
            CheckSegmentResult("3-4", r);
            // An accepted zero return diameter must give zero return results, not a division by
            // zero.
            if (c.twoPipe && c.do_ == 0) {
                EXPECT_EQ(r.vo, 0);
                EXPECT_EQ(r.dho, 0);
            }
        } catch (const CalcError& e) {
            message = e.what();
        }
        EXPECT_EQ(message, c.message);
    }
}

// Records the wait-window calls.
class WaitRecorder : public CalcHost {
public:
    // Each call is kept as "mode:text", so a test can check both the order and the wording of the
    // messages.
    bool ShowWaitWindow(int mode, const std::string& text) override {
        calls.push_back(std::to_string(mode) + ":" + text);
        return false;  // as if Esc had been pressed: the calculation must go on
    }
    std::vector<std::string> calls;
};

struct SegmentsRun {
    explicit SegmentsRun(SchemeKind kind) { settings.schemeKind = kind; }
    // The text is opened before the context is built, because the context holds references to this
    // object's members.
    void run() {
        ASSERT_TRUE(text.open(folder.file("t.txt")));
        CalcContext ctx{scheme, settings, state, host, text, folder.path()};
        CalculateSegments(ctx);
    }
    Scheme scheme;
    CalcSettings settings;
    CalcState state;
    WaitRecorder host;
    CalcText text;
    ScratchFolder folder;
};

TEST(CalculateSegmentsTest, StoresRoundedResults) {
    SegmentsRun run(SchemeKind::TwoPipe);
    // The first segment repeats the worked example, so its stored values are the worked results
    // rounded to 3 decimals.
    AddSegment(
        run.scheme,
        {.uz1 = 1, .uz2 = 2, .dp = 0.2, .do_ = 0.15, .lp = 100, .lo = 80, .zp = 2, .zo = 1.5, .kp = 0.5, .ko = 1});
    // 0.0004 m on each pipe: stored 0 and 0, while the total 0.0008 is stored as 0.001.
    AddSegment(run.scheme,
               {.uz1 = 2, .uz2 = 3, .dp = 0.1, .do_ = 0.1, .zp = 0.007848, .zo = 0.007848, .kp = 0, .ko = 0});
    SegmentTable& shem = run.scheme.segments;
    // Record numbers here are 1-based. The flows are written straight into the flow fields that
    // CalculateSegments reads.
    shem.SetRecNo(1);
    shem.Edit();
    shem.field(SegmentField::SupplyFlow).setFloat(100);
    shem.field(SegmentField::ReturnFlow).setFloat(60);
    shem.Post();
    shem.SetRecNo(2);
    shem.Edit();
    shem.field(SegmentField::SupplyFlow).setFloat(28.26);  // velocity 1 m/s in 0.1 m
    shem.field(SegmentField::ReturnFlow).setFloat(28.26);
    shem.Post();
    run.run();

    const std::pair<SegmentField, double> first[] = {
        {SegmentField::SupplyVelocity, 0.885},     {SegmentField::SupplyFriction, 0.025},
        {SegmentField::SupplySpecificLoss, 4.955}, {SegmentField::SupplyLoss, 0.575},
        {SegmentField::ReturnVelocity, 0.944},     {SegmentField::ReturnFriction, 0.033},
        {SegmentField::ReturnSpecificLoss, 10.03}, {SegmentField::ReturnLoss, 0.87},
        {SegmentField::TotalLoss, 1.446}};
    for (const auto& [field, value] : first)
        EXPECT_DOUBLE_EQ(ShemValue(run.scheme, 1, field), value) << StoredName(field);
    EXPECT_DOUBLE_EQ(ShemValue(run.scheme, 2, SegmentField::SupplyVelocity), 1);
    // Each stored value is rounded on its own, while the total is formed before rounding: 0.0004
    // and 0.0004 are stored as 0, but their sum 0.0008 is stored as 0.001.
    EXPECT_EQ(ShemValue(run.scheme, 2, SegmentField::SupplyLoss), 0);
    EXPECT_EQ(ShemValue(run.scheme, 2, SegmentField::ReturnLoss), 0);
    EXPECT_DOUBLE_EQ(ShemValue(run.scheme, 2, SegmentField::TotalLoss), 0.001);
    // The wait window hears of each calculated segment once, in table order, with mode 0.
    EXPECT_EQ(run.host.calls, (std::vector<std::string>{"0:Расчет участка: 1-2", "0:Расчет участка: 2-3"}));
}

TEST(CalculateSegmentsTest, OnePipeStoresZeroReturnValues) {
    SegmentsRun run(SchemeKind::OnePipe);
    AddSegment(run.scheme, {.uz1 = 1, .uz2 = 2, .dp = 0.2, .do_ = 0.15, .kp = 0.5, .ko = 1});
    SegmentTable& shem = run.scheme.segments;
    // The one added record is edited without SetRecNo.
    shem.Edit();
    shem.field(SegmentField::SupplyFlow).setFloat(100);
    shem.field(SegmentField::ReturnFlow).setFloat(60);     // not used by a one-pipe scheme
    shem.field(SegmentField::ReturnVelocity).setFloat(7);  // an old result, replaced
    shem.Post();
    run.run();
    // A one-pipe scheme overwrites every return result with 0. This holds even when a return flow
    // is entered or an old result such as 7 is present.
    for (SegmentField field : {SegmentField::ReturnVelocity, SegmentField::ReturnFriction,
                               SegmentField::ReturnSpecificLoss, SegmentField::ReturnLoss})
        EXPECT_EQ(ShemValue(run.scheme, 1, field), 0) << StoredName(field);
    EXPECT_EQ(ShemValue(run.scheme, 1, SegmentField::TotalLoss), ShemValue(run.scheme, 1, SegmentField::SupplyLoss));
}

TEST(CalculateSegmentsTest, StopsAtTheFirstSegmentThatCannotBeCalculated) {
    SegmentsRun run(SchemeKind::TwoPipe);
    // Segments 1 and 3 use the entry defaults, and only segment 2 differs, with a zero return
    // diameter.
    AddSegment(run.scheme, {.uz1 = 1, .uz2 = 2});
    AddSegment(run.scheme, {.uz1 = 2, .uz2 = 3, .do_ = 0});
    AddSegment(run.scheme, {.uz1 = 3, .uz2 = 4});
    for (int rec = 1; rec <= 3; ++rec) {
        run.scheme.segments.SetRecNo(rec);
        run.scheme.segments.Edit();
        run.scheme.segments.field(SegmentField::SupplyFlow).setFloat(10);
        run.scheme.segments.field(SegmentField::ReturnFlow).setFloat(10);
        run.scheme.segments.Post();
    }
    // The refusal leaves the calculation by a CalcError.
    EXPECT_THROW(run.run(), CalcError);
    EXPECT_GT(ShemValue(run.scheme, 1, SegmentField::SupplyVelocity), 0) << "the segment before keeps its results";
    EXPECT_EQ(ShemValue(run.scheme, 3, SegmentField::SupplyVelocity), 0) << "the segment after is not reached";
    // After the error the table is back in Browse state rather than left in edit.
    EXPECT_EQ(run.scheme.segments.state(), MemTable::State::Browse);
}

// A network of many thousand segments is worked out in blocks, partly on a second thread: every record still gets its
// own segment's results, the wait window hears of the segments in table order, and a segment far down the table
// that cannot be calculated stops the loop there, the records before it calculated and those after it untouched.
TEST(CalculateSegmentsTest, LargeNetworkRecordByRecord) {
    // -1 means no bad record, and 17000 is a 0-based record index.
    for (const int badRow : {-1, 17000}) {
        SCOPED_TRACE("bad row " + std::to_string(badRow));
        SegmentsRun run(SchemeKind::TwoPipe);
        CalcSettings generated;
        NetworkOptions options;
        options.segments = 20000;
        GenerateNetwork(run.scheme, generated, options);
        SegmentTable& shem = run.scheme.segments;
        const int rows = shem.RecordCount();
        for (int r = 0; r < rows; ++r) {
            // Supply flow runs from 1 to 97. The return flow equals it on every third record and
            // differs on the others, so both return paths are used. For example, r = 3 gives 4 and
            // 4, while r = 4 gives 5 and 4.5.
            shem.setFloatAt(r, SegmentField::SupplyFlow, 1 + r % 97);
            shem.setFloatAt(r, SegmentField::ReturnFlow, r % 3 == 0 ? 1 + r % 97 : 0.9 * (1 + r % 89));
            // -1 marks a record that no calculation has written.
            shem.setFloatAt(r, SegmentField::SupplyVelocity, -1);  // an old result
        }
        if (badRow >= 0) shem.setFloatAt(badRow, SegmentField::SupplyDiameter, 0);
        if (badRow >= 0) {
            EXPECT_THROW(run.run(), CalcError);
        } else {
            run.run();
        }

        // The refused record gets no wait call and keeps -1, so calls and calculated records both
        // number badRow.
        const int reached = badRow >= 0 ? badRow : rows;
        ASSERT_EQ(static_cast<int>(run.host.calls.size()), reached);
        const SegmentField stored[] = {
            SegmentField::SupplyVelocity, SegmentField::ReturnVelocity,     SegmentField::SupplyFriction,
            SegmentField::ReturnFriction, SegmentField::SupplySpecificLoss, SegmentField::ReturnSpecificLoss,
            SegmentField::SupplyLoss,     SegmentField::ReturnLoss,         SegmentField::TotalLoss};
        for (int r = 0; r < rows; ++r) {
            if (r >= reached) {
                ASSERT_EQ(shem.floatAt(r, SegmentField::SupplyVelocity), -1)
                    << "record " << r + 1 << " was not to be reached";
                continue;
            }
            // The message carries the stored label with its blanks trimmed.
            ASSERT_EQ(run.host.calls[r],
                      "0:Расчет участка: " + std::string(TrimBlanks(*shem.storedTextAt(r, SegmentField::Label))));
            SegmentInput in;
            in.gp = shem.floatAt(r, SegmentField::SupplyFlow), in.go = shem.floatAt(r, SegmentField::ReturnFlow);
            in.dp = shem.floatAt(r, SegmentField::SupplyDiameter),
            in.do_ = shem.floatAt(r, SegmentField::ReturnDiameter);
            in.lp = shem.floatAt(r, SegmentField::SupplyLength), in.lo = shem.floatAt(r, SegmentField::ReturnLength);
            in.zp = shem.floatAt(r, SegmentField::SupplyLocalResistance),
            in.zo = shem.floatAt(r, SegmentField::ReturnLocalResistance);
            in.kp = shem.floatAt(r, SegmentField::SupplyRoughness),
            in.ko = shem.floatAt(r, SegmentField::ReturnRoughness);
            // The reference uses the state the run left behind. Each value is rounded to 3
            // decimals and cast to double, and the stored double must match it exactly.
            const SegmentResult e = CalculateSegment(in, true, run.state);
            const long double expected[] = {e.vp, e.vo, e.lamp, e.lamo, e.Rp, e.Ro, e.dhp, e.dho, e.dh};
            for (int k = 0; k < 9; ++k)
                ASSERT_EQ(shem.floatAt(r, stored[k]), static_cast<double>(RoundDecimals(3, expected[k])))
                    << "record " << r + 1 << ", " << StoredName(stored[k]);
        }
    }
}

}  // namespace
