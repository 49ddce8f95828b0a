// Looking up the files shipped with the program in the places a program may keep them.
#include "model/shipped_files.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

bool IsFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

}  // namespace

std::string ExecutableFolder() {
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : executable.parent_path().string();
}

std::string InstalledDataFolder(const std::string& executableFolder) {
    if (executableFolder.empty()) return {};
    // The build system knows where it installs the data relative to the programs (normally ../share/morvika).
    const fs::path folder = (fs::path(executableFolder) / MORVIKA_DATA_FROM_BIN).lexically_normal();
    std::error_code error;
    return fs::is_directory(folder, error) ? folder.string() : std::string();
}

std::string FindShippedFile(const std::string& name, const std::string& executableFolder) {
    if (executableFolder.empty()) return {};
    for (const std::string& folder : {executableFolder, InstalledDataFolder(executableFolder)}) {
        if (folder.empty()) continue;
        const fs::path candidate = fs::path(folder) / name;
        if (IsFile(candidate)) return candidate.lexically_normal().string();
    }
    return {};
}
