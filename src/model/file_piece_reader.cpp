// Reading a file piece by piece: the bytes not yet taken move to the front, the rest of the buffer is refilled.
#include "model/file_piece_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "model/atomic_file.h"

FilePieceReader::FilePieceReader(Filter filter, size_t pieceSize)
    : filter_(filter), capacity_(std::max<size_t>(pieceSize, 1)) {}

FilePieceReader::~FilePieceReader() {
    if (fd_ >= 0) ::close(fd_);
}

bool FilePieceReader::open(const std::string& path) {
    if (fd_ >= 0) ::close(fd_);
    begin_ = end_ = unread_ = 0;
    fd_ = OpenRegularFileForReading(path);
    if (fd_ < 0) return false;
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    unread_ = static_cast<size_t>(info.st_size);
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
    if (!buffer_) buffer_.reset(new char[capacity_]);  // not cleared: every byte used is read into it first
    return true;
}

std::string_view FilePieceReader::take(size_t n) {
    if (end_ - begin_ < n && unread_ > 0) fill(n);
    const size_t count = std::min(n, end_ - begin_);
    const char* start = buffer_.get() + begin_;
    begin_ += count;
    return {start, count};
}

void FilePieceReader::skip(size_t n) {
    while (n > 0 && remaining() > 0) n -= take(std::min(n, capacity_)).size();
}

void FilePieceReader::fill(size_t n) {
    const size_t kept = end_ - begin_;
    if (n > capacity_) {
        // A piece wider than the buffer: a larger one, the bytes not yet taken copied over.
        std::unique_ptr<char[]> larger(new char[n]);
        std::memcpy(larger.get(), buffer_.get() + begin_, kept);
        buffer_ = std::move(larger);
        capacity_ = n;
    } else {
        std::memmove(buffer_.get(), buffer_.get() + begin_, kept);
    }
    begin_ = 0;
    end_ = kept;
    while (end_ < n && unread_ > 0) {
        const ssize_t got = ::read(fd_, buffer_.get() + end_, std::min(capacity_ - end_, unread_));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw FileReadError("the file cannot be read");
        if (got == 0) {
            unread_ = 0;  // the file shrank meanwhile: what was there is all there is
            break;
        }
        if (filter_) filter_(buffer_.get() + end_, static_cast<size_t>(got));
        end_ += static_cast<size_t>(got);
        unread_ -= static_cast<size_t>(got);
    }
}
