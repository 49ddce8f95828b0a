// Whole-file reading, the copy that replaces its target only when it is complete, and what every write does with
// a read-only file, a named pipe, a device, a link and the temporary files a killed save left.
#include "model/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "model/temporary_file.h"
#include "scheme_file_builder.h"

namespace {

using testing_scheme::ReadBytes;
using testing_scheme::TempFolder;
namespace fs = std::filesystem;

// Bytes of every value, longer than one buffer of the copy when `size` is large.
std::string Pattern(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 7) & 0xFF);
    return bytes;
}

TEST(AtomicFile, ReadsAWholeFileOrItsStart) {
    TempFolder folder;
    const std::string path = folder.file("a.bin");
    const std::string bytes = Pattern(300000);
    ASSERT_TRUE(WriteFileAtomically(path, bytes));
    FileBytes file;
    ASSERT_TRUE(file.read(path));
    EXPECT_EQ(file.view(), bytes);
    std::string start;
    ASSERT_TRUE(ReadFileStart(path, 20, start));
    EXPECT_EQ(start, bytes.substr(0, 20));
    EXPECT_FALSE(file.read(folder.file("missing")));
    EXPECT_TRUE(file.view().empty());
    EXPECT_FALSE(file.read(folder.path().string()));  // a folder is not a regular file
}

TEST(AtomicFile, CopyReplacesTheTargetWhole) {
    TempFolder folder;
    const std::string from = folder.file("from.txt"), to = folder.file("to.txt");
    for (const size_t size : {size_t{0}, size_t{5}, size_t{3} << 20}) {
        SCOPED_TRACE(size);
        const std::string bytes = Pattern(size);
        ASSERT_TRUE(WriteFileAtomically(from, bytes));
        ASSERT_TRUE(WriteFileAtomically(to, "old text, longer than some of the copies"));
        ::chmod(to.c_str(), 0640);
        ASSERT_TRUE(CopyFileAtomically(from, to));
        EXPECT_EQ(ReadBytes(to), bytes);
        EXPECT_EQ(fs::status(to).permissions() & fs::perms::all, fs::perms(0640));  // kept from the replaced file
    }
    // A link is followed: its target receives the copy.
    const std::string link = folder.file("link.txt");
    fs::create_symlink(to, link);
    ASSERT_TRUE(WriteFileAtomically(from, "through the link"));
    ASSERT_TRUE(CopyFileAtomically(from, link));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(to), "through the link");
}

// A move renames the file into place (the source is gone), keeping what the copy keeps; where it cannot rename it
// copies, and where it cannot do either the target stays as it was.
TEST(AtomicFile, MoveReplacesTheTargetWhole) {
    TempFolder folder;
    const std::string from = folder.file("from.txt"), to = folder.file("to.txt"), link = folder.file("link.txt");
    ASSERT_TRUE(WriteFileAtomically(from, Pattern(3 << 20)));
    ASSERT_TRUE(WriteFileAtomically(to, "old text"));
    ::chmod(to.c_str(), 0640);
    fs::create_symlink(to, link);
    ASSERT_TRUE(MoveFileAtomically(from, link));
    EXPECT_FALSE(fs::exists(from));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(to), Pattern(3 << 20));
    EXPECT_EQ(fs::status(to).permissions() & fs::perms::all, fs::perms(0640));

    ASSERT_TRUE(WriteFileAtomically(from, "new"));
    EXPECT_FALSE(MoveFileAtomically(from, folder.file("no-such-folder/to.txt")));
    EXPECT_FALSE(MoveFileAtomically(folder.file("missing"), to));
    EXPECT_FALSE(MoveFileAtomically(folder.path().string(), to));  // a folder is not a file to move
    EXPECT_EQ(ReadBytes(from), "new");
    EXPECT_EQ(ReadBytes(to), Pattern(3 << 20));

    // Another file system, when the machine has one at hand: the bytes are copied there.
    const fs::path shm = "/dev/shm";
    if (fs::is_directory(shm) && ::access(shm.c_str(), W_OK) == 0) {
        const std::string elsewhere = (shm / ("morvika-move-" + std::to_string(::getpid()))).string();
        ASSERT_TRUE(MoveFileAtomically(from, elsewhere));
        EXPECT_EQ(ReadBytes(elsewhere), "new");
        fs::remove(elsewhere);
    }
}

