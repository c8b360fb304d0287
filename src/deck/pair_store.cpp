/*
 * Keeps every pair text packed in one byte block, with an offset and length per slot. setPair
 * writes a text no longer than the slot's current one over its old bytes, and appends a longer one
 * at the end, growing the block when needed; pairView and getPair read through the slot.
 */
#include "deck/pair_store.h"

#include "util/memory_hints.h"

#include <algorithm>
#include <cstring>

PairStore::PairStore(PairMode mode, int slotCount, std::size_t blockBytes) : mode_(mode) {
    slotCount_ = std::max(slotCount, 0);
    if (blockBytes == 0) blockBytes = std::size_t(slotCount_) * slotSize();
    blockBytes_ = std::max<std::size_t>(blockBytes, 1);
    block_ = std::make_unique_for_overwrite<char[]>(blockBytes_);
    adviseLargePages(block_.get(), blockBytes_);
    slots_ = std::make_unique<Slot[]>(std::size_t(slotCount_) + 1);
}

void PairStore::grow(std::size_t needed) {
    // Doubling makes repeated appends cheap. Only the used bytes are copied, so a block of 1000
    // with 990 used and 50 needed becomes 2000.
    const std::size_t bytes = std::max(blockBytes_ * 2, used_ + needed);
    auto bigger = std::make_unique_for_overwrite<char[]>(bytes);
    adviseLargePages(bigger.get(), bytes);
    std::memcpy(bigger.get(), block_.get(), used_);
    block_ = std::move(bigger);
    blockBytes_ = bytes;
}

void PairStore::setPair(int index, std::string_view text) {
    if (index < 0 || index >= slotCount_) return;
    const std::size_t n = std::min(text.size(), slotSize());
    Slot& slot = slots_[std::size_t(index)];
    // A slot holding 10 bytes given 8 keeps its offset; given 12 it moves to used_, and its old 10
    // bytes are never reused.
    if (n > slot.length) {  // does not fit where the slot's text was: goes at the end
        if (used_ + n > blockBytes_) grow(n);
        slot.offset = static_cast<std::uint32_t>(used_);
        used_ += n;
    }
    if (n > 0) std::memcpy(block_.get() + slot.offset, text.data(), n);
    slot.length = static_cast<std::uint32_t>(n);
}

std::string_view PairStore::pairView(int index) const {
    if (index < 0 || index >= slotCount_) return {};
    const Slot& slot = slots_[std::size_t(index)];
    // A slot never written has offset 0 and length 0, so it reads as an empty view.
    return {block_.get() + slot.offset, slot.length};
}

std::string PairStore::getPair(int index) const { return std::string(pairView(index)); }
