// Reading CSV files of either spreadsheet form: encoding, separator, quoted fields and numbers.
#include "design/csv_reader.h"

#include <algorithm>
#include <array>

#include "base/text_codec.h"
#include "model/atomic_file.h"
#include "model/number_format.h"

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
constexpr std::string_view kNarrowNoBreakSpace = "\xE2\x80\xAF";

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// Whether `bytes` is well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsUtf8(std::string_view bytes) {
    // Each lead byte fixes how many continuation bytes follow and the smallest code point that
    // length may carry. C0, C1 and F5 and above are refused outright because they could only start
    // overlong or out-of-range forms.
    size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        int extra = 0;
        unsigned min = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1, min = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2, min = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3, min = 0x10000;
        } else {
            return false;
        }
        // A sequence cut short by the end of the text is refused. For example, a lone C3 as the
        // last byte gives i + 1 >= size.
        if (i + extra >= bytes.size()) return false;
        // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. For C3 A9 it gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
        unsigned code = c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(bytes[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            code = (code << 6) | (d & 0x3F);
        }
        // Catches overlong forms (E0 80 80 decodes to 0, below 0x800), surrogate halves, and F4 90
        // and above, which exceed U+10FFFF.
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// The refusal for text that is no CSV of a spreadsheet, or empty when the encoding is acceptable.
std::string EncodingRefusal(std::string_view bytes) {
    // The two UTF-16 byte-order marks are checked before the NUL test, since UTF-16 text is full
    // of zero bytes and would otherwise get the less helpful binary message.
    if (StartsWith(bytes, "\xFF\xFE") || StartsWith(bytes, "\xFE\xFF"))
        return "файл записан в кодировке UTF-16 (\"текст Юникод\"); сохраните его в формате CSV";
    if (bytes.find('\0') != std::string_view::npos) return "файл не является текстом CSV (в нем есть двоичные данные)";
    return {};
}

// Splits UTF-8 text into records; `separator` separates fields. Sets `error` for an unclosed quote. Runs of ordinary
// characters are taken at once: a file may be one line of many megabytes.
std::vector<CsvRecord> SplitRecords(std::string_view text, char separator, std::string& error) {
    std::vector<CsvRecord> records;
    CsvRecord record;
    std::string field;
    // `line` counts physical lines as breaks are passed; `record.line` keeps the line where the
    // current record began, for messages.
    int line = 1;
    record.line = 1;
    bool quoted = false;     // inside quotes
    bool wasQuoted = false;  // the field began with a quote
    int quoteLine = 0;
    auto endField = [&] {
        // The check comes before the push, so the error appears on the field that would exceed
        // kMaxCsvFields. The first error is kept and stops the main loop.
        if (record.fields.size() == kMaxCsvFields && error.empty())
            error = "строка " + std::to_string(record.line) + ": в строке больше " + std::to_string(kMaxCsvFields) +
                    " полей";
        record.fields.push_back(std::move(field));
        field.clear();
        wasQuoted = false;
    };
    auto endRecord = [&] {
        endField();
        bool blank = true;
        for (const std::string& f : record.fields) blank = blank && TrimCsvBlanks(f).empty();
        // Blank records, whose fields are all empty after trimming, are dropped and do not count
        // toward kMaxCsvRecords.
        if (!blank && records.size() == kMaxCsvRecords && error.empty())
            error = "строка " + std::to_string(record.line) + ": в файле больше " + std::to_string(kMaxCsvRecords) +
                    " строк; разделите его на части";
        if (!blank) records.push_back(std::move(record));
        record.fields.clear();
        // The caller has already advanced `line` past the break, so the next record starts on the
        // new line.
        record.line = line;
    };
    // A line break at `k`: LF, or CR not followed by LF (CR LF counts once, at its LF).
    auto breaksLine = [&text](size_t k) {
        return text[k] == '\n' || (text[k] == '\r' && (k + 1 >= text.size() || text[k + 1] != '\n'));
    };
    size_t i = 0;
    while (i < text.size() && error.empty()) {
        if (quoted) {
            // The whole quoted run up to the next quote is taken at once. Breaks inside it are
            // still counted so that later line numbers stay right.
            const size_t quote = std::min(text.find('"', i), text.size());
            for (size_t k = i; k < quote; ++k) line += breaksLine(k);
            field.append(text.substr(i, quote - i));
            // No closing quote remains; the loop ends and the unclosed-quote error is raised after
            // it.
            if (quote == text.size()) break;
            // A doubled quote stands for one quote and quoting continues. Any other quote closes
            // the quoted part, and what follows is read as ordinary text of the same field.
            if (quote + 1 < text.size() && text[quote + 1] == '"') {
                field += '"';
                i = quote + 2;
            } else {
                quoted = false;
                i = quote + 1;
            }
            continue;
        }
        const char c = text[i];
        // A quote opens quoting only if the field so far is blanks and has not been quoted yet.
        // The blanks are discarded, so ` "a;b"` reads as a;b.
        if (c == '"' && TrimCsvBlanks(field).empty() && !wasQuoted) {
            field.clear();
            quoted = wasQuoted = true;
            quoteLine = line;
            ++i;
        } else if (c == separator) {
            endField();
            ++i;
        } else if (c == '\r' || c == '\n') {
            // CR LF is consumed as one break, so it adds one line and ends one record.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            ++line;
            endRecord();
            ++i;
        } else {
            // The run stops at a quote so that the quote is looked at again by the branch above.
            // That branch only opens quoting for a blank, unquoted field, so here the quote stays
            // ordinary text.
            size_t end = i + 1;  // a quote here is an ordinary character of the field
            while (end < text.size() && text[end] != separator && text[end] != '"' && text[end] != '\r' &&
                   text[end] != '\n')
                ++end;
            field.append(text.substr(i, end - i));
            i = end;
        }
    }
    if (quoted && error.empty()) error = "строка " + std::to_string(quoteLine) + ": кавычка не закрыта до конца файла";
    // Closes a last record that has no trailing break. Text ending in a break leaves `field` and
    // `record.fields` empty, so no extra record is made.
    if (error.empty() && (!field.empty() || !record.fields.empty())) endRecord();
    // Any error discards every record; callers see only the message.
    if (!error.empty()) return {};
    return records;
}

// The separator occurring most often outside quotes in the first line that holds anything.
char DetectSeparator(std::string_view text) {
    std::array<int, 3> counts{};
    constexpr std::array<char, 3> kCandidates = {';', ',', '\t'};
    // Quotes are toggled so that separators inside quoted text are not counted. Lines holding only
    // spaces are passed over, and the scan stops at the end of the first line with anything else.
    bool quoted = false;
    bool seen = false;
    for (char c : text) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '\n' || c == '\r') {
            if (seen) break;
            continue;
        }
        if (c != ' ') seen = true;
        for (size_t k = 0; k < kCandidates.size(); ++k)
            if (c == kCandidates[k]) ++counts[k];
    }
    size_t best = 0;
    // Only a strictly larger count replaces the current best. Ties, including a line with no
    // candidate at all, therefore go to the earlier of ';', ',' and tab; "a,b;c" gives ','.
    for (size_t k = 1; k < counts.size(); ++k)
        if (counts[k] > counts[best]) best = k;
    return kCandidates[best];
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether a grouping mark (blank, no-break space, apostrophe, grave accent) stands between two digits.
bool HasGroupingMark(std::string_view s) {
    for (std::string_view mark : {std::string_view(" "), kNoBreakSpace, kNarrowNoBreakSpace, std::string_view("'"),
                                  std::string_view("`"), std::string_view("\xE2\x80\x99")}) {
        for (size_t p = s.find(mark); p != std::string_view::npos; p = s.find(mark, p + 1)) {
            const size_t after = p + mark.size();
            // The mark must have a digit on both sides. "1 000" is refused as grouped, while "1 x"
            // or a trailing blank is not.
            if (p > 0 && IsDigit(s[p - 1]) && after < s.size() && IsDigit(s[after])) return true;
        }
    }
    return false;
}

