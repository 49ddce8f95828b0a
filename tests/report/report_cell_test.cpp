// Cell texts of report rows by format letter.
#include "report/report_cell.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(ReportCell, FormatsByLetter) {
    struct Case {
        ReportValue value;
        char format;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {1234567.891L, 'F', 3, "1`234`567.891"},
        {0.2L, 'F', 4, "0.2000"},
        {0.0004L, 'f', 3, "-"},
        {int32_t{0}, 'F', 3, "-"},
        {-42.0625L, 'F', 3, "-42.063"},
        {1.6234567894L, 'F', 9, "1.623456789"},
        {std::string("12.5"), 'F', 1, "12.5"},
        {int32_t{12}, 'I', 0, "12"},
        {int32_t{0}, 'i', 0, "0"},
        {2.5L, 'I', 0, "2"},
        {3.5L, 'I', 0, "4"},
        {45292.75L, 'D', 0, "01.01.24"},
        {45292.0L, 'd', 4, "01.01.2024"},
        {2.0L, 'D', 4, "01.01.1900"},
        {std::string("Школа {1}"), 'c', 0, "Школа {1}"},
        {std::string("  as is  "), 'x', 3, "  as is  "},
        {int32_t{-7}, 'c', 0, "-7"},
        {0.5L, 'c', 0, "0.5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatReportCell(c.value, c.format, c.decimals), c.text) << c.format << " " << c.text;
    }
}

TEST(ReportCell, TextThatIsNoNumberCannotTakeANumberFormat) {
    // Text that doesn't parse as a number is refused with invalid_argument under each of the three
    // number-format letters.
    for (char format : {'F', 'I', 'D'}) {
        EXPECT_THROW(FormatReportCell(std::string("abc"), format, 3), std::invalid_argument) << format;
    }
}

}  // namespace
