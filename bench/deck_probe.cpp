// deck_probe DECK RUNS: how long loading a deck takes, next to the time of
// merely reading its files, on a scratch copy of the deck (DECK and its data
// file are copied into a temporary folder; the originals are never touched).
// Prints one "name=value" line per figure, times in microseconds:
//
//   load_median_us, load_min_us  loading the deck (loadDeck, then releaseDeck), warm
//   read_limit_median_us         reading the deck file and its data file line by line
//   reopen_median_us             the editor's reopen cycle: a close that stores one
//                                changed pair (rewriting both files), then the opening
//   durable_limit_median_us      writing both files as the close does (temporary
//                                file, fsync, rename, folder fsync), reading them back
//   fresh_load_us                one load in a process of its own (the median of RUNS
//                                such processes)
//   pairs                        the deck's pair count
//
// Medians are of RUNS runs, after one run that is not counted. The fresh load
// runs this program again with the hidden option --fresh-load DECKCOPY; that
// process loads the deck once and prints its time, read here through a pipe.

#include "probe_program.h"
#include "read_lines.h"

#include "session/deck_closing.h"
#include "util/atomic_file.h"
#include "util/folders.h"
#include "util/memory_hints.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using Micros = long long;

// What stops the probe: main says it and exits with 1, once the scratch
// folder is gone.
struct ProbeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& message) { throw ProbeError(message); }

Micros timeOf(const std::function<void()>& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
}

// The times of `runs` runs, sorted; `run` gives the time of one run.
std::vector<Micros> timesOf(int runs, const std::function<Micros()>& run) {
    std::vector<Micros> times;
    for (int i = 0; i < runs; ++i) times.push_back(run());
    std::sort(times.begin(), times.end());
    return times;
}

Micros median(const std::vector<Micros>& sorted) {
    const std::size_t mid = sorted.size() / 2;
    return sorted.size() % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

// The median of `runs` timed runs of `run`, after one run not counted.
Micros medianOf(int runs, const std::function<void()>& run) {
    run();
    return median(timesOf(runs, [&] { return timeOf(run); }));
}

// A temporary folder, removed with what it holds.
struct ScratchFolder {
    std::string path;
    ScratchFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/deck-probe-XXXXXX";
        if (!::mkdtemp(pattern.data())) fail("cannot make a temporary folder");
        path = pattern;
    }
    ~ScratchFolder() { deleteTree(path); }
};

// Copies `from` to `to`; a missing file is no error when `optional`.
void copyFile(const std::string& from, const std::string& to, bool optional) {
    const FileReadResult read = readFile(from);
    if (read.error == FileReadError::Missing && optional) return;
    if (!read.ok()) fail(read.error == FileReadError::Missing ? from + ": no such file" : fileReadErrorMessage(from, read.error));
    if (!writeFileAtomically(to, read.bytes)) fail("cannot write the copy " + to);
}

// One load in a fresh program; its time (loadDeck and releaseDeck).
Micros loadOnce(const std::string& folder, const std::string& deck, int* pairs = nullptr) {
    ProbeProgram probe(folder);
    bool loaded = false;
    const Micros time = timeOf([&] {
        loaded = probe.load(deck);
        if (pairs) *pairs = probe.program->deck.pairCount;
        releaseDeck(*probe.program);
    });
    if (!loaded) fail("the deck " + deck + " did not load");
    return time;
}

// The time of one load in a process of its own (this program again, with
// --fresh-load), read from its output.
Micros freshLoad(const std::string& folder, const std::string& deck) {
    int out[2];
    if (::pipe(out) != 0) fail("cannot make a pipe");
    const pid_t child = ::fork();
    if (child < 0) fail("cannot start a process");
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        const char* args[] = {"deck_probe", "--fresh-load", deck.c_str(), folder.c_str(), nullptr};
        ::execv("/proc/self/exe", const_cast<char* const*>(args));
        std::_Exit(127);
    }
    ::close(out[1]);
    std::string text;
    char buffer[64];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) break;
        text.append(buffer, std::size_t(n));
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    Micros time = -1;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), time);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || parsed.ec != std::errc() || time < 0)
        fail("the fresh load did not report a time");
    return time;
}

