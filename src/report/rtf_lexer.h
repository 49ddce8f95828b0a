// Splitting an RTF document into tokens (groups, control words and symbols, characters) with their positions.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class RtfSyntaxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class RtfTokenKind {
    GroupOpen,      // {
    GroupClose,     // }
    ControlWord,    // \word or \wordN, with the blank that ends it (and the data of \binN)
    ControlSymbol,  // \ and one character that is not a letter: \* \~ \{ \} \\ ...
    HexChar,        // \'xx, a character given by its code
    Char,           // one byte of plain text
    Newline,        // CR or LF, which RTF ignores
};

struct RtfToken {
    RtfTokenKind kind = RtfTokenKind::Char;
    size_t begin = 0;  // byte span in the document
    size_t end = 0;
    std::string word;  // control word name (without the backslash)
    bool hasParam = false;
    long param = 0;
    char symbol = 0;  // the character of a ControlSymbol or a Char
};

// Tokens of the whole document in order; together their spans cover it without gaps.
// Throws RtfSyntaxError for a lone backslash at the end or a \' without two hex digits.
std::vector<RtfToken> TokenizeRtf(std::string_view rtf);
