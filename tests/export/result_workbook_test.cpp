// The results workbook read back from the .xlsx file: sheets, headings, numbers and their formats, the frozen and
// filtered heading row, notes on head pairs, blanked zeros, and the summary sheet.
#include "export/result_workbook.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "../calc/scheme_fixture.h"
#include "calc/calculate_network.h"
#include "export/regime_sheet.h"
#include "model/grid_cell_marks.h"
#include "model/number_format.h"
#include "regime/regime_check.h"
#include "xlsx_contents.h"

namespace {

struct CalculatedScheme {
    // The scheme path is what the summary sheet shows as the scheme name. A showResults of false
    // gives the silent calculation used by the regime-sheet test.
    explicit CalculatedScheme(bool showResults = true) {
        AddGoldenTwoPipeScheme(scheme, settings);
        scheme.path = "/home/u/сеть.tvr";
        CalcHost host;
        ok = CalculateNetwork(scheme, settings, state, host, folder.path(), showResults);
    }
    ScratchFolder folder;
    Scheme scheme;
    CalcSettings settings;
    CalcState state;
    bool ok = false;
};

// recNo is the record number: record n appears on sheet row n + 1, below the heading row.
double Field(Scheme& s, int recNo, SegmentField field) {
    return ShemValue(s, recNo, field);
}

TEST(ResultWorkbook, SegmentSheetHoldsTheResultGridAsNumbers) {
    CalculatedScheme run;
    ASSERT_TRUE(run.ok);
    const std::string path = run.folder.file("результаты.xlsx");
    // An empty string from WriteResultWorkbook means the file was written.
    ASSERT_EQ(WriteResultWorkbook(path, run.scheme, run.settings, run.state), "");
    const XlsxContents book(path);

    const std::string workbook = book.member("xl/workbook.xml");
    const size_t a = workbook.find("name=\"Участки\""), b = workbook.find("name=\"Потребители\""),
                 c = workbook.find("name=\"Сводка\"");
    ASSERT_NE(c, std::string::npos);
    // The sheets must appear in workbook.xml in the order segments, consumers, summary.
    EXPECT_TRUE(a < b && b < c);

    // Heading row: the grid's heading lines in one cell, frozen with the segment number, filtered over the table.
    const std::string sheet = book.sheet(1);
    // The split at B2 keeps column A (the segment number) and row 1 (the headings) in view.
    EXPECT_NE(sheet.find("<pane xSplit=\"1\" ySplit=\"1\" topLeftCell=\"B2\" activePane=\"bottomRight\" "
                         "state=\"frozen\"/>"),
              std::string::npos);
    // Column AB is the 28th, and rows 2–6 hold the five segments under the heading row.
    EXPECT_NE(sheet.find("<autoFilter ref=\"A1:AB6\"/>"), std::string::npos);  // 28 columns, 5 segments
    EXPECT_EQ(book.cell(1, "A1").value, "№\nучастка");
    EXPECT_EQ(book.cell(1, "D1").value, "Диаметр\nподающего\nтрубоп-да\n(м)");
    EXPECT_EQ(book.cell(1, "AB1").value, "Потери\nдавления на\nпотребителе\n(м)");

    // Numbers as numbers, with the grid's three decimals; grouped except the losses and friction factors.
    const XlsxContents::Cell label = book.cell(1, "A2");
    EXPECT_EQ(label.value, "1-2");
    const XlsxContents::Cell dp = book.cell(1, "D2");
    EXPECT_EQ(std::stod(dp.value), Field(run.scheme, 1, SegmentField::SupplyDiameter));
    // D2 is the first segment's supply diameter and uses thousands grouping; the specific loss in
    // N2 uses the same 3 decimals without grouping.
    EXPECT_EQ(book.formatOf(dp), "#,##0.000");
    const XlsxContents::Cell rp = book.cell(1, "N2");
    EXPECT_EQ(std::stod(rp.value), Field(run.scheme, 1, SegmentField::SupplySpecificLoss));
    EXPECT_EQ(book.formatOf(rp), "0.000");
    EXPECT_EQ(std::stod(book.cell(1, "AA6").value), Field(run.scheme, 5, SegmentField::LossFromSource));

    // Segment 1-2 has no consumer at its nodes: the grid blanks its zero, and so does the sheet.
    EXPECT_FALSE(book.cell(1, "AB2").found);
    EXPECT_EQ(std::stod(book.cell(1, "AB3").value), 15);  // 2-3 ends at the consumer "Дом 1"

    // The booster pump at node 4 shows on 2-4 (row 4) as a pair of heads, kept as a note beside the number.
    const XlsxContents::Cell head = book.cell(1, "V4");
    EXPECT_EQ(std::stod(head.value), Field(run.scheme, 3, SegmentField::SupplyHeadOutletAfter));
    const std::string pair = HeadPairText(Field(run.scheme, 3, SegmentField::SupplyHeadOutletBefore),
                                          Field(run.scheme, 3, SegmentField::SupplyHeadOutletAfter));
    EXPECT_NE(book.member("xl/comments1.xml")
                  .find("<comment ref=\"V4\" authorId=\"0\"><text><r><rPr><sz val=\"8\"/><color indexed=\"81\"/>"
                        "<rFont val=\"Tahoma\"/><family val=\"2\"/></rPr><t>до и после насоса или сопротивления в "
                        "узле: " +
                        pair + "</t>"),
              std::string::npos);
}

TEST(ResultWorkbook, ConsumerSheetHoldsTextsWholeNumbersAndHeat) {
    CalculatedScheme run;
    ASSERT_TRUE(run.ok);
    const std::string path = run.folder.file("r.xlsx");
    ASSERT_EQ(WriteResultWorkbook(path, run.scheme, run.settings, run.state), "");
    const XlsxContents book(path);
    // Column O is the 15th, and rows 2–4 hold three consumers.
    EXPECT_NE(book.sheet(2).find("<autoFilter ref=\"A1:O4\"/>"), std::string::npos);  // heat shown: 15 columns
    // First() moves the consumer cursor so that field() reads the consumer written to row 2.
    run.scheme.consumers.First();
    EXPECT_EQ(book.cell(2, "A2").value, run.scheme.consumers.field(ConsumerField::Name).asString());
    const XlsxContents::Cell node = book.cell(2, "B2");
    EXPECT_EQ(node.value, "3");
    // The node number is stored as a number with the whole-number format "0", not as text.
    EXPECT_EQ(book.formatOf(node), "0");
    EXPECT_EQ(book.cell(2, "C2").value, "дроссельное");
    EXPECT_EQ(book.cell(2, "N1").value, "Кол.тепло-\nты потреб-\nляемое\n(ГКал/час)");
    EXPECT_EQ(std::stod(book.cell(2, "N2").value), run.scheme.consumers.field(ConsumerField::Heat).asFloat());
}

TEST(ResultWorkbook, SummarySheetHoldsTheSettingsAndTheSummaryLines) {
    CalculatedScheme run;
    ASSERT_TRUE(run.ok);
    // ResultSheets builds the sheets in memory, so their contents can be checked without writing a
    // file.
    const std::vector<XlsxSheet> sheets = ResultSheets(run.scheme, run.settings, run.state);
    ASSERT_EQ(sheets.size(), 4u);  // the regime sheet follows the summary
    EXPECT_EQ(sheets[3].name, kRegimeSheetName);
    const XlsxSheet& summary = sheets[2];
    EXPECT_TRUE(summary.headings.empty());
    std::vector<std::string> texts;
    for (const auto& row : summary.rows) {
        std::string line;
        // Each summary row is joined with " | ", with numbers formatted to their own decimals, to
        // match the expected lines.
        for (const XlsxCell& c : row)
            line += (line.empty() ? "" : " | ") +
                    (c.kind == XlsxCell::Kind::Number ? FormatNumber(c.decimals, 0, c.number) : c.text);
        texts.push_back(line);
    }
    const std::vector<std::string> head = {"Схема | /home/u/сеть.tvr",
                                           "",
                                           "Настройки расчета",
                                           "Вид схемы | двухтрубная схема",
                                           "Произвести расчет | с потребителями",
                                           "Узел присоединения сетевого насоса | 1",
                                           "Выходной напор сетевого насоса (м) | 60.000",
                                           "Метод расчета обратного трубопровода | Рассчитать  входной напор сетевого "
                                           "насоса",
                                           "Вычислить количество теплоты получаемое потребителями | да",
                                           "Температура воды в подающем трубопроводе (град.C) | 92",
                                           "Температура воды в обратном трубопроводе (град.С) | 70",
                                           "",
                                           "Расчет произведен !",
                                           "Расчет завершен."};
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + head.size()), head);
    // The head has 14 lines, and the sheet holds the head plus every summary line but one; with 10
    // summary lines that is 14 + 10 - 1 = 23 rows.
    EXPECT_EQ(texts.size(), head.size() + run.state.summary.lines.size() - 1);
}

