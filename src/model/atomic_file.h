// Whole-file input and output: reading a file at once, replacing one so that a failure leaves the old file intact.
#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

// Why a file could not be written.
enum class FileWriteProblem {
    None,
    ReadOnly,    // the file exists and the user may not write it (a file nobody may write counts so even for root)
    NoSpace,     // the disk or the user's quota is full
    TooLarge,    // the file would pass the size limit the system sets
    NoFolder,    // the folder does not exist
    NotAllowed,  // the folder may not be written, or the file system is read-only
    IsFolder,    // the path names a folder
    Other,       // any other failure
};

// The reason in Russian, to follow a file's name: "нет места на диске".
std::string FileWriteProblemText(FileWriteProblem problem);
// The whole message for the user: "Файл X только для чтения", "Не удалось записать файл X: нет места на диске".
std::string FileWriteMessage(const std::string& path, FileWriteProblem problem);
// Why the last write of this thread through the functions below failed; None after one that succeeded.
FileWriteProblem LastFileWriteProblem();

// How every file is written. A regular file (or a new one) is replaced whole or not at all; a symbolic link is
// followed and the file it names is replaced. A file the user may not write is refused (ReadOnly). What is not a
// regular file (a device such as /dev/stdout or /dev/full, a named pipe) is written into directly, never replaced.
// Temporary files a killed writer left beside the file are removed first.

// Writes `bytes` to a new temporary file in the folder of `path`, flushes it to disk and renames it over
// `path`. A symbolic link is followed: its target is replaced. On any failure the temporary file is removed,
// the old file at `path` stays byte-for-byte intact and the result is false.
bool WriteFileAtomically(const std::string& path, const std::string& bytes);
// The same with the bytes handed piece by piece to the sink `write` is given; false from `write` (or a piece that
// cannot be written, or an exception, passed on) leaves the old file intact.
using PieceSink = std::function<bool(std::string_view piece)>;
bool WriteFileAtomicallyInPieces(const std::string& path, const std::function<bool(const PieceSink&)>& write);
// The same with the bytes of the regular file `from`, copied without holding them all in memory.
bool CopyFileAtomically(const std::string& from, const std::string& to);
// The same, but `from` (a file nobody else uses, as a temporary one) is renamed into place when it is on the same file
// system, which spares copying its bytes; `from` is then gone. Copies otherwise.
bool MoveFileAtomically(const std::string& from, const std::string& to);

// Opens the regular file at `path` for reading; -1 when it is missing, unreadable or not a regular file (a folder, a
// device, a named pipe: opening never waits for a writer).
int OpenRegularFileForReading(const std::string& path);
// Reads the regular file at `path` whole into `bytes`; false when it is missing, not a regular file or unreadable.
bool ReadWholeFile(const std::string& path, std::string& bytes);
// The same for no more than the first `limit` bytes of the file.
bool ReadFileStart(const std::string& path, size_t limit, std::string& bytes);

// A file read whole into memory that is not cleared first: a large file is read once, not cleared and then read.
class FileBytes {
public:
    // False when the file is missing, not a regular file or unreadable; the bytes are then empty. At most `limit`
    // bytes are read.
    bool read(const std::string& path, size_t limit = std::numeric_limits<size_t>::max());
    std::string_view view() const { return {data_.get(), size_}; }
    char* data() { return data_.get(); }  // the bytes read, to change in place

private:
    std::unique_ptr<char[]> data_;
    size_t size_ = 0;
};
