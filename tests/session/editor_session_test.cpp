// The editor's operations without its window.
#include "session/editor_session.h"
#include "editor/deck_backups.h"
#include "session/deck_closing.h"
#include "state/program.h"
#include "util/folders.h"

#include "support/deck_text.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the editor window. Each callback is logged as a short text in events, so a test
// can compare the whole order of showings, hidings and question-window calls. Meanwhile shown
// keeps every screen for checks of its caption and buttons.
struct RecordingView : EditorView {
    std::vector<EditorScreen> shown;
    std::vector<std::string> events;
    void showPair(const EditorScreen& screen) override {
        shown.push_back(screen);
        // A showing reads "show N", with " new" added while the screen is for a pair being added,
        // so showing pair 2 gives "show 2".
        events.push_back("show " + std::to_string(screen.pairNumber) + (screen.adding ? " new" : ""));
    }
    void hideEditor() override { events.push_back("hide"); }
    void showQuestionWindow(bool preview) override { events.push_back(preview ? "preview" : "question window"); }
    // Valid only after at least one showPair call, since it reads the back of shown.
    const EditorScreen& last() const { return shown.back(); }
};

// Tests compare the deck file with this exact text, comment line included, to show that nothing
// was stored or that undo brought the file back whole.
const std::string kDeck = DeckText().line("; kept while nothing is stored").pairs(4).str();

// Opens DECK.KDS with four pairs through the program's own open path and wires an EditorSession to
// the recording view.
struct Fixture : TestProgram {
    RecordingView view;
    EditorSession editor{program, view};

    // autoSave becomes AutoSavePair. With the default 1, a changed pair is stored on leaving it
    // without a question; with 0, the editor asks first. The open's messages are cleared so
    // calls() holds only the editor's own, and ConfirmDelete 1 makes a delete ask.
    explicit Fixture(int autoSave = 1) : TestProgram({.shuffleSeed = 1}) {
        dir.write("DECK.KDS", kDeck);
        EXPECT_TRUE(open(dir.file("DECK.KDS"), FirstPair::FirstInDeck));
        ui.clearCalls();
        program.app.AutoSavePair = autoSave;
        program.settings.ConfirmDelete = 1;
    }
    // The editor opens on the pair the study is on, so that pair is made current first; close
    // later returns the study to this number.
    void openOn(int pair, EditorEntry entry = EditorEntry::EditCurrent) {
        program.currentPair = pair;
        ASSERT_TRUE(editor.open(entry));
    }
    // Changes only the question of a copy of the shown pair and hands it back through edit, which
    // is what marks the editor dirty.
    void type(const std::string& question) {
        EditorPair p = editor.pair();
        p.question = question;
        editor.edit(p);
    }
    // Reads the file from disk, so checks see what was stored rather than what the editor holds.
    std::string source() const { return dir.read("DECK.KDS"); }
    std::string caption() const { return view.last().caption; }
};

}  // namespace

// Browsing back and forth without an edit writes nothing, makes no backup and shows no message.
// Close hides the editor before the question window returns.
TEST(EditorSession, OpenedAndClosedWithoutAStoreLeavesTheDeckFileAlone) {
    Fixture f;
    f.openOn(2);
    EXPECT_EQ(f.caption(), "Kardomat Q&A Editor - Editing Pair 2 Of 4 In " + f.dir.path() + "/DECK.KDS");
    EXPECT_EQ(f.editor.pair().question, "q2");
    f.editor.next();
    f.editor.previous();
    EXPECT_TRUE(f.editor.close());
    EXPECT_EQ(f.view.events,
              (std::vector<std::string>{"show 2", "show 3", "show 2", "hide", "question window"}));
    ASSERT_TRUE(closeDeck(f.program));
    EXPECT_EQ(f.source(), kDeck);
    EXPECT_TRUE(listBackups(f.dir.file("DECK.KDS"), f.program.folders.systemDir).empty());
    EXPECT_TRUE(f.ui.calls().empty());
}

// A read-only deck refuses the open before anything is shown; only the warning appears.
TEST(EditorSession, RefusesADeckOnAReadOnlyDisk) {
    Fixture f;
    f.program.deck.readOnly = true;
    EXPECT_FALSE(f.editor.open(EditorEntry::EditCurrent));
    EXPECT_TRUE(f.view.events.empty());
    EXPECT_EQ(f.ui.calls().at(0).caption, "Write-Protected Disk Warning");
}

