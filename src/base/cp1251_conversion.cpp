// UTF-8 to Windows-1251 straight into a buffer: tables for the common characters, 16-byte vector steps over
// ASCII and Russian letters, the general converter for the rest.
#include "base/cp1251_conversion.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/text_codec.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define MORVIKA_CP1251_SSSE3 1
#include <immintrin.h>
#endif

namespace {

// Windows-1251 bytes of the UTF-8 characters converted without the general converter: every two-byte
// character (the Cyrillic letters among them) and every three-byte one led by 0xE2 (the typographic signs,
// "№" among them). Filled from the general converter, so the two cannot disagree.
struct Cp1251Tables {
    std::array<char, 32 * 64> twoByte{};      // by the lead's low 5 bits and the continuation's low 6 bits
    std::array<char, 64 * 64> threeByteE2{};  // by the low 6 bits of both continuations
};

Cp1251Tables BuildConversionTables() {
    Cp1251Tables t;
    for (int lead = 0xC2; lead <= 0xDF; ++lead) {
        for (int next = 0x80; next <= 0xBF; ++next) {
            const char utf8[] = {static_cast<char>(lead), static_cast<char>(next)};
            t.twoByte[(lead & 0x1F) << 6 | (next & 0x3F)] = Utf8ToCp1251(std::string_view(utf8, 2))[0];
        }
    }
    for (int second = 0x80; second <= 0xBF; ++second) {
        for (int third = 0x80; third <= 0xBF; ++third) {
            const char utf8[] = {'\xE2', static_cast<char>(second), static_cast<char>(third)};
            t.threeByteE2[(second & 0x3F) << 6 | (third & 0x3F)] = Utf8ToCp1251(std::string_view(utf8, 3))[0];
        }
    }
    return t;
}

const Cp1251Tables& ConversionTables() {
    static const Cp1251Tables tables = BuildConversionTables();
    return tables;
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Where a conversion step stopped reading and writing.
struct Progress {
    const unsigned char* in;
    char* out;
};

// Converts the character at `in` (before `end`) that is neither ASCII nor one of the letters А..я. Malformed
// UTF-8, up to the next ASCII byte, goes through the general converter, which decides how many "?" it makes.
Progress ConvertOtherCharacter(const unsigned char* in, const unsigned char* end, char* out) {
    const Cp1251Tables& tables = ConversionTables();
    const unsigned lead = in[0];
    if (lead >= 0xC2 && lead <= 0xDF && end - in >= 2 && IsContinuation(in[1])) {
        *out = tables.twoByte[(lead & 0x1F) << 6 | (in[1] & 0x3F)];
        return {in + 2, out + 1};
    }
    if (lead == 0xE2 && end - in >= 3 && IsContinuation(in[1]) && IsContinuation(in[2])) {
        *out = tables.threeByteE2[(in[1] & 0x3F) << 6 | (in[2] & 0x3F)];
        return {in + 3, out + 1};
    }
    const unsigned char* stop = in + 1;
    while (stop < end && *stop >= 0x80) ++stop;
    const std::string piece = Utf8ToCp1251(std::string_view(reinterpret_cast<const char*>(in), stop - in));
    return {stop, std::copy(piece.begin(), piece.end(), out)};
}

// Converts the character at `in` (before `end`): ASCII and the letters А..я, nearly all of the text, here.
inline Progress ConvertCharacter(const unsigned char* in, const unsigned char* end, char* out) {
    const unsigned lead = in[0];
    if (lead < 0x80) {
        *out = static_cast<char>(lead);
        return {in + 1, out + 1};
    }
    if (end - in >= 2) {
        const unsigned next = in[1];
        if (lead == 0xD0 && next >= 0x90 && next <= 0xBF) {  // А..п, U+0410..U+043F
            *out = static_cast<char>(next + 0x30);
            return {in + 2, out + 1};
        }
        if (lead == 0xD1 && next >= 0x80 && next <= 0x8F) {  // р..я, U+0440..U+044F
            *out = static_cast<char>(next + 0x70);
            return {in + 2, out + 1};
        }
    }
    return ConvertOtherCharacter(in, end, out);
}

// Copies the `count` bytes at `in` (4 to 16 of them) when all are ASCII, by two overlapping loads and stores of
// 8 or 4 bytes; false, writing nothing, when any is not. Short pieces such as numbers go out without a byte loop.
inline bool CopyShortAscii(const unsigned char* in, size_t count, char* out) {
    if (count >= 8) {
        uint64_t head, tail;
        std::memcpy(&head, in, 8);
        std::memcpy(&tail, in + count - 8, 8);
        if (((head | tail) & 0x8080808080808080ULL) != 0) return false;
        std::memcpy(out, &head, 8);
        std::memcpy(out + count - 8, &tail, 8);
        return true;
    }
    uint32_t head, tail;
    std::memcpy(&head, in, 4);
    std::memcpy(&tail, in + count - 4, 4);
    if (((head | tail) & 0x80808080U) != 0) return false;
    std::memcpy(out, &head, 4);
    std::memcpy(out + count - 4, &tail, 4);
    return true;
}

}  // namespace

char* ConvertToCp1251Plain(std::string_view utf8, char* out) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const unsigned char* const end = p + utf8.size();
    while (p < end) {
        while (end - p >= 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            if ((word & 0x8080808080808080ULL) != 0) break;
            std::memcpy(out, &word, 8);
            out += 8;
            p += 8;
        }
        if (p == end) break;
        const Progress next = ConvertCharacter(p, end, out);
        p = next.in;
        out = next.out;
    }
    return out;
}

