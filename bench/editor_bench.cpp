// One pair search over a deck of 5000 pairs: for a word only the last pair
// holds and for one no pair holds, with and without MatchCase and WholeWords.
// items_per_second counts the pairs tested.

#include "editor/pair_search.h"
#include "session/deck_opening.h"
#include "state/program.h"
#include "util/atomic_file.h"
#include "util/folders.h"

#include "support/deck_text.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kPairs = 5000;

class StillClock : public Clock {
public:
    int today() const override { return 20261213; }
    int now() const override { return 120000; }
};

// Pairs as teachers write them (categories, hints, choices); the word the
// search finds stands in the last pair only.
std::string deckText() {
    DeckText text;
    text.head();
    for (int n = 1; n < kPairs; ++n) {
        const std::string k = std::to_string(n);
        if (n % 3 == 0)
            text.pair("<NAM>Capitals%<MC1>Paris<MC2>Rome<MC3>Madrid<MC4>Lisbon%Which city is the capital of "
                      "country " + k + "?",
                      "<FIB>2%Rome has been the capital since 1871.^It lies on the Tiber.");
        else
            text.pair("<NAM>Vocabulary%<HC1>Think of the kitchen%<HC2>It starts with an m%What is the word for "
                      "item " + k + "?",
                      "<HC1>Also used for 100%% of the time%The word number " + k + " is written with <<care>>.");
    }
    text.pair("<NAM>Animals%Which animal has black and white stripes?", "The Zebra, of course.");
    return text;
}

struct SearchFixture {
    std::string folder;
    SilentUserInterface ui;
    StillClock clock;
    std::unique_ptr<Program> program;

    SearchFixture() {
        char pattern[] = "/tmp/kardomat-bench-XXXXXX";
        folder = ::mkdtemp(pattern);
        const std::string deck = folder + "/BENCH.KDS";
        writeFileAtomically(deck, deckText());
        program = std::make_unique<Program>(ui, clock, Folders{folder + "/", folder + "/"}, folder + "/kardomat.ini");
        Deck& d = program->deck;
        d.openedPath = d.sourcePath = deck;
        d.dataPath = d.recordsPath = folder + "/BENCH.KDD";
        loadDeck(*program);
    }
    ~SearchFixture() { deleteTree(folder); }
};

// Args: found (1: "zebra" in the last pair; 0: a word in no pair),
// MatchCase, WholeWords.
void BM_SearchWholeDeck(benchmark::State& state) {
    SearchFixture f;
    const Deck& deck = f.program->deck;
    if (deck.pairCount != kPairs) state.SkipWithError("the deck did not load");
    const bool found = state.range(0) == 1;
    const SearchOptions options{state.range(1) == 1, state.range(2) == 1};
    const std::string text = found ? (options.matchCase ? "Zebra" : "zebra") : "xylophone";
    const int expected = found ? kPairs : 0;
    for (auto _ : state) {
        const int pair = findPairInRange(deck, nullptr, text, options, 1, deck.pairCount, SearchDirection::Forward);
        if (pair != expected) state.SkipWithError("the search found the wrong pair");
        benchmark::DoNotOptimize(pair);
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}
BENCHMARK(BM_SearchWholeDeck)
    ->ArgNames({"found", "matchCase", "wholeWords"})
    ->ArgsProduct({{1, 0}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
