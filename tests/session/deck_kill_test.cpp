// A close killed at a random moment, hundreds of times: the next opening
// always finds the old deck or the new one whole, with every record beside
// its own pair, and no temporary file left. A long test: KARDOMAT_KILL_ROUNDS
// sets the number of rounds (300 by default).

#include "session/deck_closing.h"
#include "session/deck_opening.h"

#include "session/deck_set.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <random>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using Steady = std::chrono::steady_clock;

struct Round {
    bool killed = false;
    Steady::duration closeTime{};  // from the start of the close to the child's end
};

// Opens and edits the deck in a child, then lets it close; kills it `delay`
// after the close began (never, with a negative delay).
Round runChild(TestProgram& f, const std::string& deck, std::chrono::microseconds delay) {
    int ready[2];
    if (::pipe(ready) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        if (!f.open(deck, FirstPair::FirstInDeck)) ::_exit(2);
        deckset::edit(f.program);
        const char c = 'c';
        if (::write(ready[1], &c, 1) != 1) ::_exit(3);
        ::_exit(closeDeck(f.program) ? 0 : 4);  // no destructors: the folder belongs to the parent
    }
    ::close(ready[1]);
    char c = 0;
    const bool closing = ::read(ready[0], &c, 1) == 1;
    ::close(ready[0]);
    const Steady::time_point start = Steady::now();
    Round round;
    if (closing && delay.count() >= 0) {
        std::this_thread::sleep_for(delay);
        round.killed = ::kill(pid, SIGKILL) == 0;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    round.closeTime = Steady::now() - start;
    if (!round.killed || !WIFSIGNALED(status)) {
        round.killed = false;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    }
    return round;
}

}  // namespace

TEST(DeckKill, AKilledCloseLeavesTheOldDeckOrTheNewOneWhole) {
    const char* setting = std::getenv("KARDOMAT_KILL_ROUNDS");
    const int rounds = setting ? std::atoi(setting) : 300;
    const unsigned seed = unsigned(std::random_device{}());
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);

    TestProgram f;
    const std::string deck = deckset::writeDeck(f.dir);
    // How long a close takes here, so that the kills fall inside one.
    Steady::duration longest{};
    for (int i = 0; i < 3; ++i) {
        deckset::writeDeck(f.dir);
        longest = std::max(longest, runChild(f, deck, std::chrono::microseconds(-1)).closeTime);
    }
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(longest).count() * 6 / 5 + 1;

    int old = 0, fresh = 0;
    for (int i = 0; i < rounds; ++i) {
        deckset::writeDeck(f.dir);
        const auto delay = std::chrono::microseconds(std::uniform_int_distribution<long>(0, span)(random));
        runChild(f, deck, delay);
        f.ui.clearCalls();
        ASSERT_TRUE(f.open(deck, FirstPair::FirstInDeck)) << "round " << i;
        const deckset::State state = deckset::stateOf(f.program);
        ASSERT_NE(state, deckset::State::Broken) << "round " << i << ", killed after " << delay.count() << " us";
        (state == deckset::State::New ? fresh : old) += 1;
        releaseDeck(f.program);
        // The deck's temporaries; one of the settings file may stay behind.
        ASSERT_EQ(deckset::entriesStartingWith(f.dir.path(), ".DECK."), std::vector<std::string>{}) << "round " << i;
    }
    std::printf("%d rounds within %ld us of a close: %d left the old deck, %d the new one\n", rounds, long(span),
                old, fresh);
    if (rounds >= 100) {  // the kills fell before, inside and after the close's renames
        EXPECT_GT(old, 0);
        EXPECT_GT(fresh, 0);
    }
}
