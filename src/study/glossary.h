#pragma once
// Glossary buttons: ten strings per side in each of nine sets, kept in the
// application settings file, that a student taking a test deck inserts into a
// fill-in answer with one click. Here: the keys, loading a set, the button
// faces and when the question window shows a row of them. The row itself is
// windows/glossary_row.h.
//
// Strings are the settings file's UTF-8 text; "characters" below are UTF-8
// characters (code points), never bytes.

#include "deck/deck_paths.h"
#include "settings/deck_settings.h"
#include "study/answer_check.h"

#include <array>
#include <string>
#include <string_view>

class AppProfile;

constexpr int kGlossarySetCount = 9;      // sets 1..9
constexpr int kGlossaryButtonCount = 10;  // buttons 1..10 per row
/// The longest string a button holds, in characters.
constexpr std::size_t kGlossaryTextLimit = 256;

/// Which side of the pair a glossary string is for.
enum class GlossarySide { Question, Answer };

using GlossaryStrings = std::array<std::string, kGlossaryButtonCount>;

/// One loaded set: button k's strings at index k - 1.
struct GlossarySet {
    GlossaryStrings questionStrings;
    GlossaryStrings answerStrings;

    const GlossaryStrings& strings(GlossarySide side) const {
        return side == GlossarySide::Question ? questionStrings : answerStrings;
    }
};

/// The settings key of button `button` (1..10) of `side` in set `set` (1..9):
/// "G1QString1" .. "G10AString9".
std::string glossaryKey(int button, GlossarySide side, int set);

/// Loads set `set` (held to 1..9) from the application settings file. A key
/// that is missing is written with an empty value, so that every key of a
/// loaded set is in the file for the user to fill in; the file is then
/// flushed (a settings file that cannot be written fails quietly). Values are
/// cut to 256 characters.
GlossarySet loadGlossarySet(AppProfile& file, int set);

/// The face of button `button` (1..10) showing `text`, by the test deck's
/// UseFirstCharacter: 1 the first character of `text`, 2 its first two
/// characters (fewer when it is shorter), any other value the button number.
std::string glossaryFace(std::string_view text, int button, int useFirstCharacter);

/// Whether faces are taken from the strings (UseFirstCharacter 1 or 2) rather
/// than numbers; only then do they take the side's deck font.
bool glossaryFacesShowText(int useFirstCharacter);

/// The glossary row of a question window's fill-in panel.
enum class GlossaryRowKind {
    None,     ///< no glossary buttons
    Single,   ///< the one-blank panel's row: buttons, the set and its selector
    Several,  ///< the several-blanks panel's buttons
};

/// Which glossary row a question shows: only a test deck whose options allow
/// the buttons (ShowGlossary 1) shows them, and only on fill-in questions.
GlossaryRowKind glossaryRowFor(DeckKind deck, const TestGlossarySettings& glossary, QuestionKind kind);

/// The side the faces come from: the question side when the student types
/// the question (a fill-in asked in reverse), else the answer side.
GlossarySide glossaryFaceSide(const QuestionForm& form);

/// The side a press inserts from: the faces' side on the single row; the
/// answer side always on the several-blanks row.
GlossarySide glossaryPressSide(GlossaryRowKind row, GlossarySide faceSide);
