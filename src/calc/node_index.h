// Constant-time lookups by node number and by node pair, so that the calculation never rescans a table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Open-addressing map from a 64-bit key to a non-negative int.
class FlatIndex {
public:
    explicit FlatIndex(size_t expectedCount = 0);

    // The value under `key`, or -1.
    int find(uint64_t key) const;
    // Stores `value` under `key` unless the key is there already; returns the value the key then holds.
    int insertFirst(uint64_t key, int value);
    // Stores `value` under `key`, replacing any earlier value.
    void assign(uint64_t key, int value);

private:
    size_t slotOf(uint64_t key) const;
    void grow();

    // Key and value side by side: a lookup in a large table then misses the cache once, not twice.
    struct Slot {
        uint64_t key = 0;
        int value = -1;  // -1 marks an empty slot
    };
    std::vector<Slot> slots_;
    size_t mask_ = 0;
    size_t count_ = 0;
};

// Map from a node number to a non-negative int: a plain array over the range of node numbers when they lie
// close together (the usual numbering), a hash table otherwise.
class NodeIndex {
public:
    // Ready for node numbers between `lowest` and `highest`; `count` is about how many will be stored.
    NodeIndex(int32_t lowest, int32_t highest, size_t count);
    // Ready for the node numbers in `nodes` (any order, repeats allowed).
    explicit NodeIndex(const std::vector<int32_t>& nodes);

    // The value stored for `node`, or -1.
    int find(int32_t node) const {
        if (!dense_) return hashed_.find(Key(node));
        const int64_t slot = static_cast<int64_t>(node) - lowest_;
        return slot >= 0 && slot < static_cast<int64_t>(array_.size()) ? array_[slot] : -1;
    }
    // Stores `value` for `node` unless it has one; returns the value the node then holds.
    int insertFirst(int32_t node, int value);
    // Stores `value` for `node`, replacing any earlier value.
    void assign(int32_t node, int value);

private:
    static uint64_t Key(int32_t node) { return static_cast<uint32_t>(node); }
    int* arraySlot(int32_t node);  // nullptr after moving to the hash table for a node out of range

    bool dense_ = false;
    int32_t lowest_ = 0;
    std::vector<int> array_;  // dense mode: value per node number - lowest_, -1 for none
    FlatIndex hashed_;        // sparse mode
};

// The key of the unordered pair of nodes a, b: the same for (a, b) and (b, a).
inline uint64_t NodePairKey(int32_t a, int32_t b) {
    const int32_t low = a < b ? a : b;
    const int32_t high = a < b ? b : a;
    return (static_cast<uint64_t>(static_cast<uint32_t>(low)) << 32) | static_cast<uint32_t>(high);
}
