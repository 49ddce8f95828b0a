// The graph's workbook, written with libxlsxwriter into a temporary file that is moved into place.
#include "profile/profile_workbook.h"

#include <xlsxwriter.h>

#include <array>
#include <filesystem>
#include <system_error>

#include "model/atomic_file.h"
#include "model/temporary_file.h"

namespace fs = std::filesystem;

namespace {

// The sheet's name, also given to the picture as its description.
constexpr const char* kSheetName = "Пьезометр";

struct Column {
    const char* title;
    double width;  // characters
};
// The order is that of the column indices 0 to 8 in WriteTable. The widths are in characters.
constexpr std::array<Column, 9> kColumns{{
    {"Узел", 8},
    {"Расстояние от начала участка (м)", 14},
    {"Отметка земли (м)", 11},
    {"Напор в прямом трубопроводе на входе в узел (м)", 16},
    {"Напор в прямом трубопроводе после узла (м)", 16},
    {"Напор в обратном трубопроводе на входе в узел (м)", 16},
    {"Напор в обратном трубопроводе после узла (м)", 16},
    {"Потребитель", 28},
    {"Высота здания (м)", 10},
}};

// The formats belong to the workbook and live until workbook_close. They must be made from the
// same workbook the sheet is in.
struct Formats {
    explicit Formats(lxw_workbook* book)
        : heading(workbook_add_format(book)), node(workbook_add_format(book)), metres(workbook_add_format(book)) {
        format_set_bold(heading);
        format_set_text_wrap(heading);
        format_set_align(heading, LXW_ALIGN_CENTER);
        format_set_align(heading, LXW_ALIGN_VERTICAL_CENTER);
        // Display formats only: the cells keep the full double. Node numbers show without
        // decimals, metres with three.
        format_set_num_format(node, "0");
        format_set_num_format(metres, "0.000");
    }
    lxw_format* heading;
    lxw_format* node;
    lxw_format* metres;
};

void WriteTable(lxw_worksheet* sheet, const Formats& f, const PiezometricProfile& profile) {
    for (lxw_col_t c = 0; c < kColumns.size(); ++c) {
        worksheet_set_column(sheet, c, c, kColumns[c].width, nullptr);
        worksheet_write_string(sheet, 0, c, kColumns[c].title, f.heading);
    }
    // A tall heading row, so the wrapped, centred titles show on several lines.
    worksheet_set_row(sheet, 0, 62, nullptr);
    // The heading row stays in view while the rows scroll.
    worksheet_freeze_panes(sheet, 1, 0);
    lxw_row_t row = 1;
    for (const ProfilePoint& p : profile.points) {
        worksheet_write_number(sheet, row, 0, p.node, f.node);
        // The distance along the stretch is written even when the graph spaces nodes equally. The
        // plotted x is not written.
        worksheet_write_number(sheet, row, 1, p.distance, f.metres);
        worksheet_write_number(sheet, row, 2, p.terrain, f.metres);
        worksheet_write_number(sheet, row, 3, p.supplyIn, f.metres);
        worksheet_write_number(sheet, row, 4, p.supplyOut, f.metres);
        // Cells not written stay empty. A one-pipe scheme leaves the return columns blank, and a
        // node without a consumer leaves the last two blank.
        if (profile.returnShown) {
            worksheet_write_number(sheet, row, 5, p.returnIn, f.metres);
            worksheet_write_number(sheet, row, 6, p.returnOut, f.metres);
        }
        if (p.hasConsumer) {
            worksheet_write_string(sheet, row, 7, p.consumer.c_str(), nullptr);
            worksheet_write_number(sheet, row, 8, p.buildingHeight, f.metres);
        }
        ++row;
    }
}

std::string WriteWorkbook(const std::string& file, const PiezometricProfile& profile, const std::string& png) {
    lxw_workbook* book = workbook_new(file.c_str());
    // workbook_new gives null when the workbook cannot be set up. Nothing is written then.
    if (book == nullptr) return "не удалось создать книгу";
    lxw_worksheet* sheet = workbook_add_worksheet(book, kSheetName);
    const Formats formats(book);
    WriteTable(sheet, formats, profile);
    if (!png.empty()) {
        lxw_image_options place{};
        place.x_offset = 10;
        place.y_offset = 10;
        place.x_scale = 1;
        place.y_scale = 1;
        place.description = const_cast<char*>(kSheetName);
        const auto* bytes = reinterpret_cast<const unsigned char*>(png.data());
        // The picture's top left corner is in row 0, column 10 (kColumns.size() + 1), so one empty
        // column separates it from the table, offset 10 pixels at full scale.
        if (worksheet_insert_image_buffer_opt(sheet, 0, kColumns.size() + 1, bytes, png.size(), &place) !=
            LXW_NO_ERROR) {
            // The workbook is closed to release it. Its own result is ignored, because the
            // picture's failure is the error reported.
            workbook_close(book);
            return "не удалось поместить рисунок в книгу";
        }
    }
    // The file is only written at close, so write errors appear here rather than at the earlier
    // calls.
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR) return std::string("не удалось записать книгу: ") + lxw_strerror(closed);
    return {};
}

}  // namespace

std::string WriteProfileWorkbook(const std::string& path, const PiezometricProfile& profile, const std::string& png) {
    // `path` is only touched by the move, after the workbook has been written completely. An empty
    // name means no temporary file could be made.
    const std::string temporary = CreateTemporaryFileBeside(path);
    if (temporary.empty()) return "Не удалось создать файл в папке " + fs::path(path).parent_path().string();
    std::string error = WriteWorkbook(temporary, profile, png);
    if (error.empty() && !MoveFileAtomically(temporary, path)) error = "не удалось переименовать временный файл";
    std::error_code ec;
    // Removed in every case. After a successful move nothing is there. After a failure this
    // deletes the partial workbook, and a failed removal is ignored.
    fs::remove(temporary, ec);  // gone already when it was moved into place
    // Inner error texts are wrapped with the target path. Success is the empty string.
    return error.empty() ? std::string() : "Книга " + path + " не записана: " + error;
}
