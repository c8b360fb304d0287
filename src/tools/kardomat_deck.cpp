// kardomat-deck: the deck engine from the command line, for teachers, deck
// authors and scripts. Messages the core shows go to standard error as
// "Caption: text"; questions it asks are answered No unless --yes is given.

#include "deck/deck_writer.h"
#include "deck/source_lines.h"
#include "session/deck_opening.h"
#include "state/program.h"
#include "tools/console_ui.h"
#include "tools/deck_reading.h"
#include "tools/edit_commands.h"
#include "tools/json.h"
#include "tools/options_commands.h"
#include "tools/package_commands.h"
#include "tools/scratch.h"
#include "tools/exchange_commands.h"
#include "tools/stats_command.h"
#include "tools/study_command.h"
#include "tools/test_commands.h"
#include "tools/undo_command.h"
#include "util/atomic_file.h"
#include "util/encoding.h"
#include "util/folders.h"
#include "util/memory_hints.h"
#include "util/text.h"
#include "util/version.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// Writes the whole help text to the stream it is given. Callers pass standard output for --help,
// which then exits with 0, and standard error for a usage error, which then exits with 2.
void printUsage(std::FILE* to) {
    std::fprintf(to,
                 "Usage: kardomat-deck COMMAND [OPTIONS] DECK [N | AFTER | TEXT]\n"
                 "       kardomat-deck --help | --version\n"
                 "\n"
                 "Works with Kardomat decks (.KDS, packaged decks .KDZ, test decks .KDT and\n"
                 "their result files .KDR) without opening a window. dump, check, find, copy,\n"
                 "results and stats only read: nothing on disk is changed.\n"
                 "\n"
                 "Commands:\n"
                 "  dump DECK    print what the program loads from the deck: one JSON object\n"
                 "               per line (the deck, its settings, then every pair with its\n"
                 "               parsed question, answer and study record)\n"
                 "  check DECK   parse every pair and print each error with the program's own\n"
                 "               message; exits with 1 when there is any\n"
                 "  stats DECK [--json] [--student ID]\n"
                 "               print what the file statistics dialog shows (every label with\n"
                 "               its figure, the group the study mode shows), the advanced\n"
                 "               figures (pairs due now, percent correct, a table per\n"
                 "               category, the ten most missed pairs) and the deck's progress\n"
                 "               history, one line per day it was closed; --json prints one\n"
                 "               JSON object; --student ID reads the records of that student\n"
                 "               of a multi-user deck (refused when there are none)\n"
                 "  import FILE OUT.KDS [--format tsv|csv|kvtml|apkg] [--category NAME] [--force]\n"
                 "               make a new deck of another program's cards: tab- or\n"
                 "               comma-separated text, a KVTML vocabulary file or a flash-card\n"
                 "               package (.apkg); the format follows the file's extension\n"
                 "               unless --format names it; --category gives its category to\n"
                 "               every card without one; pictures and sounds are copied beside\n"
                 "               the deck; prints what was imported and every note skipped\n"
                 "  export DECK OUT [--format tsv|csv|kvtml] [--force]\n"
                 "               write the deck's pairs as tab- or comma-separated text or as a\n"
                 "               KVTML vocabulary file (by OUT's extension unless --format)\n"
                 "               import and export never replace an existing file without\n"
                 "               --force\n"
                 "  touch DECK   open and close the deck exactly as the program does: creates\n"
                 "               or repairs its data file and study records (this one writes)\n"
                 "  study DECK   study the deck in the terminal, reading answers from standard\n"
                 "               input (scriptable); the records are written when it ends\n"
                 "  study TEST.KDT --first NAME --last NAME --id ID\n"
                 "               take a test deck in the terminal: answers as study reads\n"
                 "               them, and the test's moves show (go on without an answer),\n"
                 "               skip, back, forward, next-unanswered, hint and done (save\n"
                 "               the results and end the test, after a yes to its question).\n"
                 "               The end of the input is done, its question answered yes.\n"
                 "               The result file ID.KDR goes where the program puts it;\n"
                 "               exits with 0 when it was stored\n"
                 "  undo DECK    restore the deck's newest backup (the editor makes one before it\n"
                 "               first changes a deck) after asking (for scripts: --yes);\n"
                 "               pictures and sounds are not part of a backup\n"
                 "  pack DECK.KDS OUT.KDZ [--password PW] [--records]\n"
                 "               build a packaged deck: the deck source file, its pair files,\n"
                 "               its introduction and the pictures and sounds its pairs name,\n"
                 "               in a ZIP archive encrypted with PW (default: the program's\n"
                 "               package password, so that it opens without asking); with\n"
                 "               --records its data file goes in as the packaged study records.\n"
                 "               Info-ZIP's unzip -P PW reads it\n"
                 "  open DECK.KDZ --to FOLDER [--password PW]\n"
                 "               unpack a packaged deck into FOLDER for inspection (no file\n"
                 "               there is replaced)\n"
                 "  make-test DECK.KDS OUT.KDT --name NAME [--message TEXT]\n"
                 "          [--result-folder DIR] [--time-limit MINUTES] [--one-pass]\n"
                 "          [--glossary-set N] [--password PW] [--force]\n"
                 "               build a test deck: the files pack takes and the test's options\n"
                 "               file, encrypted as pack does. NAME is the test's name; TEXT\n"
                 "               is shown before the test (its line breaks are kept, a ^ is\n"
                 "               shown as ^); DIR is where the takers' result files go (empty:\n"
                 "               beside the test); MINUTES (1..9999) times the test;\n"
                 "               --one-pass ends it after one pass; N (1..9) is the glossary\n"
                 "               set it starts with (default 1). The display settings\n"
                 "               (fonts, colours, window places, letter case and order of\n"
                 "               fill-in answers) are the deck's, from its data file when it\n"
                 "               has one. A deck without pairs is refused; so is an OUT that\n"
                 "               exists, unless --force (OUT is replaced in one step)\n"
                 "  results FOLDER|FILE.KDR... [--test TEST.KDT] [--csv] [--password PW]\n"
                 "               list result files, one row per taker: name, ID (the file's\n"
                 "               name), date, score (correct/questions), answered, and one\n"
                 "               mark per question: + correct, - wrong, . unanswered. A\n"
                 "               FOLDER means every .KDR file in it, in any letter case.\n"
                 "               With --test the answers given are judged again against the\n"
                 "               test deck, and the score and marks shown are those; the\n"
                 "               column Edited says \"yes\" for a file whose marks disagree with\n"
                 "               its answers (changed after the test; which questions is said\n"
                 "               on standard error), \"?\" for one of another test. Standard\n"
                 "               pairs were judged by the taker, and an answer cut short in\n"
                 "               the file cannot be judged again: their marks are kept as the\n"
                 "               file has them. --csv prints comma-separated values instead:\n"
                 "               name,id,date,correct,questions,answered,answers[,edited]\n"
                 "  set DECK N [SET OPTIONS]\n"
                 "               store pair N as the editor's Save does, with what the editor\n"
                 "               shows of it and the boxes given below replaced; N = the pair\n"
                 "               count + 1 stores a new pair after the last\n"
                 "  insert DECK AFTER\n"
                 "               the editor's Insert on pair AFTER: a placeholder pair after it\n"
                 "               (after the last pair: the placeholder of add)\n"
                 "  add DECK     the editor's Add At End: a placeholder pair after the last\n"
                 "  delete DECK N\n"
                 "               the editor's Delete of pair N; asks first when the deck's\n"
                 "               ConfirmDelete is 1 (for scripts: --yes)\n"
                 "  find DECK TEXT [--from N] [--match-case] [--whole-words] [--up]\n"
                 "               print \"pair N\" for the pair whose stored text (tags, file\n"
                 "               names and escapes included) holds TEXT; exits with 1 when no\n"
                 "               pair, or only pair N of --from, holds it\n"
                 "  copy DECK N --question|--answer|--both\n"
                 "               print the text the program's copy commands put on the\n"
                 "               clipboard, exactly: UTF-8, lines ended by CR LF, no line end\n"
                 "               after the last line\n"
                 "  options DECK print every setting the options dialog and its mode-specific\n"
                 "               dialogs change, one KEY=VALUE per line, the deck's keys in\n"
                 "               the order of its data file, then the application's (only reads)\n"
                 "  set-option DECK KEY=VALUE... [--yes]\n"
                 "               change settings as the options dialog's OK does (and the OK of\n"
                 "               its mode-specific dialogs for their keys): the same checks and\n"
                 "               messages; the program's questions (such as the larger pair\n"
                 "               size limit's) are answered No unless --yes. Check boxes take\n"
                 "               0 or 1 and choices their stored number; text boxes take the\n"
                 "               text as typed; SelectedRangeString the categories joined by\n"
                 "               \",\". A control the dialog keeps disabled refuses its key.\n"
                 "               Only when everything passed are the deck's data file (and,\n"
                 "               for application keys, kardomat.ini) written; then prints\n"
                 "               KEY=VALUE for each key given, as now in force. Exits with 1\n"
                 "               when refused or a question was answered No, 2 for an unknown\n"
                 "               key or one the dialogs do not change\n"
                 "\n"
                 "set, insert, add and delete write the deck through the editor and print\n"
                 "\"DECK: stored pair N\" (inserted, added, deleted); they exit with 1 when the\n"
                 "program refused or a question was answered No, with 2 for a pair number\n"
                 "outside the deck.\n"
                 "\n"
                 "Set options (TEXT is UTF-8 and used as it is: a line break in a question or\n"
                 "answer is kept, \\n is not read as one; an empty TEXT empties the box):\n"
                 "  --type standard|multiple-choice|fill-in|multiple-fill-in|true-false|yes-no\n"
                 "                        the question type; the correct answer follows a new type\n"
                 "  --question TEXT       --answer TEXT\n"
                 "  --choice K=TEXT       choice K (1..6) of a multiple-choice pair\n"
                 "  --correct all|none|K[,K...]|true|false|yes|no\n"
                 "                        the correct answer: all, none or the checked choices\n"
                 "                        of a multiple-choice pair; true, false, yes, no (or\n"
                 "                        all, none) of a true/false or yes/no pair\n"
                 "  --fill-in K=TEXT      accepted answer K (1..6) of a fill-in pair\n"
                 "  --hint K=TEXT         hint K (1..3)\n"
                 "  --comment K=TEXT      comment K (1..3)\n"
                 "  --category NAME\n"
                 "  --question-media FILE  --question-picture FILE\n"
                 "  --answer-media FILE    --answer-picture FILE\n"
                 "An option for boxes the pair's type does not use is a usage error.\n"
                 "\n"
                 "Find options (the user's own search settings are not used):\n"
                 "  --from N      search on from pair N as \"Find Next\" does: the pairs after\n"
                 "                it, then, when asked to go on (--yes), from pair 1 (default:\n"
                 "                the whole deck, without asking)\n"
                 "  --match-case  letter case counts\n"
                 "  --whole-words TEXT must stand as a whole word\n"
                 "  --up          search toward pair 1\n"
                 "\n"
                 "Options:\n"
                 "  --yes        answer Yes to the questions the program asks (default: No)\n"
                 "  --password PW (dump, check, touch, study, find, copy, pack, open) the\n"
                 "               password of a packaged deck (.KDZ): answers the program's\n"
                 "               password dialog when the package password does not open it;\n"
                 "               (make-test, results) the password of the test deck and of\n"
                 "               the result files, instead of the package password\n"
                 "  --student ID (touch, study, set, insert, add, delete) multi-user mode, with\n"
                 "               this student ID (not for a test deck)\n"
                 "  --first NAME, --last NAME, --id ID\n"
                 "               (study of a test deck, where all three are needed) the test\n"
                 "               taker's first and last name and student ID (eight\n"
                 "               characters; it names the result file), as the program's\n"
                 "               test taker dialog takes them\n"
                 "  --           end of the options (for a TEXT that starts with -)\n"
                 "  --help       show this help and exit\n"
                 "  --version    show the program's version and exit\n"
                 "\n"
                 "Messages the program shows go to standard error as \"Caption: text\".\n");
}

