/*
 * Checks the shuffle generator and randomSymbols. Draws must stay in range, cover it and be
 * roughly even; equal seeds must repeat the same draws; the reseed flag must clear on a reseeding
 * draw; and random symbols must be of the kind asked for.
 */
#include "util/shuffle.h"

#include <gtest/gtest.h>

#include <map>

TEST(ShuffleGenerator, DrawsStayInRangeAndCoverIt) {
    ShuffleGenerator g(7);
    // For n of 0 or 1 the only possible draw is 0, so the range checked is 0 up to max(n, 1).
    for (int n : {0, 1, 2, 7, 100}) {
        std::map<int, int> seen;
        for (int i = 0; i < 20000; ++i) {
            const int x = g.draw(n, false);
            ASSERT_GE(x, 0);
            ASSERT_LT(x, std::max(n, 1));
            ++seen[x];
        }
        // 20000 draws must hit every value at least once.
        EXPECT_EQ(int(seen.size()), std::max(n, 1)) << "n = " << n;
        if (n == 7) {
            // 20000 / 7 = 2857 draws are expected per value, and each count may stray by at most
            // 400.
            for (const auto& [value, count] : seen) EXPECT_NEAR(count, 20000 / 7, 400) << value;
        }
    }
}

TEST(ShuffleGenerator, SeededGeneratorsRepeatAndReseedClearsTheFlag) {
    ShuffleGenerator a(42), b(42), c(43);
    // A freshly seeded generator starts with a reseed pending.
    EXPECT_TRUE(a.reseedPending());
    std::vector<int> da, db, dc;
    for (int i = 0; i < 200; ++i) {
        // All three generators reseed on the same draws (0, 50, 100, 150), so a and b stay equal
        // and only the seed separates a from c.
        const bool reseed = i % 50 == 0;
        da.push_back(a.draw(1000, reseed));
        db.push_back(b.draw(1000, reseed));
        dc.push_back(c.draw(1000, reseed));
    }
    EXPECT_EQ(da, db);
    EXPECT_NE(da, dc);
    EXPECT_FALSE(a.reseedPending());
    a.requestReseed();
    EXPECT_TRUE(a.reseedPending());
    // A draw passed true for reseed clears the pending flag.
    a.draw(10, a.reseedPending());
    EXPECT_FALSE(a.reseedPending());
}

TEST(RandomSymbols, DrawsTheKindAskedFor) {
    ShuffleGenerator g(1);
    for (int i = 0; i < 2000; ++i) {
        const std::string id = randomSymbols(8, SymbolKind::Digits, g);
        ASSERT_EQ(id.size(), 8u);
        // A digit string never starts with '0'.
        ASSERT_NE(id[0], '0') << id;
        for (char ch : id) ASSERT_TRUE(ch >= '0' && ch <= '9') << id;
    }
    const std::string letters = randomSymbols(500, SymbolKind::Letters, g);
    for (char ch : letters) ASSERT_TRUE(std::isalpha(static_cast<unsigned char>(ch))) << letters;
    const std::string mixed = randomSymbols(2000, SymbolKind::DigitsAndLetters, g);
    // 2000 mixed symbols must include at least one digit, one lower-case letter and one upper-case
    // letter.
    EXPECT_NE(mixed.find_first_of("0123456789"), std::string::npos);
    EXPECT_NE(mixed.find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos);
    EXPECT_NE(mixed.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos);
    EXPECT_EQ(randomSymbols(0, SymbolKind::Digits, g), "");
}
