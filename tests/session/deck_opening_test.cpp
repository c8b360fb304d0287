/*
 * Tests for opening a deck, through a Fixture built on TestProgram whose RecordingView logs every
 * request the core makes of the windows. Each test writes a deck (.KDS) and often its data file
 * (.KDD) into a temporary folder, then opens it. It checks the outcome in up to three places: the
 * program's deck and shell state, the message boxes and dialogues recorded by f.ui, and the exact
 * order of view events. Answers to dialogues are queued on f.ui before the open, in the order they
 * will be asked. Some tests close the deck and read back what was written.
 */
#include "deck/deck_paths.h"
#include "session/deck_closing.h"
#include "session/deck_opening.h"
#include "state/program.h"
#include "state/shell_view.h"
#include "util/atomic_file.h"
#include "util/folders.h"

#include "support/scoped_environment.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A ShellView that records what the core asked of the windows, in order.
class RecordingView : public ShellView {
public:
    // One string per call, appended in call order; tests compare the whole vector, so a new
    // override or a changed spelling changes every expected list below.
    std::vector<std::string> events;

    void setBusy(bool busy) override { events.push_back(busy ? "busy" : "idle"); }
    void recentFileOpened(const std::string& path) override { events.push_back("recent " + path); }
    void deckMenusChanged() override { events.push_back("menus"); }
    void setApplicationTitle(const std::string& title) override { events.push_back("title " + title); }
    void showIntroduction(const std::string& path) override { events.push_back("intro " + path); }
    void loadCheersAndJeers() override { events.push_back("cheers"); }
    void showQuestionWindow() override { events.push_back("question"); }
    void closeEditor() override { events.push_back("close editor"); }
    void closeStudyWindows() override { events.push_back("close study windows"); }
};

// Every file and folder below `folder`, with its bytes, in order.
std::vector<std::pair<std::string, std::string>> folderContents(const std::string& folder) {
    // Folders are listed as "(folder)" and unreadable files as "?", so a snapshot never fails to
    // build.
    std::vector<std::pair<std::string, std::string>> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string path = entry.path().string();
        found.emplace_back(path, entry.is_regular_file() ? readWholeFile(path).value_or("?") : "(folder)");
    }
    // Sorted so two snapshots compare equal whatever order the directory walk yields; the tests
    // compare a before and after snapshot to prove an open wrote nothing.
    std::sort(found.begin(), found.end());
    return found;
}

std::string fixture(const std::string& name) {
    // readWholeFile returns an optional, and value() throws std::bad_optional_access when the
    // fixture file cannot be read, failing the test at once.
    return readWholeFile(std::string(KARDOMAT_FIXTURES) + "/" + name).value();
}

// A megabyte of seeded noise that happens to hold a few lines looking like pairs.
std::string noiseWithPairLines() {
    // A fixed seed makes the same bytes on every run, so a failing case can be repeated.
    std::mt19937 random(11);
    std::string bytes;
    for (int block = 0; block < 16; ++block) {
        // Only the low byte of each draw is kept, so any byte value can appear. Sixteen blocks of
        // 65536 bytes give one megabyte, each block followed by a well-formed Q/A line pair.
        for (int i = 0; i < 65536; ++i) bytes += char(random() & 0xFF);
        bytes += "\nQ" + std::to_string(block + 1) + "=x\nA" + std::to_string(block + 1) + "=y\n";
    }
    return bytes;
}

// CRLF line endings and a [Kardomat] header, as deck files are written here; three Q/A pairs, so
// tests expect pairCount 3.
const char* const kThreePairs = "[Kardomat]\r\nIntroAudio=\r\nQ1=a\r\nA1=b\r\nQ2=c\r\nA2=d\r\nQ3=e\r\nA3=f\r\n";

struct Fixture : TestProgram {
    RecordingView view;

