// The batch command's own program folder, so that a run touches neither the user's settings nor TEMP.
#include "cli/work_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

WorkFolder::WorkFolder() {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "morvika-calc-XXXXXX").string();
    if (ec || mkdtemp(pattern.data()) == nullptr) return;
    if (!fs::create_directory(fs::path(pattern) / "TEMP", ec)) {
        fs::remove_all(pattern, ec);
        return;
    }
    root_ = pattern;
}

WorkFolder::~WorkFolder() {
    if (root_.empty()) return;
    std::error_code ec;
    fs::remove_all(root_, ec);
}

std::string WorkFolder::tempFolder() const {
    return (fs::path(root_) / "TEMP").string();
}