// Gives the name that dump, check and findOrCopy print for a load result. A value that none of the
// listed cases matches prints as "?".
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

// The command line.
struct Options {
    // The first plain argument. Options may come before it, so "--yes delete DECK 3" names the
    // command delete.
    std::string command;
    // The second plain argument. Each command that reaches the deck check needs it, and a third
    // plain argument that the command cannot take is refused with exit 2.
    std::string deck;
    // For pack this also holds OUT.KDZ. main fills it only from the third plain argument, and only
    // for a command that takes one.
    std::optional<std::string> argument;  // the pair number or find's text
    bool yes = false;
    std::optional<std::string> student;
    std::optional<std::string> password;  // --password: a packaged deck's password
    bool records = false;                 // pack --records
    std::optional<std::string> to;        // open --to FOLDER
    std::optional<std::string> firstName, lastName, studentId;  // study --first, --last, --id: a test's taker
    // Filled by parseEditOption from every option that main's own checks do not recognise: the set
    // boxes, find's switches and copy's part.
    EditOptions edit;
};

// Builds one side's JSON. Category, picture, media and answerKey are left out when empty, so a
// missing key means an empty value. The flags and counts are always present.
std::string sideJson(const ParsedSide& s, bool utf8) {
    JsonObject o(utf8);
    o.add("text", s.text);
    if (!s.category.empty()) o.add("category", s.category);
    if (!s.picturePath.empty()) o.add("picture", s.picturePath);
    if (!s.mediaPath.empty()) o.add("media", s.mediaPath);
    // The two arrays are assembled by hand. A comma goes before an entry only when something
    // already follows the "[". Empty entries are skipped. For example, hints {"a", "", "b"} give
    // ["a","b"], with each entry quoted through o, which was built with utf8.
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

// One pair's study record as JSON. The enum fields category and passState are cast to int, so the
// JSON shows their stored numbers.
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
    // Without a scratch folder there is nowhere to write the copy to, so the settings object comes
    // out with no keys.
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
    // Set so that the written settings include the pair the program is on, just as a close would
    // write them.
    ctx.currentPair = p.currentPair;
    writeDeckSettings(copy, ctx);
    // The copy is read back from the scratch file's text, not from the settings structures. The
    // keys therefore appear in the order and form in which the data file stores them.
    const std::string written = file.text();
    SourceLineReader reader(written);
    for (std::string_view line; reader.next(line);) {
        const auto eq = line.find('=');
        // Lines without '=' carry no setting and are skipped, such as section headers and blank
        // lines. Key and value are trimmed, so "  Mode = 3" gives "Mode" and "3".
        if (eq == std::string_view::npos) continue;
        o.add(trimBlanks(line.substr(0, eq)), trimBlanks(line.substr(eq + 1)));
    }
    return o.str();
}