TEST(EditorSession, LeavingAChangedPairStoresItOrAsksFirst) {
    {
        Fixture f;  // AutoSavePair 1: stored without a question, backed up first
        f.openOn(1);
        f.type("changed");
        EXPECT_TRUE(f.editor.dirty());
        f.editor.next();
        EXPECT_EQ(f.editor.pairNumber(), 2);
        // The store on leaving writes "Q1=changed" to disk, and the first store of the session
        // makes exactly one backup.
        EXPECT_NE(f.source().find("Q1=changed\r\n"), std::string::npos);
        EXPECT_EQ(listBackups(f.dir.file("DECK.KDS"), f.program.folders.systemDir).size(), 1u);
        f.type("again");
        f.editor.previous();  // a second store of the session: no second backup
        EXPECT_EQ(listBackups(f.dir.file("DECK.KDS"), f.program.folders.systemDir).size(), 1u);
        EXPECT_TRUE(f.ui.calls().empty());
    }
    // With AutoSavePair 0 the same move asks a Yes/No question. Either answer still moves on to
    // pair 2, but only Yes writes the change.
    for (const MessageResult answer : {MessageResult::Yes, MessageResult::No}) {
        Fixture f(0);
        f.openOn(1);
        f.type("changed");
        f.ui.answer(answer);
        f.editor.next();
        EXPECT_EQ(f.ui.calls(), (std::vector<UiCall>{messageBoxCall("Save Current Changes?",
                                                                    "Save Changes To Current Pair?",
                                                                    MessageIcon::Information, MessageButtons::YesNo)}));
        EXPECT_EQ(f.editor.pairNumber(), 2);
        EXPECT_EQ(f.source().find("Q1=changed\r\n") != std::string::npos, answer == MessageResult::Yes);
    }
}

TEST(EditorSession, AStoreThatFailsKeepsThePairAndTheEdits) {
    Fixture f;
    f.openOn(2);
    f.type(std::string(5000, 'x'));  // more than a side may hold
    const std::size_t shows = f.view.shown.size();
    // The failed store leaves the editor on pair 2 with the long text and still dirty. It shows
    // its message but no new screen, so the count of shown screens stays the same.
    f.editor.next();
    EXPECT_EQ(f.ui.calls().at(0).caption, "Question Section Too Large");
    EXPECT_EQ(f.editor.pairNumber(), 2);
    EXPECT_EQ(f.editor.pair().question, std::string(5000, 'x'));
    EXPECT_TRUE(f.editor.dirty());
    EXPECT_EQ(f.view.shown.size(), shows);
    EXPECT_FALSE(f.editor.close());  // Close stays open too
    EXPECT_TRUE(f.editor.visible());
}

TEST(EditorSession, GoToTakesOnlyANumberOfAPair) {
    Fixture f;
    f.openOn(1);
    // Each of these texts gets the same error and keeps pair 1: empty, non-numeric, 0, 5 (past the
    // four pairs), negative, and "2x" with a trailing letter. The blanks around " 4 " are
    // accepted.
    for (const char* text : {"", "abc", "0", "5", "-1", "2x"}) {
        SCOPED_TRACE(text);
        f.ui.clearCalls();
        f.editor.goTo(text);
        EXPECT_EQ(f.ui.calls(), (std::vector<UiCall>{messageBoxCall("Error",
                                                                    "You Must Enter A Valid Pair Number In The Edit Box",
                                                                    MessageIcon::Error)}));
        EXPECT_EQ(f.editor.pairNumber(), 1);
    }
    f.ui.clearCalls();
    f.editor.goTo(" 4 ");
    EXPECT_EQ(f.editor.pairNumber(), 4);
    EXPECT_TRUE(f.ui.calls().empty());
}

// On the last pair, insert starts pair 5 as a new pair with placeholder text that counts as
// changed. Nothing is written until it is stored.
TEST(EditorSession, InsertOnTheLastPairShowsANewPairAndStoresNothingYet) {
    Fixture f(0);
    f.openOn(4);
    f.editor.insert();
    EXPECT_TRUE(f.editor.adding());
    EXPECT_EQ(f.editor.pairNumber(), 5);
    EXPECT_EQ(f.caption(), "Kardomat Q&A Editor - Adding Pair 5 To " + f.dir.path() + "/DECK.KDS");
    EXPECT_EQ(f.editor.pair().question, "Insert Your New Question Text Here");
    EXPECT_TRUE(f.editor.dirty());  // a new pair counts as changed
    EXPECT_EQ(f.source(), kDeck);

    // Insert again: the new pair is not saved (No), then stored unedited (Yes).
    f.ui.answer(MessageResult::No).answer(MessageResult::Yes);
    // The queued No answers the first message, and the Yes answers the Insert Additional Pair
    // question shown second. The unedited pair 5 is therefore stored with empty texts, and a new
    // pair 6 is begun.
    f.editor.insert();
    EXPECT_EQ(f.ui.calls().at(1),
              messageBoxCall("Insert Additional Pair?",
                             "Do You Wish To Save The Current Unedited Inserted Pair And Add Another Pair To The End Of "
                             "The File?  Press Yes To Do This.  Press No To Return To Editing The Current Unedited "
                             "Inserted Pair.",
                             MessageIcon::Information, MessageButtons::YesNo));
    EXPECT_EQ(f.program.deck.pairCount, 5);
    EXPECT_NE(f.source().find("Q5=\r\nA5=\r\n"), std::string::npos);
    EXPECT_EQ(f.editor.pairNumber(), 6);
    EXPECT_TRUE(f.editor.adding());
}

