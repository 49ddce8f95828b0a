// Work shared between the caller and a helper thread: every item worked out once, the blocks handed out in order,
// and a helper that fails or a work that fails leaving no block unworked and no caller waiting for ever.
#include "base/blocks_worked_ahead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Goes through every block in order; false at the first item whose result is not its own.
bool EveryItemInOrder(BlocksWorkedAhead<long long>& blocks, int count) {
    int seen = 0;
    for (int b = 0; b < blocks.blockCount(); ++b) {
        const std::vector<long long>& results = blocks.block(b);
        if (blocks.blockBegin(b) != seen) return false;
        for (long long r : results)
            if (r != 3LL * seen++ + 1) return false;
    }
    return seen == count;
}

TEST(BlocksWorkedAheadTest, EveryItemOnceInOrder) {
    const struct { int count, blockSize; } cases[] = {{0, 4}, {1, 4}, {4, 4}, {5, 4}, {10000, 7}, {100000, 4096}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " items in blocks of " + std::to_string(c.blockSize));
        auto worked = std::make_unique<std::atomic<int>[]>(static_cast<size_t>(c.count) + 1);
        BlocksWorkedAhead<long long> blocks(c.count, c.blockSize, [&](int begin, int end, std::vector<long long>& out) {
            for (int i = begin; i < end; ++i) {
                out[static_cast<size_t>(i - begin)] = 3LL * i + 1;
                ++worked[static_cast<size_t>(i)];
            }
        });
        EXPECT_EQ(blocks.blockCount(), (c.count + c.blockSize - 1) / c.blockSize);
        EXPECT_TRUE(EveryItemInOrder(blocks, c.count));
        for (int i = 0; i < c.count; ++i) ASSERT_EQ(worked[static_cast<size_t>(i)].load(), 1) << "item " << i;
    }
}

// The helper runs out of memory on its first block: the caller works every block itself, nothing is lost.
TEST(BlocksWorkedAheadTest, FailingHelperLeavesTheWorkToTheCaller) {
    const std::thread::id caller = std::this_thread::get_id();
    BlocksWorkedAhead<long long> blocks(1000, 10, [&](int begin, int end, std::vector<long long>& out) {
        if (std::this_thread::get_id() != caller) throw std::bad_alloc();
        for (int i = begin; i < end; ++i) out[static_cast<size_t>(i - begin)] = 3LL * i + 1;
    });
    EXPECT_TRUE(EveryItemInOrder(blocks, 1000));
}

// A work that fails on the caller's thread too reaches the caller as its exception, block after block.
TEST(BlocksWorkedAheadTest, WorkThatAlwaysFailsReachesTheCaller) {
    BlocksWorkedAhead<long long> blocks(100, 10,
                                        [](int, int, std::vector<long long>&) { throw std::runtime_error("no room"); });
    EXPECT_THROW(blocks.block(0), std::runtime_error);
    EXPECT_THROW(blocks.block(1), std::runtime_error);
}

}  // namespace
