// UTF-8 text in memory, Windows-1251 bytes in files; character counts and Russian case folding.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// UTF-8 to Windows-1251 bytes, one byte per character. A character Windows-1251 cannot hold becomes "?";
// so does every malformed piece of UTF-8 (each maximal ill-formed subsequence gives one "?").
std::string Utf8ToCp1251(std::string_view utf8);
// The same appended to `out`, for texts written in large amounts.
void AppendUtf8AsCp1251(std::string& out, std::string_view utf8);

// Windows-1251 bytes to UTF-8. Byte 0x98, which the code page leaves undefined, becomes U+FFFD
// (the replacement character), so damaged text stays visible and is written back as "?".
std::string Cp1251ToUtf8(std::string_view bytes);
// The most bytes of UTF-8 one Windows-1251 byte becomes.
constexpr size_t kUtf8BytesPerCp1251Byte = 3;
// The same written at `out`, which has room for kUtf8BytesPerCp1251Byte bytes per byte; returns the end of what was
// written. For texts read in large amounts.
char* Cp1251ToUtf8At(char* out, std::string_view bytes);

// `text` without its leading and trailing bytes with codes up to 32 (blanks and control characters); works on
// UTF-8 and Windows-1251 text alike. The result views `text`. Inline: the file readers trim every cell.
inline std::string_view TrimBlanks(std::string_view text) {
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    // The padding of a fixed-width cell is spaces: eight bytes at a time first, the last byte in memory being the
    // most significant of the word.
    while (std::endian::native == std::endian::little && text.size() >= 8) {
        uint64_t word = 0;
        std::memcpy(&word, text.data() + text.size() - 8, 8);
        const int spaces = std::countl_zero(word ^ 0x2020202020202020u) / 8;
        text.remove_suffix(static_cast<size_t>(spaces));
        if (spaces < 8) break;
    }
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// The number of characters of UTF-8 text; a malformed piece counts as one character.
size_t Utf8Length(std::string_view s);

// The first `n` characters of UTF-8 text (the whole text when it is shorter), never splitting a character. A
// malformed piece counts as one character, as Utf8ToCp1251 makes it one byte.
std::string Utf8Left(std::string_view s, size_t n);
// The same as a view of `s`.
std::string_view Utf8LeftView(std::string_view s, size_t n);

// Upper case for ASCII and Cyrillic letters (а-я, ё and the other Cyrillic letters of Windows-1251);
// everything else, malformed bytes included, is kept as it is.
std::string Utf8ToUpper(std::string_view s);

// Comparison with ASCII and Cyrillic case folded. Order: by character, with Ё right after Е as in the
// Russian alphabet; a shorter text that is a prefix of the other comes first. Returns <0, 0 or >0.
int CompareIgnoreCase(std::string_view a, std::string_view b);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
