// The whole report: the file in TEMP from the real template, its numbering, and its failures.
#include "report/report.h"

#include <gtest/gtest.h>

#include <set>

#include "model/calc_settings.h"
#include "model/shipped_files.h"
#include "report/report_generator.h"
#include "report/rtf_lexer.h"
#include "report/rtf_merge.h"
#include "report/rtf_template.h"
#include "report_fixture.h"

namespace {

// The template shipped with the program, found under the resource folder the build defines; every
// report here that should succeed is merged over it.
const std::string kBlank = std::string(MORVIKA_RESOURCES) + "/blank.rtf";

// Settings for a two-pipe scheme with consumers and heat; the numbering test uses
// default-constructed settings instead.
CalcSettings TwoPipeWithHeat() {
    CalcSettings s;
    s.schemeKind = SchemeKind::TwoPipe;
    s.consumersMode = ConsumersMode::With;
    s.heatWanted = true;
    return s;
}

// Two segments chained through nodes 1, 2 and 3, and two consumers at nodes 3 and 2; the first
// consumer's name carries braces and a backslash, so the escaping of cell texts shows in the
// finished document.
void FillSmallScheme(Scheme& scheme) {
    using enum SegmentField;
    SetPumpHeads(scheme, 60, 20);
    AddSegmentRecord(scheme, 1, 2,
                     {{EnteredSupplyFlow, 100},
                      {EnteredReturnFlow, 100},
                      {SupplyDiameter, 0.2},
                      {ReturnDiameter, 0.2},
                      {SupplyLength, 100},
                      {ReturnLength, 100},
                      {SupplyRoughness, 0.5},
                      {ReturnRoughness, 0.5},
                      {SupplyHeadInletBefore, 60},
                      {SupplyHeadInletAfter, 60}});
    AddSegmentRecord(scheme, 2, 3,
                     {{EnteredSupplyFlow, 40},
                      {EnteredReturnFlow, 40},
                      {SupplyDiameter, 0.1},
                      {ReturnDiameter, 0.1},
                      {SupplyLength, 50},
                      {ReturnLength, 50}});
    AddConsumerRecord(scheme, "Дом {1}\\2", 3, Connection::Direct, ConsumerOutcome::Sized,
                      {{ConsumerField::Flow, 40}, {ConsumerField::Resistance, 10}, {ConsumerField::Heat, 0.5}});
    AddConsumerRecord(scheme, "Школа", 2, Connection::Elevator, ConsumerOutcome::NoDeviceNeeded,
                      {{ConsumerField::Flow, 10}, {ConsumerField::Resistance, 1.5}, {ConsumerField::MixingRatio, 2.2}});
}

TEST(Report, WritesABalancedDocumentIntoTemp) {
    ScratchFolder temp;
    Scheme scheme;
    FillSmallScheme(scheme);
    // With an empty temp folder the first free number is 1, so the report lands in _ot1.doc; when
    // ok() is false, error carries the reason.
    const ReportOutcome outcome = PrintReport(scheme, TwoPipeWithHeat(), kBlank, temp.path().string());
    ASSERT_TRUE(outcome.ok()) << outcome.error;
    EXPECT_EQ(outcome.path, temp.file("_ot1.doc"));
    const std::string rtf = ReadFile(outcome.path);
    EXPECT_TRUE(RtfGroupsBalanced(rtf));
    // rfind from position 0 can only match at the start, so the document must open with the RTF
    // header.
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    EXPECT_NE(rtf.find("\\'c4\\'ee\\'ec \\{1\\}\\\\2"), std::string::npos);  // "Дом {1}\2", escaped
    EXPECT_NE(rtf.find("\\'c8\\'d2\\'ce\\'c3\\'ce:"), std::string::npos);    // "ИТОГО:"
    // No leftover "[n" means each cell marker was replaced, and no \band means every band marker
    // was stripped from the output.
    EXPECT_EQ(rtf.find("[n"), std::string::npos);                            // every marker replaced
    EXPECT_EQ(rtf.find("\\band"), std::string::npos);
    // Every byte must be below 0x80: Cyrillic and other non-ASCII text must go out as RTF escapes,
    // never as raw bytes.
    for (unsigned char c : rtf) ASSERT_LT(c, 0x80) << "the document is 7-bit text";
}

TEST(Report, ReportsInARowTakeTheNextFreeNumbers) {
    ScratchFolder temp;
    Scheme scheme;
    FillSmallScheme(scheme);
    const CalcSettings onePipe;
    // The first call takes _ot1.doc; since that file now exists, the second call takes _ot2.doc
    // rather than overwriting it.
    EXPECT_EQ(PrintReport(scheme, onePipe, kBlank, temp.path().string()).path, temp.file("_ot1.doc"));
    EXPECT_EQ(PrintReport(scheme, onePipe, kBlank, temp.path().string()).path, temp.file("_ot2.doc"));
}

TEST(Report, TablesKeepTheirCurrentRecords) {
    ScratchFolder temp;
    Scheme scheme;
    FillSmallScheme(scheme);
    // The current records are moved off their defaults, so restoring them can be told apart from
    // resetting them.
    scheme.segments.SetRecNo(2);
    scheme.consumers.SetRecNo(1);
    ASSERT_TRUE(PrintReport(scheme, TwoPipeWithHeat(), kBlank, temp.path().string()).ok());
    EXPECT_EQ(scheme.segments.RecNo(), 2);
    EXPECT_EQ(scheme.consumers.RecNo(), 1);
    // The report must also leave the controls of both tables enabled again.
    EXPECT_FALSE(scheme.segments.ControlsDisabled());
    EXPECT_FALSE(scheme.consumers.ControlsDisabled());
}

TEST(Report, FailuresGiveAnErrorAndNoFile) {
    ScratchFolder temp;
    Scheme scheme;
    FillSmallScheme(scheme);
    // A template whose only blocks are zag and str, which the report must refuse.
    WriteFile(temp.file("no_zag7.rtf"), "{\\rtf1{\\*\\band zag}[n1]{\\*\\endband}{\\*\\band str}[n1]{\\*\\endband}}");
    struct Case {
        std::string templateFile;
        std::string tempFolder;
    };
    // A missing template, a refused template and a missing temp folder must each fail and give no
    // path.
    const Case cases[] = {
        {temp.file("missing.rtf"), temp.path().string()},
        {temp.file("no_zag7.rtf"), temp.path().string()},
        {kBlank, temp.file("no_such_folder")},
    };
    for (const Case& c : cases) {
        const ReportOutcome outcome = PrintReport(scheme, TwoPipeWithHeat(), c.templateFile, c.tempFolder);
        EXPECT_FALSE(outcome.ok()) << c.templateFile << " " << c.tempFolder;
        EXPECT_TRUE(outcome.path.empty());
    }
    // None of the failures leaves even a partial report under the first number.
    EXPECT_FALSE(std::filesystem::exists(temp.file("_ot1.doc")));
}

// The shipped template has a block for every band and refers to the cells only.
TEST(Report, BlankTemplateHasEveryBandAndOnlyKnownVariables) {
    const RtfTemplate blank = RtfTemplate::Load(kBlank);
    std::set<std::string> bands;
    for (const RtfBand& band : blank.bands()) bands.insert(band.name);
    // Comparing sets checks both ways: the template has a block for every report band and no block
    // for any other name.
    EXPECT_EQ(bands, std::set<std::string>(kReportBands.begin(), kReportBands.end()));
    RtfMergeEngine engine;
    // Defining every band and cell means Merge accepts only known names. str7 is the one band set
    // true, so the single row draws on its block, and the empty callback leaves every variable as
    // created.
    for (const auto& band : kReportBands) engine.CreateBoolVar(band, band == "str7");
    for (const auto& cell : kReportCells) engine.CreateTextVar(cell, "");
    EXPECT_TRUE(RtfGroupsBalanced(engine.Merge(blank, 1, [](int) {})));
}

TEST(Report, TemplateIsFoundBesideTheProgramThenInTheInstalledShareFolder) {
    ScratchFolder program;
    const std::string bin = program.file("bin");
    std::filesystem::create_directories(bin);
    // An empty bin folder with no data folder beside it gives empty strings, and so does an empty
    // program folder.
    EXPECT_EQ(InstalledDataFolder(bin), "");
    EXPECT_EQ(FindShippedFile(kReportTemplateName, bin), "");
    EXPECT_EQ(FindShippedFile(kReportTemplateName, ""), "");

    // An installed program: <prefix>/bin beside <prefix>/share/morvika.
    const std::filesystem::path data = (std::filesystem::path(bin) / MORVIKA_DATA_FROM_BIN).lexically_normal();
    std::filesystem::create_directories(data / "help");
    EXPECT_EQ(InstalledDataFolder(bin), data.string());
    WriteFile((data / "blank.rtf").string(), "{\\rtf1}");
    WriteFile((data / "help" / "index.html").string(), "<html></html>");
    // The report template name resolves to blank.rtf in the data folder, and a nested name
    // resolves the same way.
    EXPECT_EQ(FindShippedFile(kReportTemplateName, bin), (data / "blank.rtf").string());
    EXPECT_EQ(FindShippedFile("help/index.html", bin), (data / "help" / "index.html").string());

    // A copy beside the program comes first.
    WriteFile(program.file("bin/blank.rtf"), "{\\rtf1}");
    // Once the same file also sits beside the program, that copy wins over the data folder.
    EXPECT_EQ(FindShippedFile(kReportTemplateName, bin), program.file("bin/blank.rtf"));
}

}  // namespace