size_t Count(std::string_view s, char c) {
    size_t n = 0;
    for (char x : s) n += x == c;
    return n;
}

}  // namespace

std::string_view TrimCsvBlanks(std::string_view text) {
    bool trimmed = true;
    // The loop repeats until nothing is removed, because blanks of different kinds may alternate
    // at either end.
    while (trimmed && !text.empty()) {
        trimmed = false;
        for (std::string_view blank :
             {std::string_view(" "), std::string_view("\t"), kNoBreakSpace, kNarrowNoBreakSpace}) {
            if (StartsWith(text, blank)) text.remove_prefix(blank.size()), trimmed = true;
            if (text.size() >= blank.size() && text.substr(text.size() - blank.size()) == blank)
                text.remove_suffix(blank.size()), trimmed = true;
        }
    }
    return text;
}

std::string ShortPiece(std::string_view text, size_t limit) {
    // Only the first characters matter: the text may be a whole file of one line.
    constexpr size_t kBytesPerCharacter = 4;
    // Looks at only a bounded head: `limit` characters of up to four bytes each, plus slack for
    // the blanks that trimming may remove.
    const std::string_view head = text.substr(0, (limit + 2) * kBytesPerCharacter + 64);
    std::string oneLine(head);
    for (char& c : oneLine)
        if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    std::string line(TrimCsvBlanks(oneLine));
    // A head that trims to nothing returns empty only if it was the whole text. Otherwise content
    // may lie beyond it, and the ellipsis says so.
    if (line.empty()) return head.size() == text.size() ? line : "…";
    size_t characters = 0, cut = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        // Continuation bytes are skipped, so `cut` lands on the first byte of character number
        // limit + 1 and never splits a character.
        if ((static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) continue;  // inside a character
        if (characters == limit) {
            cut = i;
            break;
        }
        ++characters;
    }
    if (cut == 0 && head.size() == text.size()) return line;
    if (cut == 0) cut = line.size();
    // A cut inside the first `limit` characters keeps one fewer, to make room for the ellipsis.
    size_t keep = cut;
    // Steps back one whole character from the cut. For example, "abcdef" with limit 3 gives cut 3
    // and keep 2, so the result is "ab…", three characters in all.
    do --keep;
    while (keep > 0 && (static_cast<unsigned char>(line[keep]) & 0xC0) == 0x80);
    return line.substr(0, keep) + "…";
}

