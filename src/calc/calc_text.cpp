// The calculation text writer: buffered Windows-1251 output with CR LF line ends, and numbered file names.
#include "calc/calc_text.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/cp1251_conversion.h"
#include "base/text_codec.h"
#include "model/number_format.h"

CalcText::~CalcText() {
    close();
}

bool CalcText::open(const std::string& path) {
    close();
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) return false;
    buffer_.reset(new char[kBufferSize]);
    used_ = 0;
    failed_ = false;
    return true;
}

bool CalcText::close() {
    if (file_ == nullptr) return true;
    flush();
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    buffer_.reset();
    return closed && !failed_;
}

void CalcText::flush() {
    if (used_ > 0) writeOut(std::string_view(buffer_.get(), used_));
    used_ = 0;
}

void CalcText::writeOut(std::string_view bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
}

void CalcText::write(std::string_view utf8) {
    if (file_ == nullptr) return;
    if (utf8.size() > kBufferSize - used_) {
        flush();
        if (utf8.size() > kBufferSize) {  // a piece larger than the whole buffer goes out on its own
            writeOut(Utf8ToCp1251(utf8));
            return;
        }
    }
    used_ = ConvertToCp1251(utf8, buffer_.get() + used_) - buffer_.get();
}

void CalcText::writeCp1251(std::string_view bytes) {
    if (file_ == nullptr) return;
    if (bytes.size() > kBufferSize - used_) {
        flush();
        if (bytes.size() > kBufferSize) {  // a piece larger than the whole buffer goes out on its own
            writeOut(bytes);
            return;
        }
    }
    std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
}

void CalcText::writeNumber(int decimals, long double value) {
    if (file_ == nullptr) return;
    if (kBufferSize - used_ < kNumberTextRoom) flush();
    char* const end = FormatNumberTo(buffer_.get() + used_, decimals, value);
    if (end == nullptr) {
        writeCp1251(FormatNumber(decimals, 0, value));  // a number is plain ASCII
        return;
    }
    used_ = end - buffer_.get();
}

void CalcText::endLine() {
    if (file_ == nullptr) return;
    if (kBufferSize - used_ < 2) flush();
    buffer_[used_++] = '\r';
    buffer_[used_++] = '\n';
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
    const std::string suffix = std::string(".").append(TrimBlanks(extension));
    for (unsigned long k = 1;; ++k) {
        const std::filesystem::path candidate =
            std::filesystem::path(tempFolder) / ("_ot" + std::to_string(k) + suffix);
        // A folder that cannot be read ends the search too: creating the file then fails and is reported.
        std::error_code error;
        if (!std::filesystem::exists(candidate, error) || error) return candidate.string();
    }
}
