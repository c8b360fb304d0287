// Loading a deck of 5000 pairs, in small and in large pair mode, and parsing
// every side of it, next to the time of reading the same file line by line.

#include "session/deck_closing.h"
#include "session/deck_opening.h"
#include "state/program.h"
#include "study/run_through.h"
#include "study/selection.h"
#include "deck/zip_archive.h"
#include "util/atomic_file.h"
#include "util/folders.h"

#include "read_lines.h"
#include "bench_deck.h"
#include "support/deck_text.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {


// A deck of 5000 pairs as teachers write them: categories, hints, choices.
std::string deckText() {
    DeckText text;
    text.head();
    for (int n = 1; n <= 5000; ++n) addTeacherPair(text, n);
    return text;
}

struct DeckFixture {
    std::string folder, deck, data;
    SilentUserInterface ui;
    StillClock clock;

    explicit DeckFixture(int twoKLimit) {
        char pattern[] = "/tmp/kardomat-bench-XXXXXX";
        folder = ::mkdtemp(pattern);
        deck = folder + "/BENCH.KDS";
        data = folder + "/BENCH.KDD";
        writeFileAtomically(deck, deckText());
        // A first load creates the data file with settings and records.
        writeFileAtomically(data, "[Kardomat]\r\nTwoKLimit=" + std::to_string(twoKLimit) + "\r\n");
        auto p = makeProgram();
        load(*p);
    }
    ~DeckFixture() { deleteTree(folder); }

    std::unique_ptr<Program> makeProgram() {
        auto p = std::make_unique<Program>(ui, clock, Folders{folder + "/", folder + "/"}, folder + "/kardomat.ini");
        p->shuffle = ShuffleGenerator(1);
        return p;
    }
    bool load(Program& p) {
        p.deck.openedPath = p.deck.sourcePath = deck;
        p.deck.dataPath = p.deck.recordsPath = data;
        return loadDeck(p);
    }
};