std::string QuotedPiece(std::string_view text, size_t limit) {
    return "«" + ShortPiece(text, limit) + "»";
}

namespace {

enum class LineText { Ascii, Utf8, Windows1251 };

LineText KindOfLine(std::string_view line) {
    bool ascii = true;
    for (char c : line) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) return LineText::Ascii;
    // Any non-ASCII line that is not well-formed UTF-8 is taken to be Windows-1251.
    return IsUtf8(line) ? LineText::Utf8 : LineText::Windows1251;
}

// The lines of `bytes` as the reader counts them: each ends at LF, at CR LF or at a CR alone.
template <typename Visit>
void ForEachLine(std::string_view bytes, Visit visit) {
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n' && bytes[i] != '\r') continue;
        size_t end = i;
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        // The visitor gets the line without its break and the break itself, so DecodeLines can
        // copy each break back unchanged.
        visit(bytes.substr(start, end - start), bytes.substr(end, i + 1 - end));
        start = i + 1;
    }
    if (start < bytes.size()) visit(bytes.substr(start), std::string_view());
}

// The text of `bytes` in UTF-8: as a whole when one encoding serves every line, otherwise line by line, each in its
// own; sets the dialect's encoding and the lines read in the other one.
std::string DecodeLines(std::string_view bytes, bool utf8Mark, CsvText& result) {
    int utf8Lines = 0, windowsLines = 0;
    ForEachLine(bytes, [&](std::string_view line, std::string_view) {
        const LineText kind = KindOfLine(line);
        utf8Lines += kind == LineText::Utf8;
        windowsLines += kind == LineText::Windows1251;
    });
    if (windowsLines == 0) return std::string(bytes);
    // The majority of non-ASCII lines decides the encoding, with ties going to UTF-8. A UTF-8
    // byte-order mark always forces UTF-8.
    result.dialect.windows1251 = !utf8Mark && windowsLines > utf8Lines;
    if (utf8Lines == 0) return Cp1251ToUtf8(bytes);
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 2);
    int number = 0;
    // Line numbers follow the same break rules as SplitRecords, so the reported lines match those
    // in row messages.
    ForEachLine(bytes, [&](std::string_view line, std::string_view end) {
        ++number;
        const LineText kind = KindOfLine(line);
        if (kind == LineText::Windows1251) {
            text += Cp1251ToUtf8(line);
        } else {
            text += line;
        }
        // Only non-ASCII lines whose encoding differs from the one chosen for the file are listed.
        // ASCII lines read the same in both.
        if (kind != LineText::Ascii && (kind == LineText::Windows1251) != result.dialect.windows1251)
            result.otherEncodingLines.push_back(number);
        text += end;
    });
    return text;
}

}  // namespace

