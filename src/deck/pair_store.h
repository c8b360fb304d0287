#pragma once
// The pair store: the text of every pair of the open deck, held in one block of
// fixed-size slots allocated once per load (no allocation per pair). A pair
// text is the question line, the separator "$#$!" and the answer line.
//
// The slot size depends on the pair mode: small pair mode (TKDSDataObj) has
// slots of 2200 bytes, large pair mode (TLargeKDSDataObj) of 8400 bytes. A text
// longer than its slot is cut to the slot size; a slot never written reads as
// the empty string. Slots are 0-based (pair number minus one).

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
    /// The text of slot `index` without copying; valid until the slot changes.
    std::string_view pairView(int index) const;

    int slotCount() const { return slotCount_; }
    /// Bytes one slot holds (2200 or 8400).
    virtual std::size_t slotSize() const = 0;

protected:
    TAbstractKDSDataObj() = default;
    /// Allocates `slotCount` empty slots of `slotSize` bytes in one block.
    void allocate(int slotCount, std::size_t slotSize);

private:
    struct FreeBlock {
        void operator()(char* p) const;
    };
    std::unique_ptr<char, FreeBlock> block_;
    std::unique_ptr<std::uint16_t[]> lengths_;
    int slotCount_ = 0;
};

/// Small pair mode: slots of 2200 bytes.
class TKDSDataObj : public TAbstractKDSDataObj {
public:
    static constexpr std::size_t kSlotSize = 2200;
    explicit TKDSDataObj(int slotCount) { allocate(slotCount, kSlotSize); }
    std::size_t slotSize() const override { return kSlotSize; }
};

/// Large pair mode: slots of 8400 bytes.
class TLargeKDSDataObj : public TAbstractKDSDataObj {
public:
    static constexpr std::size_t kSlotSize = 8400;
    explicit TLargeKDSDataObj(int slotCount) { allocate(slotCount, kSlotSize); }
    std::size_t slotSize() const override { return kSlotSize; }
};

/// The store for a deck whose TwoKLimit setting is `twoKLimit`: small pair mode
/// for 1, large pair mode for any other value.
std::unique_ptr<TAbstractKDSDataObj> createPairStore(int twoKLimit, int slotCount);