    // A fixed shuffle seed keeps study order repeatable; startNewRun makes an open end by showing
    // the first question, hence the trailing "question" event in the expected lists.
    Fixture() : TestProgram({.shuffleSeed = 3}) {
        program.view = &view;
        program.startNewRun = true;
    }
    // Discards the bool that TestProgram::open returns; tests needing it call TestProgram::open
    // directly.
    void open(const std::string& path) { TestProgram::open(path, FirstPair::FirstInDeck); }
};

}  // namespace

TEST(OpenDeck, OpensADeckAndStartsStudying) {
    Fixture f;
    const std::string deck = f.dir.write("Spanish.kds", kThreePairs);
    f.dir.write("SPANISH.INT", "Welcome");
    f.open(deck);
    const Deck& d = f.program.deck;
    EXPECT_TRUE(f.program.shell.deckOpen);
    EXPECT_EQ(d.dataPath, f.dir.file("Spanish.kdd"));
    // Outside multi-user mode the records live in the deck's own data file, so both paths are the
    // same.
    EXPECT_EQ(d.recordsPath, d.dataPath);
    // The folder is kept with a trailing slash.
    EXPECT_EQ(d.deckFolder, f.dir.path() + "/");
    EXPECT_EQ(d.pairCount, 3);
    EXPECT_EQ(f.program.currentPair, 1);
    EXPECT_TRUE(f.ui.calls().empty());
    // The first busy/idle pair brackets the open, the second brackets starting the run. The intro
    // event names the upper-case SPANISH.INT written above, beside the mixed-case Spanish.kds.
    EXPECT_EQ(f.view.events, (std::vector<std::string>{"busy", "recent " + deck, "menus", "idle",
                                                       "intro " + f.dir.file("SPANISH.INT"), "title Spanish.kds",
                                                       "busy", "idle", "question"}));
    // A data file was made with the settings in memory and a record per pair.
    const std::string data = f.dir.read("Spanish.kdd");
    // rfind with position 0 matches only at the start, so this checks the data file begins with
    // the header and the first setting.
    EXPECT_EQ(data.rfind("[Kardomat]\r\nCenter=  0\r\n", 0), 0u);
    // Record lines are keyed "Q&A<n>="; finding pair 2 shows records were written beyond the first
    // pair.
    EXPECT_NE(data.find("Q&A2="), std::string::npos);
    EXPECT_TRUE(f.program.resetRecordsOnOpen);
}

TEST(OpenDeck, CheersAndJeersAreLoadedOnlyInExtendedModeWhenEitherIsOn) {
    struct Case {
        const char* name;
        bool extendedMode;
        int enableCheers, enableJeers;
        bool loaded;
    };
    // Only the first two cases expect "cheers": extended mode must be on and at least one of
    // EnableC or EnableJ set.
    const std::vector<Case> cases = {
        {"extended mode, cheers on", true, 1, 0, true},
        {"extended mode, jeers on", true, 0, 1, true},
        {"extended mode, both off", true, 0, 0, false},
        {"without /P", false, 1, 1, false},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.program.shell.switches.extendedMode = c.extendedMode;
        const std::string deck = f.dir.write("DECK.KDS", kThreePairs);
        // NoPriority is written beside the two switches so the data file is a usable settings set.
        f.dir.write("DECK.KDD", "[Kardomat]\r\nNoPriority=  1\r\nEnableC=  " + std::to_string(c.enableCheers) + "\r\nEnableJ=  " +
                                    std::to_string(c.enableJeers) + "\r\n");
        f.open(deck);
        EXPECT_TRUE(f.program.shell.deckOpen) << c.name;
        const std::vector<std::string> expected =
            c.loaded ? std::vector<std::string>{"busy", "recent " + deck, "menus", "idle", "cheers", "title DECK.KDS",
                                                "busy", "idle", "question"}
                     : std::vector<std::string>{"busy", "recent " + deck, "menus", "idle", "title DECK.KDS", "busy",
                                                "idle", "question"};
        EXPECT_EQ(f.view.events, expected) << c.name;
        // Each case closes its deck before the next case's Fixture is built.
        closeDeck(f.program);
    }
}

