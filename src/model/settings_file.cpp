// Reading, rewriting and checking the settings file.
#include "model/settings_file.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "model/atomic_file.h"
#include "model/number_format.h"
#include "model/scheme_file.h"
#include "base/text_codec.h"

namespace fs = std::filesystem;

namespace {

// Each entry has a fixed header: the key (30 bytes), the letter (1 byte) and the value length (3
// digits). The value bytes follow it, so an integer entry holding "12345" takes 30+1+3+5 = 39
// bytes.
constexpr int kKeyWidth = 30;
constexpr int kLetterWidth = 1;
constexpr int kLengthWidth = 3;
constexpr const char* kSchemePathKey = "name_shema";

// One entry as stored: key and letter upper-cased, every piece trimmed, the value as Windows-1251 bytes.
struct Entry {
    std::string key;
    std::string letter;
    std::string value;
};

// The bytes are Windows-1251, so they are upper-cased in UTF-8 and converted back; keys read from
// the file and keys asked for then compare byte for byte.
std::string UpperCp1251(std::string_view bytes) {
    return Utf8ToCp1251(Utf8ToUpper(Cp1251ToUtf8(bytes)));
}

// The key as the file holds it: trimmed, cut to 30 characters, upper case.
std::string StoredKey(const std::string& key) {
    // The key is cut to the field width before it is trimmed, so a key longer than 30 characters
    // matches the 30 characters the file holds.
    return UpperCp1251(TrimBlanks(PadToWidth(Utf8ToCp1251(key), kKeyWidth)));
}

std::string StoredLetter(const std::string& letter) {
    return UpperCp1251(TrimBlanks(PadToWidth(Utf8ToCp1251(letter), kLetterWidth)));
}

// Reads every entry in file order; nothing when the file is unreadable or an entry runs past its end.
std::optional<std::vector<Entry>> ReadEntries(const std::string& file) {
    std::string bytes;
    if (!ReadWholeFile(file, bytes)) return std::nullopt;
    // Serialize passes the bytes it writes through the same Scramble, so reading and writing use
    // one transform.
    bytes = Scramble(std::move(bytes));
    std::vector<Entry> entries;
    std::string_view rest = bytes;
    while (!rest.empty()) {
        // A tail shorter than one header (34 bytes) rejects the whole file, not only its last
        // entry.
        if (rest.size() < kKeyWidth + kLetterWidth + kLengthWidth) return std::nullopt;
        Entry e;
        e.key = UpperCp1251(TrimBlanks(rest.substr(0, kKeyWidth)));
        e.letter = UpperCp1251(TrimBlanks(rest.substr(kKeyWidth, kLetterWidth)));
        int32_t length = 0;
        // An unreadable length field counts as 0: the entry is kept with an empty value, and the
        // next header starts right after this one.
        if (!ParseInteger(rest.substr(kKeyWidth + kLetterWidth, kLengthWidth), length)) length = 0;
        if (length < 0) return std::nullopt;
        rest.remove_prefix(kKeyWidth + kLetterWidth + kLengthWidth);
        if (rest.size() < static_cast<size_t>(length)) return std::nullopt;
        // The length counts the untrimmed bytes; only the kept value is trimmed.
        e.value = TrimBlanks(rest.substr(0, static_cast<size_t>(length)));
        rest.remove_prefix(static_cast<size_t>(length));
        entries.push_back(std::move(e));
    }
    return entries;
}

// The entry's value converted by its letter into `out`; false when it does not convert or the letter is not
// known. With `strictInteger` an "I" text that is not an integer fails instead of reading as 0.
bool ConvertEntry(const Entry& e, bool strictInteger, Value& out) {
    // Letters arrive upper-cased from ReadEntries and StoredLetter, so a "c" written by
    // StartupSchemePath reads here as "C".
    if (e.letter == "F") {
        double d = 0;
        if (!ParseFloat(e.value, d)) return false;
        out = d;
    } else if (e.letter == "I") {
        int32_t i = 0;
        if (!ParseInteger(e.value, i)) {
            if (strictInteger) return false;
            i = 0;
        }
        out = i;
    } else if (e.letter == "D") {
        Date d;
        if (!TextToDate(e.value, d)) return false;
        out = d;
    } else if (e.letter == "C") {
        out = Cp1251ToUtf8(e.value);
    } else {
        // An unknown letter fails, so ReadSetting returns its default for it.
        return false;
    }
    return true;
}

// The value's text as the entry stores it under `letter` (already upper case).
std::string ValueText(const std::string& letter, const Value& value) {
    // Fifteen significant digits are written, so some floats read back slightly different from the
    // value stored.
    if (letter == "F") return FormatGeneral(ValueToFloat(value), 15);
    if (letter == "I") return std::to_string(ValueToInteger(value));
    if (letter == "D") return DateToText(ValueToDate(value));
    return Utf8ToCp1251(ValueToText(value));
}

std::string Serialize(const std::vector<Entry>& entries) {
    std::string out;
    for (const Entry& e : entries) {
        out += PadToWidth(e.key, kKeyWidth);
        out += PadToWidth(e.letter, kLetterWidth);
        // WriteSettings rejects values over kMaxSettingValueBytes before it calls this, so the
        // length always fits in the three digits.
        out += PadToWidth(std::to_string(e.value.size()), kLengthWidth);
        out += e.value;
    }
    return Scramble(std::move(out));
}

bool FileExists(const std::string& file) {
    std::error_code ec;
    return fs::exists(fs::path(file), ec);
}

}  // namespace

