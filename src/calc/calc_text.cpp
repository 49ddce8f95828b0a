// The calculation text writer: buffered Windows-1251 output with CR LF line ends, and numbered file names.
#include "calc/calc_text.h"

#include <filesystem>
#include <system_error>

#include "model/text_codec.h"

namespace {
// The text runs to many megabytes on a large network: collect this much before each write to the file.
constexpr size_t kFlushSize = 1 << 20;

bool IsAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}
}  // namespace

CalcText::~CalcText() {
    close();
}

bool CalcText::open(const std::string& path) {
    close();
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) return false;
    buffer_.clear();
    buffer_.reserve(kFlushSize + 4096);
    return true;
}

void CalcText::close() {
    if (file_ == nullptr) return;
    flush();
    std::fclose(file_);  // a failure to close is ignored
    file_ = nullptr;
    buffer_.clear();
    buffer_.shrink_to_fit();
}

void CalcText::flush() {
    if (!buffer_.empty()) std::fwrite(buffer_.data(), 1, buffer_.size(), file_);  // write errors are ignored
    buffer_.clear();
}

void CalcText::write(std::string_view utf8) {
    if (file_ == nullptr) return;
    if (IsAscii(utf8)) {
        buffer_.append(utf8);
    } else {
        buffer_.append(Utf8ToCp1251(utf8));
    }
    if (buffer_.size() >= kFlushSize) flush();
}

void CalcText::endLine() {
    write("\r\n");
}

void CalcText::CalcTextLine(std::string_view first, std::string_view second) {
    write(first);
    endLine();
    if (!second.empty()) {
        write(second);
        endLine();
    }
}

void CalcText::CalcTextPart(std::string_view first, std::string_view second) {
    write(first);
    if (!second.empty()) {
        write(second);
        endLine();
    }
}

std::string TempFileName(const std::string& tempFolder, const std::string& extension) {
    const std::string suffix = "." + TrimBlanks(extension);
    for (unsigned long k = 1;; ++k) {
        const std::filesystem::path candidate =
            std::filesystem::path(tempFolder) / ("_ot" + std::to_string(k) + suffix);
        // A folder that cannot be read ends the search too: creating the file then fails and is reported.
        std::error_code error;
        if (!std::filesystem::exists(candidate, error) || error) return candidate.string();
    }
}

std::string TrimBlanks(std::string_view text) {
    auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return std::string(text);
}
