// The template engine: band blocks, variable markers, escaping, and the errors of a wrong template.
#include "report/rtf_template.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "report/rtf_lexer.h"
#include "report/rtf_merge.h"
#include "report_fixture.h"

namespace {

// One row of the merge. band names the boolean variable to raise for this row, and cells gives the
// texts for text variables; any cell missing from the map is set to the empty string.
struct Row {
    std::string band;
    std::map<std::string, std::string> cells;
};

// An engine with the boolean variables `bands` and the text variables `cells`, merging `rows` over `rtf`.
std::string MergeRows(const std::string& rtf, const std::vector<Row>& rows,
                      const std::vector<std::string>& bands = {"head", "line"},
                      const std::vector<std::string>& cells = {"n1", "n2"}) {
    // Every band and cell is created up front, so a template that names anything else is refused
    // by Merge.
    RtfMergeEngine engine;
    for (const auto& band : bands) engine.CreateBoolVar(band, false);
    for (const auto& cell : cells) engine.CreateTextVar(cell, "");
    // Merge calls the callback with each row index in turn. The callback raises only the variable
    // that is spelled exactly like the row's band, and the block of that band is what the row
    // emits.
    return engine.Merge(RtfTemplate::Parse(rtf), static_cast<int>(rows.size()), [&](int row) {
        for (const auto& band : bands) engine.SetBoolVar(band, band == rows[row].band);
        for (const auto& cell : cells) {
            const auto found = rows[row].cells.find(cell);
            engine.SetTextVar(cell, found == rows[row].cells.end() ? "" : found->second);
        }
    });
}

// The LINE block is matched to the line variable even though its case differs; PRE, POST and the
// newlines between the blocks are text outside them.
const std::string kTemplate =
    "{\\rtf1\\ansi PRE\n"
    "{\\*\\band head}\\pard\\b [n1]\\par{\\*\\endband}\n"
    "{\\*\\band LINE}{\\pard [n1] = [n2]\\par}{\\*\\endband}"
    "POST}";

TEST(RtfTemplate, EachRowGivesTheBlockOfItsBandInRowOrder) {
    const std::string out = MergeRows(
        kTemplate, {{"line", {{"n1", "a"}, {"n2", "1"}}}, {"head", {{"n1", "Title"}}}, {"line", {{"n1", "b"}}}});
    // Rows come out in row order where the first block stood, and the newline that sat between the
    // two blocks follows them. The band markers vanish, while the LINE block's own braces stay.
    // The second line row has no n2, so that marker yields nothing.
    EXPECT_EQ(out,
              "{\\rtf1\\ansi PRE\n"
              "{\\pard a = 1\\par}"
              "\\pard\\b Title\\par"
              "{\\pard b = \\par}"
              "\nPOST}");
    EXPECT_TRUE(RtfGroupsBalanced(out));
}

TEST(RtfTemplate, NoRowsGiveTheTextAroundTheBlocksOnly) {
    // With no rows, every block drops out and only the surrounding text stays, both newlines
    // included.
    EXPECT_EQ(MergeRows(kTemplate, {}), "{\\rtf1\\ansi PRE\n\nPOST}");
}

TEST(RtfTemplate, CellTextsAreEscaped) {
    // The cell's braces and backslash come out escaped, so its \par stays text and the groups stay
    // balanced; the Cyrillic and Greek letters come out as escapes as well.
    const std::string out = MergeRows(kTemplate, {{"line", {{"n1", "}{\\par Баня"}, {"n2", "λ"}}}});
    EXPECT_NE(out.find("{\\pard \\}\\{\\\\par \\'c1\\'e0\\'ed\\'ff = \\u955?\\par}"), std::string::npos) << out;
    EXPECT_TRUE(RtfGroupsBalanced(out));
}

TEST(RtfTemplate, BooleanVariablesReadTrueOrFalse) {
    const std::string rtf = "{\\rtf1{\\*\\band head}[head]/[line]{\\*\\endband}}";
    // A boolean variable used as a marker prints True or False; this row raises head, so line
    // reads False.
    EXPECT_EQ(MergeRows(rtf, {{"head", {}}}), "{\\rtf1True/False}");
}

// What word processors do to "[n1]" when they store it in several runs, and what must come out.
TEST(RtfTemplate, MarkersSplitByFormattingStillWork) {
    struct Case {
        const char* block;
        const char* merged;
    };
    // In a split marker, the value goes where the opening bracket stood and the name and closing
    // bracket vanish. Formatting groups, bookmarks and line breaks between them stay, so the
    // braces still balance. Names ignore case, and of nested brackets only the inner pair counts.
    const Case cases[] = {
        {"[}{\\rtlch\\fcs1 \\af0 \\insrsid2 n1}{\\insrsid2 ]", "X}{\\rtlch\\fcs1 \\af0 \\insrsid2 }{\\insrsid2 "},
        {"{\\b [n}{\\b 1]}", "{\\b X}{\\b }"},
        {"[{\\*\\bkmkstart cell}n1{\\*\\bkmkend cell}]", "X{\\*\\bkmkstart cell}{\\*\\bkmkend cell}"},
        {"[n\r\n1]", "X\r\n"},
        {"[N1]", "X"},
        {"[ n1]", "[ n1]"},            // a blank ends the marker: the brackets are text
        {"[n1\\par ]", "[n1\\par ]"},  // so does a paragraph end
        {"[\\'e0]", "[\\'e0]"},
        {"[]", "[]"},
        {"[1n]", "[1n]"},
        {"[[n1]]", "[X]"},
    };
    for (const Case& c : cases) {
        // Each case sits in a group of its own inside the band, so the expected output keeps that
        // pair of braces.
        const std::string rtf = std::string("{\\rtf1{\\*\\band line}{") + c.block + "}{\\*\\endband}}";
        EXPECT_EQ(MergeRows(rtf, {{"line", {{"n1", "X"}}}}), std::string("{\\rtf1{") + c.merged + "}}") << c.block;
    }
}

TEST(RtfTemplate, VariablesOutsideBlocksAreCopiedAsText) {
    // Nothing outside a block is looked up, so even the unknown [zzz] is copied as it stands.
    EXPECT_EQ(MergeRows("{\\rtf1 [n1][zzz]{\\*\\band line}[n2]{\\*\\endband}}", {{"line", {{"n2", "v"}}}}),
              "{\\rtf1 [n1][zzz]v}");
}

TEST(RtfTemplate, UnknownVariableOrBandIsAnError) {
    // A marker that names no created variable is refused even when no row draws its block, and so
    // is a band with no variable.
    EXPECT_THROW(MergeRows("{\\rtf1{\\*\\band line}[n14]{\\*\\endband}}", {{"line", {}}}), RtfMergeError);
    EXPECT_THROW(MergeRows("{\\rtf1{\\*\\band line}[n14]{\\*\\endband}}", {}), RtfMergeError);  // even unused
    EXPECT_THROW(MergeRows("{\\rtf1{\\*\\band zag9}x{\\*\\endband}}", {}), RtfMergeError);
}

TEST(RtfTemplate, RowWhoseBandIsMissingIsAnError) {
    const std::string rtf = "{\\rtf1{\\*\\band line}x{\\*\\endband}}";
    // A row whose band has a block merges; a row that raises a band with no block throws, and the
    // message names that band.
    EXPECT_NO_THROW(MergeRows(rtf, {{"line", {}}}));
    try {
        MergeRows(rtf, {{"line", {}}, {"head", {}}});
        FAIL() << "no error for a missing band";
    } catch (const RtfMergeError& e) {
        EXPECT_NE(std::string(e.what()).find("head"), std::string::npos) << e.what();
    }
    // An empty band name raises no variable at all, and that row is refused too.
    EXPECT_THROW(MergeRows(rtf, {{"", {}}}), RtfMergeError);  // a row choosing no band
}

TEST(RtfTemplate, MalformedTemplatesAreRefused) {
    // Each of these is refused by Parse alone, with no variables or rows involved: misplaced or
    // unnamed band markers, blocks that leave the group depth uneven, and RTF that is itself
    // broken.
    const char* templates[] = {
        "{\\rtf1{\\*\\band a}x}",                                            // no end marker
        "{\\rtf1 x{\\*\\endband}}",                                          // end without start
        "{\\rtf1{\\*\\band a}{\\*\\band b}{\\*\\endband}{\\*\\endband}}",    // nested
        "{\\rtf1{\\*\\band a}x{\\*\\endband}{\\*\\band A}y{\\*\\endband}}",  // twice (case ignored)
        "{\\rtf1{\\*\\band a}{x{\\*\\endband}}",                             // the block leaves a group open
        "{\\rtf1{x{\\*\\band a}}{\\*\\endband}}",                            // the block closes a group it did not open
        "{\\rtf1{\\*\\band a}[}{n1]{\\*\\endband}}}",                        // so does a marker inside it
        "{\\rtf1{\\*\\band}x{\\*\\endband}}",                                // no band name
        "{\\rtf1{\\*\\band \\b a}x{\\*\\endband}}",                          // formatting inside the band marker
        "{\\rtf1{\\*\\endband a}}",                                          // a name on the end marker
        "{\\rtf1 x",                                                         // unbalanced document
        "{\\rtf1 x}}",
        "{\\rtf1 \\'zz}",  // bad hex escape
        "{\\rtf1 x}\\",
    };
    for (const char* rtf : templates) EXPECT_THROW(RtfTemplate::Parse(rtf), RtfTemplateError) << rtf;
}

TEST(RtfTemplate, VariablesAreCreatedOnceAndSetOnlyWhenCreated) {
    RtfMergeEngine engine;
    engine.CreateBoolVar("zag", false);
    engine.CreateTextVar("n1", "");
    // Names ignore case, so ZAG clashes with zag. A variable can only be set once it exists, and
    // only through the setter of its own kind.
    EXPECT_THROW(engine.CreateTextVar("ZAG", ""), RtfMergeError);
    EXPECT_THROW(engine.SetTextVar("n2", "x"), RtfMergeError);
    EXPECT_THROW(engine.SetBoolVar("n1", true), RtfMergeError);
    EXPECT_THROW(engine.SetTextVar("zag", "x"), RtfMergeError);
    engine.SetBoolVar("Zag", true);
    engine.SetTextVar("N1", "text");
    // A raised boolean reads back as True, as it prints in a merged document.
    EXPECT_EQ(engine.VarText("zag"), "True");
    EXPECT_EQ(engine.VarText("n1"), "text");
    engine.ClearVars();
    // ClearVars drops every variable, so reading one afterwards throws.
    EXPECT_THROW(engine.VarText("n1"), RtfMergeError);
}

TEST(RtfTemplate, ExecuteWritesTheOutputOrNothing) {
    ScratchFolder folder;
    RtfMergeEngine engine;
    engine.CreateBoolVar("line", true);
    engine.CreateTextVar("n1", "v");
    engine.SetOutputFile(folder.file("out.doc"));

    engine.SetTemplateFile(folder.file("missing.rtf"));
    // A template that is missing, or that is a folder, fails with a template error, and out.doc is
    // not created.
    EXPECT_THROW(engine.Execute(1, [](int) {}), RtfTemplateError);
    engine.SetTemplateFile(folder.path().string());  // a folder is no template either
    EXPECT_THROW(engine.Execute(1, [](int) {}), RtfTemplateError);
    EXPECT_FALSE(std::filesystem::exists(folder.file("out.doc")));

    WriteFile(folder.file("t.rtf"), "{\\rtf1{\\*\\band line}[n1]{\\*\\endband}}");
    engine.SetTemplateFile(folder.file("t.rtf"));
    // The callback changes nothing, so each of the two rows draws the line block with n1 still
    // "v".
    engine.Execute(2, [](int) {});
    EXPECT_EQ(ReadFile(folder.file("out.doc")), "{\\rtf1vv}");

    engine.SetTemplateFile(folder.file("missing.rtf"));  // a failure leaves the document already there as it was
    EXPECT_THROW(engine.Execute(1, [](int) {}), RtfTemplateError);
    // The failed run leaves the earlier output exactly as it was.
    EXPECT_EQ(ReadFile(folder.file("out.doc")), "{\\rtf1vv}");
    engine.SetTemplateFile(folder.file("t.rtf"));
    engine.Execute(1, [](int) {});  // a shorter one replaces it whole
    // A shorter output replaces the file whole, with no bytes left over from the longer one.
    EXPECT_EQ(ReadFile(folder.file("out.doc")), "{\\rtf1v}");

    engine.SetOutputFile(folder.file("no/such/folder/out.doc"));
    EXPECT_THROW(engine.Execute(1, [](int) {}), RtfMergeError);
    // An output folder that does not exist fails with a merge error. The folder still holds
    // exactly its two files, so no partial or temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);  // out.doc and t.rtf
}

}  // namespace
