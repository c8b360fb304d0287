// kardomat-deck: the deck engine from the command line, for teachers, deck
// authors and scripts. Messages the core shows go to standard error as
// "Caption: text"; questions it asks are answered No unless --yes is given.

#include "deck/deck_writer.h"
#include "deck/source_lines.h"
#include "session/deck_closing.h"
#include "session/deck_opening.h"
#include "state/program.h"
#include "tools/console_ui.h"
#include "tools/json.h"
#include "tools/scratch.h"
#include "tools/study_command.h"
#include "tools/undo_command.h"
#include "util/atomic_file.h"
#include "util/encoding.h"
#include "util/folders.h"
#include "util/memory_hints.h"
#include "util/text.h"
#include "util/version.h"

#include <cstdio>
#include <unistd.h>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

void printUsage(std::FILE* to) {
    std::fprintf(to,
                 "Usage: kardomat-deck COMMAND [OPTIONS] DECK\n"
                 "       kardomat-deck --help | --version\n"
                 "\n"
                 "Works with Kardomat decks (.KDS) without opening a window. dump and check\n"
                 "only read: nothing on disk is changed.\n"
                 "\n"
                 "Commands:\n"
                 "  dump DECK    print what the program loads from the deck: one JSON object\n"
                 "               per line (the deck, its settings, then every pair with its\n"
                 "               parsed question, answer and study record)\n"
                 "  check DECK   parse every pair and print each error with the program's own\n"
                 "               message; exits with 1 when there is any\n"
                 "  touch DECK   open and close the deck exactly as the program does: creates\n"
                 "               or repairs its data file and study records (this one writes)\n"
                 "  study DECK   study the deck in the terminal, reading answers from standard\n"
                 "               input (scriptable); the records are written when it ends\n"
                 "  undo DECK    restore the deck's newest backup (the editor makes one before it\n"
                 "               first changes a deck) after asking (for scripts: --yes);\n"
                 "               pictures and sounds are not part of a backup\n"
                 "\n"
                 "Options:\n"
                 "  --yes        answer Yes to the questions the program asks (default: No)\n"
                 "  --student ID (touch, study) multi-user mode, with this student ID\n"
                 "  --help       show this help and exit\n"
                 "  --version    show the program's version and exit\n"
                 "\n"
                 "Messages the program shows go to standard error as \"Caption: text\".\n");
}

const char* loadResultName(DeckLoadResult r) {
    switch (r) {
        case DeckLoadResult::DataError: return "DataError";
        case DeckLoadResult::Ok: return "Ok";
        case DeckLoadResult::NotOpened: return "NotOpened";
        case DeckLoadResult::NoPairs: return "NoPairs";
        case DeckLoadResult::PairTooLong: return "PairTooLong";
    }
    return "?";
}



// A scratch folder holding a copy of the deck data file, so that loading (which
// may add records and settings) never changes the user's files.
struct Options {
    std::string command;
    std::string deck;
    bool yes = false;
    std::optional<std::string> student;
};

// Loads the deck as the program does, over a copy of its data file.
// Returns false (after saying why) when it could not be loaded at all.
bool loadForReading(Program& p, const std::string& path, const Scratch& scratch) {
    if (!fileExists(path)) {
        std::fprintf(stderr, "kardomat-deck: %s: no such file\n", path.c_str());
        return false;
    }
    if (scratch.folder.empty()) {
        std::fprintf(stderr, "kardomat-deck: cannot make a temporary folder\n");
        return false;
    }
    p.shell.deckKind = deckKindOf(path).value_or(DeckKind::Source);
    if (p.shell.deckKind == DeckKind::Source && !checkSourceFile(p, path)) return false;
    Deck& deck = p.deck;
    deck.openedPath = deck.sourcePath = path;
    const auto slash = path.rfind('/');
    deck.deckFolder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    // A deck the user may not write keeps its settings and records elsewhere,
    // and is read in large pair mode, as the program does.
    deck.readOnly = isReadOnlyFile(path) || !isFolderWritable(deck.deckFolder.empty() ? "." : deck.deckFolder);
    const std::string data = deckDataPath(path);
    deck.dataPath = deck.recordsPath = joinPath(scratch.folder, fileNameOf(data));
    const FileReadResult read = readFile(data);
    if (read.ok()) {
        writeFileAtomically(deck.dataPath, read.bytes);
    } else if (read.error != FileReadError::Missing) {
        reportUnreadableFile(p.ui, data, read.error);
        deck.loadResult = DeckLoadResult::NotOpened;
        return false;
    }
    return prepareDataFile(p) && loadDeck(p);
}

