// Test helper: assembles scheme files byte by byte, so tests can make files the program itself never writes.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/scheme_file.h"

namespace testing_scheme {

struct StoredFieldLayout {
    std::string name;
    std::string letter;
    int width;
};

struct StoredTableLayout {
    std::string name;
    std::vector<StoredFieldLayout> fields;
    std::vector<std::vector<std::string>> records;  // cell texts, one per field, padded to the field's width
    std::string recordCountText;                    // overrides the record count when not empty
};

// A file of the current format (before scrambling when `scrambled` is false).
inline std::string BuildSchemeFile(const std::vector<StoredTableLayout>& tables, const std::string& version = "3.3",
                                   bool scrambled = true) {
    std::string out = PadToWidth(version, 30) + PadToWidth(std::to_string(tables.size()), 5);
    for (const auto& t : tables) {
        out += PadToWidth(t.name, 30) + PadToWidth(std::to_string(t.fields.size()), 5);
        out += PadToWidth(t.recordCountText.empty() ? std::to_string(t.records.size()) : t.recordCountText, 20);
        for (const auto& f : t.fields)
            out += PadToWidth(f.name, 30) + PadToWidth(f.letter, 1) + PadToWidth(std::to_string(f.width), 4);
    }
    for (const auto& t : tables)
        for (const auto& r : t.records)
            for (size_t i = 0; i < t.fields.size(); ++i) out += PadToWidth(i < r.size() ? r[i] : "", t.fields[i].width);
    return scrambled ? Scramble(out) : out;
}

// Writes a new file (removing the old one first: rewriting a truncated file makes some file systems flush it).
inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A fresh folder under the system's temporary folder (or `base`), removed with everything in it at the end of the test.
class TempFolder {
public:
    explicit TempFolder(const std::filesystem::path& base = std::filesystem::temp_directory_path()) {
        std::string pattern = (base / "morvika-test-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace testing_scheme
