// Whole-file reading, and whole-file replacement through a temporary file in the same folder and a rename.
#include "model/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <limits>
#include <string_view>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

namespace {

// The file actually replaced: the target of a symbolic link, the path itself otherwise.
fs::path ResolveTarget(const fs::path& path) {
    std::error_code ec;
    if (fs::is_symlink(path, ec)) {
        fs::path target = fs::weakly_canonical(path, ec);
        if (!ec) return target;
    }
    return path;
}

bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Creates a new file next to `target` with a name no other file has; -1 when the folder does not allow it.
int CreateTemporaryBeside(const fs::path& target, fs::path& tempPath) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = target;
        tempPath += ".~" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
        // Mode 0666 lets the umask decide, as for any newly created file.
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Copies the whole of the open file `from` into `to` from where each stands, in the kernel where it can.
bool CopyAll(int from, int to) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::copy_file_range(from, nullptr, to, nullptr, size_t{1} << 30, 0);
        if (n == 0) return true;
        if (n > 0) continue;
        if (errno == EINTR) continue;
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
        break;  // file systems that cannot copy between them: through a buffer
    }
    for (;;) {
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || !WriteAll(to, std::string_view(buffer, static_cast<size_t>(n)))) return false;
    }
}

// Makes the rename itself durable; a folder that cannot be synced is no reason to report failure.
void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Closes `fd` (-1: nothing) on a thread of its own. Held open over the rename, it keeps the replaced file until then:
// the system gives back a large file's cached pages and its space when the last reference goes, which takes time
// the caller need not wait for.
void ReleaseInBackground(int fd) {
    if (fd < 0) return;
    try {
        std::thread([fd] { ::close(fd); }).detach();
    } catch (const std::system_error&) {
        ::close(fd);  // no thread to be had: here, then
    }
}

// Replaces the file at `path` with a new one that `fill` writes into the open descriptor it is given.
bool ReplaceFile(const std::string& path, const std::function<bool(int fd)>& fill) {
    if (path.empty()) return false;
    const fs::path target = ResolveTarget(fs::path(path));
    fs::path tempPath;
    int fd = CreateTemporaryBeside(target, tempPath);
    if (fd < 0) return false;

    bool ok = false;
    try {
        ok = fill(fd);
    } catch (...) {
        ::close(fd);
        ::unlink(tempPath.c_str());
        throw;
    }
    struct stat old {};
    const bool replacesAFile = ok && ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    if (replacesAFile) ::fchmod(fd, old.st_mode & 07777);  // the replaced file keeps its permissions
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    const int replaced = ok && replacesAFile ? ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    ok = ok && ::rename(tempPath.c_str(), target.c_str()) == 0;
    ReleaseInBackground(replaced);
    if (!ok) {
        ::unlink(tempPath.c_str());
        return false;
    }
    SyncFolder(target.parent_path());
    return true;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
    return ReplaceFile(path, [&bytes](int fd) { return WriteAll(fd, bytes); });
}

bool WriteFileAtomicallyInPieces(const std::string& path, const std::function<bool(const PieceSink&)>& write) {
    return ReplaceFile(path, [&write](int fd) {
        off_t written = 0;
        return write([fd, &written](std::string_view piece) {
            if (!WriteAll(fd, piece)) return false;
            // The disk starts on each piece at once, while the next one is made, rather than all of them at the flush.
            ::sync_file_range(fd, written, static_cast<off_t>(piece.size()), SYNC_FILE_RANGE_WRITE);
            written += static_cast<off_t>(piece.size());
            return true;
        });
    });
}

bool MoveFileAtomically(const std::string& from, const std::string& to) {
    if (to.empty()) return false;
    const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) return false;
    struct stat info {};
    bool moved = false;
    if (::fstat(source, &info) == 0 && S_ISREG(info.st_mode)) {
        const fs::path target = ResolveTarget(fs::path(to));
        struct stat old {};
        if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
            ::fchmod(source, old.st_mode & 07777);  // the replaced file keeps its permissions
        moved = ::fsync(source) == 0 && ::rename(from.c_str(), target.c_str()) == 0;
        if (moved) SyncFolder(target.parent_path());
    }
    ::close(source);
    return moved || CopyFileAtomically(from, to);
}

bool CopyFileAtomically(const std::string& from, const std::string& to) {
    const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) return false;
    struct stat info {};
    bool ok = ::fstat(source, &info) == 0 && S_ISREG(info.st_mode);
    ok = ok && ReplaceFile(to, [source](int fd) { return CopyAll(source, fd); });
    ::close(source);
    return ok;
}

bool FileBytes::read(const std::string& path, size_t limit) {
    data_.reset();
    size_ = 0;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (ok) {
        const size_t wanted = std::min(static_cast<size_t>(info.st_size), limit);
        data_.reset(new char[wanted]);  // not cleared: every byte kept is read into it
        while (ok && size_ < wanted) {
            ssize_t n = ::read(fd, data_.get() + size_, wanted - size_);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) ok = false;
            if (n <= 0) break;  // 0: the file shrank meanwhile, keep what was there
            size_ += static_cast<size_t>(n);
        }
    }
    ::close(fd);
    if (!ok) {
        data_.reset();
        size_ = 0;
    }
    return ok;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    return ReadFileStart(path, std::numeric_limits<size_t>::max(), bytes);
}

bool ReadFileStart(const std::string& path, size_t limit, std::string& bytes) {
    FileBytes file;
    const bool ok = file.read(path, limit);
    bytes.assign(file.view());
    return ok;
}
