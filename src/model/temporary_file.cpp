// New files with names of their own beside the files they replace, and the removal of those a killed writer left.
#include "model/temporary_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <string_view>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMark = ".~";
constexpr std::string_view kSuffix = ".tmp";

// The number of digits at the front of `text`, read into `value`; 0 when there are none.
size_t ReadDigits(std::string_view text, long& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() ? static_cast<size_t>(end - text.data()) : 0;
}

// The process that made the temporary file named `name`, and the name of the file it was to replace (without the
// leading dot of the hidden form); false when `name` is no temporary file of ours.
bool ParseTemporaryName(std::string_view name, long& process, std::string_view& file) {
    if (name.size() <= kSuffix.size() || name.substr(name.size() - kSuffix.size()) != kSuffix) return false;
    name.remove_suffix(kSuffix.size());
    const size_t mark = name.rfind(kMark);
    if (mark == std::string_view::npos || mark == 0) return false;
    std::string_view numbers = name.substr(mark + kMark.size());
    long counter = 0;
    const size_t pidDigits = ReadDigits(numbers, process);
    if (pidDigits == 0 || pidDigits >= numbers.size() || numbers[pidDigits] != '-') return false;
    numbers.remove_prefix(pidDigits + 1);
    if (numbers.empty() || ReadDigits(numbers, counter) != numbers.size()) return false;
    file = name.substr(0, mark);
    if (file.size() > 1 && file.front() == '.') file.remove_prefix(1);
    return process > 0;
}

bool ProcessRuns(long process) {
    return process == ::getpid() || ::kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM;
}

// Removes the entries of `folder` that are temporary files of a process no longer running and, when `file` is not
// empty, of that file.
void RemoveLeftovers(const fs::path& folder, std::string_view file) {
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        long process = 0;
        std::string_view of;
        if (!ParseTemporaryName(name, process, of) || (!file.empty() && of != file) || ProcessRuns(process)) continue;
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(it->path().c_str());
    }
}

}  // namespace

int OpenTemporaryFileBeside(const std::string& path, std::string& temporaryPath) {
    static std::atomic<unsigned> counter{0};
    const fs::path target(path);
    // A device or a pipe is written into, not replaced: its file is made in the temporary folder, not beside it in
    // /dev, say, where the user may not make one.
    struct stat info {};
    std::error_code ec;
    const bool special = ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
    const fs::path folder = special ? fs::temp_directory_path(ec) : target.parent_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporaryPath = (folder / ("." + target.filename().string() + std::string(kMark) + std::to_string(::getpid()) +
                                   "-" + std::to_string(counter++) + std::string(kSuffix)))
                            .string();
        // Mode 0666 lets the umask decide, as for any newly created file (mkstemp would make it 0600).
        const int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

std::string CreateTemporaryFileBeside(const std::string& path) {
    std::string temporaryPath;
    const int fd = OpenTemporaryFileBeside(path, temporaryPath);
    if (fd < 0) return {};
    ::close(fd);
    return temporaryPath;
}

void RemoveLeftoverTemporaries(const std::string& path) {
    const fs::path target(path);
    const std::string name = target.filename().string();
    if (!name.empty()) RemoveLeftovers(target.parent_path(), name);
}

void RemoveLeftoverTemporariesIn(const std::string& folder) {
    RemoveLeftovers(fs::path(folder), {});
}
