#pragma once
// The pair store: the text of every pair of the open deck. A pair text is the
// question line, the separator "$#$!" and the answer line.
//
// The pair mode sets the slot size, the most one pair text may hold: small
// pair mode 2200 bytes, large pair mode 8400 bytes; a longer text is cut to the
// slot size. A slot never written reads as
// the empty string. Slots are 0-based (pair number minus one).
//
// All texts live in one block allocated when the store is made, sized by the
// caller from the deck file (no allocation per pair). The texts are packed one
// after another rather than each in a slot-sized cell: cells of 8400 bytes
// would take 42 MB for 5000 pairs and touch a fresh memory page for every pair
// on every load. Should more be stored than the block was made for (which a
// load never does), the block is replaced by a larger one.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

/// How long one pair text may be: the deck's pair mode (its TwoKLimit setting).
enum class PairMode {
    Small,  // 2200 bytes per pair (TwoKLimit 1)
    Large,  // 8400 bytes per pair (any other TwoKLimit)
};

class PairStore {
public:
    static constexpr std::size_t kSmallSlotSize = 2200;
    static constexpr std::size_t kLargeSlotSize = 8400;
    /// The slot size of a pair mode.
    static constexpr std::size_t slotSizeOf(PairMode mode) {
        return mode == PairMode::Small ? kSmallSlotSize : kLargeSlotSize;
    }
    /// The pair mode of the TwoKLimit setting: small for 1, large for any other value.
    static constexpr PairMode modeOf(int twoKLimit) { return twoKLimit == 1 ? PairMode::Small : PairMode::Large; }

    /// `slotCount` empty slots of the mode's size and a block of `blockBytes`
    /// for their texts: the room for the texts to be stored (for a load: the
    /// size of the deck file plus the separators); 0 gives every slot its full size.
    PairStore(PairMode mode, int slotCount, std::size_t blockBytes = 0);
    PairStore(const PairStore&) = delete;
    PairStore& operator=(const PairStore&) = delete;

    /// Copies `text` into slot `index`, cut to the slot size. An index outside
    /// 0..slotCount-1 is ignored.
    void setPair(int index, std::string_view text);
    /// A copy of slot `index`; empty for a slot never written or out of range.
    std::string getPair(int index) const;
    /// The text of slot `index` without copying. Valid only until the next
    /// setPair of any slot (which may move every text): keep a copy instead.
    std::string_view pairView(int index) const;

    int slotCount() const { return slotCount_; }
    PairMode mode() const { return mode_; }
    /// Most bytes one pair text may hold (2200 or 8400).
    std::size_t slotSize() const { return slotSizeOf(mode_); }

private:
    struct Slot {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };
    void grow(std::size_t needed);

    PairMode mode_;
    std::unique_ptr<char[]> block_;
    std::size_t blockBytes_ = 0;
    std::size_t used_ = 0;
    std::unique_ptr<Slot[]> slots_;
    int slotCount_ = 0;
};
