// The text of a main line as the main-line choice shows it: node numbers joined by "-", long lines shortened.
#pragma once

#include <string>
#include <vector>

#include "calc/calc_context.h"

// A main line of more nodes than this is shown shortened: its first 51 and last 49 nodes around "...-".
constexpr int kLongestWholeMainLine = 110;

// Appended to the text of the most loaded main line.
inline constexpr const char* kMostLoadedMark = " * Самая нагруженная магистраль *";

// The node numbers of `line` joined by "-", shortened when it is longer than kLongestWholeMainLine, with
// kMostLoadedMark appended when `mostLoaded`.
std::string MainLineText(const MainLine& line, bool mostLoaded);

// The length in characters that sizes the line's row (formerly LenStrMag): digits + 1 for every node shown,
// 3 for the "...-" of a shortened line, 33 for the most-loaded mark.
int MainLineTextLength(const MainLine& line, bool mostLoaded);

// The text broken into the text lines of its row, none longer than `charsPerRow` characters: lines break between
// node numbers (the "-" at a break is not drawn), and the most-loaded mark ends the last line, or takes a line of
// its own when it does not fit there.
std::vector<std::string> MainLineTextRows(const MainLine& line, bool mostLoaded, int charsPerRow);

// The text lines a row needs: as many as MainLineTextLength makes of rows of `charsPerRow` characters, or more
// when the breaks between node numbers need more.
int MainLineRowLines(const MainLine& line, bool mostLoaded, int charsPerRow);
