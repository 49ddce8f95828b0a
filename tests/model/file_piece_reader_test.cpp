// FilePieceReader: what is taken across the pieces of the buffer is the file's bytes, each filtered once.
#include "model/file_piece_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scheme_file_builder.h"

namespace {

using testing_scheme::TempFolder;
using testing_scheme::WriteBytes;

void Invert(char* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(~bytes[i]);
}

std::string Inverted(std::string bytes) {
    Invert(bytes.data(), bytes.size());
    return bytes;
}

// One step of a reading: take `count` bytes, or skip them.
struct Step {
    bool take;
    size_t count;
};

TEST(FilePieceReader, TakesTheFileAcrossPiecesFilteringEachByteOnce) {
    TempFolder folder;
    const std::string path = folder.file("bytes.bin");
    std::string bytes(1000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 37 + i / 5) & 0xFF);
    WriteBytes(path, bytes);
    const std::string expected = Inverted(bytes);
    // Pieces that split the takes anywhere, takes wider than a piece, skips across pieces, and takes past the end.
    const std::vector<Step> steps = {{true, 3},   {false, 5}, {true, 7},   {true, 1},  {false, 30},
                                     {true, 100}, {true, 0},  {false, 1},  {true, 64}, {true, 700},
                                     {true, 50},  {true, 10}, {false, 10}, {true, 5},  {true, 20}};
    for (const size_t pieceSize : {size_t{1}, size_t{7}, size_t{64}, size_t{999}, size_t{4096}}) {
        SCOPED_TRACE(pieceSize);
        FilePieceReader in(Invert, pieceSize);
        ASSERT_TRUE(in.open(path));
        size_t at = 0;
        for (const Step& step : steps) {
            const size_t count = std::min(step.count, bytes.size() - at);
            if (step.take)
                EXPECT_EQ(in.take(step.count), expected.substr(at, count)) << "at " << at;
            else
                in.skip(step.count);
            at += count;
            EXPECT_EQ(in.remaining(), bytes.size() - at);
        }
        EXPECT_EQ(in.take(1), "");
    }
}

TEST(FilePieceReader, OpensOnlyRegularFiles) {
    TempFolder folder;
    FilePieceReader in;
    EXPECT_FALSE(in.open(folder.file("missing")));
    EXPECT_FALSE(in.open(folder.path().string()));
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(in.take(5), "");
    WriteBytes(folder.file("empty"), "");
    ASSERT_TRUE(in.open(folder.file("empty")));
    EXPECT_EQ(in.take(5), "");
}

}  // namespace