TEST(AtomicFile, AFailedCopyLeavesTheTargetAsItWas) {
    TempFolder folder;
    const std::string to = folder.file("to.txt");
    ASSERT_TRUE(WriteFileAtomically(to, "kept"));
    EXPECT_FALSE(CopyFileAtomically(folder.file("missing"), to));
    EXPECT_FALSE(CopyFileAtomically(folder.path().string(), to));  // a folder is not a file to copy
    EXPECT_FALSE(CopyFileAtomically(to, folder.file("no-such-folder/to.txt")));
    EXPECT_EQ(ReadBytes(to), "kept");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);  // no leftovers
}

// Pieces make the file together; a writer that gives up or throws leaves the old file and nothing else behind.
TEST(AtomicFile, WritingInPiecesReplacesOnlyWhenAllWent) {
    TempFolder folder;
    const std::string to = folder.file("to.txt");
    ASSERT_TRUE(WriteFileAtomically(to, "kept"));
    const auto pieces = [](const PieceSink& put) { return put("one ") && put("") && put("two"); };
    ASSERT_TRUE(WriteFileAtomicallyInPieces(to, pieces));
    EXPECT_EQ(ReadBytes(to), "one two");
    EXPECT_FALSE(WriteFileAtomicallyInPieces(to, [](const PieceSink& put) { return put("half") && false; }));
    EXPECT_THROW(WriteFileAtomicallyInPieces(to,
                                             [](const PieceSink& put) -> bool {
                                                 put("half");
                                                 throw std::runtime_error("no memory");
                                             }),
                 std::runtime_error);
    EXPECT_EQ(ReadBytes(to), "one two");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);  // no leftovers
}

}  // namespace

namespace {

// The number of a process that has ended.
pid_t EndedProcess() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

// Every way of writing a file, each given the target and the bytes.
struct Writer {
    const char* what;
    std::function<bool(const TempFolder&, const std::string& to, const std::string& bytes)> write;
};

const Writer kWriters[] = {
    {"write",
     [](const TempFolder&, const std::string& to, const std::string& bytes) { return WriteFileAtomically(to, bytes); }},
    {"write in pieces",
     [](const TempFolder&, const std::string& to, const std::string& bytes) {
         return WriteFileAtomicallyInPieces(to, [&bytes](const PieceSink& put) { return put(bytes); });
     }},
    {"copy",
     [](const TempFolder& folder, const std::string& to, const std::string& bytes) {
         const std::string from = folder.file("from.source");
         return WriteFileAtomically(from, bytes) && CopyFileAtomically(from, to);
     }},
    {"move",
     [](const TempFolder& folder, const std::string& to, const std::string& bytes) {
         const std::string from = CreateTemporaryFileBeside(folder.file("from.source"));
         return WriteFileAtomically(from, bytes) && MoveFileAtomically(from, to);
     }},
};

}  // namespace

// A file the user may not write is refused, whoever the user is, and stays as it was.
TEST(AtomicFile, AReadOnlyFileIsRefused) {
    for (const Writer& writer : kWriters) {
        TempFolder folder;
        const std::string path = folder.file("scheme.tvr");
        ASSERT_TRUE(WriteFileAtomically(path, "kept"));
        ASSERT_EQ(chmod(path.c_str(), 0444), 0);
        EXPECT_FALSE(writer.write(folder, path, "new")) << writer.what;
        EXPECT_EQ(LastFileWriteProblem(), FileWriteProblem::ReadOnly) << writer.what;
        EXPECT_EQ(ReadBytes(path), "kept") << writer.what;
    }
    EXPECT_EQ(FileWriteMessage("/home/a.tvr", FileWriteProblem::ReadOnly), "Файл /home/a.tvr только для чтения");
}

