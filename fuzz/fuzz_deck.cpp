// Fuzz target: the deck loader and the pair parser over arbitrary deck files.
// The first byte picks the pair mode and how questions are answered; the rest
// is the deck source file. Every limit of the loaded deck must hold.

#include "session/deck_closing.h"
#include "session/deck_opening.h"
#include "state/program.h"
#include "util/atomic_file.h"
#include "util/folders.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

class FuzzUi : public UserInterface {
public:
    bool yes = false;
    MessageResult messageBox(const std::string&, const std::string&, MessageIcon, MessageButtons b) override {
        return b == MessageButtons::Ok ? MessageResult::Ok : (yes ? MessageResult::Yes : MessageResult::No);
    }
    void showMessage(const std::string&) override {}
    bool confirm(const std::string&) override { return yes; }
    std::optional<std::string> inputBox(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> passwordBox(const std::string&, const std::string&) override { return std::nullopt; }
    void promotionMessage(const std::string&, PromoMode) override {}
};

class StillClock : public Clock {
public:
    int today() const override { return 20261213; }
    int now() const override { return 120000; }
};

const std::string& folder() {
    static const std::string dir = [] {
        char pattern[] = "/tmp/kardomat-fuzz-XXXXXX";
        return std::string(::mkdtemp(pattern));
    }();
    return dir;
}

void require(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t flags = data[0];
    const std::string deckFile = folder() + "/FUZZ.KDS", dataFile = folder() + "/FUZZ.KDD";
    writeFileAtomically(deckFile, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    writeFileAtomically(dataFile, "[Kardomat]\r\nNoPriority=  1\r\nTwoKLimit=" + std::to_string(flags & 3) +
                                      "\r\nEnableGraphics=" + std::to_string((flags >> 2) & 1) + "\r\n");

    FuzzUi ui;
    ui.yes = flags & 8;
    StillClock clock;
    Program p(ui, clock, Folders{folder() + "/", folder() + "/"}, folder() + "/kardomat.ini");
    p.shuffle = ShuffleGenerator(flags);
    p.deck.openedPath = p.deck.sourcePath = deckFile;
    p.deck.dataPath = p.deck.recordsPath = dataFile;
    if (loadDeck(p) && p.deck.loadResult == DeckLoadResult::Ok) {
        require(p.deck.pairCount >= 0 && p.deck.pairCount <= 5000);
        for (int n = 1; n <= p.deck.pairCount; ++n) {
            require(p.deck.pairStore->pairView(n - 1).size() <= p.deck.pairStore->slotSize());
            require(p.deck.categories[std::size_t(n)].size() <= 20);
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
    releaseDeck(p);
    return 0;
}
