// Looking up the report template in the places a program may keep it.
#include "report/report_template_location.h"

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

std::string FindReportTemplate(const std::string& programFolder) {
    std::vector<fs::path> candidates;
    if (!programFolder.empty()) {
        candidates.push_back(fs::path(programFolder) / kReportTemplateName);
        candidates.push_back(fs::path(programFolder) / ".." / "share" / "morvika" / kReportTemplateName);
    }
#ifdef MORVIKA_SOURCE_RESOURCES
    candidates.push_back(fs::path(MORVIKA_SOURCE_RESOURCES) / kReportTemplateName);
#endif
    for (const fs::path& candidate : candidates) {
        std::error_code error;
        if (fs::is_regular_file(candidate, error)) return candidate.lexically_normal().string();
    }
    return {};
}

std::string ExecutableFolder() {
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : executable.parent_path().string();
}
