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

#include "model/temporary_file.h"

namespace fs = std::filesystem;

namespace {

thread_local FileWriteProblem lastProblem = FileWriteProblem::None;

FileWriteProblem ProblemOf(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return FileWriteProblem::NoSpace;
        case EFBIG:
            return FileWriteProblem::TooLarge;
        case ENOENT:
        case ENOTDIR:
            return FileWriteProblem::NoFolder;
        case EACCES:
        case EPERM:
        case EROFS:
            return FileWriteProblem::NotAllowed;
        case EISDIR:
            return FileWriteProblem::IsFolder;
        default:
            return FileWriteProblem::Other;
    }
}

// Notes why a write failed, from errno (0: a writer that gave up for reasons of its own); returns false.
bool Failed(int error) {
    lastProblem = error == 0 ? FileWriteProblem::Other : ProblemOf(error);
    return false;
}

bool Failed(FileWriteProblem problem) {
    lastProblem = problem;
    return false;
}

bool Succeeded() {
    lastProblem = FileWriteProblem::None;
    return true;
}

// What stands where a file is to be written.
struct WriteTarget {
    enum class Kind { Missing, Regular, Special, Folder };
    Kind kind = Kind::Missing;
    fs::path path;  // the file itself: for a symbolic link, the file it names
    mode_t mode = 0;
};

// The file actually replaced: the target of a symbolic link, the path itself otherwise.
fs::path ResolveTarget(const fs::path& path) {
    std::error_code ec;
    if (fs::is_symlink(path, ec)) {
        fs::path target = fs::weakly_canonical(path, ec);
        if (!ec) return target;
    }
    return path;
}

WriteTarget ExamineTarget(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {WriteTarget::Kind::Missing, ResolveTarget(path), 0};
    if (S_ISDIR(info.st_mode)) return {WriteTarget::Kind::Folder, path, info.st_mode};
    // A device or a pipe is written through the path itself: /dev/stdout names a link the process cannot resolve.
    if (!S_ISREG(info.st_mode)) return {WriteTarget::Kind::Special, path, info.st_mode};
    return {WriteTarget::Kind::Regular, ResolveTarget(path), info.st_mode};
}

// Whether the user may not write the existing file; a file nobody may write is kept even from root, who could.
bool ReadOnlyForUser(const WriteTarget& target) {
    if (::access(target.path.c_str(), W_OK) != 0) return errno == EACCES || errno == EPERM;
    return (target.mode & 0222) == 0;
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

// Copies the whole of the open file `from` into `to` from where each stands, in the kernel where it can.
bool CopyAll(int from, int to) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::copy_file_range(from, nullptr, to, nullptr, size_t{1} << 30, 0);
        if (n == 0) return true;
        if (n > 0) continue;
        if (errno == EINTR) continue;
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP && errno != EBADF) return false;
        break;  // file systems (or devices and pipes) that cannot copy between them: through a buffer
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

// Runs `fill` on `fd`, closing `fd` and removing `temporary` (when not empty) should it throw. False, with errno
// kept, when it fails.
bool Fill(int fd, const std::string& temporary, const std::function<bool(int fd)>& fill) {
    try {
        errno = 0;
        return fill(fd);
    } catch (...) {
        ::close(fd);
        if (!temporary.empty()) ::unlink(temporary.c_str());
        lastProblem = FileWriteProblem::Other;
        throw;
    }
}