TEST(OpenDeck, AMissingCheersFolderDoesNotStopADeckWithoutP) {
    // Cheers and jeers play only with /P: without it their folder is never
    // looked at, whatever the deck's settings say.
    Fixture f;
    const std::string deck = f.dir.write("DECK.KDS", kThreePairs);
    // CJDIR points at a folder "gone" that is never created, and UseCJDIR asks for it.
    f.dir.write("DECK.KDD", "[Kardomat]\r\nNoPriority=  1\r\nEnableC=  1\r\nEnableJ=  1\r\nUseCJDIR=  1\r\nCJDIR=" +
                                f.dir.file("gone") + "/\r\n");
    f.open(deck);
    EXPECT_TRUE(f.program.shell.deckOpen);
    // No message box at all: a missing folder would have to be reported if it were looked at.
    EXPECT_EQ(f.ui.calls(), std::vector<UiCall>{});
    EXPECT_EQ(std::count(f.view.events.begin(), f.view.events.end(), "cheers"), 0);
}

TEST(OpenDeck, TheReopenCycleIsSilent) {
    Fixture f;
    const std::string deck = f.dir.write("DECK.KDS", kThreePairs);
    f.dir.write("DECK.INT", "Welcome");
    f.open(deck);
    // A value set after the first open, to show the reopen keeps it rather than resetting the run.
    f.program.statusCorrect = 5;
    // Cleared so only the reopen's events are compared.
    f.view.events.clear();

    f.program.reopenAfterEdit = true;
    f.program.startNewRun = false;
    f.program.returnPair = 2;
    // With reopenAfterEdit set and startNewRun off, the open returns to pair 2 and shows neither
    // the introduction nor a question.
    f.open(deck);
    EXPECT_TRUE(f.program.shell.deckOpen);
    EXPECT_EQ(f.program.currentPair, 2);
    EXPECT_EQ(f.program.statusCorrect, 5);
    EXPECT_EQ(f.view.events, (std::vector<std::string>{"busy", "recent " + deck, "menus", "idle", "title DECK.KDS",
                                                       "busy", "idle"}));
}

TEST(OpenDeck, RefusesMissingFilesAndOtherExtensions) {
    Fixture f;
    f.open(f.dir.file("Gone.KDS"));
    // f.ui keeps calls across opens in one Fixture, so the first refusal is call 0 and the second,
    // below, is call 1.
    EXPECT_EQ(f.ui.calls().at(0),
              messageBoxCall("No .KDS File",
                             f.dir.file("Gone.KDS") +
                                 " No Longer Exists.  It Was Probably Deleted Since Its Entry Onto The List.",
                             MessageIcon::Error));
    const std::string txt = f.dir.write("Deck.txt", kThreePairs);
    f.open(txt);
    EXPECT_EQ(f.ui.calls().at(1),
              messageBoxCall("Q&A File Extension Error",
                             txt + " Does Not Have A .KDS, .KDT or .KDZ Extension.  All Q&A Files Must Use One Of "
                                   "These Extensions.",
                             MessageIcon::Error));
    EXPECT_FALSE(f.program.shell.deckOpen);
    // Neither refusal reaches the view, so no recent-file entry is added.
    EXPECT_TRUE(f.view.events.empty());  // the recent-files list is not touched
}

TEST(OpenDeck, TakesABareFileNameFromTheProgramsFolder) {
    Fixture f;
    // The bare name is found under the prog folder written inside the temp folder.
    f.dir.write("prog/Demo.KDS", kThreePairs);
    f.open("Demo.KDS");
    EXPECT_TRUE(f.program.shell.deckOpen);
    EXPECT_EQ(f.program.deck.openedPath, f.dir.path() + "/prog/Demo.KDS");
    // A deck opened by bare name records no deck folder.
    EXPECT_EQ(f.program.deck.deckFolder, "");
}

