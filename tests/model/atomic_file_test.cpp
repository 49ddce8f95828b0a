// Whole-file reading and the copy that replaces its target only when it is complete.
#include "model/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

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
