// The settings file "set.cfg": named, typed entries, each scrambled like the scheme file.
#pragma once

#include <string>
#include <vector>

#include "model/value.h"

// Entry letters: "F" float, "I" integer, "D" date (dd.mm.yy), "C" text; any other letter stores the value as
// text. Keys are compared in upper case and cut to 30 characters. Values are Windows-1251 in the file.

// Longest value text an entry can hold: its length is written in three digits.
constexpr size_t kMaxSettingValueBytes = 999;

// The value of the entry `key` (the last one when the key occurs more than once), converted by its letter:
// a float, an integer (0 when the text is not one), a date or a text. `defaultValue` when the file or the
// key is missing, the letter is none of F, I, D, C, the file is malformed or the value does not convert.
Value ReadSetting(const std::string& file, const std::string& key, const Value& defaultValue);

// Sets one entry (added at the end when the key is new) and rewrites the file whole, every other entry kept in
// its place. False, with the file left as it was, when the existing file is malformed or unreadable, when the
// value's text is longer than kMaxSettingValueBytes, or when the file cannot be written.
bool WriteSetting(const std::string& file, const std::string& key, const std::string& letter, const Value& value);

// The same for several entries with one rewrite; the three lists must have the same length. Nothing is written
// when any value is too long.
bool WriteSettings(const std::string& file, const std::vector<std::string>& keys, const std::vector<Value>& values,
                   const std::vector<std::string>& letters);

// True when every entry reads and its value converts by its letter. A missing file is created empty. A
// malformed file is emptied (its entries are forgotten) and the result is false; so is an unreadable one.
bool CheckSettingsFile(const std::string& file);

// The start-up step: checks the settings file, reads "name_shema", writes it back (letter "c") and returns it;
// when no file exists at that path but one of the same name lies in `programFolder`, returns that one instead.
std::string StartupSchemePath(const std::string& settingsFile, const std::string& programFolder);
