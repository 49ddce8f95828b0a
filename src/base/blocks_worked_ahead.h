// Work on many independent items shared between the calling thread and a helper, the results handed out in order.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

// Items 0 .. count-1, worked out in blocks by `work(begin, end, results)` (results[i] for item begin + i), which must
// not depend on each other nor on anything the caller changes while it goes through them. A helper thread works ahead
// on the blocks the caller comes to next (a few at most), and the caller, waiting for a block, works on one itself
// rather than wait idle: a loop through the blocks in order takes what it needs from both threads. Without a thread
// to be had, or when the helper fails (out of memory), the caller works every block itself.
template <typename Result>
class BlocksWorkedAhead {
public:
    using Work = std::function<void(int begin, int end, std::vector<Result>& results)>;

    BlocksWorkedAhead(int count, int blockSize, Work work)
        : count_(std::max(count, 0)),
          blockSize_(std::max(blockSize, 1)),
          work_(std::move(work)),
          blocks_((count_ + blockSize_ - 1) / blockSize_),
          stages_(blocks_.size(), Stage::Waiting) {
        if (blocks_.size() < 2) return;
        try {
            helper_ = std::thread([this] { help(); });
        } catch (const std::system_error&) {
        }
    }
    ~BlocksWorkedAhead() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        if (helper_.joinable()) helper_.join();  // the helper reads what the caller may change once this is gone
    }
    BlocksWorkedAhead(const BlocksWorkedAhead&) = delete;
    BlocksWorkedAhead& operator=(const BlocksWorkedAhead&) = delete;

    int blockCount() const { return static_cast<int>(blocks_.size()); }
    int blockBegin(int b) const { return b * blockSize_; }

    // The results of block `b` (blocks are asked for in order); the blocks before it are let go.
    const std::vector<Result>& block(int b) {
        std::unique_lock lock(mutex_);
        if (b > 0) blocks_[b - 1] = {};
        inLoop_ = b;
        changed_.notify_all();
        while (stages_[b] != Stage::Done) {
            if (const int next = firstWaiting(); next >= 0) {
                workOn(next, lock);
            } else {
                changed_.wait(lock);
            }
        }
        return blocks_[b];
    }

private:
    enum class Stage { Waiting, Working, Done };
    // How far beyond the caller's block the work goes: the blocks worked out and not yet gone through are few.
    static constexpr int kMostAhead = 4;

    // The first block within reach of the caller that nobody works on yet; -1 when there is none.
    int firstWaiting() const {
        const int last = std::min(inLoop_ + kMostAhead, static_cast<int>(blocks_.size()) - 1);
        for (int b = inLoop_; b <= last; ++b)
            if (stages_[b] == Stage::Waiting) return b;
        return -1;
    }

    // The helper: the first waiting block within reach of the caller, until every block is taken (they are taken in
    // order, the last one last).
    void help() {
        std::unique_lock lock(mutex_);
        while (!stopping_ && stages_.back() == Stage::Waiting) {
            if (const int next = firstWaiting(); next >= 0) {
                try {
                    workOn(next, lock);
                } catch (...) {  // the caller works the block itself
                    return;
                }
            } else {
                changed_.wait(lock);
            }
        }
    }

    // Works out block `b` with the lock let go meanwhile. A failure leaves the block waiting for another try.
    void workOn(int b, std::unique_lock<std::mutex>& lock) {
        stages_[b] = Stage::Working;
        lock.unlock();
        std::vector<Result> results;
        try {
            const int begin = blockBegin(b);
            const int end = std::min(begin + blockSize_, count_);
            results.resize(static_cast<size_t>(end - begin));
            work_(begin, end, results);
        } catch (...) {
            lock.lock();
            stages_[b] = Stage::Waiting;
            changed_.notify_all();
            throw;
        }
        lock.lock();
        blocks_[b] = std::move(results);
        stages_[b] = Stage::Done;
        changed_.notify_all();
    }

    const int count_;
    const int blockSize_;
    const Work work_;
    std::vector<std::vector<Result>> blocks_;
    std::vector<Stage> stages_;
    int inLoop_ = 0;  // the block the caller is at
    bool stopping_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread helper_;
};