std::string sideJson(const ParsedSide& s, bool utf8) {
    JsonObject o(utf8);
    o.add("text", s.text);
    if (!s.category.empty()) o.add("category", s.category);
    if (!s.picturePath.empty()) o.add("picture", s.picturePath);
    if (!s.mediaPath.empty()) o.add("media", s.mediaPath);
    std::string hints = "[", choices = "[";
    for (const std::string& h : s.hints)
        if (!h.empty()) hints += (hints.size() > 1 ? "," : "") + o.quote(h);
    for (const std::string& c : s.choices)
        if (!c.empty()) choices += (choices.size() > 1 ? "," : "") + o.quote(c);
    o.addRaw("hints", hints + "]").addRaw("choices", choices + "]");
    if (!s.answerKey.empty()) o.add("answerKey", s.answerKey);
    o.add("choiceCount", s.choiceCount).add("answerChoiceCount", s.answerChoiceCount);
    o.add("fillIn", s.fillIn).add("fillInMultiple", s.fillInMultiple);
    o.add("panelOnly", s.panelOnly).add("noGraphic", s.noGraphic);
    return o.str();
}

std::string recordJson(const PairStudyRecord& r) {
    JsonObject o;
    o.add("lastReviewDate", r.lastReviewDate).add("lastReviewTime", r.lastReviewTime);
    o.add("correctToday", r.correctToday).add("incorrectToday", r.incorrectToday);
    o.add("correctTotal", r.correctTotal).add("incorrectTotal", r.incorrectTotal);
    o.add("leitnerBox", r.leitnerBox).add("daysCredited", r.daysCredited);
    o.add("category", static_cast<int>(r.category)).add("listFlags", r.listFlags);
    o.add("editDate", r.editDate).add("editTime", r.editTime).add("pairId", r.pairId);
    o.add("passState", static_cast<int>(r.passState));
    return o.str();
}

// The settings as the deck data file holds them: every key in its order.
std::string settingsJson(Program& p, bool utf8) {
    Scratch scratch;
    JsonObject o(utf8);
    if (scratch.folder.empty()) return o.str();
    ProfileFile file(joinPath(scratch.folder, "settings.KDD"));
    AppProfile app(joinPath(scratch.folder, "kardomat.ini"));
    // Written into scratch files with a copy of the settings: what is shown
    // is exactly what a close would write, and nothing of the deck changes.
    DeckSettings copy = p.settings;
    AppSettings appCopy = p.app;
    std::vector<std::string> ranges = p.deck.selectedCategories;
    PoolRolloverCounters rollovers = p.rollovers;
    DerivedSettings derived = p.derived;
    SettingsContext ctx{file, nullptr, app, appCopy, p.ui, ranges, rollovers, derived, {}};
    ctx.currentPair = p.currentPair;
    writeDeckSettings(copy, ctx);
    const std::string written = file.text();
    SourceLineReader reader(written);
    for (std::string_view line; reader.next(line);) {
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        o.add(trimBlanks(line.substr(0, eq)), trimBlanks(line.substr(eq + 1)));
    }
    return o.str();
}

int dump(Program& p, const Options& opt) {
    Scratch scratch;
    const bool loaded = loadForReading(p, opt.deck, scratch);
    Deck& deck = p.deck;
    const bool utf8 = isValidUtf8(readWholeFile(opt.deck).value_or(""));
    JsonObject head(utf8);
    head.add("deck", opt.deck).add("pairCount", deck.pairCount).add("loadResult", loadResultName(deck.loadResult));
    head.add("encoding", utf8 ? "UTF-8" : "Windows-1252").add("introAudio", deck.introAudio);
    std::printf("%s\n", head.str().c_str());
    if (!loaded) return 1;
    std::printf("{\"settings\":%s}\n", settingsJson(p, utf8).c_str());
    for (int n = 1; n <= deck.pairCount; ++n) {
        JsonObject pair(utf8);
        pair.add("pair", n).add("category", deck.categories[std::size_t(n)]);
        const bool q = parseDeckSide(p, 'Q', n, false);
        pair.addRaw("question", q ? sideJson(deck.currentSide, utf8) : "null");
        const bool a = q && parseDeckSide(p, 'A', n, false);
        pair.addRaw("answer", a ? sideJson(deck.currentSide, utf8) : "null");
        pair.addRaw("record", recordJson(deck.records.record(n)));
        std::printf("%s\n", pair.str().c_str());
    }
    return deck.loadResult == DeckLoadResult::Ok ? 0 : 1;
}

// Records the parse errors of one pair, to print them with the pair's number.
class CollectingUi : public ConsoleUi {
public:
    using ConsoleUi::ConsoleUi;
    std::vector<std::string> errors;
    MessageResult messageBox(const std::string& caption, const std::string& text, MessageIcon,
                             MessageButtons) override {
        errors.push_back(caption + ": " + text);
        return MessageResult::Ok;
    }
};