// Inside the deck, insert writes the placeholder as pair 3 at once, pushing the old pair 3 to
// number 4. Leaving it untouched with AutoSavePair 1 rewrites it with empty texts, as
// "Q3=\r\nA3=\r\nQ4=q3" shows.
TEST(EditorSession, InsertInsideTheDeckStoresAPlaceholderThatAutoSaveEmpties) {
    Fixture f;
    f.openOn(2);
    f.editor.insert();
    EXPECT_EQ(f.editor.pairNumber(), 3);
    EXPECT_TRUE(f.editor.adding());
    EXPECT_NE(f.source().find("Q3=Insert Your New Question Text Here\r\n"), std::string::npos);
    f.editor.next();  // left untouched: stored with empty texts
    EXPECT_NE(f.source().find("Q3=\r\nA3=\r\nQ4=q3\r\n"), std::string::npos);
    EXPECT_EQ(f.editor.pairNumber(), 4);
}

TEST(EditorSession, AddAtEndAndTheTypeOfTheNextNewPair) {
    Fixture f;
    f.openOn(1);
    EditorPair tf = f.editor.pair();
    selectType(tf, QuestionType::TrueFalse);
    f.editor.edit(tf);
    // The change of pair 1 to True/False is stored when addAtEnd leaves it, as the tagged Q1 and
    // A1 lines confirm. The new fifth pair is last, so Next is disabled.
    f.editor.addAtEnd();
    EXPECT_EQ(f.program.deck.pairCount, 5);
    EXPECT_EQ(f.editor.pairNumber(), 5);
    EXPECT_FALSE(f.view.last().nextEnabled);
    // The new pair takes the type shown last, with True checked.
    EXPECT_EQ(f.editor.pair().type, QuestionType::TrueFalse);
    EXPECT_EQ(f.editor.pair().correct, CorrectAnswer::All);
    EXPECT_NE(f.source().find("Q1=<MC1>TrueFalse Pair%q1\r\nA1=<FIB>A%a1\r\n"), std::string::npos);
}

TEST(EditorSession, DeleteAsksThenShowsThePairInItsPlace) {
    Fixture f;
    f.openOn(2);
    f.ui.answer(MessageResult::No);
    // Called with false, from within the editor. No keeps all four pairs and makes no backup. Yes
    // backs the file up first, deletes pair 2 and shows the old pair 3 in its place under number
    // 2.
    f.editor.deleteShown(false);
    EXPECT_EQ(f.program.deck.pairCount, 4);
    EXPECT_TRUE(listBackups(f.dir.file("DECK.KDS"), f.program.folders.systemDir).empty());
    f.ui.answer(MessageResult::Yes);
    f.editor.deleteShown(false);
    EXPECT_EQ(listBackups(f.dir.file("DECK.KDS"), f.program.folders.systemDir).size(), 1u);  // backed up first
    EXPECT_EQ(f.ui.calls().at(0), messageBoxCall("Kardomat v9.1", "Are You Sure You Want To Delete The Current Pair?",
                                                 MessageIcon::Warning, MessageButtons::YesNo));
    EXPECT_EQ(f.program.deck.pairCount, 3);
    EXPECT_EQ(f.editor.pair().question, "q3");
    EXPECT_EQ(f.view.events.back(), "show 2");

    // From the main window the editor stays hidden and the study goes on.
    f.ui.answer(MessageResult::Yes);
    f.editor.close();
    f.view.events.clear();
    // After close, a delete called from the main window with three pairs left is refused with its
    // message. The editor is not shown again; only the question window returns.
    f.editor.deleteShown(true);  // three pairs: refused with its message
    EXPECT_EQ(f.ui.calls().back().text, "Pairs Cannot Be Deleted If Less Than Three Pairs Will Remain.");
    EXPECT_EQ(f.view.events, (std::vector<std::string>{"question window"}));
}