TEST(OpenDeck, AsksForTheStudentIdInMultiUserMode) {
    struct Case {
        const char* name;
        // ids entries are nullopt where the user cancels the text dialogue.
        std::vector<std::optional<std::string>> ids;  // typed, in order
        std::vector<MessageResult> answers;            // to the Yes/No boxes, in order
        int storeLocal;
        // Paths are relative to the temp folder; the upper-case ID goes into the name, as "cd34"
        // gives SpanishCD34.KDD.
        std::string records;  // expected records file (relative), "" when nothing opens
        std::vector<std::string> captions;
    } cases[] = {
        {"existing file", {"ab12"}, {}, 0, "SpanishAB12.KDD", {"Student ID"}},
        {"new file, Yes", {"cd34"}, {MessageResult::Yes}, 0, "SpanishCD34.KDD", {"Student ID", "New ID Entered"}},
        {"new file, No, then another",
         {"cd34", "ab12"},
         {MessageResult::No},
         0,
         "SpanishAB12.KDD",
         {"Student ID", "New ID Entered", "Student ID"}},
        {"stored in the program's Data folder", {"ef56"}, {MessageResult::Yes}, 1, "prog/Data/SpanishEF56.KDD",
         {"Student ID", "New ID Entered"}},
        {"too short, too long, then right",
         {"abc", "abcde", "AB12"},
         {},
         0,
         "SpanishAB12.KDD",
         {"Student ID", "Student ID Error", "Student ID", "Student ID Error", "Student ID"}},
        {"empty and Yes: the deck data file", {""}, {MessageResult::Yes}, 0, "Spanish.kdd", {"Student ID", "No ID Entered"}},
        {"Cancel and No: nothing opens", {std::nullopt}, {MessageResult::No}, 0, "", {"Student ID", "No ID Entered"}},
        {"a path in the ID", {"../x", "ab12"}, {}, 0, "SpanishAB12.KDD", {"Student ID", "Student ID Error", "Student ID"}},
    };
    for (const Case& c : cases) {
        Fixture f;
        const std::string deck = f.dir.write("Spanish.kds", kThreePairs);
        // Only AB12 has a records file already, so any other ID brings the "New ID Entered"
        // question.
        f.dir.write("SpanishAB12.KDD", "[Kardomat]\r\nLastDayUsed=20261213\r\n");
        f.program.app.MultiUser = 1;
        f.program.app.StoreLocal = c.storeLocal;
        // The questions come in the order the dialogue asks them.
        std::size_t id = 0, answer = 0;
        // Walks the expected captions to queue answers: each "Student ID" takes the next ID and
        // each Yes/No caption the next answer. Error boxes take none. For "too short, too long,
        // then right" three IDs are queued and no answers.
        for (const std::string& caption : c.captions) {
            if (caption == "Student ID") f.ui.answerText(c.ids.at(id++));
            if (caption == "New ID Entered" || caption == "No ID Entered") f.ui.answer(c.answers.at(answer++));
        }
        f.open(deck);
        std::vector<std::string> captions;
        for (const UiCall& call : f.ui.calls()) captions.push_back(call.caption);
        EXPECT_EQ(captions, c.captions) << c.name;
        // Cancel then No opens nothing and must not even create the deck's data file.
        if (c.records.empty()) {
            EXPECT_FALSE(f.program.shell.deckOpen) << c.name;
            EXPECT_FALSE(fileExists(f.dir.file("Spanish.kdd"))) << c.name;
            continue;
        }
        EXPECT_TRUE(f.program.shell.deckOpen) << c.name;
        // With StoreLocal 1 the records go into the Data folder under the program's folder instead
        // of beside the deck.
        EXPECT_EQ(f.program.deck.recordsPath, f.dir.file(c.records)) << c.name;
        EXPECT_TRUE(fileExists(f.dir.file(c.records))) << c.name;
    }
}

