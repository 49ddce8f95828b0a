// Writing table sheets into an .xlsx workbook through libxlsxwriter.
#include "export/xlsx_workbook.h"

#include <locale.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <tuple>

#include "base/text_codec.h"
#include "model/atomic_file.h"
#include "model/number_format.h"
#include "model/temporary_file.h"

namespace fs = std::filesystem;

namespace {

// The heading row is this height times its largest number of lines, so three lines give 45 points.
constexpr double kLineHeightPoints = 15;
constexpr int kMinWidth = 6;   // characters
constexpr int kMaxWidth = 60;  // characters; longer texts are cut off at the column's edge

// The C library formats the numbers of the workbook with printf, which follows the locale: the writing runs in the
// "C" locale so that a locale with a decimal comma cannot spoil them.
class CLocaleForThisThread {
public:
    // `c_` is declared before `previous_`, so it is made first and the switch uses it. If
    // newlocale fails, the thread's locale is left unchanged and the destructor does nothing.
    CLocaleForThisThread() : c_(newlocale(LC_ALL_MASK, "C", nullptr)), previous_(c_ ? uselocale(c_) : nullptr) {}
    ~CLocaleForThisThread() {
        if (!c_) return;
        uselocale(previous_);
        freelocale(c_);
    }
    CLocaleForThisThread(const CLocaleForThisThread&) = delete;
    CLocaleForThisThread& operator=(const CLocaleForThisThread&) = delete;

private:
    locale_t c_;
    locale_t previous_;
};

// For example, (3, true) gives "#,##0.000", (0, false) gives "0", and a negative count of decimals
// gives no decimal part.
std::string NumberFormat(int decimals, bool grouped) {
    std::string format = grouped ? "#,##0" : "0";
    if (decimals > 0) format += "." + std::string(static_cast<size_t>(decimals), '0');
    return format;
}

// The formats of one workbook, made once for each combination.
class Formats {
public:
    explicit Formats(lxw_workbook* book) : book_(book) {}

    // Texts key on -1 and false, so every plain text shares one format, while red and bold split
    // formats further. A red three-decimal number and a black one get two formats, each created
    // once through the workbook and reused.
    lxw_format* cell(const XlsxCell& c) {
        const bool number = c.kind == XlsxCell::Kind::Number;
        const auto key = std::make_tuple(number ? c.decimals : -1, number && c.grouped, c.red, c.bold);
        auto it = cells_.find(key);
        if (it != cells_.end()) return it->second;
        lxw_format* f = workbook_add_format(book_);
        if (number) format_set_num_format(f, NumberFormat(c.decimals, c.grouped).c_str());
        if (c.red) format_set_font_color(f, LXW_COLOR_RED);
        if (c.bold) format_set_bold(f);
        return cells_[key] = f;
    }

    lxw_format* heading() {
        // Made on first use only, so a workbook without heading rows adds no heading format.
        if (!heading_) {
            heading_ = workbook_add_format(book_);
            format_set_bold(heading_);
            format_set_text_wrap(heading_);
            format_set_align(heading_, LXW_ALIGN_VERTICAL_TOP);
            format_set_bottom(heading_, LXW_BORDER_THIN);
        }
        return heading_;
    }

private:
    lxw_workbook* book_;
    std::map<std::tuple<int, bool, bool, bool>, lxw_format*> cells_;
    lxw_format* heading_ = nullptr;
};

// Characters the cell shows, for fitting the column.
int ShownLength(const XlsxCell& c) {
    // A number is measured by its text at the cell's decimals, and an empty cell counts as zero
    // characters.
    switch (c.kind) {
        case XlsxCell::Kind::Number:
            return static_cast<int>(Utf8Length(FormatNumber(c.decimals, 0, c.number)));
        case XlsxCell::Kind::Text:
            return static_cast<int>(Utf8Length(c.text));
        case XlsxCell::Kind::Empty:
            break;
    }
    return 0;
}

// The column count is the largest of the heading count and any row's length. Each width is the
// longest heading line or cell plus 2, clamped to 6..60: 10 characters give 12, an empty column
// gives 6, and 70 characters give 60.
std::vector<int> FittedWidths(const XlsxSheet& sheet) {
    size_t columns = sheet.headings.size();
    for (const auto& row : sheet.rows) columns = std::max(columns, row.size());
    std::vector<int> widths(columns, 0);
    for (size_t c = 0; c < sheet.headings.size(); ++c)
        for (const std::string& line : sheet.headings[c])
            widths[c] = std::max(widths[c], static_cast<int>(Utf8Length(line)));
    for (const auto& row : sheet.rows)
        for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], ShownLength(row[c]));
    for (int& w : widths) w = std::clamp(w + 2, kMinWidth, kMaxWidth);
    return widths;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    // The lines are joined with '\n', which the wrapping heading format shows as separate lines.
    for (size_t i = 0; i < lines.size(); ++i) text += (i > 0 ? "\n" : "") + lines[i];
    return text;
}

