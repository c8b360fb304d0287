// Makes a deck for deck_probe: make_probe_deck short|long FOLDER [PAIRS]
// writes FOLDER/PROBE.KDS with PAIRS pairs (5000 unless given) and loads it
// once, which gives its data file PROBE.KDD the deck settings and a record
// line for every pair. "short": questions of 40 bytes and answers of 60;
// "long": 1000 bytes each side. Prints the deck's path.

#include "probe_program.h"

#include "support/deck_text.h"
#include "util/atomic_file.h"
#include "util/folders.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// `start` filled up to exactly `size` bytes with plain words.
std::string sized(std::string start, std::size_t size) {
    static const std::string kFiller = " the quick brown fox jumps over the lazy dog";
    while (start.size() < size) start += kFiller;
    start.resize(size);
    return start;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string kind = argc >= 3 ? argv[1] : "";
    int pairs = argc == 4 ? std::atoi(argv[3]) : 5000;
    if ((argc != 3 && argc != 4) || (kind != "short" && kind != "long") || pairs < 1 || pairs > 5000) {
        std::fprintf(stderr, "usage: make_probe_deck short|long FOLDER [PAIRS 1..5000]\n");
        return 1;
    }
    const std::string folder = argv[2];
    const std::size_t qSize = kind == "short" ? 40 : 1000, aSize = kind == "short" ? 60 : 1000;

    DeckText text;
    text.head();
    for (int n = 1; n <= pairs; ++n) {
        const std::string k = std::to_string(n);
        text.pair(sized("What is the word for item " + k + "?", qSize),
                  sized("The word number " + k + " is written with care:", aSize));
    }
    forceFolders(folder);
    const std::string deck = joinPath(folder, "PROBE.KDS");
    // The first load adds the settings and the record lines to the data file.
    if (!writeFileAtomically(deck, text.str()) ||
        !writeFileAtomically(deckDataPath(deck), "[Kardomat]\r\nTwoKLimit=1\r\n")) {
        std::fprintf(stderr, "make_probe_deck: cannot write %s\n", deck.c_str());
        return 1;
    }
    // The program's own files go to a folder of their own, removed at the end.
    std::string programFolder = "/tmp/make-probe-deck-XXXXXX";
    if (!::mkdtemp(programFolder.data())) {
        std::fprintf(stderr, "make_probe_deck: cannot make a temporary folder\n");
        return 1;
    }
    bool loaded = ProbeProgram(programFolder).load(deck);
    deleteTree(programFolder);
    if (!loaded) {
        std::fprintf(stderr, "make_probe_deck: the new deck %s did not load\n", deck.c_str());
        return 1;
    }
    std::printf("%s\n", deck.c_str());
    return 0;
}