TEST(OpenDeck, TheStudentIdMessagesReadAsWritten) {
    Fixture f;
    const std::string deck = f.dir.write("Spanish.kds", kThreePairs);
    f.program.app.MultiUser = 1;
    // "abc" is too short and brings the error, "" brings "No ID Entered", and No ends the open:
    // four calls in all.
    f.ui.answerText("abc").answerText("").answer(MessageResult::No);
    f.open(deck);
    ASSERT_EQ(f.ui.calls().size(), 4u);
    EXPECT_EQ(f.ui.calls()[0].text, "Please Enter Your 4-Character Student ID");
    // The ID dialogue starts empty.
    EXPECT_EQ(f.ui.calls()[0].initialText, "");
    EXPECT_EQ(f.ui.calls()[1], messageBoxCall("Student ID Error",
                                              "Please Enter A Student ID That Is EXACTLY Four Characters Long.",
                                              MessageIcon::Warning));
    EXPECT_EQ(f.ui.calls()[3],
              messageBoxCall("No ID Entered",
                             "You Have Not Entered A Valid Student ID. If You Wish To Continue Your Statistics Will Be "
                             "Saved In The Regular .KDD File. Press Yes To Continue, No To Return To The Main Menu",
                             MessageIcon::Information, MessageButtons::YesNo));

    // A second Fixture, since the first ended without an ID; this one enters a new ID to see the
    // "New ID Entered" text.
    Fixture g;
    const std::string deck2 = g.dir.write("Spanish.kds", kThreePairs);
    g.program.app.MultiUser = 1;
    g.ui.answerText("zz99").answer(MessageResult::Yes);
    g.open(deck2);
    EXPECT_EQ(g.ui.calls().at(1),
              messageBoxCall("New ID Entered",
                             "No Personalized Statistics File Yet Exists Associated With The Study File " + deck2 +
                                 " For The Student ID ZZ99. Click Yes If You Wish To Create A New Personalized "
                                 "Statistics File Under This Student ID or No If You Wish To Reenter The Student ID.",
                             MessageIcon::Information, MessageButtons::YesNo));
    // The typed ID is stored upper-cased.
    EXPECT_EQ(g.program.studentId, "ZZ99");
}

TEST(OpenDeck, ReportsDecksWithoutPairsAndBrokenSettings) {
    {
        Fixture f;
        const std::string deck = f.dir.write("EMPTY.KDS", "[Kardomat]\r\nIntroAudio=\r\n");
        f.open(deck);
        EXPECT_FALSE(f.program.shell.deckOpen);
        EXPECT_EQ(f.ui.calls().back(),
                  messageBoxCall("Data Error",
                                 deck + " Does Not Appear To Contain Any Questions.  Please Check That The Data Format "
                                        "Is Correct.  See The Help Topic \"Creating And Editing Q&A Files\" For "
                                        "Additional Information.",
                                 MessageIcon::Warning));
        // A deck without pairs keeps no pair store after the failed open.
        EXPECT_EQ(f.program.deck.pairStore, nullptr);
    }
    // Settings that fail: the text editor is started on the data file and the deck stays closed.
    Fixture f;
    const std::string deck = f.dir.write("DECK.KDS", kThreePairs);
    // NumSeconds of 0 is a setting the open rejects, which sends the data file to the text editor.
    f.dir.write("DECK.KDD", "[Kardomat]\r\nNoPriority=  1\r\nNumSeconds=  0\r\n");
    const std::string editor = f.dir.write("editor.sh", "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/edited\"\n");
    ::chmod(editor.c_str(), 0755);
    // The editor is named in kardomat.ini, which the open reads together with the deck settings.
    f.dir.write("kardomat.ini", "[Kardomat]\r\nTextEditor=" + editor + "\r\n");  // read with the deck settings
    f.open(deck);
    EXPECT_FALSE(f.program.shell.deckOpen);
    // Call 1 is the settings message; the size check keeps the index valid, so a short list fails
    // here rather than throwing.
    ASSERT_GE(f.ui.calls().size(), 2u);
    EXPECT_EQ(f.ui.calls()[1].caption, "Q&A SetUp Data Error");
    EXPECT_EQ(f.ui.calls()[1].text,
              deck + " Has Invalid Or Corrupted Entries In The Data Stored In Its Associated .KDD File.  This File "
                     "Cannot Be Used In Its Current State.  NotePad (Or The Specified Text Editor) Will Now Be Opened "
                     "With " +
                  f.dir.file("DECK.KDD") +
                  " Loaded To Allow You To Correct The Indicated Error.  After Correcting The Error, Reopen The File "
                  "To Continue.");
    // Proves the editor ran and was handed the deck's data file path.
    EXPECT_EQ(f.dir.read("edited"), f.dir.file("DECK.KDD"));
    EXPECT_EQ(f.program.deck.pairStore, nullptr);
}

