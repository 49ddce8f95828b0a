// A new file with a name of its own in the folder of the file it is to replace.
#include "model/temporary_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>

namespace fs = std::filesystem;

std::string CreateTemporaryFileBeside(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    const fs::path target(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate =
            target.parent_path() / ("." + target.filename().string() + ".~" + std::to_string(::getpid()) + "-" +
                                    std::to_string(counter++) + ".tmp");
        // Mode 0666 lets the umask decide, as for any newly created file (mkstemp would make it 0600).
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return candidate.string();
        }
        if (errno != EEXIST) return {};
    }
    return {};
}
