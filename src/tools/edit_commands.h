#pragma once
// The pair editor from the command line: `kardomat-deck set`, `insert`, `add`
// and `delete` open the deck as the program does, run the editor's own
// operation on it (session/editor_session.h, with a window that shows
// nothing) and close it again; `find` and `copy` look at a deck loaded as
// `dump` loads it, and change nothing.

#include "editor/clipboard_text.h"
#include "editor/pair_model.h"
#include "editor/pair_search.h"
#include "tools/scratch.h"
#include "util/clock.h"

#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ConsoleUi;
struct Program;

/// `set --correct`: the correct-answer buttons, as given.
struct CorrectEdit {
    enum class Form {
        AllOrNone,  // "all", "none": multiple choice and the two-way types
        Choices,    // "K[,K...]": the checked choices of a multiple-choice pair
        TwoWay,     // "true", "false", "yes", "no": true/false and yes/no pairs
    };
    Form form = Form::AllOrNone;
    CorrectAnswer answer = CorrectAnswer::All;  // All, None or Checked
    std::array<bool, kEditorChoices> checked{};  // Choices: exactly these check marks
    std::string given;                          // the option's value, for messages
};

/// What `set` changes of a pair: every field given replaces the editor's box
/// (an empty text empties it); the others keep what the editor shows. Texts
/// are UTF-8.
struct PairEdits {
    std::optional<QuestionType> type;
    std::optional<CorrectEdit> correct;
    std::optional<std::string> question, answer, category;
    std::optional<std::string> questionMedia, questionPicture, answerMedia, answerPicture;
    std::array<std::optional<std::string>, kEditorChoices> choices, fillIns;
    std::array<std::optional<std::string>, kEditorHints> hints, comments;
};

/// The options of the editor's commands.
struct EditOptions {
    PairEdits edits;  // set
    std::optional<int> from;  // find --from
    SearchOptions search;     // find --match-case, --whole-words
    SearchDirection direction = SearchDirection::Forward;  // find --up
    std::optional<ClipboardPart> part;  // copy --question, --answer, --both
};

/// Whether `command` is one of set, insert, add, delete, find, copy.
bool isEditCommand(const std::string& command);
/// Whether `command` takes an argument after the deck (a pair number, or
/// find's text): all of them but add.
bool takesArgument(const std::string& command);

enum class OptionParse {
    NotAnOption,  // no command of this file knows it
    Parsed,       // taken into the options, with its value
    Invalid,      // a usage error, said on standard error
};

/// Takes args[i] when it is an option of `command`, with its value (`i` then
/// stands on the value). An option of another of these commands, a missing or
/// malformed value, a box number out of range (choices and fill-ins 1..6,
/// hints and comments 1..3) or a text that is no UTF-8 is Invalid.
OptionParse parseEditOption(const std::string& command, const std::vector<std::string>& args, std::size_t& i,
                            EditOptions& options);

/// A pair number given on the command line: a whole number from 1, digits
/// only; nothing for anything else.
std::optional<int> pairNumberArgument(const std::string& text);

/// A deck opened as the program opens it, for a command that changes it
/// (touch, set-option and the editor's commands): the user's application
/// settings are read from a copy in a scratch folder, so that a close never
/// changes them. Besides the keys the deck settings read, StartDIR and
/// AllowMulti are taken from it; multi-user mode only with a student ID.
class OpenedDeck {
public:
    explicit OpenedDeck(ConsoleUi& ui);
    ~OpenedDeck();
    OpenedDeck(const OpenedDeck&) = delete;
    OpenedDeck& operator=(const OpenedDeck&) = delete;

    /// Opens `path` with openDeck, pair 1 current and nothing of the pass
    /// changed; with `student`, in multi-user mode as that student (a new
    /// student gets a records file). False, when said why, if it did not open.
    bool open(const std::string& path, const std::optional<std::string>& student);
    Program& program() { return *program_; }
    /// Closes the deck with closeDeck, writing what a close writes. False
    /// when a file could not be written (the user was told which).
    bool close();
    /// Lets the deck go without writing anything: a usage error that only the
    /// loaded deck showed.
    void release();

private:
    ConsoleUi& ui_;
    SystemClock clock_;
    Scratch scratch_;
    std::unique_ptr<Program> program_;
};

/// One writing command of the editor.
struct EditCommand {
    std::string command;  // set, insert, add or delete
    std::string deck;     // the deck source file
    int pair = 0;         // set, delete: the pair N; insert: the pair AFTER
    std::optional<std::string> student;
    PairEdits edits;      // set
};

/// Runs `command` on its deck, opened and closed as the program does; the
/// program's messages and questions go through `ui`.
/// - set: the editor's Save of pair N with the edits over what the editor
///   shows of it (a new pair for N = pair count + 1);
/// - insert: the editor's Insert on pair AFTER (a placeholder pair after it;
///   after the last pair the editor stores nothing until the new pair is
///   saved, so nothing is stored);
/// - add: Add At End (a placeholder pair after the last);
/// - delete: the editor's Delete of pair N (asks first when the deck's
///   ConfirmDelete is 1).
/// On success one line goes to `out`: "<deck>: stored pair N", "inserted
/// pair K", "added pair K" or "deleted pair N"; the tool's own errors go to
/// `err`. Returns the exit status: 0 done; 1 refused, declined or not
/// written; 2 for a pair number out of range or an edit that does not go
/// with the pair's type (the deck is then let go without the close's writes;
/// its opening has given a data file without settings its settings, as
/// every opening does).
int runEditCommand(const EditCommand& command, ConsoleUi& ui, std::FILE* out, std::FILE* err);

/// `find`: the pair of the loaded deck holding `text` (UTF-8), searched as
/// the main window's find commands search: from the pair `options.from`
/// (asking "Continue Search?", answered `yes`, before it wraps), or over the
/// whole deck without it. Prints "pair N" to `out` and returns 0 when another
/// pair holds it; 1 when none does or the search was declined; 2 for a
/// --from outside the deck (said on `err`).
int runFindCommand(const Program& program, const std::string& text, const EditOptions& options, bool yes,
                   std::FILE* out, std::FILE* err);

/// `copy`: writes the clipboard text of pair `n` of the loaded deck to `out`
/// exactly (UTF-8, CR LF between lines, no line end after the last).
/// Returns 0; 1 when the pair does not parse (the parser said why); 2 for a
/// pair outside the deck (said on `err`).
int runCopyCommand(const Program& program, int n, ClipboardPart part, std::FILE* out, std::FILE* err);
