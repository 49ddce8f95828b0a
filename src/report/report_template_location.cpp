// Looking up the report template in the places a program may keep it.
#include "report/report_template_location.h"

#include <filesystem>

#include "model/resource_location.h"

namespace fs = std::filesystem;

std::string FindReportTemplate(const std::string& programFolder) {
    return FindResourceFile(programFolder, kReportTemplateName);
}

std::string ExecutableFolder() {
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : executable.parent_path().string();
}