// The physical limit: reading the deck file line by line (arg 0), and the
// deck file and its data file with the 5000 record lines (arg 1).
void BM_ReadLines(benchmark::State& state) {
    DeckFixture f(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(readLines(f.deck));
        if (state.range(0) == 1) benchmark::DoNotOptimize(readLines(f.data));
    }
}
BENCHMARK(BM_ReadLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Arg 1: small pair mode (TwoKLimit 1); arg 0: large pair mode.
void BM_LoadDeck(benchmark::State& state) {
    DeckFixture f(int(state.range(0)));
    for (auto _ : state) {
        auto p = f.makeProgram();
        if (!f.load(*p) || p->deck.pairCount != 5000) state.SkipWithError("the deck did not load");
        releaseDeck(*p);
    }
}
BENCHMARK(BM_LoadDeck)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_ParseEverySide(benchmark::State& state) {
    DeckFixture f(1);
    auto p = f.makeProgram();
    f.load(*p);
    for (auto _ : state) {
        int ok = 0;
        for (int n = 1; n <= p->deck.pairCount; ++n) ok += parseDeckSide(*p, 'Q', n, false) + parseDeckSide(*p, 'A', n, false);
        if (ok != 10000) state.SkipWithError("a side did not parse");
    }
}
BENCHMARK(BM_ParseEverySide)->Unit(benchmark::kMillisecond);

// The editor's reopen cycle: one changed pair is stored by closing the deck
// (rewriting its source file and its data file) and opening it again.
void BM_ReopenCycle(benchmark::State& state) {
    DeckFixture f(1);
    auto p = f.makeProgram();
    p->deck.openedPath = f.deck;
    p->startNewRun = true;
    openDeck(*p, FirstPair::FirstInDeck);
    if (!p->shell.deckOpen) state.SkipWithError("the deck did not open");
    for (auto _ : state) {
        p->shell.editorHoldsDeck = true;
        p->pendingPair = {17, "Q17=What is the word for item 17 now?$#$!A17=Changed"};
        p->reopenAfterEdit = true;
        p->startNewRun = false;
        p->returnPair = 17;
        if (!closeDeck(*p)) state.SkipWithError("the close failed");
        openDeck(*p, FirstPair::FirstInDeck);
        if (!p->shell.deckOpen) state.SkipWithError("the deck did not reopen");
    }
}
BENCHMARK(BM_ReopenCycle)->Unit(benchmark::kMillisecond);

// Opening a deck as the user does (openDeck, then closeDeck): arg 0 the deck
// source file, arg 1 the same deck packaged (.KDZ, unpacked at each opening).
void BM_OpenDeck(benchmark::State& state) {
    DeckFixture f(1);
    const bool packaged = state.range(0) == 1;
    const std::string archive = f.folder + "/BENCH.KDZ";
    if (packaged && !writeZip(archive, {{"BENCH.KDS", *readWholeFile(f.deck)}}, AppSettings{}.PackagePassword))
        state.SkipWithError("the archive could not be written");
    for (auto _ : state) {
        auto p = f.makeProgram();
        p->deck.openedPath = packaged ? archive : f.deck;
        p->startNewRun = true;
        if (!openDeck(*p, FirstPair::FirstInDeck) || p->deck.pairCount != 5000) state.SkipWithError("not opened");
        closeDeck(*p);
    }
}
BENCHMARK(BM_OpenDeck)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What Info-ZIP's unzip takes for the same archive (a process of its own), the
// third figure the packaged opening is compared with.
void BM_Unzip(benchmark::State& state) {
    DeckFixture f(1);
    const std::string archive = f.folder + "/BENCH.KDZ";
    writeZip(archive, {{"BENCH.KDS", *readWholeFile(f.deck)}}, AppSettings{}.PackagePassword);
    const std::string command =
        "unzip -qq -o -P '" + AppSettings{}.PackagePassword + "' " + archive + " -d " + f.folder + "/unzipped";
    if (std::system("command -v unzip > /dev/null") != 0) state.SkipWithError("no unzip");
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("unzip failed");
}
BENCHMARK(BM_Unzip)->Unit(benchmark::kMillisecond);

// One selection on a 5000-pair deck: arg 0 the study mode (1..5), arg 1
// numerical order (1) or random (0). Priority list and range cover every
// tenth pair; the categories mix unlearned, short- and long-term pairs.
void BM_SelectNext(benchmark::State& state) {
    DeckFixture f(1);
    auto p = f.makeProgram();
    f.load(*p);
    p->shell.deckOpen = true;
    p->settings.NoPriority = studyModeOf(int(state.range(0)));
    p->settings.Numerical = int(state.range(1));
    p->settings.UseNamedRange = 2;
    p->settings.LowRange = 1;
    p->settings.HighRange = 500;
    p->settings.LeitnerAskBeforeDue = 1;
    for (int n = 1; n <= p->deck.pairCount; ++n) {
        PairStudyRecord& r = p->deck.records.record(n);
        r.listFlags = n % 10 == 0 ? kOnPriorityList : 0;
        r.category = LearningCategory(n % 3);
        r.leitnerBox = 1 + n % 5;
    }
    selectNext(*p);
    for (auto _ : state) {
        selectNext(*p);
        benchmark::DoNotOptimize(p->currentPair);
    }
}
BENCHMARK(BM_SelectNext)
    ->ArgsProduct({{1, 2, 3, 4, 5}, {1, 0}})
    ->ArgNames({"mode", "numerical"})
    ->Unit(benchmark::kMicrosecond);

// The reference for it: one pass of buildPools over the same deck.
void BM_BuildPools(benchmark::State& state) {
    DeckFixture f(1);
    auto p = f.makeProgram();
    f.load(*p);
    p->settings.NoPriority = StudyMode::AllEqual;
    for (auto _ : state) buildPools(*p);
}
BENCHMARK(BM_BuildPools)->Unit(benchmark::kMicrosecond);

// Its physical limit: writing the same two files (through a temporary file
// renamed over the old one, as the close does) and reading them back.
void BM_WriteAndReadBack(benchmark::State& state) {
    DeckFixture f(1);
    auto p = f.makeProgram();
    f.load(*p);
    const std::string deckBytes = readWholeFile(f.deck).value_or("");
    const std::string dataBytes = readWholeFile(f.data).value_or("");
    for (auto _ : state) {
        writeFileAtomically(f.deck, deckBytes);
        writeFileAtomically(f.data, dataBytes);
        benchmark::DoNotOptimize(readLines(f.deck) + readLines(f.data));
    }
}
BENCHMARK(BM_WriteAndReadBack)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