TEST(OpenDeck, RefusesAFileThatIsNoDeckWithOneMessageAndNothingWritten) {
    enum class Outcome { NotText, NoPairs, Opens };
    const struct Case {
        const char* name;
        std::string bytes;
        Outcome outcome;
        // Used only for Outcome::Opens; the refused cases leave it at 0.
        int pairs = 0;
    } cases[] = {
        {"an empty file", "", Outcome::NoPairs},
        {"only blank lines", "\r\n   \r\n\r\n", Outcome::NoPairs},
        {"text without a question", "[Kardomat]\r\nIntroAudio=\r\nThe verbs of lesson 3\r\n", Outcome::NoPairs},
        {"a PNG picture", fixture("picture.png"), Outcome::NotText},
        {"noise with NULs and pair-like lines", noiseWithPairLines(), Outcome::NotText},
        // Three pairs each: fewer would bring the message that the range of pairs was reset.
        {"a Windows-1252 deck with accents",
         "Q1=Caf\xE9\r\nA1=Coffee\r\nQ2=Gar\xE7on\r\nA2=Waiter\r\nQ3=\xC0 la cr\xE8me\r\nA3=With cream\r\n",
         Outcome::Opens, 3},
        {"a UTF-8 deck with a byte-order mark",
         "\xEF\xBB\xBFQ1=Caf\xC3\xA9\r\nA1=Coffee\r\nQ2=Gar\xC3\xA7on\r\nA2=Waiter\r\nQ3=\xC3\x80 la "
         "cr\xC3\xA8me\r\nA3=With cream\r\n",
         Outcome::Opens, 3},
        {"a deck with one stray invalid byte", "Q1=a\r\nA1=b\x81\xC3\r\nQ2=c\r\nA2=d\r\nQ3=e\r\nA3=f\r\n",
         Outcome::Opens, 3},
    };
    for (const Case& c : cases) {
        Fixture f;
        const std::string deck = f.dir.write("DECK.KDS", c.bytes);
        // Snapshot taken after the deck is written, so only what the open itself writes would
        // differ.
        const auto before = folderContents(f.dir.path());
        f.open(deck);
        if (c.outcome == Outcome::Opens) {
            EXPECT_TRUE(f.program.shell.deckOpen) << c.name;
            EXPECT_EQ(f.program.deck.pairCount, c.pairs) << c.name;
            // Decks that open must do so without any message, including for accents, a byte-order
            // mark or a stray invalid byte.
            EXPECT_EQ(f.ui.calls(), std::vector<UiCall>{}) << c.name;
            closeDeck(f.program);
            continue;
        }
        const std::string text =
            c.outcome == Outcome::NotText
                ? deck + " Is Not A Kardomat Q&A File: It Does Not Contain Text.  Please Check That You Chose The "
                         "Right File."
                : deck + " Does Not Appear To Contain Any Questions.  Please Check That The Data Format Is Correct.  "
                         "See The Help Topic \"Creating And Editing Q&A Files\" For Additional Information.";
        // Exactly one message: the refusal is the first and only thing the user sees.
        EXPECT_EQ(f.ui.calls(), std::vector<UiCall>{messageBoxCall("Data Error", text, MessageIcon::Warning)}) << c.name;
        EXPECT_FALSE(f.program.shell.deckOpen) << c.name;
        EXPECT_EQ(folderContents(f.dir.path()), before) << c.name << ": nothing was written";
        EXPECT_EQ(f.view.events, std::vector<std::string>{}) << c.name << ": the recent files list is not touched";
    }
}