// runPair stores the edit before hiding the editor and opening the preview window.
TEST(EditorSession, RunPairStoresAndPreviews) {
    Fixture f;
    f.openOn(3);
    f.type("preview me");
    EXPECT_TRUE(f.editor.runPair());
    EXPECT_NE(f.source().find("Q3=preview me\r\n"), std::string::npos);
    EXPECT_EQ(f.view.events, (std::vector<std::string>{"show 3", "hide", "preview"}));
    EXPECT_FALSE(f.editor.visible());
}

// With AutoSavePair 0, Cancel on the close question keeps the editor open with the edit. That
// question offers Yes/No/Cancel, unlike the Yes/No asked when moving between pairs.
TEST(EditorSession, CloseWithCancelStaysAndCloseReturnsToTheStudiedPair) {
    Fixture f(0);
    f.openOn(3);
    f.editor.goTo("1");
    f.type("edited");
    f.ui.answer(MessageResult::Cancel);
    EXPECT_FALSE(f.editor.close());
    EXPECT_TRUE(f.editor.visible());
    EXPECT_EQ(f.editor.pair().question, "edited");
    EXPECT_EQ(f.ui.calls().back().buttons, MessageButtons::YesNoCancel);
    f.ui.answer(MessageResult::No);
    EXPECT_TRUE(f.editor.close());
    // Close puts the study back on pair 3, where the editor was opened, not on pair 1 shown last.
    // After No the file is unchanged.
    EXPECT_EQ(f.program.currentPair, 3);
    EXPECT_EQ(f.source(), kDeck);

    // Also after stores on other pairs.
    f.openOn(2);
    f.editor.goTo("4");
    f.type("stored");
    ASSERT_TRUE(f.editor.save());
    f.editor.insert();
    f.ui.answer(MessageResult::No);
    EXPECT_TRUE(f.editor.close());
    EXPECT_EQ(f.program.currentPair, 2);
}

// Undo first drops edits not yet stored, leaving the file as it was after the two stores. Later
// undos take back the insertion and then the first store, until the file equals kDeck again and
// redo becomes possible.
TEST(EditorSession, UndoDropsUnsavedEditsFirstThenUndoesTheStores) {
    Fixture f;
    f.openOn(1);
    f.type("first");
    ASSERT_TRUE(f.editor.save());
    f.editor.insert();  // a placeholder after pair 1
    const std::string twoStores = f.source();
    f.type("not stored");
    EXPECT_TRUE(f.editor.canUndo());
    EXPECT_TRUE(f.editor.undo());  // only the edits go
    EXPECT_EQ(f.editor.pair().question, "Insert Your New Question Text Here");
    EXPECT_EQ(f.source(), twoStores);
    ASSERT_TRUE(f.editor.undo());  // the insertion
    ASSERT_TRUE(f.editor.undo());  // the first store
    EXPECT_EQ(f.source(), kDeck);  // as it was, comment line and all
    EXPECT_FALSE(f.editor.canUndo());
    EXPECT_TRUE(f.editor.canRedo());
    ASSERT_TRUE(f.editor.redo());
    EXPECT_NE(f.source().find("Q1=first\r\n"), std::string::npos);
    EXPECT_EQ(f.editor.pairNumber(), 1);
}

// A save whose text equals what is stored adds no undo step, so one undo returns the file to kDeck
// and no step is left.
TEST(EditorSession, ASaveThatChangesNothingIsNoStepToUndo) {
    Fixture f;
    f.openOn(1);
    f.type("first");
    ASSERT_TRUE(f.editor.save());
    ASSERT_TRUE(f.editor.save());  // the same text again
    ASSERT_TRUE(f.editor.undo());  // undoes the change, not the second save
    EXPECT_EQ(f.source(), kDeck);
    EXPECT_FALSE(f.editor.canUndo());
}

// A picture pasted into new pair 5 is written at once, here as DECKQ5.JPG. Answering No on leaving
// drops the pair, and the picture file goes with it.
TEST(EditorSession, APictureForANewPairThatIsDroppedGoesWithIt) {
    Fixture f(0);
    f.openOn(4);
    f.editor.insert();
    ASSERT_TRUE(f.editor.storePastedPicture('Q', "jpeg bytes"));
    EXPECT_EQ(f.dir.read("DECKQ5.JPG"), "jpeg bytes");
    f.ui.answer(MessageResult::No);
    f.editor.previous();
    EXPECT_FALSE(fileExists(f.dir.file("DECKQ5.JPG")));
}
