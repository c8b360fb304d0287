/*
 * Drives the pair editor's buttons over the program's open deck, holding shown_ (the pair in the
 * controls), baseline_ (that pair as last loaded), adding_ and dirty_, and telling EditorView what
 * to show through show(), which builds an EditorScreen. Leaving a pair with Next, Previous, Go To,
 * Insert or Add At End first passes saveBeforeLeaving, which either stores through store() (one
 * backup per session, composePair, replacePair) or drops the edits. Each stored change reaches
 * done_ through record(), and undo and redo move entries between done_ and undone_ through
 * restore(). When a store reports the deck closed, deckGone hides the editor and endSession clears
 * the history and the backup flag, so callers check visible_ or deckOpen after storing.
 */
#include "session/editor_session.h"

#include "deck/pair_text.h"
#include "editor/deck_backups.h"
#include "editor/pair_composer.h"
#include "editor/pair_reading.h"
#include "session/recent_files.h"
#include "state/program.h"
#include "util/atomic_file.h"
#include "util/file_names.h"
#include "util/text.h"
#include "util/version.h"

#include <algorithm>
#include <cstdio>

#include <sys/stat.h>

namespace {

// The number in the go-to box: a whole number, blanks around it allowed;
// anything else reads as 0.
int wholeNumber(std::string_view text) {
    // Only digits count: "  42 " gives 42, while "4a" or "-3" give 0. More than six digits also
    // give 0, which keeps n at most 999999 and so within int.
    text = trimBlanks(text);
    if (text.empty() || text.size() > 6) return 0;
    int n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

bool isLink(const std::string& path) {
    struct stat st {};
    // lstat does not follow the link, so this is true only for a symbolic link itself; a missing
    // path gives false.
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

}  // namespace

EditorSession::EditorSession(Program& program, EditorView& view) : p_(program), view_(view) {}

int EditorSession::pairNumber() const { return p_.currentPair; }

bool EditorSession::open(EditorEntry entry) {
    // Without an open deck or its pair store, or when deckCanBeEdited refuses, nothing is shown
    // and the caller gets false.
    if (!p_.shell.deckOpen || !p_.deck.pairStore) return false;
    if (!deckCanBeEdited(p_)) return false;
    // Close returns to this pair (clamped), whatever pair the editor moved to meanwhile.
    p_.returnPair = p_.currentPair;
    switch (entry) {
        case EditorEntry::EditCurrent:
            adding_ = false;
            show();
            break;
        case EditorEntry::InsertNew:
            adding_ = true;
            show();
            // The blank new pair is not counted as changed, so insert()'s save question passes
            // without asking and nothing is stored for it.
            dirty_ = false;
            insert();
            break;
        case EditorEntry::AddAtEnd:
            show();
            addAtEnd();
            break;
        case EditorEntry::WholeFile:
            adding_ = false;
            p_.currentPair = 1;
            show();
            break;
    }
    return visible_;
}

void EditorSession::edit(const EditorPair& pair) {
    // Equal contents leave dirty_ as it was, so controls that report back the shown pair do not
    // mark it changed.
    if (pair == shown_) return;
    shown_ = pair;
    dirty_ = true;
}

std::string EditorSession::caption() const {
    // The path as the recent files show it, without their number.
    std::string path = shortenedPath(1, upperFileName(p_.deck.openedPath));
    // shortenedPath numbers the path as a recent-files entry; those four leading characters are
    // cut. Adding pair 11 gives "... Adding Pair 11 To <path>", editing pair 3 of 10 gives "...
    // Editing Pair 3 Of 10 In <path>".
    path.erase(0, 4);  // "&1  "
    const std::string n = std::to_string(p_.currentPair);
    if (adding_) return "Kardomat Q&A Editor - Adding Pair " + n + " To " + path;
    return "Kardomat Q&A Editor - Editing Pair " + n + " Of " + std::to_string(p_.deck.pairCount) + " In " + path;
}

EditorScreen EditorSession::screen() const {
    EditorScreen s;
    s.pair = shown_;
    s.pairNumber = p_.currentPair;
    s.pairCount = p_.deck.pairCount;
    s.adding = adding_;
    s.caption = caption();
    // Previous stays enabled for a new pair even at pair 1: move drops adding_ and the reload
    // clamps the number into 1..pairCount, so it lands on a stored pair.
    s.previousEnabled = adding_ || p_.currentPair > 1;
    s.nextEnabled = p_.currentPair < p_.deck.pairCount;
    for (const std::string& name : categories_.sorted()) s.categories.push_back(deckTextToUtf8(name, p_.deck.utf8));
    s.canUndo = canUndo();
    s.canRedo = canRedo();
    return s;
}

void EditorSession::show() {
    visible_ = true;
    p_.shell.editorVisible = true;
    Deck& deck = p_.deck;
    // Rebuilt from the deck on every show, so the category list reflects stores, deletions and
    // undos.
    categories_.rebuild(deck.categories, deck.pairCount);
    // A new pair may stand past the last one (pairCount + 1), so only stored pairs are clamped; a
    // pairCount of 0 still yields 1.
    if (!adding_) p_.currentPair = std::clamp(p_.currentPair, 1, std::max(1, deck.pairCount));
    if (adding_) {
        shown_ = newEditorPair(lastPairType_);
        shown_.category = keptCategory_;
    } else {
        shown_ = readEditorPair(deck.pairStore->pairView(p_.currentPair - 1), deck.utf8);
    }
    // A new pair, or a stored placeholder, counts as changed from the start:
    // leaving it stores it (or asks).
    dirty_ = adding_ || shown_.question == kNewQuestionText;
    // undo compares shown_ with this to tell unsaved edits from stored changes.
    baseline_ = shown_;
    // The next opening of the deck returns to this pair.
    p_.startNewRun = false;
    view_.showPair(screen());
}

void EditorSession::hide() {
    visible_ = false;
    p_.shell.editorVisible = false;
    // The next new pair opens with this type and category.
    lastPairType_ = shown_.type;
    keptCategory_ = shown_.category;
}

bool EditorSession::backUpOnce() {
    // One backup per session; endSession clears the flag.
    if (backedUp_) return true;
    const Deck& deck = p_.deck;
    const BackupResult result = backUpDeck(deck.sourcePath, deck.dataPath, deck.recordsPath, p_.folders.systemDir, p_.clock);
    if (!result.ok()) {
        // The deck itself is fine: the user may store without the backup.
        const MessageResult answer =
            p_.ui.messageBox("Backup Failed", backupFailureText(deck.openedPath, result) + "  Store The Change Anyway?",
                             MessageIcon::Warning, MessageButtons::YesNo);
        // No cancels the store; Yes goes on, and because backedUp_ is then set, the failure is not
        // asked about again this session.
        if (answer != MessageResult::Yes) return false;
    }
    backedUp_ = true;
    return true;
}

void EditorSession::record(StoredChange&& change) {
    // A store that left the deck's text as it was (Save on an unchanged
    // pair) is no step to undo; what can be redone stays.
    if (change.undoable && change.sourceBefore && change.sourceAfter && *change.sourceBefore == *change.sourceAfter &&
        change.pairCountBefore == change.pairCountAfter && change.twoKLimitBefore == change.twoKLimitAfter &&
        change.files.empty())
        return;
    // Any new change ends what could be redone.
    undone_.clear();
    if (!change.undoable) {
        // A change that cannot be undone makes the earlier ones unreachable too, so the whole
        // history goes.
        done_.clear();
        return;
    }
    done_.push_back(std::move(change));
    // Past kUndoDepth (50) the oldest entry falls off: the 51st store drops the first.
    if (done_.size() > kUndoDepth) done_.pop_front();
}

bool EditorSession::store() {
    if (!backUpOnce()) return false;
    ComposeRequest request;
    request.pairNumber = p_.currentPair;
    request.smallPairLimit = p_.settings.TwoKLimit == 1;
    request.deckUtf8 = p_.deck.utf8;
    const std::optional<ComposedPair> composed = composePair(shown_, request, categories_, p_.ui);
    // An empty result stops the store with shown_ and dirty_ unchanged, so the edits stay.
    if (!composed) return false;
    PairReplacement replacement;
    replacement.pair = p_.currentPair;
    replacement.text = composed->text;
    replacement.liftPairLimit = composed->liftPairLimit;
    replacement.convertToUtf8 = composed->needsUtf8;
    StoredChange change;
    const StoreResult result = replacePair(p_, replacement, &change);
    // Only an actual store becomes an undo step.
    if (result == StoreResult::Stored) record(std::move(change));
    if (result == StoreResult::DeckClosed) {
        deckGone();  // stored, but there is no deck to go on with
        return false;
    }
    if (result != StoreResult::Stored) return false;
    adding_ = false;
    dirty_ = false;
    // A picture pasted for the new pair now belongs to a stored pair and must no longer be
    // dropped.
    pastedNewPair_ = 0;
    return true;
}

void EditorSession::dropNewPairFiles() {
    // A picture pasted for a new pair that is not stored must not become the
    // picture of the next pair that takes its number.
    if (pastedNewPair_ > p_.deck.pairCount) {
        for (const char side : {'Q', 'A'}) {
            const std::string name = pairFileName(p_.deck.sourcePath, side, pastedNewPair_, "JPG");
            if (!isLink(name)) std::remove(name.c_str());
        }
    }
    pastedNewPair_ = 0;
}

bool EditorSession::saveBeforeLeaving() {
    if (!dirty_) return true;
    // AutoSavePair 1 stores without asking.
    if (p_.app.AutoSavePair == 1) return store();
    const MessageResult answer = p_.ui.messageBox("Save Current Changes?", "Save Changes To Current Pair?",
                                                  MessageIcon::Information, MessageButtons::YesNo);
    if (answer == MessageResult::Yes) return store();
    // No: pictures pasted for an unstored new pair are removed and the edits are forgotten; a new
    // pair starts blank again with its current type and the kept category.
    dropNewPairFiles();
    dirty_ = false;
    if (adding_) {
        shown_ = newEditorPair(shown_.type);
        shown_.category = keptCategory_;
    }
    return true;
}

bool EditorSession::save() {
    if (!store()) return false;
    // reload rereads the pair as stored, so the controls and baseline_ show the composed result.
    reload();
    return true;
}

void EditorSession::next() { move(+1); }
void EditorSession::previous() { move(-1); }

void EditorSession::move(int step) {
    const bool wasAdding = adding_;
    // Cleared first so that a No answer does not reset the shown pair to a blank new one just
    // before it is left anyway.
    adding_ = false;
    if (!saveBeforeLeaving()) {
        adding_ = wasAdding;  // the edits stay shown
        return;
    }
    // A store may have closed the deck and hidden the editor.
    if (!visible_) return;
    const int target = p_.currentPair + step;
    // An out-of-range target keeps the number: Next on pair 10 of 10 reloads pair 10. From an
    // unstored new pair 11 after No, the number stays 11 and the reload, no longer adding, clamps
    // it to 10.
    if (target >= 1 && target <= p_.deck.pairCount) p_.currentPair = target;
    reload();
}

void EditorSession::goTo(std::string_view text) {
    const bool wasAdding = adding_;
    if (!saveBeforeLeaving()) return;  // the edits stay shown
    if (!visible_) return;
    adding_ = false;
    const int n = wholeNumber(text);
    if (n >= 1 && n <= p_.deck.pairCount) {
        p_.currentPair = n;
        reload();
        return;
    }
    p_.ui.messageBox("Error", "You Must Enter A Valid Pair Number In The Edit Box", MessageIcon::Error,
                     MessageButtons::Ok);
    // The pair as the deck now holds it (stored, or its edits dropped).
    if (wasAdding && p_.currentPair <= p_.deck.pairCount) adding_ = false;
    // With adding_ off the reload clamps the number into 1..pairCount, so a dropped new pair past
    // the end gives way to the last stored pair.
    reload();
}

bool EditorSession::leaveForNewPair() {
    const bool wasAdding = adding_;
    // Set so that a No answer resets the shown pair to a blank new one, ready for the new pair.
    adding_ = true;
    if (!saveBeforeLeaving()) {
        adding_ = wasAdding;  // the edits stay shown
        return false;
    }
    // Not visible means a store closed the deck under the editor.
    if (visible_) return true;
    adding_ = wasAdding;
    return false;
}

bool EditorSession::insertPlaceholder(int after) {
    StoredChange change;
    // When the backup is refused or the insertion fails, nothing is recorded and adding mode ends;
    // if the deck closed, the session ends too.
    if (!backUpOnce() || insertPairAfter(p_, after, &change) != StoreResult::Stored) {
        adding_ = false;
        if (!p_.shell.deckOpen) deckGone();
        return false;
    }
    record(std::move(change));
    adding_ = true;
    // With adding_ on, show() displays a blank new pair (dirty from the start) instead of reading
    // the stored placeholder.
    reload();
    return true;
}

void EditorSession::insert() {
    if (!leaveForNewPair()) return;
    // Before the last pair, a placeholder is stored after the current one.
    if (p_.currentPair < p_.deck.pairCount) {
        insertPlaceholder(p_.currentPair);
        return;
    }
    // Past the last pair an unstored new pair is already shown; adding another one needs it stored
    // first.
    if (p_.currentPair > p_.deck.pairCount) {
        const MessageResult answer = p_.ui.messageBox(
            "Insert Additional Pair?",
            "Do You Wish To Save The Current Unedited Inserted Pair And Add Another Pair To The End Of The File?  "
            "Press Yes To Do This.  Press No To Return To Editing The Current Unedited Inserted Pair.",
            MessageIcon::Information, MessageButtons::YesNo);
        if (answer != MessageResult::Yes || !store()) return;
    }
    // On the last pair, or once the new pair is stored, the next number becomes a new pair that
    // nothing is stored for yet: on pair 10 of 10 the editor shows new pair 11.
    ++p_.currentPair;
    adding_ = true;
    reload();
}

void EditorSession::addAtEnd() {
    if (!leaveForNewPair()) return;
    const int before = p_.currentPair;
    // If the insertion failed but the deck is still open, the pair number goes back to where it
    // was.
    if (!insertPlaceholder(p_.deck.pairCount) && p_.shell.deckOpen) p_.currentPair = before;
}

void EditorSession::deleteShown(bool fromMainWindow) {
    if (fromMainWindow && !deckCanBeEdited(p_)) return;
    if (p_.settings.ConfirmDelete == 1 &&
        p_.ui.messageBox(kProgramTitle, "Are You Sure You Want To Delete The Current Pair?", MessageIcon::Warning,
                         MessageButtons::YesNo) != MessageResult::Yes)
        return;
    if (fromMainWindow)
        p_.returnPair = p_.currentPair < p_.deck.pairCount ? p_.currentPair : p_.currentPair - 1;
    if (adding_) {
        // A new pair is stored first, so removePair acts on a stored pair at this number.
        if (!store()) return;
        dirty_ = false;
        adding_ = false;
    }
    if (!backUpOnce()) return;
    StoredChange change;
    const StoreResult result = removePair(p_, p_.currentPair, &change);
    if (result == StoreResult::Stored) record(std::move(change));
    if (visible_) {
        hide();
        view_.hideEditor();
    }
    // The removal may have closed the deck.
    if (!p_.shell.deckOpen) {
        endSession();
        return;
    }
    if (fromMainWindow) {
        view_.showQuestionWindow(false);
        return;
    }
    show();
}

bool EditorSession::runPair() {
    if (!store()) return false;
    adding_ = false;
    hide();
    view_.hideEditor();
    // The preview scores nothing; showAgain brings the editor back afterwards.
    view_.showQuestionWindow(true);
    return true;
}

bool EditorSession::close() {
    if (dirty_) {
        if (p_.app.AutoSavePair == 1) {
            if (!store()) return false;
        } else {
            const MessageResult answer = p_.ui.messageBox("Save Current Changes?", "Save Changes To Current Pair?",
                                                          MessageIcon::Information, MessageButtons::YesNoCancel);
            // Cancel, or Yes with a failed store, keeps the editor open with the edits.
            if (answer == MessageResult::Cancel) return false;
            if (answer == MessageResult::Yes && !store()) return false;
            if (answer == MessageResult::No) dropNewPairFiles();
        }
    }
    finishEditing();
    if (!p_.shell.deckOpen) return true;
    // The main window returns to the pair the editor was opened on, clamped: a returnPair of 12
    // after deletions that leave 10 pairs becomes 10.
    p_.currentPair = std::clamp(p_.returnPair, 1, std::max(1, p_.deck.pairCount));
    view_.showQuestionWindow(false);
    return true;
}

void EditorSession::showAgain() {
    // Only after a preview hid the editor, and only while a deck is open.
    if (visible_ || !p_.shell.deckOpen) return;
    adding_ = false;
    show();
}

void EditorSession::closeForDeck(bool ask) {
    if (!visible_) return;
    if (dirty_ && ask) {
        const bool keep = p_.app.AutoSavePair == 1 ||
                           p_.ui.messageBox("Save Current Changes?", "Save Changes To Current Pair?",
                                            MessageIcon::Information, MessageButtons::YesNo) == MessageResult::Yes;
        // A failed store has told the user why; the deck closes as it is.
        if (keep) store();
    }
    // Pasted pictures go when the edits stay unsaved (No, or a failed store) or when the user has
    // already answered.
    if (dirty_ || !ask) dropNewPairFiles();
    finishEditing();
}

void EditorSession::finishEditing() {
    if (visible_) {
        hide();
        view_.hideEditor();
    }
    adding_ = false;
    dirty_ = false;
    endSession();
}

void EditorSession::deckGone() {
    if (visible_) {
        hide();
        view_.hideEditor();
    }
    endSession();
}

void EditorSession::endSession() {
    done_.clear();
    undone_.clear();
    // The next session backs up again before its first store.
    backedUp_ = false;
}

void EditorSession::revert() {
    // reload rereads the stored pair; while adding it shows a blank new pair again.
    if (adding_) dropNewPairFiles();
    reload();
}

bool EditorSession::undo() {
    // Unsaved edits are undone first, without touching the stored history.
    if (!(shown_ == baseline_)) {
        revert();
        return true;
    }
    return restore(done_, undone_, undoChange);
}

bool EditorSession::redo() { return restore(undone_, done_, redoChange); }

template <class From, class To>
bool EditorSession::restore(From& from, To& to, StoreResult (*step)(Program&, const StoredChange&)) {
    if (from.empty()) return false;
    const StoreResult result = step(p_, from.back());
    if (result == StoreResult::DeckClosed) {
        deckGone();
        // The deck closed: the editor hides, and true tells the caller that something changed.
        return true;
    }
    // A failed step leaves both stacks as they were, so it can be tried again.
    if (result != StoreResult::Stored) return false;
    to.push_back(std::move(from.back()));
    from.pop_back();
    adding_ = false;
    reload();
    return true;
}

bool EditorSession::storePastedPicture(char side, std::string_view jpeg) {
    const std::string name = pairFileName(p_.deck.sourcePath, side, p_.currentPair, "JPG");
    // An existing file whose name differs only in case is replaced rather than joined by a second
    // file.
    const std::string existing = findNoCase(name).value_or(name);
    if (isLink(existing) || !writeFileAtomically(existing, jpeg)) {
        p_.ui.messageBox("Paste From Clipboard",
                         "The Picture Could Not Be Written To " + existing + ".  Check That The Deck's Folder Can Be "
                         "Written And That No Link Of That Name Is There.",
                         MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
    // Remembered so the picture can be removed if that new pair is never stored.
    if (adding_ && p_.currentPair > p_.deck.pairCount) pastedNewPair_ = p_.currentPair;
    return true;
}