TEST(OpenDeck, AFileThatIsNoDeckIsRefusedBeforeAnythingIsAskedOrWarned) {
    // Multi-user mode would ask for the student ID, the read-only file would
    // bring its warning and a copy of its data file in KMStats, and the
    // data file's range would be repaired with a message: none of it comes.
    for (const std::string& bytes : {std::string(), fixture("picture.png")}) {
        Fixture f;
        const std::string deck = f.dir.write("DECK.KDS", bytes);
        // LowRange/HighRange name pairs up to 9 in a three-pair deck, a range that would be
        // repaired with a message if the data file were read.
        f.dir.write("DECK.KDD", "[Kardomat]\r\nNoPriority=  1\r\nLowRange=  1\r\nHighRange=  9\r\n");
        ::chmod(deck.c_str(), 0444);
        f.program.app.MultiUser = 1;
        const auto before = folderContents(f.dir.path());
        f.open(deck);
        // The only call is the Data Error; the ID dialogue, read-only warning and range message
        // never appear.
        ASSERT_EQ(f.ui.calls().size(), 1u);
        EXPECT_EQ(f.ui.calls()[0].caption, "Data Error");
        EXPECT_EQ(folderContents(f.dir.path()), before);
        EXPECT_EQ(f.view.events, std::vector<std::string>{});
    }
}

TEST(OpenDataFileInEditor, RefusesASecondEditorAndSaysWhenThereIsNone) {
    Fixture f;
    f.program.deck.dataPath = f.dir.file("DECK.KDD");
    // A running editor is refused before any editor is looked for.
    f.program.textEditorRunning = true;
    openDataFileInEditor(f.program);
    EXPECT_EQ(f.ui.calls().at(0),
              messageBoxCall("Already Open",
                             "The Current .KDD File Is Already Open In NotePad (Or The Specified Text Editor)",
                             MessageIcon::Warning));

    f.program.textEditorRunning = false;
    {
        // PATH is pointed at the temp folder and VISUAL removed, so no editor can be found; both
        // are restored when the block ends.
        const ScopedEnvironmentVariable path("PATH", f.dir.path());
        const ScopedEnvironmentVariable visual("VISUAL", std::nullopt);
        openDataFileInEditor(f.program);
    }
    // The second message is call 1, after the "Already Open" one.
    EXPECT_EQ(f.ui.calls().at(1),
              messageBoxCall("No Text Editor",
                             "No Text Editor Was Found To Open " + f.dir.file("DECK.KDD") +
                                 ".  Please Name One With The Text Editor Option (The Key TextEditor In kardomat.ini).",
                             MessageIcon::Warning));
}