TEST(ResultWorkbook, RegimeSheetHoldsTheRegimeTableUnderTheGivenLimits) {
    CalculatedScheme run;
    ASSERT_TRUE(run.ok);
    RegimeLimits limits;
    // A limit of 1 m is below every consumer's head, so each consumer node must show a violation.
    limits.maxSystemHead = 1;  // below every consumer's head: the check fails at each consumer node
    const std::string path = run.folder.file("режим.xlsx");
    ASSERT_EQ(WriteResultWorkbook(path, run.scheme, run.settings, run.state, limits), "");
    const XlsxContents book(path);
    EXPECT_NE(book.member("xl/workbook.xml").find("name=\"Режим\""), std::string::npos);

    // The CSV's header as the heading row; the first node's number and terrain as numbers with 3 decimals.
    const RegimeResult regime = CheckRegime(run.scheme, run.settings, run.state, limits);
    ASSERT_FALSE(regime.nodes.empty());
    // The regime sheet is the fourth; its heading row repeats the CSV column names as they are.
    EXPECT_EQ(book.cell(4, "A1").value, "node");
    EXPECT_EQ(book.cell(4, "B1").value, "terrain_m");
    EXPECT_EQ(book.cell(4, "M1").value, "violations");
    EXPECT_EQ(std::stoi(book.cell(4, "A2").value), regime.nodes[0].node);
    const XlsxContents::Cell terrain = book.cell(4, "B2");
    EXPECT_DOUBLE_EQ(std::stod(terrain.value), regime.nodes[0].terrain);
    EXPECT_EQ(book.formatOf(terrain), "0.000");

    // The violations of a consumer node, as the CSV lists them.
    const auto consumerNode =
        std::find_if(regime.nodes.begin(), regime.nodes.end(), [](const NodeRegime& n) { return n.consumerCount > 0; });
    ASSERT_NE(consumerNode, regime.nodes.end());
    // Sheet row = node index + 2: one for the heading row and one because rows count from 1.
    const std::string row = std::to_string(consumerNode - regime.nodes.begin() + 2);
    EXPECT_NE(book.cell(4, "M" + row).value.find("system_max"), std::string::npos);
}

