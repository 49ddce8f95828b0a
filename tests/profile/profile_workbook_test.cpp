// Tests of the graph's workbook: read back as the zip it is, its sheet's cells, its picture, and failures.
#include "profile/profile_workbook.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>

#include "../calc/scheme_fixture.h"
#include "../export/xlsx_contents.h"

namespace {

// A 1 x 1 PNG picture.
const unsigned char kPixel[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
                                0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
                                0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78,
                                0xda, 0x63, 0x64, 0x60, 0xf8, 0x5f, 0x0f, 0x00, 0x02, 0x87, 0x01, 0x80, 0xeb, 0x47,
                                0xba, 0x92, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
// Built with the array's full size, so the zero bytes inside the picture stay in the string
// instead of ending it as they would a C string.
const std::string kPicture(reinterpret_cast<const char*>(kPixel), sizeof kPixel);

// The cells of the sheet: reference to value, shared strings resolved.
std::map<std::string, std::string> Cells(const std::string& archive) {
    // The shared strings in their stored order, since a string cell's value is an index into this
    // list.
    std::vector<std::string> strings;
    const std::string shared = ZipMember(archive, "xl/sharedStrings.xml");
    const std::regex si("<si><t[^>]*>([^<]*)</t></si>");
    for (auto it = std::sregex_iterator(shared.begin(), shared.end(), si); it != std::sregex_iterator(); ++it)
        strings.push_back((*it)[1]);
    std::map<std::string, std::string> cells;
    const std::string sheet = ZipMember(archive, "xl/worksheets/sheet1.xml");
    // Captures the reference, the shared-string marker and the value; the marker is recognised
    // only as the cell's last attribute, and a cell with no value reads as empty.
    const std::regex c("<c r=\"([A-Z]+[0-9]+)\"[^>]*?( t=\"s\")?>(<v>([^<]*)</v>)?</c>");
    for (auto it = std::sregex_iterator(sheet.begin(), sheet.end(), c); it != std::sregex_iterator(); ++it) {
        const std::string value = (*it)[4];
        // at() throws on an index past the list, so a wrong index fails the test instead of
        // reading beyond it.
        cells[(*it)[1]] = (*it)[2].matched ? strings.at(std::stoul(value)) : value;
    }
    return cells;
}

PiezometricProfile TwoNodes(bool twoPipe) {
    PiezometricProfile p;
    p.returnShown = twoPipe;
    p.consumersShown = true;
    p.equalSpacing = true;  // the sheet still gives metres
    p.points.resize(2);
    p.points[0] = {.node = 1, .terrain = 10, .supplyIn = 70, .supplyOut = 70, .returnIn = 40, .returnOut = 40};
    p.points[1] = {.node = 12,
                   .terrain = 12.25,
                   .length = 150.5,
                   .distance = 150.5,
                   .x = 1,
                   .supplyIn = 68.5,
                   .supplyOut = 76.5,
                   .returnIn = 41,
                   .returnOut = 41.125,
                   .hasConsumer = true,
                   .consumer = "Дом 1",
                   .buildingHeight = 15};
    return p;
}

TEST(ProfileWorkbook, SheetOfValuesWithThePictureBeside) {
    ScratchFolder folder;
    const std::string path = folder.file("graph.xlsx");
    ASSERT_EQ(WriteProfileWorkbook(path, TwoNodes(true), kPicture), "");
    EXPECT_NE(ZipMember(path, "xl/workbook.xml").find("name=\"Пьезометр\""), std::string::npos);
    const std::map<std::string, std::string> cells = Cells(path);
    const std::map<std::string, std::string> expected = {
        {"A1", "Узел"},
        {"B1", "Расстояние от начала участка (м)"},
        {"D1", "Напор в прямом трубопроводе на входе в узел (м)"},
        {"G1", "Напор в обратном трубопроводе после узла (м)"},
        {"H1", "Потребитель"},
        {"I1", "Высота здания (м)"},
        {"A2", "1"},
        {"B2", "0"},
        {"D2", "70"},
        {"A3", "12"},
        {"B3", "150.5"},
        {"C3", "12.25"},
        {"E3", "76.5"},
        {"G3", "41.125"},
        {"H3", "Дом 1"},
        {"I3", "15"},
    };
    // A missing cell reports as "(none)" rather than throwing from at().
    for (const auto& [ref, value] : expected) EXPECT_EQ(cells.count(ref) ? cells.at(ref) : "(none)", value) << ref;
    EXPECT_EQ(cells.count("H2"), 0u);  // no consumer at node 1
    EXPECT_EQ(ZipMember(path, "xl/media/image1.png"), kPicture);
    // Column indexes in a drawing anchor count from 0, so 10 is column K, one column clear of the
    // nine data columns.
    EXPECT_NE(ZipMember(path, "xl/drawings/drawing1.xml").find("<xdr:col>10</xdr:col>"), std::string::npos);
    EXPECT_EQ(folder.fileCount(), 1u);  // no temporary file left
}

TEST(ProfileWorkbook, OnePipeSchemeLeavesTheReturnCellsEmpty) {
    ScratchFolder folder;
    const std::string path = folder.file("graph.xlsx");
    ASSERT_EQ(WriteProfileWorkbook(path, TwoNodes(false), kPicture), "");
    const std::map<std::string, std::string> cells = Cells(path);
    // Both rows lack the return cells, while the supply cells stay where they are.
    for (const char* ref : {"F2", "G2", "F3", "G3"}) EXPECT_EQ(cells.count(ref), 0u) << ref;
    EXPECT_EQ(cells.at("E3"), "76.5");
}

// Made under a temporary name beside it, the workbook still gets the permissions of any new file, and an existing
// one keeps its own.
TEST(ProfileWorkbook, PermissionsAreThoseOfANewFileOrOfTheFileReplaced) {
    ScratchFolder folder;
    // Fixing the umask at 022 makes 0644 the expected mode of a new file; the old mask is restored
    // before any assertion can end the test.
    const mode_t previous = ::umask(022);
    const std::string fresh = folder.file("fresh.xlsx");
    const std::string error = WriteProfileWorkbook(fresh, TwoNodes(true), kPicture);
    ::umask(previous);
    ASSERT_EQ(error, "");
    EXPECT_EQ(std::filesystem::status(fresh).permissions(), std::filesystem::perms(0644));

    const std::string kept = folder.file("kept.xlsx");
    std::ofstream(kept) << "old";
    std::filesystem::permissions(kept, std::filesystem::perms(0640));
    // The file replaced was set to 0640 and must keep it; an empty picture is accepted here.
    ASSERT_EQ(WriteProfileWorkbook(kept, TwoNodes(false), ""), "");
    EXPECT_EQ(std::filesystem::status(kept).permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(folder.fileCount(), 2u);
}

TEST(ProfileWorkbook, FailureLeavesNothingBehind) {
    ScratchFolder folder;
    const std::string missing = folder.file("no_such_folder/graph.xlsx");
    // A folder that does not exist makes the write fail with a message that names the path.
    EXPECT_NE(WriteProfileWorkbook(missing, TwoNodes(true), kPicture).find(folder.path()), std::string::npos);
    const std::string path = folder.file("graph.xlsx");
    const std::string notAPicture = "GIF89a";
    EXPECT_NE(WriteProfileWorkbook(path, TwoNodes(true), notAPicture), "");
    // Neither failure leaves the workbook or a temporary file behind.
    EXPECT_EQ(folder.fileCount(), 0u);
}

}  // namespace