// Prints the head line first, then one settings line, then one line per pair. A failed load still
// prints the head, with whatever count and load result the deck holds, and exits with 1 before
// anything else.
int dump(Program& p, const Options& opt) {
    Scratch scratch;
    const bool loaded = loadForReading(p, opt.deck, scratch);
    Deck& deck = p.deck;
    // A packaged deck's text is judged from its unpacked source, as the loader does.
    const bool utf8 = loaded ? deck.utf8 : isValidUtf8(readWholeFile(opt.deck).value_or(""));
    JsonObject head(utf8);
    // The load result is printed even when the load failed, so a script can tell why nothing
    // follows the head.
    head.add("deck", opt.deck).add("pairCount", deck.pairCount).add("loadResult", loadResultName(deck.loadResult));
    head.add("encoding", utf8 ? "UTF-8" : "Windows-1252").add("introAudio", deck.introAudio);
    std::printf("%s\n", head.str().c_str());
    // A deck that loaded with a result other than Ok is still dumped in full. Only the exit status
    // at the end reports it.
    if (!loaded) return 1;
    std::printf("{\"settings\":%s}\n", settingsJson(p, utf8).c_str());
    for (int n = 1; n <= deck.pairCount; ++n) {
        JsonObject pair(utf8);
        // Pairs are numbered from 1 and the categories are indexed by that number, so entry 0 is
        // not read here.
        pair.add("pair", n).add("category", deck.categories[std::size_t(n)]);
        // parseDeckSide leaves its result in deck.currentSide. Each side is therefore turned into
        // JSON right after its own parse, before the next parse overwrites it.
        const bool q = parseDeckSide(p, 'Q', n, false);
        pair.addRaw("question", q ? sideJson(deck.currentSide, utf8) : "null");
        // The answer is parsed only after the question parsed. Whichever side failed, or was not
        // tried, is printed as null.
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
    // Each message box shown while this object is the UI adds one line here, as "Caption: text".
    // check clears the list before each side.
    std::vector<std::string> errors;
    MessageResult messageBox(const std::string& caption, const std::string& text, MessageIcon,
                             MessageButtons) override {
        errors.push_back(caption + ": " + text);
        // Returning Ok lets the parse go on as if the user had closed the box, and it asks no
        // question.
        return MessageResult::Ok;
    }
};

// Reports every pair that does not parse, without writing anything. It exits with 0 only when the
// deck loads with Ok and every side of every pair parses.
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
    // A load result other than Ok counts as one failure too. For that reason the "with errors"
    // figure of the summary can be one more than the number of pairs reported.
    if (deck.loadResult != DeckLoadResult::Ok) {
        std::printf("%s: the deck does not open: %s\n", opt.deck.c_str(), loadResultName(deck.loadResult));
        ++failures;
    }
    // Passed to parseSide as its UI, so parse messages are collected and printed with the pair's
    // number instead of being shown on their own.
    CollectingUi collect;
    for (int n = 1; n <= deck.pairCount; ++n) {
        for (const char side : {'Q', 'A'}) {
            collect.errors.clear();
            // The pair store counts from 0 while pairs count from 1. The text is taken straight
            // from the store, not through the deck's own parse.
            const std::string_view text = deck.pairStore->pairView(n - 1);
            const bool ok = parseSide(deck.currentSide, side, n, false, text, sideParseOptions(p), collect);
            for (const std::string& e : collect.errors)
                std::printf("pair %d %s: %s\n", n, side == 'Q' ? "question" : "answer", e.c_str());
            // A failed parse that showed no message still gets a line, so every counted failure
            // has a printed reason.
            if (!ok && collect.errors.empty())
                std::printf("pair %d: the pair text cannot be read (no question line)\n", n);
            // After a failed side the pair's other side is not checked. Each pair therefore adds
            // at most one to failures.
            if (!ok) {
                ++failures;
                break;
            }
        }
    }
    std::printf("%d pairs, %d with errors\n", deck.pairCount, failures);
    return failures == 0 ? 0 : 1;
}

