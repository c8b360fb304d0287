#pragma once
// Hints (question side) and comments (answer side): the order in which the
// study windows show a pair's up to three notes, the captions of the box that
// shows them, and what a note's text names (plain text, a web address, a
// program or a sound or video file).

#include <array>
#include <string>
#include <string_view>

enum class NoteKind { Hint, Comment };

/// Steps through the notes of one pair. The window resets it each time it
/// shows a pair; each press of the hint (or comment) button calls next().
class NoteStepper {
public:
    struct Step {
        int index = 0;      // the note to show, 1..3; 0 when the pair has no first note
        bool last = false;  // shown as the last note: the button stops flashing
    };

    void reset() { counter_ = 0; }
    /// The note the next press shows. Counter 0 shows note 1, counter 1 note
    /// 2, counter 2 note 3; a note is the last when the one after it is empty
    /// or it is note 3, and after the last the counter starts again at 0.
    /// Without a first note nothing is shown ({0, false}). Should the counter
    /// point at an empty note (the notes changed without a reset), the press
    /// starts again at note 1.
    Step next(const std::array<std::string, 3>& notes);
    /// 0..2: which note the next press shows, less one.
    int counter() const { return counter_; }

private:
    int counter_ = 0;
};

/// The caption of the box that shows a note: "There Are More Hints" while
/// more follow; for the last, "This Is The Last Hint" when the note is shown
/// as text and "That Was The Last Hint" when it was opened (a file or an
/// address). Comments read "Comments" for "Hints" and "Comment" for "Hint".
std::string noteCaption(NoteKind kind, bool last, bool opened);

/// What a note's text names.
enum class NoteTarget {
    Text,        // shown as it is
    WebAddress,  // begins with "http://" or "https://" (any case): opened in the browser
    Program,     // an existing regular file with execute permission (not a sound, video or picture file): runs after a Yes/No question
    Media,       // an existing sound or video file: played in the window's player
};

struct NoteAction {
    NoteTarget target = NoteTarget::Text;
    /// The address (WebAddress), or the full path of the file (Program, Media).
    std::string path;
};

/// Works out what `text` names, in this order: a program (looked for under the
/// name as given, relative names from the working folder); an address; a sound
/// or video file (an extension on the program's sound and video list) under
/// the name as given, then `deckFolder` + text, then `soundFolder` + text
/// (folders with or without a trailing "/"; empty ones are skipped). Files are
/// matched by name without regard to case and must be regular files. A name
/// that is found nowhere, or a file of another type, is plain text (path
/// empty): no other file a deck names is ever opened.
NoteAction classifyNote(const std::string& text, const std::string& deckFolder, const std::string& soundFolder);

/// The text of the Yes/No question asked before a note's program runs.
std::string runProgramQuestion(std::string_view path);
/// Its caption.
inline constexpr std::string_view kRunProgramCaption = "Run Program?";
