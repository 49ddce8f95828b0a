// The workbook writer: the decimal point under a locale with a decimal comma, refusals that keep an old file.
#include "export/xlsx_workbook.h"

#include <gtest/gtest.h>
#include <locale.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "../calc/scheme_fixture.h"
#include "xlsx_contents.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// A locale whose decimal point is a comma, made for the test with localedef; nullptr when that cannot be done.
locale_t CommaLocale(const ScratchFolder& folder) {
    const std::string source = folder.file("comma.src");
    std::FILE* f = std::fopen(source.c_str(), "w");
    if (!f) return nullptr;
    std::fputs(
        "LC_CTYPE\ncopy \"POSIX\"\nEND LC_CTYPE\nLC_NUMERIC\ndecimal_point \",\"\nthousands_sep \"\"\n"
        "grouping -1\nEND LC_NUMERIC\n",
        f);
    std::fclose(f);
    const std::string command = "localedef -c -i '" + source + "' '" + folder.file("comma") + "' >/dev/null 2>&1";
    [[maybe_unused]] const int ignored = std::system(command.c_str());  // warns (and exits 1) for missing categories
    ::setenv("LOCPATH", folder.path().c_str(), 1);
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler glibcKeepsTheLocalePathItRead;
#endif
    locale_t comma = newlocale(LC_ALL_MASK, "comma", nullptr);
    ::unsetenv("LOCPATH");
    return comma;
}

TEST(XlsxWorkbook, NumbersKeepTheDecimalPointUnderACommaLocale) {
    ScratchFolder folder;
    locale_t comma = CommaLocale(folder);
    if (!comma) GTEST_SKIP() << "localedef cannot make a locale here";
    XlsxSheet sheet{"Лист", {{"x"}}, 0, {{XlsxCell::Number(1.5, 3)}}};
    const locale_t previous = uselocale(comma);
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    const std::string error = WriteXlsxWorkbook(folder.file("a.xlsx"), {sheet});
    uselocale(previous);
    freelocale(comma);
    ASSERT_STREQ(probe, "1,5");  // the locale is in force: without care the workbook would say 1,5
    ASSERT_EQ(error, "");
    EXPECT_EQ(XlsxContents(folder.file("a.xlsx")).cell(1, "A2").value, "1.5");
}

TEST(XlsxWorkbook, FailuresNameTheFileAndKeepAnOldOne) {
    ScratchFolder folder;
    const XlsxSheet sheet{"Лист", {}, 0, {{XlsxCell::Text("a")}}};
    EXPECT_EQ(WriteXlsxWorkbook(folder.file("no/such/a.xlsx"), {sheet}),
              "Не удалось записать файл " + folder.file("no/such/a.xlsx"));
    const std::string old = folder.file("old.xlsx");
    {
        std::FILE* f = std::fopen(old.c_str(), "w");
        std::fputs("old", f);
        std::fclose(f);
    }
    const XlsxSheet badName{"Лист?", {}, 0, {}};
    EXPECT_EQ(WriteXlsxWorkbook(old, {badName}),
              "Не удалось записать файл " + old + ": недопустимое имя листа «Лист?»");
    EXPECT_EQ(ReadBytes(old), "old");
}

// Made under a temporary name beside it, the workbook still gets the permissions of any new file, and nothing else
// is left in its folder.
TEST(XlsxWorkbook, NewWorkbookHasThePermissionsOfANewFile) {
    ScratchFolder folder;
    const XlsxSheet sheet{"Лист", {}, 0, {{XlsxCell::Text("a")}}};
    const mode_t previous = ::umask(022);
    const std::string error = WriteXlsxWorkbook(folder.file("a.xlsx"), {sheet});
    ::umask(previous);
    ASSERT_EQ(error, "");
    EXPECT_EQ(std::filesystem::status(folder.file("a.xlsx")).permissions(), std::filesystem::perms(0644));
    EXPECT_EQ(folder.fileCount(), 1u);
}

}  // namespace
