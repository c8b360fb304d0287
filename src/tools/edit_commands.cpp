#include "tools/edit_commands.h"

#include "editor/pair_reading.h"
#include "session/deck_closing.h"
#include "session/deck_opening.h"
#include "session/editor_session.h"
#include "state/program.h"
#include "tools/console_ui.h"
#include "util/encoding.h"
#include "util/file_names.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr struct {
    const char* name;
    QuestionType type;
} kTypeNames[] = {
    {"standard", QuestionType::Standard},   {"multiple-choice", QuestionType::MultipleChoice},
    {"fill-in", QuestionType::FillIn},      {"multiple-fill-in", QuestionType::MultipleFillIn},
    {"true-false", QuestionType::TrueFalse}, {"yes-no", QuestionType::YesNo},
};

const char* typeName(QuestionType type) {
    for (const auto& t : kTypeNames)
        if (t.type == type) return t.name;
    return "?";
}

// The options of each command.
constexpr const char* kSetOptions[] = {
    "--type",     "--question",       "--answer",           "--choice",       "--correct",
    "--fill-in",  "--hint",           "--comment",          "--category",     "--question-media",
    "--question-picture", "--answer-media", "--answer-picture",
};
constexpr const char* kFindOptions[] = {"--from", "--match-case", "--whole-words", "--up"};
constexpr const char* kCopyOptions[] = {"--question", "--answer", "--both"};

template <std::size_t N>
bool listed(const char* const (&names)[N], const std::string& option) {
    return std::find(std::begin(names), std::end(names), option) != std::end(names);
}

// Says what is wrong with the command line; false, for the callers' results.
bool usageError(const std::string& message, std::FILE* to = stderr) {
    std::fprintf(to, "kardomat-deck: %s\n", message.c_str());
    return false;
}

// A text option's value: UTF-8, as the editor's boxes hold it.
bool takeText(const std::string& option, const std::string& value, std::optional<std::string>& into) {
    if (!isValidUtf8(value)) return usageError("the text of " + option + " is not UTF-8");
    into = value;
    return true;
}

// "K=TEXT" into box K (1..N).
template <std::size_t N>
bool takeBox(const std::string& option, const std::string& value, std::array<std::optional<std::string>, N>& boxes) {
    const int k = value.size() >= 2 && value[1] == '=' ? value[0] - '0' : 0;
    if (k < 1 || k > int(N))
        return usageError(option + " takes K=TEXT with K from 1 to " + std::to_string(N) + ", not '" + value + "'");
    return takeText(option, value.substr(2), boxes[std::size_t(k - 1)]);
}

bool takeType(const std::string& value, PairEdits& edits) {
    for (const auto& t : kTypeNames)
        if (value == t.name) {
            edits.type = t.type;
            return true;
        }
    return usageError("unknown question type '" + value + "'");
}

bool takeCorrect(const std::string& value, PairEdits& edits) {
    CorrectEdit c;
    c.given = value;
    if (value == "all" || value == "none") {
        c.answer = value == "all" ? CorrectAnswer::All : CorrectAnswer::None;
    } else if (value == "true" || value == "yes" || value == "false" || value == "no") {
        c.form = CorrectEdit::Form::TwoWay;
        c.answer = value == "true" || value == "yes" ? CorrectAnswer::All : CorrectAnswer::None;
    } else {
        // "K[,K...]": single digits 1..6 between commas.
        c.form = CorrectEdit::Form::Choices;
        c.answer = CorrectAnswer::Checked;
        for (std::size_t at = 0; at <= value.size(); at += 2) {
            const int k = at < value.size() ? value[at] - '0' : 0;
            const bool ends = at + 1 == value.size() || (at + 1 < value.size() && value[at + 1] == ',');
            if (k < 1 || k > kEditorChoices || !ends)
                return usageError("--correct takes all, none, true, false, yes, no or choices K[,K...] from 1 "
                                  "to 6, not '" + value + "'");
            c.checked[std::size_t(k - 1)] = true;
        }
    }
    edits.correct = c;
    return true;
}

