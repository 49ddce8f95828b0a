// Looking up a shipped file in the places a program may keep it.
#include "model/resource_location.h"

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

std::string FindResourceFile(const std::string& programFolder, const std::string& name) {
    std::vector<fs::path> candidates;
    // With an empty program folder, only the compiled-in source path is tried, or none at all.
    if (!programFolder.empty()) {
        candidates.push_back(fs::path(programFolder) / name);
        candidates.push_back(fs::path(programFolder) / ".." / "share" / "morvika" / name);
    }
#ifdef MORVIKA_SOURCE_RESOURCES
    candidates.push_back(fs::path(MORVIKA_SOURCE_RESOURCES) / name);
#endif
    for (const fs::path& candidate : candidates) {
        // With the error_code overload, an unreadable path counts as absent instead of throwing,
        // and the search goes on.
        std::error_code error;
        // The ".." is collapsed: "bin/../share/morvika/x" comes back as "share/morvika/x".
        if (fs::is_regular_file(candidate, error)) return candidate.lexically_normal().string();
    }
    return {};
}