void WriteSheet(lxw_workbook* book, Formats& formats, const XlsxSheet& sheet) {
    lxw_worksheet* ws = workbook_add_worksheet(book, sheet.name.c_str());
    if (!ws) return;  // a bad name: workbook_close reports nothing, so the caller checks names
    const std::vector<int> widths = FittedWidths(sheet);
    for (size_t c = 0; c < widths.size(); ++c)
        worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), widths[c], nullptr);
    lxw_row_t row = 0;
    if (!sheet.headings.empty()) {
        size_t lines = 1;
        for (size_t c = 0; c < sheet.headings.size(); ++c) {
            lines = std::max(lines, sheet.headings[c].size());
            worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c), JoinLines(sheet.headings[c]).c_str(),
                                   formats.heading());
        }
        worksheet_set_row(ws, 0, kLineHeightPoints * static_cast<double>(lines), nullptr);
        // Freezes the panes below the heading row and right of the first `frozenColumns` columns.
        worksheet_freeze_panes(ws, 1, static_cast<lxw_col_t>(sheet.frozenColumns));
        const auto lastRow = static_cast<lxw_row_t>(sheet.rows.size());
        // The filter covers the heading and every data row: with 10 rows it spans rows 0..10. It
        // runs across the heading columns only.
        worksheet_autofilter(ws, 0, 0, lastRow, static_cast<lxw_col_t>(sheet.headings.size() - 1));
        // Data then start below the heading; a sheet without headings starts at row 0.
        row = 1;
    }
    for (const auto& cells : sheet.rows) {
        for (size_t c = 0; c < cells.size(); ++c) {
            const XlsxCell& cell = cells[c];
            const auto col = static_cast<lxw_col_t>(c);
            // Empty cells and empty texts are not written, but a note is still attached to such a
            // cell.
            if (cell.kind == XlsxCell::Kind::Number)
                worksheet_write_number(ws, row, col, cell.number, formats.cell(cell));
            else if (cell.kind == XlsxCell::Kind::Text && !cell.text.empty())
                worksheet_write_string(ws, row, col, cell.text.c_str(), formats.cell(cell));
            if (!cell.comment.empty()) worksheet_write_comment(ws, row, col, cell.comment.c_str());
        }
        // The row advances even for an empty row, so blank separator rows such as those in the
        // summary stay blank.
        ++row;
    }
}

bool ValidSheetName(const std::string& name) {
    // Length is counted in UTF-8 characters, not bytes, so a Cyrillic name such as "Потребители"
    // fits within 31.
    return !name.empty() && Utf8Length(name) <= 31 && name.find_first_of("[]:*?/\\") == std::string::npos;
}

}  // namespace

XlsxCell XlsxCell::Number(double value, int decimals, bool grouped) {
    XlsxCell c;
    c.kind = Kind::Number;
    c.number = value;
    c.decimals = decimals;
    c.grouped = grouped;
    return c;
}

XlsxCell XlsxCell::Text(std::string text) {
    XlsxCell c;
    c.kind = Kind::Text;
    c.text = std::move(text);
    return c;
}

std::string WriteXlsxWorkbook(const std::string& path, const std::vector<XlsxSheet>& sheets) {
    // All names are checked before anything is written, because a refused name makes WriteSheet
    // skip its sheet silently.
    const std::string failed = "Не удалось записать файл " + path;
    for (const XlsxSheet& sheet : sheets)
        if (!ValidSheetName(sheet.name)) return failed + ": недопустимое имя листа «" + sheet.name + "»";
    // Made beside `path` and moved over it: a folder that takes no new file is the same failure as an unwritable one.
    const std::string temporary = CreateTemporaryFileBeside(path);
    if (temporary.empty()) return failed;
    // Starts as an allocation failure, so a workbook_new that returns null is reported with that
    // library error.
    lxw_error status = LXW_ERROR_MEMORY_MALLOC_FAILED;
    {
        // The C locale covers workbook_close, where the file is actually written, and is restored
        // before the move.
        CLocaleForThisThread cLocale;
        if (lxw_workbook* book = workbook_new(temporary.c_str())) {
            Formats formats(book);
            for (const XlsxSheet& sheet : sheets) WriteSheet(book, formats, sheet);
            status = workbook_close(book);
        }
    }
    // The file is moved over `path` only after a clean close; otherwise the old file stays
    // untouched.
    const bool placed = status == LXW_NO_ERROR && MoveFileAtomically(temporary, path);
    std::error_code ec;
    // Any error from the remove is ignored.
    fs::remove(temporary, ec);  // gone already when it was moved into place
    // A library failure appends the library's error text; a failed move gives only the plain
    // message.
    if (status != LXW_NO_ERROR) return failed + ": " + lxw_strerror(status);
    return placed ? std::string() : failed;
}
