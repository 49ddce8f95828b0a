// FilePieceReader: a regular file read front to back, a piece at a time, through one buffer that is used again.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

// Raised when a file that opened cannot be read further.
class FileReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A large file is never held whole: reading it into fresh memory costs a page fault per page besides the copy.
class FilePieceReader {
public:
    // Applied once to every byte as it comes in from the file, while the piece is at hand (an unscrambling, say).
    using Filter = void (*)(char* bytes, size_t count);
    static constexpr size_t kPieceSize = size_t{1} << 20;

    explicit FilePieceReader(Filter filter = nullptr, size_t pieceSize = kPieceSize);
    ~FilePieceReader();
    FilePieceReader(const FilePieceReader&) = delete;
    FilePieceReader& operator=(const FilePieceReader&) = delete;

    // False when the file is missing, not a regular file or cannot be opened.
    bool open(const std::string& path);
    // The next `n` bytes, fewer (or none) at the end of the file; valid until the next take or skip. Throws
    // FileReadError when the file cannot be read.
    std::string_view take(size_t n);
    void skip(size_t n);
    // The bytes of the file not yet taken or skipped.
    size_t remaining() const { return (end_ - begin_) + unread_; }

private:
    // Moves the bytes not yet taken to the front of the buffer and reads after them until `n` bytes are at hand
    // or the file ends.
    void fill(size_t n);

    Filter filter_;
    size_t capacity_;
    std::unique_ptr<char[]> buffer_;
    int fd_ = -1;
    size_t begin_ = 0;   // first byte of the buffer not yet taken
    size_t end_ = 0;     // end of the bytes read into the buffer
    size_t unread_ = 0;  // bytes of the file not yet read into the buffer
};