// find and copy: the deck loaded as dump loads it, then the command.
int findOrCopy(Program& p, const Options& opt) {
    Scratch scratch;
    if (!loadForReading(p, opt.deck, scratch)) return 1;
    if (p.deck.loadResult != DeckLoadResult::Ok) {
        std::fprintf(stderr, "kardomat-deck: %s: the deck does not open: %s\n", opt.deck.c_str(),
                     loadResultName(p.deck.loadResult));
        return 1;
    }
    if (opt.command == "find") return runFindCommand(p, *opt.argument, opt.edit, opt.yes, stdout, stderr);
    return runCopyCommand(p, *pairNumberArgument(*opt.argument), *opt.edit.part, stdout, stderr);
}

// What the command line lacks for its command; empty when it is complete.
std::string missingArgument(const Options& opt) {
    if (!takesArgument(opt.command)) return {};
    if (opt.command == "find")
        return opt.argument && !opt.argument->empty() ? "" : "find needs a text to search for";
    // insert's argument is the pair to insert after, so its message differs from the plain
    // pair-number one.
    if (!opt.argument)
        return opt.command + (opt.command == "insert" ? " needs the pair to insert after" : " needs a pair number");
    if (!pairNumberArgument(*opt.argument)) return "'" + *opt.argument + "' is not a pair number";
    if (opt.command == "copy" && !opt.edit.part) return "copy needs --question, --answer or --both";
    return {};
}