Value ReadSetting(const std::string& file, const std::string& key, const Value& defaultValue) {
    if (!FileExists(file)) return defaultValue;
    auto entries = ReadEntries(file);
    if (!entries) return defaultValue;
    const std::string wanted = StoredKey(key);
    const Entry* found = nullptr;
    // The loop does not stop at the first match, so the last entry with the key wins.
    for (const Entry& e : *entries)
        if (e.key == wanted) found = &e;
    Value value;
    // An "I" entry reading "abc" is not strict here: it converts to 0 instead of the default.
    if (!found || !ConvertEntry(*found, false, value)) return defaultValue;
    return value;
}

bool WriteSetting(const std::string& file, const std::string& key, const std::string& letter, const Value& value) {
    return WriteSettings(file, {key}, {value}, {letter});
}

bool WriteSettings(const std::string& file, const std::vector<std::string>& keys, const std::vector<Value>& values,
                   const std::vector<std::string>& letters) {
    // Mismatched lists fail before the file is read or written.
    if (keys.size() != values.size() || keys.size() != letters.size()) return false;
    std::vector<Entry> entries;
    if (FileExists(file)) {
        auto read = ReadEntries(file);
        // A malformed existing file fails the call and is not overwritten.
        if (!read) return false;
        entries = std::move(*read);
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        // The value text is built from the normalized letter, so "f" stores a float as "F" would.
        Entry wanted{StoredKey(keys[i]), StoredLetter(letters[i]), {}};
        wanted.value = ValueText(wanted.letter, values[i]);
        // Nothing is written until the end, so failing here also drops the keys already set
        // earlier in this call.
        if (wanted.value.size() > kMaxSettingValueBytes) return false;
        Entry* target = nullptr;
        for (Entry& e : entries)
            if (e.key == wanted.key) target = &e;
        if (target)
            *target = std::move(wanted);
        else
            entries.push_back(std::move(wanted));
    }
    return WriteFileAtomically(file, Serialize(entries));
}

bool CheckSettingsFile(const std::string& file) {
    // For a missing file, the result is whether the empty file could be created.
    if (!FileExists(file)) return WriteFileAtomically(file, std::string());
    auto entries = ReadEntries(file);
    bool good = entries.has_value();
    if (good) {
        for (const Entry& e : *entries) {
            // "C" and unknown letters are not checked, since any text is a valid value for them.
            // Integers are parsed strictly, so "abc" under "I" marks the file bad.
            const bool known = e.letter == "F" || e.letter == "I" || e.letter == "D";
            Value value;
            if (known && !ConvertEntry(e, true, value)) good = false;
        }
    }
    // Emptying the file can fail unnoticed; the result stays false either way.
    if (!good) WriteFileAtomically(file, std::string());
    return good;
}

std::string StartupSchemePath(const std::string& settingsFile, const std::string& programFolder) {
    // The check's result is not used: a bad file has just been emptied, so the read below returns
    // the empty default.
    CheckSettingsFile(settingsFile);
    std::string path = ValueToText(ReadSetting(settingsFile, kSchemePathKey, Value{std::string()}));
    // The path is written back even when it is empty or names no file.
    WriteSettings(settingsFile, {kSchemePathKey}, {Value{path}}, {"c"});
    std::error_code ec;
    // Only a path that names nothing is looked up by its file name in the program folder.
    if (path.empty() || fs::exists(fs::path(path), ec)) return path;
    const fs::path name = fs::path(path).filename();
    // A path ending in a separator has no file name to look up.
    if (name.empty()) return path;
    const fs::path local = fs::path(programFolder) / name;
    if (fs::is_regular_file(local, ec)) return local.string();
    return path;
}
