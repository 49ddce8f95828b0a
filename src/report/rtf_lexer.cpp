// RTF tokenizer: just enough of the syntax to find groups, control words and text characters.
#include "report/rtf_lexer.h"

#include <algorithm>
#include <cctype>

namespace {

// Letters and digits are tested by explicit ASCII ranges, so the result does not depend on the
// locale.
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// \word[-]N[ ] starting at the backslash; \binN swallows its N data bytes.
RtfToken ReadControlWord(std::string_view rtf, size_t pos) {
    // The token always spans at least the backslash and one letter, so the caller's position
    // always advances.
    RtfToken token;
    token.kind = RtfTokenKind::ControlWord;
    token.begin = pos;
    size_t p = pos + 1;
    while (p < rtf.size() && IsLetter(rtf[p])) token.word += rtf[p++];
    // A minus is taken only when a digit follows it. "\fi-360" gives word "fi" with param -360,
    // while a bare "-" is left as text.
    const bool negative = p + 1 < rtf.size() && rtf[p] == '-' && IsDigit(rtf[p + 1]);
    if (negative) ++p;
    while (p < rtf.size() && IsDigit(rtf[p])) {
        token.hasParam = true;
        // Digits stop accumulating once param reaches 100000000, which keeps it within nine digits
        // and away from overflow. Further digits are still consumed.
        if (token.param < 100000000) token.param = token.param * 10 + (rtf[p] - '0');
        ++p;
    }
    if (negative) token.param = -token.param;
    // One blank that ends a control word belongs to it and is not text.
    if (p < rtf.size() && rtf[p] == ' ') ++p;
    // The data bytes of \binN are swallowed, clamped to the document's end, so binary data is
    // never read as tokens.
    if (token.word == "bin" && token.param > 0) {
        p += std::min(static_cast<size_t>(token.param), rtf.size() - p);
    }
    token.end = p;
    return token;
}

RtfToken ReadBackslash(std::string_view rtf, size_t pos) {
    if (pos + 1 >= rtf.size()) throw RtfSyntaxError("RTF: обратная косая черта в конце документа");
    const char next = rtf[pos + 1];
    if (IsLetter(next)) return ReadControlWord(rtf, pos);
    RtfToken token;
    token.begin = pos;
    if (next == '\'') {
        if (pos + 3 >= rtf.size() || !std::isxdigit(static_cast<unsigned char>(rtf[pos + 2])) ||
            !std::isxdigit(static_cast<unsigned char>(rtf[pos + 3]))) {
            throw RtfSyntaxError("RTF: после \\' нет двух шестнадцатеричных цифр");
        }
        token.kind = RtfTokenKind::HexChar;
        // The two hex digits checked above become the token's byte, e.g. \'e0 gives 0xE0.
        token.symbol = static_cast<char>(std::stoi(std::string(rtf.substr(pos + 2, 2)), nullptr, 16));
        token.end = pos + 4;
        return token;
    }
    token.kind = RtfTokenKind::ControlSymbol;
    token.symbol = next;
    token.end = pos + 2;
    return token;
}

}  // namespace

std::vector<RtfToken> TokenizeRtf(std::string_view rtf) {
    std::vector<RtfToken> tokens;
    size_t pos = 0;
    // Every token ends past its start, so the loop always advances and the spans tile the
    // document.
    while (pos < rtf.size()) {
        const char c = rtf[pos];
        RtfToken token;
        if (c == '\\') {
            token = ReadBackslash(rtf, pos);
        } else {
            // Braces, CR and LF get their own kinds; every other byte, even a non-ASCII one, is a
            // Char.
            token.kind = c == '{'                 ? RtfTokenKind::GroupOpen
                         : c == '}'               ? RtfTokenKind::GroupClose
                         : c == '\r' || c == '\n' ? RtfTokenKind::Newline
                                                  : RtfTokenKind::Char;
            token.symbol = c;
            token.begin = pos;
            token.end = pos + 1;
        }
        pos = token.end;
        tokens.push_back(std::move(token));
    }
    return tokens;
}
