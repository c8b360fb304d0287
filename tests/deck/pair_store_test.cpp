/*
 * Checks that PairStore keeps pair texts in fixed-size slots: writes to an index outside the slot
 * count are ignored, reads there give an empty text, and embedded NUL bytes are kept.
 */
#include "deck/pair_store.h"

#include <gtest/gtest.h>

#include <string>

TEST(PairStore, HoldsTextsInFixedSlots) {
    PairStore small(PairMode::Small, 3);
    small.setPair(0, "Q1=a$#$!A1=b");
    small.setPair(1, std::string(3000, 'x'));
    small.setPair(7, "ignored");
    small.setPair(-1, "ignored");
    EXPECT_EQ(small.getPair(0), "Q1=a$#$!A1=b");
    // A 3000-byte text in Small mode is cut to the 2200-byte slot.
    EXPECT_EQ(small.getPair(1).size(), 2200u);
    EXPECT_EQ(small.getPair(2), "");
    EXPECT_EQ(small.getPair(7), "");
    small.setPair(0, std::string("Q1=\0x$#$!A1=", 12));
    EXPECT_EQ(small.getPair(0).size(), 12u);  // bytes kept, NUL included

    // modeOf(1) selects the 2200-byte slot, while 0 and 2 both give 8400 bytes.
    EXPECT_EQ(PairStore(PairStore::modeOf(1), 2).slotSize(), 2200u);
    EXPECT_EQ(PairStore(PairStore::modeOf(0), 2).slotSize(), 8400u);
    EXPECT_EQ(PairStore(PairStore::modeOf(2), 2).slotSize(), 8400u);
}