// One option of set, with its value.
bool takeSetOption(const std::string& option, const std::string& value, PairEdits& e) {
    if (option == "--type") return takeType(value, e);
    if (option == "--correct") return takeCorrect(value, e);
    if (option == "--choice") return takeBox(option, value, e.choices);
    if (option == "--fill-in") return takeBox(option, value, e.fillIns);
    if (option == "--hint") return takeBox(option, value, e.hints);
    if (option == "--comment") return takeBox(option, value, e.comments);
    std::optional<std::string>& text = option == "--question"           ? e.question
                                       : option == "--answer"           ? e.answer
                                       : option == "--category"         ? e.category
                                       : option == "--question-media"   ? e.questionMedia
                                       : option == "--question-picture" ? e.questionPicture
                                       : option == "--answer-media"     ? e.answerMedia
                                                                        : e.answerPicture;
    return takeText(option, value, text);
}

bool takeFindOption(const std::string& option, const std::vector<std::string>& args, std::size_t& i,
                    EditOptions& o) {
    if (option == "--match-case") {
        o.search.matchCase = true;
    } else if (option == "--whole-words") {
        o.search.wholeWords = true;
    } else if (option == "--up") {
        o.direction = SearchDirection::Backward;
    } else {
        if (i + 1 == args.size()) return usageError("--from needs a pair number");
        o.from = pairNumberArgument(args[++i]);
        if (!o.from) return usageError("--from needs a pair number, not '" + args[i] + "'");
    }
    return true;
}

bool takeCopyOption(const std::string& option, EditOptions& o) {
    const ClipboardPart part = option == "--question" ? ClipboardPart::Question
                               : option == "--answer" ? ClipboardPart::Answer
                                                      : ClipboardPart::Both;
    if (o.part && *o.part != part) return usageError("copy takes one of --question, --answer and --both");
    o.part = part;
    return true;
}

// The editor's window, which shows nothing: the tool reads what it would show
// from the session itself.
class NoEditorWindow : public EditorView {
public:
    void showPair(const EditorScreen&) override {}
    void hideEditor() override {}
    void showQuestionWindow(bool) override {}
};

// Whether the edits use only boxes that a pair of type `type` uses, as the
// editor enables them; says which edit does not.
bool editsFitType(const PairEdits& e, QuestionType type, std::FILE* err) {
    std::string misfit;
    if (e.correct) {
        const CorrectEdit::Form form = e.correct->form;
        const bool fits = form == CorrectEdit::Form::TwoWay    ? isTwoWay(type)
                          : form == CorrectEdit::Form::Choices ? usesChoices(type)
                                                               : usesChoices(type) || isTwoWay(type);
        if (!fits) misfit = "--correct " + e.correct->given;
    }
    const auto given = [](const auto& boxes) {
        return std::any_of(boxes.begin(), boxes.end(), [](const auto& box) { return box.has_value(); });
    };
    if (given(e.choices) && !usesChoices(type)) misfit = "--choice";
    if (given(e.fillIns) && !usesFillIns(type)) misfit = "--fill-in";
    if (misfit.empty()) return true;
    return usageError(misfit + " does not go with a " + typeName(type) + " pair", err);
}

template <std::size_t N>
void replaceBoxes(std::array<std::string, N>& boxes, const std::array<std::optional<std::string>, N>& edits) {
    for (std::size_t k = 0; k < N; ++k)
        if (edits[k]) boxes[k] = *edits[k];
}

// The pair as set stores it: `pair` (what the editor shows) with the edits;
// nothing when an edit does not go with the pair's type (said why).
std::optional<EditorPair> editedPair(EditorPair pair, const PairEdits& e, std::FILE* err) {
    // Choosing the type the pair has already leaves its correct answer alone.
    if (e.type && *e.type != pair.type) selectType(pair, *e.type);
    if (!editsFitType(e, pair.type, err)) return std::nullopt;
    if (e.correct) {
        pair.correct = e.correct->answer;
        if (e.correct->form == CorrectEdit::Form::Choices) pair.checked = e.correct->checked;
    }
    replaceBoxes(pair.choices, e.choices);
    replaceBoxes(pair.fillIns, e.fillIns);
    replaceBoxes(pair.hints, e.hints);
    replaceBoxes(pair.comments, e.comments);
    const auto replace = [](std::string& box, const std::optional<std::string>& edit) {
        if (edit) box = *edit;
    };
    replace(pair.question, e.question);
    replace(pair.answer, e.answer);
    replace(pair.category, e.category);
    replace(pair.questionMedia, e.questionMedia);
    replace(pair.questionPicture, e.questionPicture);
    replace(pair.answerMedia, e.answerMedia);
    replace(pair.answerPicture, e.answerPicture);
    return pair;
}

