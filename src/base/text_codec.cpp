// Windows-1251 <-> UTF-8 conversion with the program's own table, UTF-8 character counting and case folding.
#include "base/text_codec.h"

#include <array>
#include <cstdint>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Unicode characters of the bytes 0x80-0xFF of Windows-1251; 0x98, undefined in the code page, reads as U+FFFD.
constexpr std::array<char32_t, 128> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // 0xB8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // 0xC0: А..З
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // 0xC8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // 0xD0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // 0xD8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // 0xE0: а..з
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // 0xE8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // 0xF0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // 0xF8
};

// One step through UTF-8 text: a character, or a maximal ill-formed piece (`valid` false, at least one byte).
struct Utf8Step {
    char32_t code = kReplacement;
    size_t length = 1;
    bool valid = false;
};

bool InRange(unsigned char byte, unsigned char low, unsigned char high) {
    return byte >= low && byte <= high;
}

// Decodes the character at `pos` by the well-formed byte sequences of UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
Utf8Step DecodeAt(std::string_view s, size_t pos) {
    const unsigned char lead = static_cast<unsigned char>(s[pos]);
    if (lead < 0x80) return {lead, 1, true};
    size_t need = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    char32_t code = 0;
    if (InRange(lead, 0xC2, 0xDF)) {
        need = 1, code = lead & 0x1F;
    } else if (InRange(lead, 0xE0, 0xEF)) {
        need = 2, code = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (InRange(lead, 0xF0, 0xF4)) {
        need = 3, code = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {};
    }
    size_t length = 1;
    for (size_t i = 0; i < need; ++i, ++length) {
        if (pos + length >= s.size()) return {kReplacement, length, false};
        const unsigned char next = static_cast<unsigned char>(s[pos + length]);
        if (i == 0 ? !InRange(next, low, high) : !InRange(next, 0x80, 0xBF)) return {kReplacement, length, false};
        code = (code << 6) | (next & 0x3F);
    }
    return {code, length, true};
}

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// The Windows-1251 byte of a character, or '?' when the code page has none.
char ToCp1251(char32_t code) {
    if (code < 0x80) return static_cast<char>(code);
    if (code >= 0x0410 && code <= 0x044F) return static_cast<char>(0xC0 + (code - 0x0410));
    if (code == kReplacement) return '?';
    for (size_t i = 0; i < kCp1251High.size(); ++i) {
        if (kCp1251High[i] == code) return static_cast<char>(0x80 + i);
    }
    return '?';
}

// Upper-case partner of an ASCII or Cyrillic lower-case letter; other characters unchanged.
char32_t ToUpper(char32_t code) {
    if (code >= 'a' && code <= 'z') return code - ('a' - 'A');
    if (code >= 0x0430 && code <= 0x044F) return code - 0x20;  // а..я
    if (code >= 0x0450 && code <= 0x045F) return code - 0x50;  // ѐ..џ, ё among them
    if (code == 0x0491) return 0x0490;                         // ґ
    return code;
}

// Sort weight of a character with case folded: Ё sits between Е and Ж. Malformed bytes sort after all
// characters, each by its own value, so different damaged texts never compare equal.
uint64_t FoldedWeight(const Utf8Step& step, unsigned char firstByte) {
    if (!step.valid) return (0x110000ULL + firstByte) * 2;
    const char32_t upper = ToUpper(step.code);
    if (upper == 0x0401) return 0x0415ULL * 2 + 1;
    return static_cast<uint64_t>(upper) * 2;
}

}  // namespace

std::string Utf8ToCp1251(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    AppendUtf8AsCp1251(out, utf8);
    return out;
}

void AppendUtf8AsCp1251(std::string& out, std::string_view utf8) {
    for (size_t pos = 0; pos < utf8.size();) {
        const Utf8Step step = DecodeAt(utf8, pos);
        out.push_back(step.valid ? ToCp1251(step.code) : '?');
        pos += step.length;
    }
}

std::string Cp1251ToUtf8(std::string_view bytes) {
    std::string out(bytes.size() * kUtf8BytesPerCp1251Byte, '\0');
    out.resize(static_cast<size_t>(Cp1251ToUtf8At(out.data(), bytes) - out.data()));
    return out;
}

char* Cp1251ToUtf8At(char* out, std::string_view bytes) {
    for (char c : bytes) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            *out++ = c;
            continue;
        }
        const char32_t code = kCp1251High[byte - 0x80];  // below U+10000: two or three bytes
        if (code < 0x800) {
            *out++ = static_cast<char>(0xC0 | (code >> 6));
        } else {
            *out++ = static_cast<char>(0xE0 | (code >> 12));
            *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        }
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

size_t Utf8Length(std::string_view s) {
    size_t count = 0;
    for (size_t pos = 0; pos < s.size(); pos += DecodeAt(s, pos).length) ++count;
    return count;
}

std::string Utf8Left(std::string_view s, size_t n) {
    return std::string(Utf8LeftView(s, n));
}

std::string_view Utf8LeftView(std::string_view s, size_t n) {
    size_t pos = 0;
    for (size_t count = 0; count < n && pos < s.size(); ++count) pos += DecodeAt(s, pos).length;
    return s.substr(0, pos);
}

std::string Utf8ToUpper(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t pos = 0; pos < s.size();) {
        const Utf8Step step = DecodeAt(s, pos);
        if (step.valid) {
            AppendUtf8(out, ToUpper(step.code));
        } else {
            out.append(s.substr(pos, step.length));
        }
        pos += step.length;
    }
    return out;
}

int CompareIgnoreCase(std::string_view a, std::string_view b) {
    size_t posA = 0, posB = 0;
    while (posA < a.size() && posB < b.size()) {
        const Utf8Step stepA = DecodeAt(a, posA);
        const Utf8Step stepB = DecodeAt(b, posB);
        const uint64_t weightA = FoldedWeight(stepA, static_cast<unsigned char>(a[posA]));
        const uint64_t weightB = FoldedWeight(stepB, static_cast<unsigned char>(b[posB]));
        if (weightA != weightB) return weightA < weightB ? -1 : 1;
        if (!stepA.valid && !stepB.valid) {
            const int bytes = a.substr(posA, stepA.length).compare(b.substr(posB, stepB.length));
            if (bytes != 0) return bytes < 0 ? -1 : 1;
        }
        posA += stepA.length;
        posB += stepB.length;
    }
    if (posA < a.size()) return 1;
    if (posB < b.size()) return -1;
    return 0;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return CompareIgnoreCase(a, b) == 0;
}