int check(Program& p, const Options& opt) {
    Scratch scratch;
    Deck& deck = p.deck;
    // A file without pairs is refused before it is loaded; it is reported as
    // a deck that loads no pair.
    if (!loadForReading(p, opt.deck, scratch) && deck.loadResult != DeckLoadResult::NoPairs) {
        if (deck.loadResult == DeckLoadResult::PairTooLong)
            std::printf("%s: the deck does not open: %s\n", opt.deck.c_str(), loadResultName(deck.loadResult));
        return 1;
    }
    int failures = 0;
    if (deck.loadResult != DeckLoadResult::Ok) {
        std::printf("%s: the deck does not open: %s\n", opt.deck.c_str(), loadResultName(deck.loadResult));
        ++failures;
    }
    CollectingUi collect;
    for (int n = 1; n <= deck.pairCount; ++n) {
        for (const char side : {'Q', 'A'}) {
            collect.errors.clear();
            const std::string_view text = deck.pairStore->pairView(n - 1);
            const bool ok = parseSide(deck.currentSide, side, n, false, text, sideParseOptions(p), collect);
            for (const std::string& e : collect.errors)
                std::printf("pair %d %s: %s\n", n, side == 'Q' ? "question" : "answer", e.c_str());
            if (!ok && collect.errors.empty())
                std::printf("pair %d: the pair text cannot be read (no question line)\n", n);
            if (!ok) {
                ++failures;
                break;
            }
        }
    }
    std::printf("%d pairs, %d with errors\n", deck.pairCount, failures);
    return failures == 0 ? 0 : 1;
}

}  // namespace

// Opens and closes the deck as the program does, writing what a close writes.
int touch(const Options& opt, ConsoleUi& ui) {
    SystemClock clock;
    const std::optional<Folders> folders = locateFolders();
    if (!folders) {
        std::fprintf(stderr, "kardomat-deck: Could Not Find Windows Directory\n");
        return 1;
    }
    Scratch scratch;
    if (scratch.folder.empty()) {
        std::fprintf(stderr, "kardomat-deck: cannot make a temporary folder\n");
        return 1;
    }
    Program p(ui, clock, *folders, settingsCopy(scratch, *folders));
    if (opt.student) {
        // Multi-user mode with this student; a new student gets a records file.
        p.app.MultiUser = 1;
        ui.setInputAnswer(opt.student);
        ui.setAnswerFor("New ID Entered", true);
    }
    p.startNewRun = true;
    p.deck.openedPath = opt.deck;
    // Opened only to be written back: no pair is selected, nothing of the pass changes.
    if (!openDeck(p, FirstPair::FirstInDeck)) return 1;
    std::printf("%s: %d pairs; settings in %s, records in %s\n", opt.deck.c_str(), p.deck.pairCount,
                p.deck.dataPath.c_str(), p.deck.recordsPath.c_str());
    return closeDeck(p) ? 0 : 1;
}

int main(int argc, char** argv) {
    keepFreedDeckMemory();
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        printUsage(stderr);
        return 2;
    }
    Options opt;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            printUsage(stdout);
            return 0;
        }
        if (a == "--version") {
            std::printf("kardomat-deck (%s) %s\n", kProgramName, kProgramVersion);
            return 0;
        }
        if (a == "--yes") {
            opt.yes = true;
        } else if (a == "--student") {
            if (i + 1 == args.size()) {
                std::fprintf(stderr, "kardomat-deck: --student needs an ID\n");
                return 2;
            }
            opt.student = args[++i];
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "kardomat-deck: unknown option '%s'\n", a.c_str());
            return 2;
        } else if (opt.command.empty()) {
            opt.command = a;
        } else if (opt.deck.empty()) {
            opt.deck = a;
        } else {
            std::fprintf(stderr, "kardomat-deck: one deck at a time\n");
            return 2;
        }
    }
    if (opt.command != "dump" && opt.command != "check" && opt.command != "touch" && opt.command != "study" &&
        opt.command != "undo") {
        std::fprintf(stderr, "kardomat-deck: unknown command '%s'\n", opt.command.c_str());
        printUsage(stderr);
        return 2;
    }
    if (opt.deck.empty()) {
        std::fprintf(stderr, "kardomat-deck: %s needs a deck\n", opt.command.c_str());
        return 2;
    }

    // A bare file name names a file in the current folder, as for dump and
    // check (the program itself takes a bare name from its own folder).
    if ((opt.command == "touch" || opt.command == "study") && opt.deck.find('/') == std::string::npos)
        opt.deck = "./" + opt.deck;

    ConsoleUi ui;
    ui.setAnswer(opt.yes);
    if (opt.command == "touch") return touch(opt, ui);
    if (opt.command == "study") return runStudyCommand(opt.deck, opt.student, stdin, stdout, stderr);
    if (opt.command == "undo") return runUndoCommand(opt.deck, ui, stdout, stderr);
    SystemClock clock;
    Folders folders{locateProgramFolder(), {}};
    Scratch systemScratch;  // a read-only deck keeps its records here, not in the user's folder
    folders.systemDir = systemScratch.folder + "/";
    Program program(ui, clock, folders, joinPath(systemScratch.folder, "kardomat.ini"));
    const int status = opt.command == "dump" ? dump(program, opt) : check(program, opt);
    if (ui.yesAnswers() > 0)
        std::fprintf(stderr, "kardomat-deck: the deck's files were only read; what the answers would change is not kept\n");
    return status;
}