// The editor's reopen cycle, as deck_bench's BM_ReopenCycle: the deck opened
// once, then closed with one changed pair (the source file is rewritten) and
// opened again.
Micros reopenMedian(const std::string& folder, const std::string& deck, int runs) {
    ProbeProgram probe(folder);
    Program& p = *probe.program;
    p.deck.openedPath = deck;
    p.startNewRun = true;
    openDeck(p, FirstPair::FirstInDeck);
    if (!p.shell.deckOpen) fail("the deck " + deck + " did not open");
    const int pair = std::min(17, p.deck.pairCount);
    const Micros median = medianOf(runs, [&] {
        p.shell.editorHoldsDeck = true;
        const std::string n = std::to_string(pair);
        p.pendingPair = {pair, "Q" + n + "=What is the word for item " + n + " now?$#$!A" + n + "=Changed"};
        p.reopenAfterEdit = true;
        p.startNewRun = false;
        p.returnPair = pair;
        if (!closeDeck(p)) fail("the close of " + deck + " failed");
        openDeck(p, FirstPair::FirstInDeck);
        if (!p.shell.deckOpen) fail("the deck " + deck + " did not reopen");
    });
    closeDeck(p);
    return median;
}

int parseRuns(const std::string& text) {
    int runs = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), runs);
    if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() || runs < 1 || runs > 100000)
        fail("RUNS must be a whole number from 1 to 100000, not \"" + text + "\"");
    return runs;
}

// The probe of the deck at `original`, RUNS given as `runsText`: prints the figures.
int probe(const std::string& original, const std::string& runsText) {
    const int runs = parseRuns(runsText);
    if (deckKindOf(original) != DeckKind::Source) fail(original + " is not a .KDS deck file");

    const ScratchFolder scratch;
    const std::string deck = joinPath(scratch.path, fileNameOf(original));
    copyFile(original, deck, false);
    copyFile(deckDataPath(original), deckDataPath(deck), true);
    const std::string data = deckDataPath(deck);
    // The program's own files (settings, temporary folders) go apart from the deck's.
    const std::string programFolder = joinPath(scratch.path, "program");
    forceFolders(programFolder);

    int pairs = 0;
    loadOnce(programFolder, deck, &pairs);  // not counted; a deck without a data file gets one here
    const std::vector<Micros> loads = timesOf(runs, [&] { return loadOnce(programFolder, deck); });
    const Micros readLimit = medianOf(runs, [&] {
        volatile std::size_t bytes = readLines(deck) + readLines(data);
        (void)bytes;
    });
    const Micros reopen = reopenMedian(programFolder, deck, runs);
    const std::string deckBytes = readWholeFile(deck).value_or("");
    const std::string dataBytes = readWholeFile(data).value_or("");
    const Micros durableLimit = medianOf(runs, [&] {
        if (!writeFileAtomically(deck, deckBytes) || !writeFileAtomically(data, dataBytes))
            fail("cannot write " + deck);
        volatile std::size_t bytes = readLines(deck) + readLines(data);
        (void)bytes;
    });
    const std::vector<Micros> fresh = timesOf(runs, [&] { return freshLoad(programFolder, deck); });

    std::printf("load_median_us=%lld\n", median(loads));
    std::printf("load_min_us=%lld\n", loads.front());
    std::printf("read_limit_median_us=%lld\n", readLimit);
    std::printf("reopen_median_us=%lld\n", reopen);
    std::printf("durable_limit_median_us=%lld\n", durableLimit);
    std::printf("fresh_load_us=%lld\n", median(fresh));
    std::printf("pairs=%d\n", pairs);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // As the programs do, so that the figures are theirs.
    keepFreedDeckMemory();
    try {
        if (argc == 4 && std::string(argv[1]) == "--fresh-load") {
            std::printf("%lld\n", loadOnce(argv[3], argv[2]));
            return 0;
        }
        if (argc != 3) {
            std::fprintf(stderr, "usage: deck_probe DECK RUNS   (DECK a .KDS deck file; its data file is copied too)\n");
            return 1;
        }
        return probe(argv[1], argv[2]);
    } catch (const ProbeError& e) {
        std::fprintf(stderr, "deck_probe: %s\n", e.what());
        return 1;
    }
}