TEST(OpenDeck, KeepsTheSettingsAndRecordsOfAReadOnlyDeckInKMStats) {
    Fixture f;
    const std::string deck = f.dir.write("DECK.KDS", kThreePairs);
    const std::string data = "[Kardomat]\r\nNoPriority=  1\r\nLastDayUsed=20261213\r\n"
                             "Q&A1=20261201 0100000000000120000202612011200001111111100000000\r\n";
    f.dir.write("DECK.KDD", data);
    ::chmod(deck.c_str(), 0444);
    f.open(deck);
    EXPECT_EQ(f.ui.calls().at(0),
              messageBoxCall("Q&A Read-Only Warning",
                             deck + " Is A Read-Only File. The File Will Operate Properly, But The Option Settings, "
                                    "File Statistics, Etc. Must Be Stored In The KMSTATS Subdirectory Of The Local "
                                    "Windows Directory.",
                             MessageIcon::Information));
    EXPECT_TRUE(f.program.shell.deckOpen);
    EXPECT_TRUE(f.program.deck.readOnly);
    // On a read-only deck the data path points at the copy in KMStats, not at DECK.KDD.
    const std::string copyPath = f.program.deck.dataPath;
    // The copy is named from the data file's path, the deck path with its last letter swapped for
    // "D" (DECK.KDS gives DECK.KDD), inside sys/KMStats.
    EXPECT_EQ(copyPath, statsCopyPath(deck.substr(0, deck.size() - 1) + "D", f.dir.path() + "/sys/KMStats"));
    // The record came through the copy, so the copy holds the deck's own records.
    EXPECT_EQ(f.program.deck.records.record(1).pairId, 11111111);
    // Opening read the deck's data file but left it byte for byte unchanged.
    EXPECT_EQ(f.dir.read("DECK.KDD"), data);  // the deck's own files stay as they were

    // Closing writes the settings and records into the copy only.
    f.program.deck.records.record(1).correctTotal = 7;
    ASSERT_TRUE(closeDeck(f.program));
    EXPECT_EQ(f.dir.read("DECK.KDD"), data);
    EXPECT_EQ(f.dir.read("DECK.KDS"), kThreePairs);
    const std::string copy = readWholeFile(copyPath).value_or("");
    // The changed total of 7 appears in the copy in its fixed-width field after the date and box.
    EXPECT_NE(copy.find("Q&A1=20261201 01   7 "), std::string::npos) << copy;
    EXPECT_NE(copy.find("Q&A3="), std::string::npos);
}

TEST(OpenDeck, ABrowsingDeckClosedAtItsFirstSelectionStaysInBrowseMode) {
    // Browsing began in Leitner mode; nothing is due now (every pair sits in
    // box 2, reviewed today), and the user declines to widen the selection.
    Fixture f;
    const std::string deck = f.dir.write("DECK.KDS", kThreePairs);
    // NoPriority 6 with PriorityFromBrowse 5 and Resume set: a deck left in browsing, to resume at
    // pair 2.
    std::string data = "[Kardomat]\r\nNoPriority=  6\r\nPriorityFromBrowse=  5\r\nResume=  1\r\n"
                       "ExitBrowseQNumber=  2\r\nLastDayUsed=20261213\r\n";
    for (int n = 1; n <= 3; ++n) {
        PairStudyRecord r;
        r.lastReviewDate = r.editDate = 20261213;
        r.lastReviewTime = r.editTime = 90000;
        r.leitnerBox = 2;
        r.pairId = 10000000 + n;
        // Each record is written in the program's own line format, so the deck reads them exactly
        // as given.
        data += formatRecordLine(n, r) + "\r\n";
    }
    f.dir.write("DECK.KDD", data);
    // Answers the Leitner status question with No, declining to widen the selection.
    f.ui.answer(MessageResult::No);

    // Called directly to pass FirstPair::Selected. It returns true even though the deck ends
    // closed.
    ASSERT_TRUE(f.TestProgram::open(deck, FirstPair::Selected));
    EXPECT_EQ(f.ui.calls().size(), 1u);
    EXPECT_EQ(f.ui.calls().at(0).caption, "Leitner Pair Status");
    EXPECT_FALSE(f.program.shell.deckOpen);
    // No pair is current and no question was shown, since nothing was selected.
    EXPECT_EQ(f.program.currentPair, 0);
    EXPECT_EQ(std::count(f.view.events.begin(), f.view.events.end(), "question"), 0);
    const std::string written = f.dir.read("DECK.KDD");
    // The settings written back still carry browse mode and its former priority, so the next open
    // resumes browsing.
    EXPECT_NE(written.find("\r\nNoPriority=  6\r\nPriorityFromBrowse=  5\r\n"), std::string::npos) << written;
}