// Hands set, insert, add and delete to the editor commands. Without an argument the pair is 0.
// missingArgument has already refused an argument that does not read as a pair number, so value_or
// does not hide a bad number.
int runEdit(const Options& opt, ConsoleUi& ui) {
    EditCommand command;
    command.command = opt.command;
    command.deck = opt.deck;
    command.pair = opt.argument ? pairNumberArgument(*opt.argument).value_or(0) : 0;
    command.student = opt.student;
    command.edits = opt.edit.edits;
    return runEditCommand(command, ui, stdout, stderr);
}

// options DECK and set-option DECK KEY=VALUE... [--yes]: their own command line.
int runOptionCommand(const std::vector<std::string>& args) {
    const std::string& command = args[0];
    std::string deck;
    std::vector<std::string> assignments;
    bool yes = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            printUsage(stdout);
            return 0;
        }
        if (a == "--yes" && command == "set-option") {
            yes = true;
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "kardomat-deck: an option that %s does not take: %s\n", command.c_str(), a.c_str());
            return 2;
        } else if (deck.empty()) {
            deck = a;
        } else if (command == "set-option") {
            assignments.push_back(a);
        } else {
            std::fprintf(stderr, "kardomat-deck: one deck at a time\n");
            return 2;
        }
    }
    if (deck.empty()) {
        std::fprintf(stderr, "kardomat-deck: %s needs a deck\n", command.c_str());
        return 2;
    }
    ConsoleUi ui;
    // The program's questions are answered Yes only when --yes was given to set-option. options
    // never sets it.
    ui.setAnswer(yes);
    if (command == "options") return runOptionsCommand(deck, ui, stdout, stderr);
    // A bare file name names a file in the current folder.
    if (deck.find('/') == std::string::npos) deck = "./" + deck;
    return runSetOptionCommand(deck, assignments, ui, stdout, stderr);
}

}  // namespace

