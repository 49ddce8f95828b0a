// The schemes opened or saved last, newest first, remembered in the settings file under keys of their own.
#pragma once

#include <string>
#include <vector>

// How many schemes the list keeps; they are stored as "recent_shema1" (newest) ... "recent_shema5", letter "c".
constexpr int kRecentSchemeCount = 5;

// The remembered paths, newest first: empty entries skipped, a path met twice kept once.
std::vector<std::string> ReadRecentSchemes(const std::string& settingsFile);

// Puts `path` at the head of the list (once) and keeps the others in their order, at most five; every other entry
// of the file stays as it was. A path the file cannot hold (a value longer than 999 bytes, or characters that
// Windows-1251 lacks and would read back as "?") is not remembered and the list is left alone. False when the
// path was not remembered or the file could not be written.
bool RememberRecentScheme(const std::string& settingsFile, const std::string& path);

// Drops `path` from the list; false when the file could not be written.
bool ForgetRecentScheme(const std::string& settingsFile, const std::string& path);
