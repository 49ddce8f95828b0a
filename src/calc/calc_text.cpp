// The calculation text writer: buffered Windows-1251 output with CR LF line ends, and numbered file names.
#include "calc/calc_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "model/text_codec.h"

namespace {

// Converts `utf8` to Windows-1251 at `out`, which has room for utf8.size() bytes (a character never takes more
// bytes in Windows-1251 than in UTF-8); returns the end of what was written. ASCII and the letters А..я, which
// make up nearly all of the text, are converted here; any other piece, up to the next ASCII byte, goes through
// the general converter.
char* ConvertToCp1251(std::string_view utf8, char* out) {
    const size_t n = utf8.size();
    size_t i = 0;
    while (i < n) {
        // Eight ASCII bytes at a time while no byte has its high bit set.
        while (i + 8 <= n) {
            uint64_t word;
            std::memcpy(&word, utf8.data() + i, 8);
            if ((word & 0x8080808080808080ULL) != 0) break;
            std::memcpy(out, &word, 8);
            out += 8;
            i += 8;
        }
        if (i >= n) break;
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            *out++ = static_cast<char>(lead);
            ++i;
            continue;
        }
        const unsigned char next = i + 1 < n ? static_cast<unsigned char>(utf8[i + 1]) : 0;
        if (lead == 0xD0 && next >= 0x90 && next <= 0xBF) {  // А..п, U+0410..U+043F
            *out++ = static_cast<char>(0xC0 + (next - 0x90));
            i += 2;
        } else if (lead == 0xD1 && next >= 0x80 && next <= 0x8F) {  // р..я, U+0440..U+044F
            *out++ = static_cast<char>(0xF0 + (next - 0x80));
            i += 2;
        } else {
            size_t end = i + 1;
            while (end < n && static_cast<unsigned char>(utf8[end]) >= 0x80) ++end;
            const std::string piece = Utf8ToCp1251(utf8.substr(i, end - i));
            out = std::copy(piece.begin(), piece.end(), out);
            i = end;
        }
    }
    return out;
}
}  // namespace

CalcText::~CalcText() {
    close();
}

bool CalcText::open(const std::string& path) {
    close();
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) return false;
    buffer_.reset(new char[kBufferSize]);
    used_ = 0;
    return true;
}

void CalcText::close() {
    if (file_ == nullptr) return;
    flush();
    std::fclose(file_);  // a failure to close is ignored
    file_ = nullptr;
    buffer_.reset();
}

void CalcText::flush() {
    if (used_ > 0) std::fwrite(buffer_.get(), 1, used_, file_);  // write errors are ignored
    used_ = 0;
}

void CalcText::write(std::string_view utf8) {
    if (file_ == nullptr) return;
    if (utf8.size() > kBufferSize - used_) {
        flush();
        if (utf8.size() > kBufferSize) {  // a piece larger than the whole buffer goes out on its own
            const std::string bytes = Utf8ToCp1251(utf8);
            std::fwrite(bytes.data(), 1, bytes.size(), file_);
            return;
        }
    }
    used_ = ConvertToCp1251(utf8, buffer_.get() + used_) - buffer_.get();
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
