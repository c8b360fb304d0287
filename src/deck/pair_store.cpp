#include "deck/pair_store.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

TAbstractKDSDataObj::~TAbstractKDSDataObj() = default;

void TAbstractKDSDataObj::FreeBlock::operator()(char* p) const { std::free(p); }

void TAbstractKDSDataObj::allocate(int slotCount, std::size_t slotSize) {
    slotCount_ = std::max(slotCount, 0);
    // calloc: the block comes zeroed from the system without touching every
    // page, so a large store costs only what is written into it.
    block_.reset(static_cast<char*>(std::calloc(std::size_t(slotCount_) * slotSize + 1, 1)));
    lengths_ = std::make_unique<std::uint16_t[]>(std::size_t(slotCount_) + 1);
    if (!block_) slotCount_ = 0;
}

void TAbstractKDSDataObj::setPair(int index, std::string_view text) {
    if (index < 0 || index >= slotCount_) return;
    const std::size_t n = std::min(text.size(), slotSize());
    std::memcpy(block_.get() + std::size_t(index) * slotSize(), text.data(), n);
    lengths_[std::size_t(index)] = static_cast<std::uint16_t>(n);
}

std::string_view TAbstractKDSDataObj::pairView(int index) const {
    if (index < 0 || index >= slotCount_) return {};
    return {block_.get() + std::size_t(index) * slotSize(), lengths_[std::size_t(index)]};
}

std::string TAbstractKDSDataObj::getPair(int index) const { return std::string(pairView(index)); }

std::unique_ptr<TAbstractKDSDataObj> createPairStore(int twoKLimit, int slotCount) {
    if (twoKLimit == 1) return std::make_unique<TKDSDataObj>(slotCount);
    return std::make_unique<TLargeKDSDataObj>(slotCount);
}
