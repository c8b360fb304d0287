#pragma once
// The pair editor without its window: which pair it shows, whether the user
// changed it, and the operations of its buttons (Save, Next, Previous, Go To,
// Insert, Add At End, Delete, Run Pair, Close, Revert, Undo, Redo), each
// storing through the reopen cycle (session/pair_storing.h) and telling the
// window what to show through a small view interface. The window only maps
// its controls to and from an EditorPair.
//
// An editing session lasts from the editor's opening to its Close. Before
// its first store the deck's files are backed up (editor/deck_backups.h);
// its stores can be undone and made again, newest first, while it lasts.

#include "editor/category_list.h"
#include "editor/pair_model.h"
#include "session/pair_storing.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

struct Program;

/// Everything the window shows besides the pair's own fields.
struct EditorScreen {
    EditorPair pair;
    int pairNumber = 0;
    int pairCount = 0;
    bool adding = false;    // a new pair (not stored yet, or a placeholder just inserted)
    std::string caption;    // "Kardomat Q&A Editor - Editing Pair 3 Of 10 In /PATH/DECK.KDS" ...
    bool previousEnabled = false;
    bool nextEnabled = false;
    std::vector<std::string> categories;  // the category box's list, sorted
    bool canUndo = false;
    bool canRedo = false;
};

class EditorView {
public:
    virtual ~EditorView() = default;
    /// Shows the editor with `screen`, replacing what its controls held.
    virtual void showPair(const EditorScreen& screen) = 0;
    /// Hides the editor (Close, Run Pair, a deletion from the main window).
    virtual void hideEditor() = 0;
    /// Shows the question window on the current pair: to study on, or
    /// (`preview`) as the editor's preview, which scores nothing.
    virtual void showQuestionWindow(bool preview) = 0;
};

/// How the editor is opened from the main window.
enum class EditorEntry {
    EditCurrent,  // "&Edit Current Q&&A Pair..."
    InsertNew,    // "&Insert New Q&&A Pair...": Insert after the current pair
    AddAtEnd,     // "Add New Q&&A &Pair At End Of Deck..."
    WholeFile,    // "&Open Current Q&&A File In Kardomat Editor...": pair 1
};

class EditorSession {
public:
    EditorSession(Program& program, EditorView& view);

    /// Opens the editor from the main window (refused on a read-only deck).
    /// True when the editor shows.
    bool open(EditorEntry entry);
    bool visible() const { return visible_; }

    /// What the window shows now.
    const EditorPair& pair() const { return shown_; }
    int pairNumber() const;
    bool adding() const { return adding_; }
    bool dirty() const { return dirty_; }
    /// The window's controls changed: the edits become the shown pair, which
    /// counts as changed.
    void edit(const EditorPair& pair);
    /// The type of the next new pair: the type shown last.
    QuestionType lastPairType() const { return lastPairType_; }

    /// Save: stores the shown pair (changed or not). True when stored.
    bool save();
    /// Next / Previous: the save question, then the pair after or before.
    /// A pair whose store fails stays shown with the edits.
    void next();
    void previous();
    /// Go To Pair with the go-to box's text (a whole number 1..pairCount).
    void goTo(std::string_view text);
    void insert();
    void addAtEnd();
    /// Delete: from the editor (asks when ConfirmDelete is 1, shows the editor
    /// again) or from the main window (already asked; the editor stays hidden
    /// and the question window shows).
    void deleteShown(bool fromMainWindow);
    /// Run Pair: stores the shown pair, hides the editor and previews it.
    bool runPair();
    /// Close: the save question with Cancel; true when the editor hid.
    bool close();
    /// The preview of Run Pair has ended: the editor shows the current pair again.
    void showAgain();
    /// The deck closes under the editor (another deck opens, the program
    /// ends): the edits are stored or dropped as the save question without
    /// Cancel says (`ask` false drops them: the user has answered already),
    /// and the editor hides.
    void closeForDeck(bool ask);
    /// Revert Pair: the shown pair as stored, dropping the edits.
    void revert();
    /// Undo and Redo of this session's stores. Undo with edits not stored yet
    /// first only drops them (as Revert). True when something changed.
    bool undo();
    bool redo();
    bool canUndo() const { return !(shown_ == baseline_) || !done_.empty(); }
    bool canRedo() const { return !undone_.empty(); }

    /// The save question before the shown pair is left: true to go on (saved,
    /// or the edits dropped), false when a store failed.
    bool saveBeforeLeaving();

    /// Paste From Clipboard: writes `jpeg` as the shown pair's pasted picture
    /// of side 'Q' or 'A' (<base>Q<n>.JPG) at once, replacing one there, never
    /// through a symbolic link. False, said so, when it could not be written.
    bool storePastedPicture(char side, std::string_view jpeg);

private:
    bool store();                  // stores the shown pair in its place
    void record(StoredChange&& change);
    void show();                   // the show steps for the current pair
    void hide();                   // the hide steps
    void reload() { hide(); show(); }
    EditorScreen screen() const;
    std::string caption() const;
    bool backUpOnce();
    void move(int step);  // Next (+1) and Previous (-1)
    bool leaveForNewPair();  // the save question before Insert and Add At End
    bool insertPlaceholder(int after);
    void deckGone();      // a store closed the deck for good: the editor hides
    template <class From, class To>
    bool restore(From& from, To& to, StoreResult (*step)(Program&, const StoredChange&));
    void endSession();
    void finishEditing();  // the editor hides, its edits dropped, and the session ends
    void dropNewPairFiles();

    Program& p_;
    EditorView& view_;
    bool visible_ = false;
    bool adding_ = false;
    bool dirty_ = false;
    QuestionType lastPairType_ = QuestionType::Standard;
    EditorPair shown_;
    std::string keptCategory_;  // a new pair keeps the category box's text
    CategoryList categories_;
    bool backedUp_ = false;
    int pastedNewPair_ = 0;  // a new pair not stored yet that has a pasted picture
    EditorPair baseline_;    // the pair as shown, before the user's edits
    std::deque<StoredChange> done_;
    std::vector<StoredChange> undone_;
};

/// The newest stores an editing session can undo.
inline constexpr std::size_t kUndoDepth = 50;