TEST(ResultWorkbook, RefusedCalculationHasNoRegimeSheet) {
    CalculatedScheme run;
    // ok is not checked here: the failed flag alone must drop the regime sheet.
    run.state.CalcFailed = true;  // as the terminal-segment check leaves it
    for (const XlsxSheet& sheet : ResultSheets(run.scheme, run.settings, run.state))
        EXPECT_NE(sheet.name, kRegimeSheetName);
}

TEST(ResultWorkbook, SilentCalculationHasItsRegimeSheet) {
    // The window recalculates silently before an export when the results are older than the input.
    CalculatedScheme run(false);
    ASSERT_TRUE(run.ok);
    const std::vector<XlsxSheet> sheets = ResultSheets(run.scheme, run.settings, run.state);
    ASSERT_EQ(sheets.size(), 4u);
    EXPECT_EQ(sheets[3].name, kRegimeSheetName);
}

TEST(ResultWorkbook, WithoutConsumersThereIsNoConsumerSheet) {
    Scheme scheme;
    AddSegment(scheme, {.uz1 = 1, .uz2 = 2, .gp1 = 10, .konec = true});
    CalcSettings settings;
    settings.outletHead = 40;
    CalcState state;
    // With no calculation run and no consumers, neither the consumer sheet nor the regime sheet
    // appears, only segments and summary.
    const std::vector<XlsxSheet> sheets = ResultSheets(scheme, settings, state);
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].name, kSegmentSheetName);
    EXPECT_EQ(sheets[0].headings.size(), 13u);  // the one-pipe column set without consumers
    EXPECT_EQ(sheets[1].name, kSummarySheetName);
}

TEST(ResultWorkbook, NegativeSupplyHeadIsRed) {
    Scheme scheme;
    AddSegment(scheme, {.uz1 = 1, .uz2 = 2});
    scheme.segments.Edit();
    // Both heads are set to -1.5 so the cell shows a plain number, not a before/after pair.
    scheme.segments.field(SegmentField::SupplyHeadOutletBefore).setFloat(-1.5);
    scheme.segments.field(SegmentField::SupplyHeadOutletAfter).setFloat(-1.5);
    scheme.segments.Post();
    ScratchFolder folder;
    const std::string path = folder.file("r.xlsx");
    ASSERT_EQ(WriteResultWorkbook(path, scheme, CalcSettings{}, CalcState{}), "");
    const XlsxContents book(path);
    const XlsxContents::Cell head = book.cell(1, "L2");  // the supply head after the outlet node, one-pipe set
    EXPECT_EQ(head.value, "-1.5");
    const std::string styles = book.member("xl/styles.xml");
    const size_t fonts = styles.find("<fonts");
    std::string font = styles.substr(fonts);
    // Starting at <fonts>, the loop skips fontOf + 1 "<font>" openings and lands inside that
    // font's body. For example, fontOf = 1 makes two skips and reaches the second font.
    for (int i = 0; i <= book.fontOf(head); ++i) font = font.substr(font.find("<font>") + 6);
    EXPECT_EQ(font.substr(0, font.find("</font>")).find("<color rgb=\"FFFF0000\"/>") != std::string::npos, true);
}

}  // namespace