CsvText ParseCsv(std::string_view bytes) {
    CsvText result;
    // Refused encodings stop here, before any decoding or splitting.
    result.error = EncodingRefusal(bytes);
    if (!result.ok()) return result;
    const bool utf8Mark = StartsWith(bytes, kUtf8Bom);
    // The byte-order mark is removed first so that it neither affects the UTF-8 check nor ends up
    // in the first heading.
    if (utf8Mark) bytes.remove_prefix(kUtf8Bom.size());
    const std::string text = IsUtf8(bytes) ? std::string(bytes) : DecodeLines(bytes, utf8Mark, result);
    // The separator is detected on the decoded text, because Windows-1251 bytes could be misread
    // before conversion.
    result.dialect.separator = DetectSeparator(text);
    result.records = SplitRecords(text, result.dialect.separator, result.error);
    // Also covers a file holding only blank lines, since SplitRecords drops those.
    if (result.ok() && result.records.empty()) result.error = "файл пуст";
    return result;
}

CsvText ReadCsvFile(const std::string& path) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
        CsvText result;
        result.error = "не удалось прочитать файл";
        return result;
    }
    return ParseCsv(bytes);
}

CsvNumberProblem ParseCsvNumber(std::string_view text, const CsvDialect& dialect, double& out) {
    // Longer than any number a spreadsheet writes: not looked into (it may be megabytes).
    constexpr size_t kLongestNumber = 64;
    text = TrimCsvBlanks(text);
    // An overlong cell is refused unread; any cell longer than 64 bytes counts as not a number.
    if (text.empty() || text.size() > kLongestNumber) return CsvNumberProblem::NotANumber;
    if (HasGroupingMark(text)) return CsvNumberProblem::Grouped;
    const size_t commas = Count(text, ','), points = Count(text, '.');
    // A comma is accepted only as the single decimal mark of a decimal-comma dialect with no
    // point. "1,5" passes there, but "1.234,5" or "1,5" in a point dialect is treated as grouped.
    if (commas > 0 && (!dialect.decimalComma() || points > 0 || commas > 1)) return CsvNumberProblem::Grouped;
    if (points > 1) return CsvNumberProblem::Grouped;
    std::string plain(text);
    for (char& c : plain)
        if (c == ',') c = '.';
    const size_t e = plain.find_first_of("eE");
    // An e or E after a digit or point marks exponent form. It is refused even when it parses
    // ("1e5"), so the user gets a specific message rather than "not a number".
    if (e != std::string::npos && e > 0 && (IsDigit(plain[e - 1]) || plain[e - 1] == '.')) {
        double ignored = 0;
        if (ParseFloat(plain, ignored)) return CsvNumberProblem::Exponent;
        return CsvNumberProblem::NotANumber;
    }
    double value = 0;
    if (!ParseFloat(plain, value)) return CsvNumberProblem::NotANumber;
    // `out` is written only on success and is left untouched for every problem.
    out = value;
    return CsvNumberProblem::None;
}

std::string CsvNumberProblemText(CsvNumberProblem problem) {
    switch (problem) {
        case CsvNumberProblem::None:
            return {};
        case CsvNumberProblem::NotANumber:
            return "не число";
        case CsvNumberProblem::Grouped:
            return "число с разделителем разрядов (уберите разделители)";
        case CsvNumberProblem::Exponent:
            return "число в экспоненциальной форме (запишите его обычной десятичной дробью)";
    }
    return {};
}

std::string CsvLine(const std::vector<std::string>& fields, const CsvDialect& dialect) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += dialect.separator;
        const std::string& f = fields[i];
        // A field is quoted only when it holds a quote, a line break or the separator. Inner
        // quotes are doubled, so a"b becomes "a""b".
        if (f.find_first_of(std::string("\"\r\n") + dialect.separator) == std::string::npos) {
            line += f;
            continue;
        }
        line += '"';
        for (char c : f) line += c == '"' ? std::string("\"\"") : std::string(1, c);
        line += '"';
    }
    // Every line ends in CR LF, the break spreadsheets write.
    return line + "\r\n";
}

std::string CsvEncode(const std::string& utf8, const CsvDialect& dialect) {
    // Text is converted only for a Windows-1251 dialect; otherwise the UTF-8 text is returned as
    // it is.
    return dialect.windows1251 ? Utf8ToCp1251(utf8) : utf8;
}