// set: the editor's Save of pair N. A pair past the end is the new pair the
// editor shows after Insert on the last pair.
int setPair(Program& p, EditorSession& session, const EditCommand& c, std::FILE* out, std::FILE* err) {
    const bool newPair = c.pair > p.deck.pairCount;
    p.currentPair = newPair ? p.deck.pairCount : c.pair;
    if (!session.open(newPair ? EditorEntry::InsertNew : EditorEntry::EditCurrent)) return 1;
    if (session.pairNumber() != c.pair) return 1;
    const std::optional<EditorPair> edited = editedPair(session.pair(), c.edits, err);
    if (!edited) return 2;
    session.edit(*edited);
    if (!session.save()) return 1;
    std::fprintf(out, "%s: stored pair %d\n", c.deck.c_str(), c.pair);
    return 0;
}

// insert: the main window's "Insert New Q&A Pair" on pair AFTER. After the
// last pair the editor would only show a new pair, stored once it is saved;
// a script asking for a pair after the last one gets the placeholder that
// Add At End stores.
int insertPair(Program& p, EditorSession& session, const EditCommand& c, std::FILE* out) {
    const int count = p.deck.pairCount;
    p.currentPair = c.pair;
    if (!session.open(c.pair == count ? EditorEntry::AddAtEnd : EditorEntry::InsertNew)) return 1;
    if (p.deck.pairCount != count + 1) return 1;
    std::fprintf(out, "%s: inserted pair %d\n", c.deck.c_str(), session.pairNumber());
    return 0;
}

// add: the main window's "Add New Q&A Pair At End Of Deck".
int addPair(Program& p, EditorSession& session, const EditCommand& c, std::FILE* out) {
    const int count = p.deck.pairCount;
    if (!session.open(EditorEntry::AddAtEnd) || p.deck.pairCount != count + 1) return 1;
    std::fprintf(out, "%s: added pair %d\n", c.deck.c_str(), p.deck.pairCount);
    return 0;
}

// delete: the editor's Delete on pair N.
int deletePair(Program& p, EditorSession& session, const EditCommand& c, std::FILE* out) {
    const int count = p.deck.pairCount;
    p.currentPair = c.pair;
    if (!session.open(EditorEntry::EditCurrent)) return 1;
    session.deleteShown(false);
    if (!p.shell.deckOpen || p.deck.pairCount != count - 1) return 1;
    std::fprintf(out, "%s: deleted pair %d\n", c.deck.c_str(), c.pair);
    return 0;
}

bool pairInDeck(int n, int last, const std::string& deck, std::FILE* err) {
    if (n >= 1 && n <= last) return true;
    std::fprintf(err, "kardomat-deck: %s: there is no pair %d (pairs 1 to %d)\n", deck.c_str(), n, last);
    return false;
}

}  // namespace

bool isEditCommand(const std::string& command) {
    return command == "set" || command == "insert" || command == "add" || command == "delete" ||
           command == "find" || command == "copy";
}

bool takesArgument(const std::string& command) { return isEditCommand(command) && command != "add"; }

OptionParse parseEditOption(const std::string& command, const std::vector<std::string>& args, std::size_t& i,
                            EditOptions& options) {
    const std::string& option = args[i];
    if (command == "set" && listed(kSetOptions, option)) {
        const bool taken = i + 1 < args.size() ? takeSetOption(option, args[++i], options.edits)
                                               : usageError(option + " needs a value");
        return taken ? OptionParse::Parsed : OptionParse::Invalid;
    }
    if (command == "find" && listed(kFindOptions, option))
        return takeFindOption(option, args, i, options) ? OptionParse::Parsed : OptionParse::Invalid;
    if (command == "copy" && listed(kCopyOptions, option))
        return takeCopyOption(option, options) ? OptionParse::Parsed : OptionParse::Invalid;
    if (!listed(kSetOptions, option) && !listed(kFindOptions, option) && !listed(kCopyOptions, option))
        return OptionParse::NotAnOption;
    usageError(command.empty() ? option + " goes after its command" : option + " is not an option of " + command);
    return OptionParse::Invalid;
}

