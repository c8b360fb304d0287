// One pair search over a deck of 5000 pairs: for a word only the last pair
// holds and for one no pair holds, with and without MatchCase and WholeWords.
// items_per_second counts the pairs tested.
//
// One store of an edited pair into a deck of 5000 pairs, as the editor's Save
// makes it (the pair read, changed, composed, then the reopen cycle), next to
// its floor: writing the deck's two files together and reading them back.

#include "deck/deck_paths.h"
#include "editor/category_list.h"
#include "editor/pair_composer.h"
#include "editor/pair_reading.h"
#include "editor/pair_search.h"
#include "session/deck_opening.h"
#include "session/pair_storing.h"
#include "state/program.h"
#include "util/atomic_file.h"
#include "util/folders.h"

#include "bench_deck.h"
#include "support/deck_text.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPairs = 5000;

// Pairs as teachers write them (categories, hints, choices); the word the
// search finds stands in the last pair only.
std::string deckText() {
    DeckText text;
    text.head();
    for (int n = 1; n < kPairs; ++n) addTeacherPair(text, n);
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

// ---- Storing a pair ---------------------------------------------------------

// Words to make sides of 60 to 120 bytes from: the pair number picks where a
// side starts and how many words it takes.
const char* const kWords[] = {"river", "mountain", "harvest", "village", "kitchen", "teacher",
                              "winter",  "library", "garden",   "station", "market",  "bridge",
                              "island",  "letter",  "window",   "forest",  "engine",  "harbour"};
constexpr int kWordCount = int(sizeof kWords / sizeof *kWords);

std::string sideText(int n, int salt, std::size_t least, std::size_t most) {
    std::string text;
    for (int i = 0; text.size() < least + std::size_t((n * 7 + salt) % int(most - least)); ++i) {
        if (!text.empty()) text += ' ';
        text += kWords[(n * 5 + salt + i * 3) % kWordCount];
    }
    return text;
}

// Pairs of 60 to 120 bytes a side; most carry a category, some a hint, a
// comment, a choice list or a fill-in answer.
std::string storeDeckText() {
    DeckText text;
    text.head();
    for (int n = 1; n <= kPairs; ++n) {
        const std::string k = std::to_string(n);
        const std::string question = "Pair " + k + ": what is " + sideText(n, 1, 40, 90) + "?";
        const std::string answer = "It is " + sideText(n, 2, 45, 100) + ".";
        switch (n % 4) {
            case 0:
                text.pair("<NAM>Places%" + question, answer);
                break;
            case 1:
                text.pair("<NAM>Words%<HC1>Think of " + std::string(kWords[n % kWordCount]) + "%" + question,
                          "<HC1>See lesson " + std::to_string(n % 12 + 1) + "%" + answer);
                break;
            case 2:
                text.pair("<NAM>Choices%<MC1>" + std::string(kWords[n % kWordCount]) + "<MC2>" +
                              kWords[(n + 1) % kWordCount] + "<MC3>" + kWords[(n + 2) % kWordCount] + "%" + question,
                          "<FIB>2%" + answer);
                break;
            default:
                text.pair(question, answer);
                break;
        }
    }
    return text;
}

// The pair the store benchmark edits, and the two texts it alternates.
constexpr int kStoredPair = 2501;
const char* const kEditedQuestions[] = {
    "Which harbour town lies where the river meets the sea, below the old stone bridge?",
    "Which market town lies where the forest meets the hills, beside the old railway station?"};

// A deck opened as the program opens it, over a folder of its own.
struct StoreFixture {
    std::string folder, deck, data;
    SilentUserInterface ui;
    StillClock clock;
    std::unique_ptr<Program> program;

    StoreFixture() {
        char pattern[] = "/tmp/kardomat-bench-XXXXXX";
        folder = ::mkdtemp(pattern);
        deck = folder + "/BENCH.KDS";
        data = deckDataPath(deck);
        writeFileAtomically(deck, storeDeckText());
        program = std::make_unique<Program>(ui, clock, Folders{folder + "/", folder + "/"}, folder + "/kardomat.ini");
        program->shuffle = ShuffleGenerator(1);
        program->deck.openedPath = deck;
        program->startNewRun = true;
        openDeck(*program);
    }
    ~StoreFixture() {
        program.reset();
        deleteTree(folder);
    }

    bool open() const { return program->shell.deckOpen && program->deck.pairCount == kPairs; }

    // One Save of the editor: pair kStoredPair read as the editor shows it,
    // its question replaced by text `which`, composed and stored.
    bool store(int which) {
        Program& p = *program;
        Deck& d = p.deck;
        CategoryList categories;
        categories.rebuild(d.categories, d.pairCount);
        p.currentPair = kStoredPair;
        EditorPair pair = readEditorPair(d.pairStore->pairView(kStoredPair - 1), d.utf8);
        pair.question = kEditedQuestions[which];
        ComposeRequest request;
        request.pairNumber = kStoredPair;
        request.smallPairLimit = p.settings.TwoKLimit == 1;
        request.deckUtf8 = d.utf8;
        const std::optional<ComposedPair> composed = composePair(pair, request, categories, p.ui);
        if (!composed) return false;
        PairReplacement replacement;
        replacement.pair = kStoredPair;
        replacement.text = composed->text;
        replacement.liftPairLimit = composed->liftPairLimit;
        replacement.convertToUtf8 = composed->needsUtf8;
        StoredChange change;  // kept for an undo, as the editor keeps it
        return replacePair(p, replacement, &change) == StoreResult::Stored && open();
    }
};

void fileSizes(benchmark::State& state, const std::string& deck, const std::string& data) {
    state.counters["deck_kb"] = double(readFile(deck).bytes.size()) / 1024;
    state.counters["data_kb"] = double(readFile(data).bytes.size()) / 1024;
}

void BM_ReplaceStore(benchmark::State& state) {
    StoreFixture f;
    if (!f.open()) state.SkipWithError("the deck did not open");
    int which = 0;
    for (auto _ : state) {
        if (!f.store(which)) {
            state.SkipWithError("the pair was not stored");
            break;
        }
        which ^= 1;
    }
    fileSizes(state, f.deck, f.data);
}
BENCHMARK(BM_ReplaceStore)->Unit(benchmark::kMillisecond);

// The floor of a store: the same two files, with the bytes a store leaves in
// them (the source file in both of its versions), written together as the
// store writes them and read back whole.
void BM_WriteAndReadDeckFiles(benchmark::State& state) {
    StoreFixture f;
    std::string sources[2];
    for (int which : {0, 1}) {
        if (!f.store(which)) state.SkipWithError("the pair was not stored");
        sources[which] = readFile(f.deck).bytes;
    }
    const std::string dataBytes = readFile(f.data).bytes;
    const std::string journal = deckJournalPath(f.program->deck.recordsPath);
    int which = 0;
    for (auto _ : state) {
        const std::vector<FileContents> files{{f.deck, sources[which]}, {f.data, dataBytes}};
        if (writeFilesTogether(journal, files) != SetWriteResult::Written) {
            state.SkipWithError("the files were not written");
            break;
        }
        const FileReadResult deck = readFile(f.deck), data = readFile(f.data);
        benchmark::DoNotOptimize(deck.bytes.size() + data.bytes.size());
        which ^= 1;
    }
    fileSizes(state, f.deck, f.data);
}
BENCHMARK(BM_WriteAndReadDeckFiles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
