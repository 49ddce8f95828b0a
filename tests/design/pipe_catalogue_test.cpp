// The pipe catalogue: the shipped file, damaged rows, both spreadsheet forms, finding a pipe by its diameter.
#include "design/pipe_catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../calc/scheme_fixture.h"
#include "base/text_codec.h"

namespace {

// The five-column header in the comma form, which the parsing tests put in front of their rows.
const std::string kHeader = "DN,Наружный диаметр (мм),Толщина стенки (мм),Внутренний диаметр (м),Шероховатость (мм)\n";

TEST(PipeCatalogue, ShippedCatalogueHoldsTheUsualSizesInOrder) {
    const std::string path = FindPipeCatalogue(MORVIKA_RESOURCES);
    // FindPipeCatalogue returns the normalised path, so the comparison is against lexically_normal
    // rather than the raw macro text.
    ASSERT_EQ(path, std::filesystem::path(MORVIKA_RESOURCES "/pipes.csv").lexically_normal().string());
    const PipeCatalogue catalogue = LoadPipeCatalogue(path);
    ASSERT_TRUE(catalogue.ok()) << catalogue.error;
    EXPECT_TRUE(catalogue.messages.empty());
    ASSERT_EQ(catalogue.pipes.size(), 22u);
    EXPECT_EQ(PipeLabel(catalogue.pipes.front()), "DN 25 — 32×3, dвн = 0.026 м");
    EXPECT_EQ(PipeLabel(catalogue.pipes.back()), "DN 1400 — 1420×16, dвн = 1.388 м");
    // Inner diameters must rise strictly from row to row.
    for (size_t i = 1; i < catalogue.pipes.size(); ++i) {
        EXPECT_LT(catalogue.pipes[i - 1].inner, catalogue.pipes[i].inner);
        EXPECT_EQ(catalogue.pipes[i].roughness, 0.5);
    }
    const StandardPipe* dn200 = catalogue.pipeOfDiameter(0.207);
    ASSERT_NE(dn200, nullptr);
    EXPECT_EQ(PipeLabel(*dn200), "DN 200 — 219×6, dвн = 0.207 м");
    // pipeOfDiameter(0.15) finds the 159 mm pipe with a 4.5 mm wall, since 159 - 2 × 4.5 = 150 mm.
    EXPECT_EQ(PipeSizeText(*catalogue.pipeOfDiameter(0.15)), "159×4.5");
}

// Each damaged row is skipped with a message naming the file and its line; the rows around it are kept.
TEST(PipeCatalogue, DamagedRowsAreSkippedWithTheirLine) {
    const struct {
        const char* row;
        const char* reason;
    } cases[] = {
        {"200,219,6,0.207", "в строке 4 полей вместо 5"},
        {"200,219,6,0.207,0.5,1", "в строке 6 полей вместо 5"},
        {"200,219,шесть,0.207,0.5", "толщина стенки: не число"},
        {"200,219,6,\"0,207\",0.5", "внутренний диаметр: число с разделителем разрядов (уберите разделители)"},
        {"200,219,6,2.07e-1,0.5",
         "внутренний диаметр: число в экспоненциальной форме (запишите его обычной десятичной дробью)"},
        {"200,219,0,0.219,0.5", "толщина стенки: значение должно быть больше нуля"},
        {"200,219,6,0.207,0", "шероховатость: значение должно быть больше нуля"},
        {"200.5,219,6,0.207,0.5", "DN: не целое число"},
        {"200,20,10,0.001,0.5", "толщина стенки не меньше половины наружного диаметра"},
        {"200,219,6,0.219,0.5", "внутренний диаметр 0.219 м не равен наружному за вычетом двух стенок (0.207 м)"},
        {"150,159,4.5,0.150,0.5", "труба 159×4.5 уже есть в каталоге"},
    };
    for (const auto& c : cases) {
        const std::string text = kHeader + "150,159,4.5,0.150,0.5\n" + c.row + "\n250,273,7,0.259,0.5\n";
        const PipeCatalogue catalogue = ParsePipeCatalogue(text, "pipes.csv");
        ASSERT_TRUE(catalogue.ok()) << c.row;
        EXPECT_EQ(catalogue.pipes.size(), 2u) << c.row;
        ASSERT_EQ(catalogue.messages.size(), 1u) << c.row;
        EXPECT_EQ(catalogue.messages[0], std::string("pipes.csv, строка 3: ") + c.reason + "; строка пропущена");
    }
}

TEST(PipeCatalogue, RussianSpreadsheetFormIsReadToo) {
    // The semicolon form with decimal commas and CRLF line ends, converted to the one-byte
    // encoding, as the ParseCsv dialect tests cover.
    const std::string text = Utf8ToCp1251(
        "DN;Наружный диаметр (мм);Толщина стенки (мм);Внутренний диаметр (м);"
        "Шероховатость (мм)\r\n150;159;4,5;0,15;0,5\r\n");
    const PipeCatalogue catalogue = ParsePipeCatalogue(text, "pipes.csv");
    ASSERT_TRUE(catalogue.ok()) << catalogue.error;
    ASSERT_EQ(catalogue.pipes.size(), 1u);
    EXPECT_DOUBLE_EQ(catalogue.pipes[0].wallMm, 4.5);
    EXPECT_DOUBLE_EQ(catalogue.pipes[0].inner, 0.15);
}

TEST(PipeCatalogue, UnusableCatalogueIsRefusedWithItsName) {
    // An empty path means no catalogue was found. The other errors put the path or the given name
    // in front of the reason.
    EXPECT_EQ(LoadPipeCatalogue("").error, "не найден каталог труб pipes.csv");
    EXPECT_EQ(LoadPipeCatalogue("/no/such/pipes.csv").error, "/no/such/pipes.csv: не удалось прочитать каталог труб");
    EXPECT_EQ(ParsePipeCatalogue("", "pipes.csv").error, "pipes.csv: файл пуст");
    // When every row is damaged, the result is an error rather than only skipped-row messages.
    EXPECT_EQ(ParsePipeCatalogue(kHeader + "x,y,z,u,v\n", "pipes.csv").error,
              "pipes.csv: в каталоге нет ни одной пригодной трубы");
}

TEST(PipeCatalogue, PipeOfDiameterMatchesToTheFourthDecimal) {
    const PipeCatalogue catalogue = ParsePipeCatalogue(kHeader + "200,219,6,0.207,0.5\n", "pipes.csv");
    // 0.20704 and 0.20696 are 0.00004 away from 0.207 and still match; 0.2071 is 0.0001 away and
    // does not.
    EXPECT_NE(catalogue.pipeOfDiameter(0.20704), nullptr);
    EXPECT_NE(catalogue.pipeOfDiameter(0.20696), nullptr);
    EXPECT_EQ(catalogue.pipeOfDiameter(0.2071), nullptr);
    EXPECT_EQ(catalogue.pipeOfDiameter(0), nullptr);
    EXPECT_EQ(InnerDiameterText(0.207), "0.207");
    // Trailing zeros are dropped, but a fourth decimal is kept when it is not zero.
    EXPECT_EQ(InnerDiameterText(0.0271), "0.0271");
    EXPECT_EQ(InnerDiameterText(1.388), "1.388");
}

}  // namespace
