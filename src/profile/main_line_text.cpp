// Main-line texts: the shortening of long lines, their length for row sizing and their breaking into text lines.
#include "profile/main_line_text.h"

#include <algorithm>

namespace {

constexpr int kShownAtStart = 51;  // nodes 0 .. 50
constexpr int kShownAtEnd = 49;    // the nodes after length - 50
constexpr const char* kHiddenNodesMark = "...-";
constexpr int kHiddenNodesCount = 3;      // what the mark adds to the length that sizes a row
constexpr int kMostLoadedMarkCount = 33;  // the characters of kMostLoadedMark

// One piece of a line's text: a node number with its "-", or the mark of the hidden nodes.
struct Piece {
    std::string text;
    int counted;
};

std::vector<Piece> PiecesOf(const MainLine& line) {
    const int length = static_cast<int>(line.size());
    const bool shortened = length > kLongestWholeMainLine;
    std::vector<Piece> pieces;
    pieces.reserve(std::min(length, kLongestWholeMainLine) + 1);
    for (int i = 0; i < length; ++i) {
        if (shortened && i == kShownAtStart) {
            pieces.push_back({kHiddenNodesMark, kHiddenNodesCount});
            i = length - kShownAtEnd - 1;
            continue;
        }
        std::string text = std::to_string(line[i]) + "-";
        const int counted = static_cast<int>(text.size());
        pieces.push_back({std::move(text), counted});
    }
    return pieces;
}

// Characters (not bytes) of UTF-8 text.
size_t CharacterCount(const std::string& text) {
    size_t count = 0;
    for (unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count;
}

// `text` less its last character (the trailing "-").
std::string WithoutLastCharacter(const std::string& text) {
    return text.empty() ? text : text.substr(0, text.size() - 1);
}

}  // namespace

std::string MainLineText(const MainLine& line, bool mostLoaded) {
    std::string text;
    for (const Piece& piece : PiecesOf(line)) text += piece.text;
    text = WithoutLastCharacter(text);
    if (mostLoaded) text += kMostLoadedMark;
    return text;
}

int MainLineTextLength(const MainLine& line, bool mostLoaded) {
    int length = 0;
    for (const Piece& piece : PiecesOf(line)) length += piece.counted;
    return length + (mostLoaded ? kMostLoadedMarkCount : 0);
}

std::vector<std::string> MainLineTextRows(const MainLine& line, bool mostLoaded, int charsPerRow) {
    // A piece's trailing "-" is dropped at the end of a text line, so a text line holds charsPerRow + 1 counted
    // characters.
    const size_t room = static_cast<size_t>(std::max(charsPerRow, 1)) + 1;
    std::vector<std::string> rows;
    std::string text;
    for (const Piece& piece : PiecesOf(line)) {
        if (!text.empty() && text.size() + piece.text.size() > room) {
            rows.push_back(WithoutLastCharacter(text));
            text.clear();
        }
        text += piece.text;
    }
    text = WithoutLastCharacter(text);
    if (mostLoaded) {
        const std::string mark = kMostLoadedMark;
        if (!text.empty() && CharacterCount(text) + CharacterCount(mark) > room - 1) {
            rows.push_back(text);
            text.clear();
        }
        text += mark;
    }
    if (!text.empty()) rows.push_back(text);
    return rows;
}

int MainLineRowLines(const MainLine& line, bool mostLoaded, int charsPerRow) {
    const int width = std::max(charsPerRow, 1);
    const int bySize = (MainLineTextLength(line, mostLoaded) + width - 1) / width;
    return std::max(bySize, static_cast<int>(MainLineTextRows(line, mostLoaded, width).size()));
}
