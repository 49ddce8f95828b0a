// Lookups by node number and by node pair: an open-addressing hash table and a dense array.
#include "calc/node_index.h"

#include <algorithm>

namespace {
// Node numbers spread over at most this many times their count (plus a margin) get a plain array.
constexpr int64_t kDenseSpread = 4;
constexpr int64_t kDenseMargin = 4096;

// The finaliser of splitmix64: spreads consecutive keys over the whole table.
uint64_t Mix(uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}
}  // namespace

// ---- FlatIndex ----

FlatIndex::FlatIndex(size_t expectedCount) {
    // Capacity is the smallest power of two, at least 16, that is at least twice expectedCount (20
    // expected gives 16, 32, then 64), so the table starts at most half full.
    size_t capacity = 16;
    while (capacity < expectedCount * 2) capacity *= 2;
    slots_.assign(capacity, Slot{});
    // The capacity is a power of two, so `& mask_` wraps a slot index like a modulo.
    mask_ = capacity - 1;
}

// Linear probing returns either the slot holding `key` or the first empty slot on its chain. It
// only ends because the load is kept at or below half.
size_t FlatIndex::slotOf(uint64_t key) const {
    size_t slot = Mix(key) & mask_;
    while (slots_[slot].value >= 0 && slots_[slot].key != key) slot = (slot + 1) & mask_;
    return slot;
}

int FlatIndex::find(uint64_t key) const {
    return slots_[slotOf(key)].value;
}

int FlatIndex::insertFirst(uint64_t key, int value) {
    size_t slot = slotOf(key);
    if (slots_[slot].value >= 0) return slots_[slot].value;
    // Grows before the load would pass half. The slot is looked up again because the mask has
    // changed.
    if ((count_ + 1) * 2 > slots_.size()) {
        grow();
        slot = slotOf(key);
    }
    slots_[slot] = {key, value};
    ++count_;
    return value;
}

void FlatIndex::assign(uint64_t key, int value) {
    const size_t slot = slotOf(key);
    // A key already present is overwritten in place and does not count again.
    if (slots_[slot].value >= 0) {
        slots_[slot].value = value;
        return;
    }
    insertFirst(key, value);
}

void FlatIndex::grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.size() * 2, Slot{});
    mask_ = slots_.size() - 1;
    // Every old entry is placed again by its key in the doubled table.
    for (const Slot& entry : old)
        if (entry.value >= 0) slots_[slotOf(entry.key)] = entry;
}

// ---- NodeIndex ----

NodeIndex::NodeIndex(int32_t lowest, int32_t highest, size_t count) : hashed_(0) {
    // The spread is taken in 64 bits so that highest minus lowest cannot overflow. For example,
    // nodes 1..1000 with count 1000 give a spread of 1000, within 4*1000+4096, so they go in the
    // array.
    const int64_t spread = static_cast<int64_t>(highest) - lowest + 1;
    dense_ = spread > 0 && spread <= kDenseSpread * static_cast<int64_t>(count) + kDenseMargin;
    if (dense_) {
        lowest_ = lowest;
        array_.assign(static_cast<size_t>(spread), -1);
    } else {
        hashed_ = FlatIndex(count);
    }
}

namespace {
int32_t Lowest(const std::vector<int32_t>& nodes) {
    return nodes.empty() ? 0 : *std::min_element(nodes.begin(), nodes.end());
}
int32_t Highest(const std::vector<int32_t>& nodes) {
    return nodes.empty() ? 0 : *std::max_element(nodes.begin(), nodes.end());
}
}  // namespace

NodeIndex::NodeIndex(const std::vector<int32_t>& nodes) : NodeIndex(Lowest(nodes), Highest(nodes), nodes.size()) {}

int* NodeIndex::arraySlot(int32_t node) {
    const int64_t offset = static_cast<int64_t>(node) - lowest_;
    if (offset >= 0 && offset < static_cast<int64_t>(array_.size())) return &array_[static_cast<size_t>(offset)];
    // A node outside the announced range: from now on everything lives in the hash table.
    hashed_ = FlatIndex(array_.size());
    for (size_t i = 0; i < array_.size(); ++i)
        if (array_[i] >= 0)
            hashed_.insertFirst(Key(static_cast<int32_t>(lowest_ + static_cast<int64_t>(i))), array_[i]);
    array_.clear();
    dense_ = false;
    return nullptr;
}

int NodeIndex::insertFirst(int32_t node, int value) {
    // The hash path handles both sparse mode and the case where arraySlot has just switched the
    // index out of dense mode.
    if (int* slot = dense_ ? arraySlot(node) : nullptr) {
        if (*slot < 0) *slot = value;
        return *slot;
    }
    return hashed_.insertFirst(Key(node), value);
}

void NodeIndex::assign(int32_t node, int value) {
    if (int* slot = dense_ ? arraySlot(node) : nullptr) {
        *slot = value;
        return;
    }
    hashed_.assign(Key(node), value);
}
