#pragma once
// The pair store: the text of every pair of the open deck. A pair text is the
// question line, the separator "$#$!" and the answer line.
//
// The pair mode sets the slot size, the most one pair text may hold: small
// pair mode (TKDSDataObj) 2200 bytes, large pair mode (TLargeKDSDataObj) 8400
// bytes; a longer text is cut to the slot size. A slot never written reads as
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

class TAbstractKDSDataObj {
public:
    virtual ~TAbstractKDSDataObj();
    TAbstractKDSDataObj(const TAbstractKDSDataObj&) = delete;
    TAbstractKDSDataObj& operator=(const TAbstractKDSDataObj&) = delete;

    /// Copies `text` into slot `index`, cut to the slot size. An index outside
    /// 0..slotCount-1 is ignored.
    void setPair(int index, std::string_view text);
    /// A copy of slot `index`; empty for a slot never written or out of range.
    std::string getPair(int index) const;
    /// The text of slot `index` without copying. Valid only until the next
    /// setPair of any slot (which may move every text): keep a copy instead.
    std::string_view pairView(int index) const;

    int slotCount() const { return slotCount_; }
    /// Most bytes one pair text may hold (2200 or 8400).
    virtual std::size_t slotSize() const = 0;

protected:
    TAbstractKDSDataObj() = default;
    /// Makes `slotCount` empty slots and a block of `blockBytes` for their texts.
    void allocate(int slotCount, std::size_t blockBytes);

private:
    struct Slot {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };
    void grow(std::size_t needed);

    std::unique_ptr<char[]> block_;
    std::size_t blockBytes_ = 0;
    std::size_t used_ = 0;
    std::unique_ptr<Slot[]> slots_;
    int slotCount_ = 0;
};

/// Small pair mode: pair texts of at most 2200 bytes.
class TKDSDataObj : public TAbstractKDSDataObj {
public:
    static constexpr std::size_t kSlotSize = 2200;
    /// `blockBytes`: room for the texts to come (0: a full slot for every pair).
    explicit TKDSDataObj(int slotCount, std::size_t blockBytes = 0);
    std::size_t slotSize() const override { return kSlotSize; }
};

/// Large pair mode: pair texts of at most 8400 bytes.
class TLargeKDSDataObj : public TAbstractKDSDataObj {
public:
    static constexpr std::size_t kSlotSize = 8400;
    explicit TLargeKDSDataObj(int slotCount, std::size_t blockBytes = 0);
    std::size_t slotSize() const override { return kSlotSize; }
};

/// The store for a deck whose TwoKLimit setting is `twoKLimit`: small pair mode
/// for 1, large pair mode for any other value. `blockBytes` is the room for
/// the texts to be stored (for a load: the size of the deck file plus the
/// separators); 0 gives every slot its full size.
std::unique_ptr<TAbstractKDSDataObj> createPairStore(int twoKLimit, int slotCount, std::size_t blockBytes = 0);