#ifdef MORVIKA_CP1251_SSSE3
namespace {

// For every 8-bit mask: the positions of its set bits packed to the front (byte shuffle indices), and how many.
struct PackEntry {
    uint64_t indices = 0;
    uint64_t count = 0;
};

constexpr std::array<PackEntry, 256> kPackTable = [] {
    std::array<PackEntry, 256> table{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        for (unsigned bit = 0; bit < 8; ++bit) {
            if ((mask >> bit & 1) == 0) continue;
            table[mask].indices |= uint64_t{bit} << (8 * table[mask].count);
            ++table[mask].count;
        }
    }
    return table;
}();

// Converts the 16 bytes at `in` when they hold only ASCII and the letters А..я (two bytes each: 0xD0 0x90..0xBF
// or 0xD1 0x80..0x8F); a letter cut by the end of the 16 bytes is left for the next call. Returns where reading
// and writing stopped: 15 or 16 bytes read, at most 16 written; nothing read or written for any other content.
__attribute__((target("ssse3"))) inline Progress ConvertChunk(const unsigned char* in, char* out) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(bytes));
    if (high == 0) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
        return {in + 16, out + 16};
    }
    const __m128i leadD0 = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(0xD0)));
    const __m128i leadD1 = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(0xD1)));
    const __m128i continuation = _mm_cmplt_epi8(bytes, _mm_set1_epi8(static_cast<char>(0xC0)));  // 0x80..0xBF
    const unsigned leads = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(leadD0, leadD1)));
    const unsigned continuations = static_cast<unsigned>(_mm_movemask_epi8(continuation));
    // Every high byte is a lead or a continuation, and continuations are exactly the bytes after leads.
    if ((leads | continuations) != high || continuations != ((leads << 1) & 0xFFFF)) return {in, out};
    // After 0xD0 the letter is the continuation + 0x30, after 0xD1 + 0x70 (mod 256); exactly the letters А..я
    // land on 0xC0..0xFF.
    const __m128i afterD0 = _mm_slli_si128(leadD0, 1);
    const __m128i offset =
        _mm_or_si128(_mm_and_si128(afterD0, _mm_set1_epi8(0x30)), _mm_andnot_si128(afterD0, _mm_set1_epi8(0x70)));
    const __m128i letters = _mm_add_epi8(bytes, offset);
    const __m128i upperHalf = _mm_cmpeq_epi8(_mm_max_epu8(letters, _mm_set1_epi8(static_cast<char>(0xC0))), letters);
    if ((static_cast<unsigned>(_mm_movemask_epi8(upperHalf)) & continuations) != continuations) return {in, out};
    // Letters in place of their continuations, then the leads squeezed out, eight bytes at a time.
    const __m128i converted = _mm_or_si128(_mm_and_si128(continuation, letters), _mm_andnot_si128(continuation, bytes));
    const unsigned keep = ~leads & 0xFFFF;
    const PackEntry& low = kPackTable[keep & 0xFF];
    const PackEntry& upper = kPackTable[keep >> 8];
    const __m128i indices = _mm_set_epi64x(static_cast<long long>(upper.indices + 0x0808080808080808ULL),
                                           static_cast<long long>(low.indices));
    const __m128i packed = _mm_shuffle_epi8(converted, indices);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), packed);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + low.count), _mm_srli_si128(packed, 8));
    return {in + ((leads & 0x8000) != 0 ? 15 : 16), out + low.count + upper.count};
}

// ConvertToCp1251Plain with 16-byte steps over ASCII and А..я; whatever else comes is converted character by
// character for the next 16 bytes.
__attribute__((target("ssse3"))) char* ConvertSsse3(std::string_view utf8, char* out) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const unsigned char* const end = p + utf8.size();
    while (p < end) {
        while (end - p >= 16) {
            const Progress next = ConvertChunk(p, out);
            if (next.in == p) break;
            p = next.in;
            out = next.out;
        }
        const size_t left = static_cast<size_t>(end - p);
        if (left >= 4 && left < 16 && CopyShortAscii(p, left, out)) return out + left;
        const unsigned char* const stop = left > 16 ? p + 16 : end;
        while (p < stop) {
            const Progress next = ConvertCharacter(p, end, out);
            p = next.in;
            out = next.out;
        }
    }
    return out;
}

// Set when the program is loaded; a conversion run before that (from another static initializer) finds it false
// and takes the plain path, with the same result.
const bool kHasSsse3 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3") != 0;
}();

}  // namespace
#endif

char* ConvertToCp1251(std::string_view utf8, char* out) {
#ifdef MORVIKA_CP1251_SSSE3
    if (kHasSsse3) return ConvertSsse3(utf8, out);
#endif
    return ConvertToCp1251Plain(utf8, out);
}
