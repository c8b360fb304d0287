#include "session/deck_closing.h"

#include "deck/deck_loader.h"
#include "state/program.h"
#include "util/atomic_file.h"
#include "util/folders.h"
#include "util/profile_file.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string notWrittenMessage(const std::string& path) {
    return "The File " + path + " Could Not Be Written.  Its Previous Contents Have Been Kept.";
}

// Ends the batch of a file written for the close. When the write failed, the
// changes are dropped, so that nothing reaches the disk later on its own
// after the user was told the old contents were kept.
bool commit(ProfileFile& file, std::vector<std::string>& failed) {
    if (file.endBatch()) return true;
    file.reload();
    failed.push_back(file.path());
    return false;
}

// The deck data file and, when the records live apart, the per-student file:
// each emptied, filled and put on disk in one write.
void writeDataFiles(Program& p, std::vector<std::string>& failed) {
    Deck& deck = p.deck;
    ProfileFile dataFile(deck.dataPath);
    std::unique_ptr<ProfileFile> studentFile;
    if (deck.recordsPath != deck.dataPath) studentFile = std::make_unique<ProfileFile>(deck.recordsPath);

    dataFile.beginBatch();
    if (studentFile) studentFile->beginBatch();
    dataFile.clear();
    SettingsContext ctx = settingsContext(p, dataFile, studentFile.get());
    writeDeckSettings(p.settings, ctx);
    deck.records.writeRecords(dataFile, studentFile.get(), p.shell.todayNumber);

    commit(dataFile, failed);
    if (studentFile) commit(*studentFile, failed);
}

// The line end of a text: that of its first line, "\r\n" when it has none.
std::string_view lineEndOf(std::string_view text) {
    const auto at = text.find_first_of("\r\n");
    if (at == std::string_view::npos) return "\r\n";
    if (text[at] == '\n') return "\n";
    return at + 1 < text.size() && text[at + 1] == '\n' ? std::string_view("\r\n") : std::string_view("\r");
}

struct SourceText {
    std::string bytes;
    std::vector<int> lostPairs;  // pairs left out, in order
};

// The deck source file as the close writes it.
SourceText composeSource(const Program& p, std::string_view eol) {
    const Deck& deck = p.deck;
    SourceText out;
    out.bytes.append("[Kardomat]").append(eol).append("IntroAudio=").append(deck.introAudio).append(eol);
    for (int i = 1; i <= deck.pairCount; ++i) {
        const bool pending = p.pendingPair.number == i;
        const std::string_view pair = pending ? std::string_view(p.pendingPair.text) : deck.pairStore->pairView(i - 1);
        const auto separator = pair.find(kPairSeparator);
        const std::string_view question = pair.substr(0, separator);
        const std::string_view answer =
            separator == std::string_view::npos ? std::string_view() : pair.substr(separator + kPairSeparator.size());
        const auto qEquals = question.find('=');
        const auto aEquals = answer.find('=');
        if (separator == std::string_view::npos || qEquals == std::string_view::npos ||
            aEquals == std::string_view::npos) {
            out.lostPairs.push_back(i);
            continue;
        }
        const std::string number = std::to_string(i);
        out.bytes.append("Q").append(number).append(question.substr(qEquals)).append(eol);
        out.bytes.append("A").append(number).append(answer.substr(aEquals)).append(eol);
    }
    return out;
}

// Rewrites the deck source file. False when it could not be written.
bool rewriteSource(Program& p, std::vector<int>& lostPairs) {
    const std::string& path = p.deck.sourcePath;
    const std::optional<std::string> old = readWholeFile(path);
    SourceText text = composeSource(p, lineEndOf(old ? std::string_view(*old) : std::string_view()));
    if (!writeFileAtomically(path, text.bytes)) return false;
    lostPairs = std::move(text.lostPairs);
    return true;
}

}  // namespace

bool saveDeck(Program& p) {
    if (p.shell.deckKind == DeckKind::Test || !p.deck.pairStore) return true;
    std::vector<std::string> failed;
    std::vector<int> lostPairs;

    p.view->setBusy(true);
    writeDataFiles(p, failed);
    if (p.shell.editorHoldsDeck && !rewriteSource(p, lostPairs)) failed.push_back(p.deck.sourcePath);
    p.view->setBusy(false);

    // A pair is lost only once the new file is on disk without it.
    for (int i : lostPairs)
        p.ui.showMessage("Pair " + std::to_string(i) +
                         " Could Not Be Successfully Stored Back Into The .KDS File And Was Lost.");
    for (const std::string& path : failed) p.ui.showMessage(notWrittenMessage(path));
    return failed.empty();
}

bool closeDeck(Program& p) {
    if (p.shell.editorHoldsDeck) p.view->closeEditor();
    p.shell.deckOpen = false;
    p.view->closeStudyWindows();

    const bool saved = saveDeck(p);
    releaseDeck(p);

    if (p.app.AllowMulti != 1) {
        deleteTree(systemTempFolder(p.folders));
        deleteTree(programTempFolder(p.folders));
    }
    return saved;
}