std::optional<int> pairNumberArgument(const std::string& text) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    int n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n >= 1 ? std::optional<int>(n) : std::nullopt;
}

OpenedDeck::OpenedDeck(ConsoleUi& ui) : ui_(ui) {}

OpenedDeck::~OpenedDeck() = default;

bool OpenedDeck::open(const std::string& path, const std::optional<std::string>& student) {
    const std::optional<Folders> folders = locateFolders();
    if (!folders) {
        std::fprintf(stderr, "kardomat-deck: Could Not Find Windows Directory\n");
        return false;
    }
    if (scratch_.folder.empty()) {
        std::fprintf(stderr, "kardomat-deck: cannot make a temporary folder\n");
        return false;
    }
    program_ = std::make_unique<Program>(ui_, clock_, *folders, settingsCopy(scratch_, *folders));
    Program& p = *program_;
    // Two start-up keys the opening and the close use, as the program has
    // them: the .KDS folder is checked with the deck's settings, and with
    // other copies allowed to run their temporary folders stay.
    p.app.StartDIR = p.appFile.readAppSetting("StartDIR");
    if (const int allowMulti = p.appFile.readAppInt("AllowMulti"); allowMulti != AppProfile::kMissing)
        p.app.AllowMulti = allowMulti;
    if (student) {
        // Multi-user mode with this student; a new student gets a records file.
        p.app.MultiUser = 1;
        ui_.setInputAnswer(student);
        ui_.setAnswerFor("New ID Entered", true);
    }
    p.startNewRun = true;
    p.deck.openedPath = path;
    // No pair is selected: nothing of the pass changes.
    return openDeck(p, FirstPair::FirstInDeck);
}

bool OpenedDeck::close() { return closeDeck(*program_); }

void OpenedDeck::release() {
    program_->shell.deckOpen = false;
    finishClose(*program_);
}

int runEditCommand(const EditCommand& c, ConsoleUi& ui, std::FILE* out, std::FILE* err) {
    OpenedDeck opened(ui);
    if (!opened.open(c.deck, c.student)) return 1;
    Program& p = opened.program();
    const int last = c.command == "set" ? p.deck.pairCount + 1 : p.deck.pairCount;
    if (c.command != "add" && !pairInDeck(c.pair, last, c.deck, err)) {
        opened.release();
        return 2;
    }
    NoEditorWindow window;
    EditorSession session(p, window);
    const int status = c.command == "set"      ? setPair(p, session, c, out, err)
                       : c.command == "insert" ? insertPair(p, session, c, out)
                       : c.command == "add"    ? addPair(p, session, c, out)
                                               : deletePair(p, session, c, out);
    if (status == 2) {
        opened.release();
        return 2;
    }
    // What was stored is on disk already; the close writes what a close writes.
    const bool closed = opened.close();
    return status == 0 && !closed ? 1 : status;
}

int runFindCommand(const Program& program, const std::string& text, const EditOptions& options, bool yes,
                   std::FILE* out, std::FILE* err) {
    const Deck& deck = program.deck;
    if (options.from && !pairInDeck(*options.from, deck.pairCount, deck.openedPath, err)) return 2;
    // The search's own question, answered on a console of its own: the note
    // that answers to the loading are not kept does not concern it.
    ConsoleUi searchUi;
    searchUi.setAnswer(yes);
    const PairSearch search{text, options.search, options.direction};
    const SearchOutcome found = findNextPair(deck, nullptr, search, options.from.value_or(0), searchUi);
    if (found.kind != SearchOutcome::Kind::Found) return 1;
    std::fprintf(out, "pair %d\n", found.pair);
    return 0;
}

int runCopyCommand(const Program& program, int n, ClipboardPart part, std::FILE* out, std::FILE* err) {
    if (!pairInDeck(n, program.deck.pairCount, program.deck.openedPath, err)) return 2;
    const std::optional<std::string> text = deckClipboardText(program, n, part);
    if (!text) return 1;
    const std::string shown = deckTextToUtf8(*text, program.deck.utf8);
    std::fwrite(shown.data(), 1, shown.size(), out);
    return 0;
}