// What is not a regular file is written into where it stands, never replaced: a named pipe gives its reader the
// bytes, a full device says the disk is full.
TEST(AtomicFile, APipeOrADeviceIsWrittenIntoNotReplaced) {
    for (const Writer& writer : kWriters) {
        TempFolder folder;
        const std::string pipe = folder.file("pipe");
        ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
        std::string received;
        std::thread reader([&] { received = ReadBytes(pipe); });
        EXPECT_TRUE(writer.write(folder, pipe, "through the pipe")) << writer.what;
        reader.join();
        EXPECT_EQ(received, "through the pipe") << writer.what;
        struct stat info {};
        ASSERT_EQ(lstat(pipe.c_str(), &info), 0);
        EXPECT_TRUE(S_ISFIFO(info.st_mode)) << writer.what;

        // A device node of the full device, where the system lets this user make one.
        const std::string full = folder.file("full");
        if (mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) continue;
        const int opened = open(full.c_str(), O_WRONLY);  // not on a file system mounted without devices
        if (opened < 0) continue;
        close(opened);
        EXPECT_FALSE(writer.write(folder, full, "no room")) << writer.what;
        EXPECT_EQ(LastFileWriteProblem(), FileWriteProblem::NoSpace) << writer.what;
        ASSERT_EQ(lstat(full.c_str(), &info), 0);
        EXPECT_TRUE(S_ISCHR(info.st_mode)) << writer.what;
    }
    EXPECT_EQ(FileWriteMessage("/dev/full", FileWriteProblem::NoSpace),
              "Не удалось записать файл /dev/full: на диске нет места");
}

// A symbolic link is written through: the link stays, the file it names gets the bytes.
TEST(AtomicFile, ALinkIsWrittenThrough) {
    for (const Writer& writer : kWriters) {
        TempFolder folder;
        ASSERT_TRUE(WriteFileAtomically(folder.file("real.tvr"), "old"));
        fs::create_symlink("real.tvr", folder.file("link.tvr"));
        EXPECT_TRUE(writer.write(folder, folder.file("link.tvr"), "new")) << writer.what;
        EXPECT_TRUE(fs::is_symlink(folder.file("link.tvr"))) << writer.what;
        EXPECT_EQ(ReadBytes(folder.file("real.tvr")), "new") << writer.what;
    }
}

// The temporary files a killed save left are removed at the next save of that file, and at start-up for a whole
// folder; those of a process still running stay.
TEST(AtomicFile, TemporariesOfAKilledSaveAreRemoved) {
    TempFolder folder;
    const std::string dead = std::to_string(EndedProcess());
    const std::string alive = std::to_string(getppid());
    const std::string killed = folder.file(".scheme.tvr.~" + dead + "-0.tmp");
    const std::string killedEarlier = folder.file("scheme.tvr.~" + dead + "-3.tmp");  // as earlier versions named them
    const std::string running = folder.file(".scheme.tvr.~" + alive + "-0.tmp");
    const std::string otherFile = folder.file(".other.tvr.~" + dead + "-0.tmp");
    const std::string notOurs = folder.file("notes.~1-x.tmp");
    for (const std::string& path : {killed, killedEarlier, running, otherFile, notOurs})
        ASSERT_TRUE(WriteFileAtomically(path, "left"));

    ASSERT_TRUE(WriteFileAtomically(folder.file("scheme.tvr"), "saved"));
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_FALSE(fs::exists(killedEarlier));
    EXPECT_TRUE(fs::exists(running));
    EXPECT_TRUE(fs::exists(otherFile));

    RemoveLeftoverTemporariesIn(folder.path().string());
    EXPECT_FALSE(fs::exists(otherFile));
    EXPECT_TRUE(fs::exists(running));
    EXPECT_TRUE(fs::exists(notOurs));
    EXPECT_EQ(ReadBytes(folder.file("scheme.tvr")), "saved");
}