// Opens and closes the deck as the program does, writing what a close writes.
int touch(const Options& opt, ConsoleUi& ui) {
    // The "./" prefix that main adds to a bare name of a writing command is already in opt.deck
    // here.
    OpenedDeck opened(ui);
    if (!opened.open(opt.deck, opt.student)) return 1;
    // Read between open and close, while the opened program still holds the deck. The paths
    // printed are where close writes.
    const Deck& deck = opened.program().deck;
    std::printf("%s: %d pairs; settings in %s, records in %s\n", opt.deck.c_str(), deck.pairCount,
                deck.dataPath.c_str(), deck.recordsPath.c_str());
    // The exit status follows the close, since the files are written there. A deck that opened but
    // could not be closed exits with 1.
    return opened.close() ? 0 : 1;
}

int main(int argc, char** argv) {
    keepFreedDeckMemory();
    // The program's own name is left out, so args[0] is the command.
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        printUsage(stderr);
        return 2;
    }
    // The teacher's commands and stats read their own options.
    if (args[0] == "make-test" || args[0] == "results" || args[0] == "stats" || args[0] == "import" ||
        args[0] == "export") {
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        if (std::find(rest.begin(), rest.end(), "--help") != rest.end()) {
            printUsage(stdout);
            return 0;
        }
        if (args[0] == "stats") return runStatsCommand(rest, stdout, stderr);
        if (args[0] == "import") return runImportCommand(rest, stdout, stderr);
        if (args[0] == "export") return runExportCommand(rest, stdout, stderr);
        return args[0] == "make-test" ? runMakeTestCommand(rest, stdout, stderr) : runResultsCommand(rest, stdout, stderr);
    }
    // This parser receives the whole list, command included.
    if (args[0] == "options" || args[0] == "set-option") return runOptionCommand(args);
    Options opt;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // After "--" every argument is plain, so "find DECK -- -x" searches for "-x". An empty
        // argument is plain as well.
        if (optionsEnded || a.empty() || a[0] != '-') {
            if (opt.command.empty()) {
                opt.command = a;
            } else if (opt.deck.empty()) {
                opt.deck = a;
            } else if ((takesArgument(opt.command) || opt.command == "pack") && !opt.argument) {
                opt.argument = a;
            } else {
                std::fprintf(stderr, isEditCommand(opt.command) ? "kardomat-deck: too many arguments\n"
                                                                : "kardomat-deck: one deck at a time\n");
                return 2;
            }
        } else if (a == "--") {
            optionsEnded = true;
        } else if (a == "--help" || a == "-h") {
            printUsage(stdout);
            return 0;
        } else if (a == "--version") {
            std::printf("kardomat-deck (%s) %s\n", kProgramName, kProgramVersion);
            return 0;
        } else if (a == "--yes") {
            opt.yes = true;
        } else if (a == "--student") {
            if (i + 1 == args.size()) {
                std::fprintf(stderr, "kardomat-deck: --student needs an ID\n");
                return 2;
            }
            // The ID is the next argument, whatever it looks like, and i skips past it. A repeated
            // --student keeps the last one.
            opt.student = args[++i];
        } else if (a == "--password" || a == "--to" || a == "--first" || a == "--last" || a == "--id") {
            if (i + 1 == args.size()) {
                std::fprintf(stderr, "kardomat-deck: %s needs a value\n", a.c_str());
                return 2;
            }
            (a == "--to"      ? opt.to
             : a == "--first" ? opt.firstName
             : a == "--last"  ? opt.lastName
             : a == "--id"    ? opt.studentId
                              : opt.password) = args[++i];
        } else if (a == "--records") {
            opt.records = true;
        } else {
            // Anything else is offered to the edit options, which know only the command as parsed
            // so far. Invalid exits with 2 without a message of its own here. NotAnOption is
            // reported as unknown.
            const OptionParse parsed = parseEditOption(opt.command, args, i, opt.edit);
            if (parsed == OptionParse::Invalid) return 2;
            if (parsed == OptionParse::NotAnOption) {
                std::fprintf(stderr, "kardomat-deck: unknown option '%s'\n", a.c_str());
                return 2;
            }
        }
    }
    // The command is checked only after every option was read. An option error earlier in the line
    // is therefore reported first.
    if (opt.command != "dump" && opt.command != "check" && opt.command != "touch" && opt.command != "study" &&
        opt.command != "undo" && opt.command != "pack" && opt.command != "open" && !isEditCommand(opt.command)) {
        std::fprintf(stderr, "kardomat-deck: unknown command '%s'\n", opt.command.c_str());
        printUsage(stderr);
        return 2;
    }
    if (opt.deck.empty()) {
        std::fprintf(stderr, "kardomat-deck: %s needs a deck\n", opt.command.c_str());
        return 2;
    }
    const bool taker = opt.firstName || opt.lastName || opt.studentId;
    // --records only with pack, --to only with open, and the taker's names and ID only with study.
    // --password is refused for undo and for the edit commands except find and copy, so set,
    // insert, add and delete do not accept it.
    if ((opt.records && opt.command != "pack") || (opt.to && opt.command != "open") ||
        (taker && opt.command != "study") ||
        (opt.password && (opt.command == "undo" ||
                          (isEditCommand(opt.command) && opt.command != "find" && opt.command != "copy")))) {
        std::fprintf(stderr, "kardomat-deck: an option that %s does not take\n", opt.command.c_str());
        return 2;
    }
    // pack's OUT.KDZ is its argument, and without it there is nothing to write.
    if (opt.command == "pack" && !opt.argument) {
        std::fprintf(stderr, "kardomat-deck: pack needs the packaged deck to write (OUT.KDZ)\n");
        return 2;
    }
    if (opt.command == "open" && !opt.to) {
        std::fprintf(stderr, "kardomat-deck: open needs --to FOLDER\n");
        return 2;
    }
    if (const std::string missing = missingArgument(opt); !missing.empty()) {
        std::fprintf(stderr, "kardomat-deck: %s\n", missing.c_str());
        return 2;
    }

    // A bare file name names a file in the current folder, as for dump and
    // check (the program itself takes a bare name from its own folder).
    const bool writes = opt.command == "touch" || opt.command == "study" || opt.command == "set" ||
                        opt.command == "insert" || opt.command == "add" || opt.command == "delete";
    // For example, "deck.KDS" becomes "./deck.KDS", while "dir/deck.KDS" and "/x/deck.KDS" stay as
    // they are.
    if (writes && opt.deck.find('/') == std::string::npos) opt.deck = "./" + opt.deck;

    ConsoleUi ui;
    ui.setAnswer(opt.yes);
    // The optional is passed as it is, so the password dialog gets an answer only when --password
    // was given.
    ui.setPassword(opt.password);
    // Without --password, pack and open use the package password of default application settings,
    // not anything from the user's kardomat.ini.
    const std::string packagePassword = opt.password.value_or(AppSettings{}.PackagePassword);
    if (opt.command == "pack") return runPackCommand(opt.deck, *opt.argument, packagePassword, opt.records, stdout, stderr);
    if (opt.command == "open") return runOpenCommand(opt.deck, *opt.to, packagePassword, ui, stdout, stderr);
    if (opt.command == "touch") return touch(opt, ui);
    if (opt.command == "study") {
        StudyRequest request{opt.deck, opt.student, opt.password, opt.firstName, opt.lastName, opt.studentId};
        // A study request that lacks or mixes its parts is refused with 2 before anything is
        // opened.
        if (const std::string problem = studyRequestProblem(request); !problem.empty()) {
            std::fprintf(stderr, "kardomat-deck: %s\n", problem.c_str());
            return 2;
        }
        return runStudyCommand(request, stdin, stdout, stderr);
    }
    if (opt.command == "undo") return runUndoCommand(opt.deck, ui, stdout, stderr);
    // Only set, insert, add and delete are left among the writing commands here, since touch and
    // study returned above.
    if (writes) return runEdit(opt, ui);
    SystemClock clock;
    Folders folders{locateProgramFolder(), {}};
    // Read-only commands run against a Program whose system folder is a fresh scratch folder.
    Scratch systemScratch;  // a read-only deck keeps its records here, not in the user's folder
    folders.systemDir = systemScratch.folder + "/";
    // The application settings file is named inside the same scratch folder, next to the records,
    // rather than in the user's folders.
    Program program(ui, clock, folders, joinPath(systemScratch.folder, "kardomat.ini"));
    // What reaches here is dump, check, or a command findOrCopy runs, which is find or copy.
    const int status = opt.command == "dump"    ? dump(program, opt)
                       : opt.command == "check" ? check(program, opt)
                                                : findOrCopy(program, opt);
    // Each Yes counted here was given to a program that only reads. The note tells the user that
    // the change the answer agreed to was not stored.
    if (ui.yesAnswers() > 0)
        std::fprintf(stderr, "kardomat-deck: the deck's files were only read; what the answers would change is not kept\n");
    return status;
}
