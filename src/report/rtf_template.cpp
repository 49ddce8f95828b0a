// Parsing of report templates: the band blocks, the variable markers inside them and the text around them.
#include "report/rtf_template.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>

#include "base/text_codec.h"
#include "calc/calc_text.h"
#include "report/rtf_lexer.h"

namespace {

// None means the token at that position is no band marker.
enum class MarkerKind { None, Band, EndBand };

struct BandMarker {
    MarkerKind kind = MarkerKind::None;
    std::string name;
    size_t next = 0;  // token after the marker's closing brace
};

// Control words that stand for text or structure: inside a variable marker they mean it is no marker.
const std::set<std::string, std::less<>> kContentWords = {
    "par",       "pard",    "sect",     "sectd",   "page",    "line",   "softline", "column",
    "tab",       "cell",    "nestcell", "row",     "nestrow", "trowd",  "u",        "emdash",
    "endash",    "emspace", "enspace",  "qmspace", "bullet",  "lquote", "rquote",   "ldblquote",
    "rdblquote", "chpgn",   "chdate",   "chtime",  "object",  "pict",   "field",    "shp",
};

// Names start with an ASCII letter or underscore; digits are allowed after the first character.
bool IsNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool IsNameChar(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9');
}

std::string_view TextOf(std::string_view rtf, const RtfToken& t) {
    return rtf.substr(t.begin, t.end - t.begin);
}

// "{\*" opens a destination group, which readers skip when they do not know it.
bool IsDestinationStart(const std::vector<RtfToken>& tokens, size_t i) {
    return tokens[i].kind == RtfTokenKind::GroupOpen && i + 1 < tokens.size() &&
           tokens[i + 1].kind == RtfTokenKind::ControlSymbol && tokens[i + 1].symbol == '*';
}

// Index just after the group that opens at `i` (the end of the tokens when it never closes).
size_t SkipGroup(const std::vector<RtfToken>& tokens, size_t i) {
    // Depth counts from the opening brace, so the group closes when depth returns to 0. Nested
    // groups are skipped with it.
    int depth = 0;
    for (; i < tokens.size(); ++i) {
        if (tokens[i].kind == RtfTokenKind::GroupOpen) ++depth;
        if (tokens[i].kind == RtfTokenKind::GroupClose && --depth == 0) return i + 1;
    }
    return i;
}

// {\*\band NAME} or {\*\endband} at token `i`; kind None for any other token.
BandMarker ReadBandMarker(const std::vector<RtfToken>& tokens, size_t i) {
    BandMarker marker;
    if (!IsDestinationStart(tokens, i) || i + 2 >= tokens.size() || tokens[i + 2].kind != RtfTokenKind::ControlWord) {
        return marker;
    }
    const std::string& word = tokens[i + 2].word;
    if (word != "band" && word != "endband") return marker;
    size_t j = i + 3;
    // Between the word and the closing brace only plain characters and newlines may appear.
    // "{\*\band str1}" gives name "str1", because the blank after \band belongs to the control
    // word.
    for (; j < tokens.size() && tokens[j].kind != RtfTokenKind::GroupClose; ++j) {
        if (tokens[j].kind == RtfTokenKind::Char) {
            marker.name += tokens[j].symbol;
        } else if (tokens[j].kind != RtfTokenKind::Newline) {
            throw RtfTemplateError("Шаблон отчета: в метке \\" + word + " допустимо только имя полосы");
        }
    }
    // Running off the end means the marker's brace never closed.
    if (j == tokens.size()) throw RtfTemplateError("Шаблон отчета: метка \\" + word + " не закрыта");
    marker.name = std::string(TrimBlanks(marker.name));
    if (word == "band" && marker.name.empty()) throw RtfTemplateError("Шаблон отчета: полоса без имени");
    if (word == "endband" && !marker.name.empty()) {
        throw RtfTemplateError("Шаблон отчета: у метки \\endband не бывает имени (" + marker.name + ")");
    }
    marker.kind = word == "band" ? MarkerKind::Band : MarkerKind::EndBand;
    marker.next = j + 1;
    return marker;
}

struct VariableMarker {
    std::string name;
    std::string kept;  // formatting met inside the marker, copied in its place
    size_t next = 0;   // token after the "]"
};

// A variable marker whose "[" is token `i`, passing over the formatting a word processor may put inside it.
std::optional<VariableMarker> MatchVariable(std::string_view rtf, const std::vector<RtfToken>& tokens, size_t i) {
    VariableMarker marker;
    size_t j = i + 1;
    while (j < tokens.size()) {
        const RtfToken& t = tokens[j];
        switch (t.kind) {
            case RtfTokenKind::Char:
                if (t.symbol == ']') {
                    // "[]" is not a marker and stays as text.
                    if (marker.name.empty()) return std::nullopt;
                    marker.next = j + 1;
                    return marker;
                }
                // The first character must start a name: "[2x]" is not a marker, while "[n2]" is.
                if (!(marker.name.empty() ? IsNameStart(t.symbol) : IsNameChar(t.symbol))) return std::nullopt;
                marker.name += t.symbol;
                ++j;
                break;
            case RtfTokenKind::ControlWord:
                // A word that stands for text or structure means the brackets hold real text, not
                // a marker.
                if (kContentWords.contains(t.word)) return std::nullopt;
                // Other control words, such as formatting a word processor put inside the
                // brackets, are kept and re-emitted after the variable's text.
                marker.kept += TextOf(rtf, t);
                ++j;
                break;
            case RtfTokenKind::GroupOpen:
                // Destination groups are kept whole, without looking inside them.
                if (IsDestinationStart(tokens, j)) {
                    const size_t after = SkipGroup(tokens, j);
                    marker.kept += rtf.substr(t.begin, tokens[after - 1].end - t.begin);
                    j = after;
                    break;
                }
                // Plain braces and newlines are kept, so the groups they open and close stay
                // balanced in the output.
                [[fallthrough]];
            case RtfTokenKind::GroupClose:
            case RtfTokenKind::Newline:
                marker.kept += TextOf(rtf, t);
                ++j;
                break;
            // Hex characters and control symbols end the match; the "[" is then plain text.
            default:
                return std::nullopt;
        }
    }
    // Reaching the end without "]" means no marker.
    return std::nullopt;
}

int DepthChange(const RtfToken& t) {
    if (t.kind == RtfTokenKind::GroupOpen) return 1;
    if (t.kind == RtfTokenKind::GroupClose) return -1;
    return 0;
}

// Each piece is literal RTF followed by at most one variable. Literal text joins the last piece
// until that piece has a variable; after that it starts a new piece.
void AppendLiteral(RtfBand& band, std::string_view rtf) {
    if (band.pieces.empty() || !band.pieces.back().variable.empty()) band.pieces.emplace_back();
    band.pieces.back().rtf += rtf;
}

// A variable attaches to the last piece when that piece has none yet, so it follows the literal
// text read before it.
void AppendVariable(RtfBand& band, const std::string& name) {
    if (band.pieces.empty() || !band.pieces.back().variable.empty()) band.pieces.emplace_back();
    band.pieces.back().variable = name;
}

}  // namespace

