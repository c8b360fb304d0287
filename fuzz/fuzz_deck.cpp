// Fuzz target: the deck loader and the pair parser over arbitrary deck files.
// The first byte picks the pair mode, whether pictures are on, how questions
// are answered, whether the parse is quiet and whether the study records go
// to a records file of their own; the rest is the deck source file. The loader reads files only, so the deck and its data file are written
// to the scratch folder in memory (fuzz_support.h).
//
// Checked: a deck that loads has as many pairs as the file has question lines,
// but at most 5000; every pair text is a question line, the separator and the
// answer line, shorter than the pair limit of its mode (2100 or 8200 bytes);
// categories keep to 20 bytes; the parsed sides of the first and the last 32
// pairs keep to the limits of their fields.

#include "fuzz_support.h"

#include "session/deck_closing.h"
#include "session/deck_opening.h"
#include "state/program.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

// Question lines as the deck file holds them, counted without the loader's
// line reader: lines end at CR LF, LF or a lone CR; a question line starts
// with "Q" or "q" followed by a digit 1..9 (a line cut at 8400 bytes keeps
// its start).
int questionLines(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int count = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        if (line.size() >= 2 && (line[0] == 'Q' || line[0] == 'q') && line[1] >= '1' && line[1] <= '9') ++count;
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzz::require;
    if (size == 0) return 0;
    const std::uint8_t flags = data[0];
    const std::string_view source = fuzz::asText(data + 1, size - 1);
    const std::string folder = fuzz::scratchFolder() + "/";
    const std::string deckFile = folder + "FUZZ.KDS", dataFile = folder + "FUZZ.KDD";
    const int twoKLimit = flags & 3;
    fuzz::writeFile(deckFile, source);
    fuzz::writeFile(dataFile, "[Kardomat]\r\nNoPriority=  1\r\nTwoKLimit=" + std::to_string(twoKLimit) +
                                  "\r\nEnableGraphics=" + std::to_string((flags >> 2) & 1) + "\r\n");

    fuzz::FuzzUi ui;
    ui.yes = flags & 8;
    fuzz::StillClock clock;
    Program p(ui, clock, Folders{folder, folder}, folder + "kardomat.ini");
    p.shuffle = ShuffleGenerator(flags);
    p.deck.openedPath = p.deck.sourcePath = deckFile;
    p.deck.dataPath = p.deck.recordsPath = dataFile;
    if (flags & 32) {  // a student's records file of its own (multi-user mode)
        p.deck.recordsPath = folder + "FUZZ.STU";
        p.app.MultiUser = 1;
        ::unlink(p.deck.recordsPath.c_str());
    }
    if (loadDeck(p)) {
        const int pairs = p.deck.pairCount;
        require(pairs == std::min(questionLines(source), kMaxPairs));
        const std::size_t limit = twoKLimit == 1 ? 2100 : 8200;
        for (int n = 1; n <= pairs; ++n) {
            const std::string_view text = p.deck.pairStore->pairView(n - 1);
            require(text.size() < limit && text.size() <= p.deck.pairStore->slotSize());
            // A question line without an answer line takes the answer of the
            // next question, whose question line is passed over, and the last
            // slot stays empty: that is how decks have always been read.
            if (text.empty()) continue;
            require(text[0] == 'Q' || text[0] == 'q');
            require(text.find(kPairSeparator) != std::string_view::npos);
            require(p.deck.categories[std::size_t(n)].size() <= 20);
        }
        if (p.deck.loadResult == DeckLoadResult::Ok) {
            // The first and the last pairs: fuzz_pair covers the parser, and
            // parsing all of a deck of 5000 pairs would take most of the time.
            for (int n = 1; n <= pairs; n = n == 32 && pairs > 64 ? pairs - 31 : n + 1) {
                for (const char side : {'Q', 'A'}) {
                    parseDeckSide(p, side, n, flags & 16);
                    const ParsedSide& s = p.deck.currentSide;
                    require(s.text.size() <= kMaxSideText && s.category.size() <= 20);
                    require(s.picturePath.size() <= kMaxAttachmentPath && s.mediaPath.size() <= kMaxAttachmentPath);
                    require(s.choiceCount >= 0 && s.choiceCount <= 6 && s.answerKey.size() <= kMaxTagField);
                    for (const auto& h : s.hints) require(h.size() <= kMaxTagField);
                    for (const auto& c : s.choices) require(c.size() <= kMaxTagField);
                }
            }
        }
    }
    releaseDeck(p);
    return 0;
}
