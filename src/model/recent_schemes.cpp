// The recent-schemes list over the settings file: five entries of their own, newest first.
#include "model/recent_schemes.h"

#include <algorithm>

#include "model/settings_file.h"
#include "base/text_codec.h"

namespace {

std::string RecentKey(int position) {
    return "recent_shema" + std::to_string(position + 1);
}

// True when the settings file gives `path` back as it is: within the value's length and the code page.
bool FileCanHold(const std::string& path) {
    const std::string stored = Utf8ToCp1251(path);
    return !path.empty() && stored.size() <= kMaxSettingValueBytes && Cp1251ToUtf8(stored) == path;
}

// Writes `paths` into the five entries, the ones past its end emptied.
bool WriteRecentSchemes(const std::string& settingsFile, const std::vector<std::string>& paths) {
    std::vector<std::string> keys, letters;
    std::vector<Value> values;
    for (int i = 0; i < kRecentSchemeCount; ++i) {
        keys.push_back(RecentKey(i));
        letters.push_back("c");
        values.push_back(Value{i < static_cast<int>(paths.size()) ? paths[i] : std::string()});
    }
    return WriteSettings(settingsFile, keys, values, letters);
}

}  // namespace

std::vector<std::string> ReadRecentSchemes(const std::string& settingsFile) {
    std::vector<std::string> paths;
    for (int i = 0; i < kRecentSchemeCount; ++i) {
        const std::string path = ValueToText(ReadSetting(settingsFile, RecentKey(i), Value{std::string()}));
        if (!path.empty() && std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
    }
    return paths;
}

bool RememberRecentScheme(const std::string& settingsFile, const std::string& path) {
    if (!FileCanHold(path)) return false;
    std::vector<std::string> paths = ReadRecentSchemes(settingsFile);
    std::erase(paths, path);
    paths.insert(paths.begin(), path);
    if (paths.size() > static_cast<size_t>(kRecentSchemeCount)) paths.resize(kRecentSchemeCount);
    return WriteRecentSchemes(settingsFile, paths);
}

bool ForgetRecentScheme(const std::string& settingsFile, const std::string& path) {
    std::vector<std::string> paths = ReadRecentSchemes(settingsFile);
    std::erase(paths, path);
    return WriteRecentSchemes(settingsFile, paths);
}