RtfTemplate RtfTemplate::Parse(std::string_view rtf) {
    std::vector<RtfToken> tokens;
    try {
        // Lexer errors are rethrown as template errors, so callers of Parse and Load catch one
        // type.
        tokens = TokenizeRtf(rtf);
    } catch (const RtfSyntaxError& e) {
        throw RtfTemplateError(std::string("Шаблон отчета: ") + e.what());
    }
    RtfTemplate result;
    // bands_ grows only while no band is open, and band is reset to the new last element right
    // after.
    RtfBand* band = nullptr;  // the block being read
    int depth = 0;
    // Depth at the band's opening marker: a block may open and close its own groups but never
    // close one opened before it.
    int bandDepth = 0;
    auto checkDepth = [&]() {
        if (depth < 0) throw RtfTemplateError("Шаблон отчета: лишняя закрывающая скобка }");
        if (band && depth < bandDepth) {
            throw RtfTemplateError("Шаблон отчета: полоса " + band->name + " закрывает чужую группу");
        }
    };
    size_t i = 0;
    while (i < tokens.size()) {
        const BandMarker marker = ReadBandMarker(tokens, i);
        if (marker.kind == MarkerKind::Band) {
            if (band) throw RtfTemplateError("Шаблон отчета: полоса " + marker.name + " внутри полосы " + band->name);
            if (result.findBand(marker.name)) {
                throw RtfTemplateError("Шаблон отчета: полоса " + marker.name + " описана дважды");
            }
            result.bands_.push_back(RtfBand{marker.name, {}});
            band = &result.bands_.back();
            bandDepth = depth;
            i = marker.next;
            continue;
        }
        if (marker.kind == MarkerKind::EndBand) {
            if (!band) throw RtfTemplateError("Шаблон отчета: метка \\endband без начала полосы");
            if (depth != bandDepth) {
                throw RtfTemplateError("Шаблон отчета: в полосе " + band->name + " не закрыты группы");
            }
            band = nullptr;
            i = marker.next;
            continue;
        }
        const RtfToken& t = tokens[i];
        // Variable markers are recognised only inside bands; elsewhere "[" is copied as text.
        if (band && t.kind == RtfTokenKind::Char && t.symbol == '[') {
            if (auto variable = MatchVariable(rtf, tokens, i)) {
                // Depth is counted over every token of the marker, because its kept braces are
                // re-emitted and still count.
                for (size_t k = i; k < variable->next; ++k) {
                    depth += DepthChange(tokens[k]);
                    checkDepth();
                }
                AppendVariable(*band, variable->name);
                // Kept formatting goes after the variable's text, as the start of the next piece.
                if (!variable->kept.empty()) AppendLiteral(*band, variable->kept);
                i = variable->next;
                continue;
            }
        }
        depth += DepthChange(t);
        checkDepth();
        // Text outside bands goes to the prologue before the first band and to the epilogue after
        // it. Text between two bands therefore ends up in the epilogue.
        if (band) {
            AppendLiteral(*band, TextOf(rtf, t));
        } else {
            (result.bands_.empty() ? result.prologue_ : result.epilogue_) += TextOf(rtf, t);
        }
        ++i;
    }
    // At the end, no band may be left open and every group must be closed.
    if (band) throw RtfTemplateError("Шаблон отчета: полоса " + band->name + " не закончена меткой \\endband");
    if (depth != 0) throw RtfTemplateError("Шаблон отчета: не закрыты группы документа");
    return result;
}

RtfTemplate RtfTemplate::Load(const std::string& path) {
    std::error_code error;
    std::ifstream in;
    // Only a regular file is opened, so a folder or missing path gives the "cannot open" error.
    // Binary mode keeps every byte as written.
    if (std::filesystem::is_regular_file(path, error)) in.open(path, std::ios::binary);
    if (!in.is_open()) throw RtfTemplateError("Не могу открыть шаблон отчета " + path);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reading stops at end of file; only a stream failure, not an empty file, is an error.
    if (in.bad()) throw RtfTemplateError("Не могу прочитать шаблон отчета " + path);
    return Parse(content);
}

// Names are compared ignoring case, so Parse rejects "Str1" after "str1" as a duplicate.
const RtfBand* RtfTemplate::findBand(std::string_view name) const {
    for (const RtfBand& band : bands_) {
        if (EqualsIgnoreCase(band.name, name)) return &band;
    }
    return nullptr;
}
