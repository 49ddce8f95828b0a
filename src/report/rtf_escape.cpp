// Escaping of cell texts for RTF: braces, backslashes, control characters and non-ASCII characters.
#include "report/rtf_escape.h"

#include <cstdint>
#include <cstdio>

#include "base/text_codec.h"

namespace {

// Length of the UTF-8 sequence a lead byte starts, 0 for a byte that cannot start one.
int SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Decodes one character at `pos`; returns false (and consumes one byte) for malformed UTF-8.
bool DecodeChar(std::string_view s, size_t& pos, uint32_t& codePoint) {
    const auto lead = static_cast<unsigned char>(s[pos]);
    const int length = SequenceLength(lead);
    if (length == 0 || pos + length > s.size()) {
        ++pos;
        return false;
    }
    codePoint = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(s[pos + k]);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return false;
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    const bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (overlong || surrogate || codePoint > 0x10FFFF) {
        ++pos;
        return false;
    }
    pos += length;
    return true;
}

void AppendHex(std::string& out, unsigned char byte) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\'%02x", byte);
    out += buffer;
}

// \uN takes a signed 16-bit N; characters beyond the basic plane go as a surrogate pair.
void AppendUnicode(std::string& out, uint32_t codePoint) {
    auto appendUnit = [&out](uint32_t unit) {
        out += "\\u" + std::to_string(static_cast<int16_t>(static_cast<uint16_t>(unit))) + "?";
    };
    if (codePoint < 0x10000) {
        appendUnit(codePoint);
        return;
    }
    codePoint -= 0x10000;
    appendUnit(0xD800 + (codePoint >> 10));
    appendUnit(0xDC00 + (codePoint & 0x3FF));
}

void AppendNonAscii(std::string& out, std::string_view utf8Char, uint32_t codePoint) {
    const std::string cp1251 = Utf8ToCp1251(utf8Char);
    if (cp1251.size() == 1 && cp1251[0] != '?') {
        AppendHex(out, static_cast<unsigned char>(cp1251[0]));
    } else {
        AppendUnicode(out, codePoint);
    }
}

}  // namespace

std::string RtfEscape(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() + utf8.size() / 2);
    size_t pos = 0;
    while (pos < utf8.size()) {
        const size_t start = pos;
        uint32_t codePoint = 0;
        if (!DecodeChar(utf8, pos, codePoint)) {
            out += '?';
            continue;
        }
        if (codePoint >= 0x80) {
            AppendNonAscii(out, utf8.substr(start, pos - start), codePoint);
        } else if (codePoint == '\\' || codePoint == '{' || codePoint == '}') {
            out += '\\';
            out += static_cast<char>(codePoint);
        } else if (codePoint == '\t') {
            out += "\\tab ";
        } else if (codePoint == '\n') {
            out += "\\line ";
        } else if (codePoint >= 0x20 && codePoint != 0x7F) {
            out += static_cast<char>(codePoint);
        }
    }
    return out;
}
