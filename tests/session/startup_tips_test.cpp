// The tips of the "Tip of the Day" dialog: the order they come in, and that
// every one of them has a text.
#include "session/startup_tips.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(StartupTips, NextTipAfterTheOneShownLast) {
    const struct {
        int last;
        int next;
    } cases[] = {
        {0, 1},    // none shown yet
        {1, 2},   {5, 6},   {17, 18},
        {18, 1},   // after the last, the first again
        {19, 1},   {30000, 1},  // a number past the last (a settings file written by hand)
        {-1, 1},   {-40, 1},    // a damaged settings file: the first tip, not an empty one
    };
    for (const auto& c : cases) EXPECT_EQ(nextStartupTip(c.last), c.next) << "after " << c.last;
}

TEST(StartupTips, EighteenStepsComeBackToTheFirstTipShown) {
    for (int start = 0; start <= kStartupTipCount; ++start) {
        const int first = nextStartupTip(start);
        std::set<int> seen;
        int tip = first;
        for (int step = 0; step < kStartupTipCount; ++step) {
            seen.insert(tip);
            tip = nextStartupTip(tip);
        }
        EXPECT_EQ(tip, first) << "from " << start;
        EXPECT_EQ(seen.size(), std::size_t(kStartupTipCount)) << "from " << start;
    }
}

TEST(StartupTips, EveryTipHasAText) {
    std::set<std::string> texts;
    for (int n = 1; n <= kStartupTipCount; ++n) {
        EXPECT_FALSE(startupTipText(n).empty()) << "tip " << n;
        texts.insert(std::string(startupTipText(n)));
    }
    EXPECT_EQ(texts.size(), std::size_t(kStartupTipCount));  // no tip twice
    EXPECT_EQ(startupTipText(1),
              "If you disable the Startup Tips and then decide you'd like them to appear again, open the dialog with "
              "the Help menu item Open Startup Tips Dialog.");
    for (int outside : {0, -1, kStartupTipCount + 1}) EXPECT_TRUE(startupTipText(outside).empty()) << outside;
}