// Writes into a device or a pipe where it stands.
bool WriteInPlace(const WriteTarget& target, const std::function<bool(int fd)>& fill) {
    const int fd = ::open(target.path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return Failed(errno);
    bool ok = Fill(fd, std::string(), fill);
    const int error = errno;
    ok = (::close(fd) == 0 || errno == EINTR) && ok;
    return ok ? Succeeded() : Failed(error != 0 ? error : errno);
}

// Checks the target of a write; false, with the problem noted, when it may not be written.
bool MayWrite(const WriteTarget& target) {
    if (target.kind == WriteTarget::Kind::Folder) return Failed(FileWriteProblem::IsFolder);
    if (target.kind == WriteTarget::Kind::Regular && ReadOnlyForUser(target)) return Failed(FileWriteProblem::ReadOnly);
    return true;
}

// Replaces the file at `path` with a new one that `fill` writes into the open descriptor it is given.
bool ReplaceFile(const std::string& path, const std::function<bool(int fd)>& fill) {
    if (path.empty()) return Failed(ENOENT);
    const WriteTarget target = ExamineTarget(path);
    if (!MayWrite(target)) return false;
    if (target.kind == WriteTarget::Kind::Special) return WriteInPlace(target, fill);
    RemoveLeftoverTemporaries(target.path.string());
    std::string tempPath;
    const int fd = OpenTemporaryFileBeside(target.path.string(), tempPath);
    if (fd < 0) return Failed(errno);

    bool ok = Fill(fd, tempPath, fill);
    int error = errno;
    if (ok && target.kind == WriteTarget::Kind::Regular) ::fchmod(fd, target.mode & 07777);  // the file keeps them
    if (ok && ::fsync(fd) != 0) ok = false, error = errno;
    if (::close(fd) != 0 && ok) ok = false, error = errno;
    const int replaced = ok && target.kind == WriteTarget::Kind::Regular
                             ? ::open(target.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)
                             : -1;
    if (ok && ::rename(tempPath.c_str(), target.path.c_str()) != 0) ok = false, error = errno;
    ReleaseInBackground(replaced);
    if (!ok) {
        ::unlink(tempPath.c_str());
        return Failed(error);
    }
    SyncFolder(target.path.parent_path());
    return Succeeded();
}

}  // namespace

std::string FileWriteProblemText(FileWriteProblem problem) {
    switch (problem) {
        case FileWriteProblem::None:
            return {};
        case FileWriteProblem::ReadOnly:
            return "файл только для чтения";
        case FileWriteProblem::NoSpace:
            return "на диске нет места";
        case FileWriteProblem::TooLarge:
            return "файл больше, чем позволяет система";
        case FileWriteProblem::NoFolder:
            return "папка не существует";
        case FileWriteProblem::NotAllowed:
            return "нет прав на запись в папку или диск только для чтения";
        case FileWriteProblem::IsFolder:
            return "это папка, а не файл";
        case FileWriteProblem::Other:
            break;
    }
    return "ошибка записи";
}

std::string FileWriteMessage(const std::string& path, FileWriteProblem problem) {
    if (problem == FileWriteProblem::ReadOnly) return "Файл " + path + " только для чтения";
    if (problem == FileWriteProblem::None || problem == FileWriteProblem::Other)
        return "Не удалось записать файл " + path;
    return "Не удалось записать файл " + path + ": " + FileWriteProblemText(problem);
}

FileWriteProblem LastFileWriteProblem() {
    return lastProblem;
}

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
    if (to.empty()) return Failed(ENOENT);
    const WriteTarget target = ExamineTarget(to);
    if (!MayWrite(target)) return false;
    if (target.kind == WriteTarget::Kind::Special) {
        const bool copied = CopyFileAtomically(from, to);
        if (copied) ::unlink(from.c_str());
        return copied;
    }
    const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) return Failed(errno);
    struct stat info {};
    bool moved = false;
    if (::fstat(source, &info) == 0 && S_ISREG(info.st_mode)) {
        if (target.kind == WriteTarget::Kind::Regular) ::fchmod(source, target.mode & 07777);  // the file keeps them
        moved = ::fsync(source) == 0 && ::rename(from.c_str(), target.path.c_str()) == 0;
        if (moved) SyncFolder(target.path.parent_path());
    }
    ::close(source);
    return moved ? Succeeded() : CopyFileAtomically(from, to);
}

bool CopyFileAtomically(const std::string& from, const std::string& to) {
    const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) return Failed(FileWriteProblem::Other);
    struct stat info {};
    bool ok = ::fstat(source, &info) == 0 && S_ISREG(info.st_mode);
    ok = ok ? ReplaceFile(to, [source](int fd) { return CopyAll(source, fd); }) : Failed(FileWriteProblem::Other);
    ::close(source);
    return ok;
}

bool FileBytes::read(const std::string& path, size_t limit) {
    data_.reset();
    size_ = 0;
    const int fd = OpenRegularFileForReading(path);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0;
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

int OpenRegularFileForReading(const std::string& path) {
    // Without O_NONBLOCK, opening a named pipe would wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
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
