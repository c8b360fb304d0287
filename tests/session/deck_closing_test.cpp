/*
 * Tests closeDeck on a program built by TestProgram over a temporary folder. The checks cover what
 * the close writes back to the deck source (.KDS) and data (.KDD) files, what it asks of the
 * windows through WindowLog, and which messages reach the fixture's ui. Cases cover decks with and
 * without the editor, pairs that cannot be split, students' own record files, test decks,
 * temporary folders, and files that cannot be written. In the cases checked, the pair store is
 * released even when writing fails, and the files of one close are replaced together or left as
 * they were.
 */
#include "session/deck_closing.h"
#include "state/program.h"
#include "util/folders.h"

#include "support/deck_text.h"
#include "support/file_size_limit.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

#include <csignal>
#include <dirent.h>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Records what the close asks of the windows.
struct WindowLog : NullShellView {
    // Each window call in order, with setBusy logged as "busy" or "idle".
    std::vector<std::string> calls;
    // Runs inside closeEditor while the deck is still loaded. This lets a test hand over the
    // editor's pair at the moment the real editor would.
    std::function<void()> onCloseEditor;  // what the editor does as it closes
    // Snapshot of shell.deckOpen taken when the study windows close. It starts true, so it reads
    // false only if the flag was cleared before that call.
    bool deckOpenWhenStudyWindowsClosed = true;
    // Set by Fixture to the program's flag and dereferenced in closeStudyWindows, so it must be
    // set before any close.
    bool* deckOpen = nullptr;

    void setBusy(bool busy) override { calls.push_back(busy ? "busy" : "idle"); }
    void closeEditor() override {
        calls.push_back("close editor");
        if (onCloseEditor) onCloseEditor();
    }
    void closeStudyWindows() override {
        calls.push_back("close study windows");
        deckOpenWhenStudyWindowsClosed = *deckOpen;
    }
};

// A program over a deck in a temporary folder.
struct Fixture : TestProgram {
    WindowLog view;

    Fixture() : TestProgram({.shuffleSeed = 1}) {
        // Wires the log to the program's deck-open flag and installs it as the program's view for
        // every close in the test.
        view.deckOpen = &program.shell.deckOpen;
        program.view = &view;
    }
};

// NoPriority is padded the way another program writes it. LastDayUsed must survive the close
// unchanged.
const std::string kSettings = "[Kardomat]\r\nNoPriority=  1\r\nLastDayUsed=20261213\r\n";

// Record lines as another program wrote them (zero-padded), and as the close
// writes them back (space-padded).
const std::string kStoredRecords =
    "Q&A1=2026120103200120104111093000202611011010101234567800000000\r\n"
    "Q&A2=2026121001000000000000070000202612011200002222222200000000\r\n"
    "Q&A3=2026121200300050002223235959202612121200003333333300000000\r\n";
// The first two stored records as the close writes them back.
const std::string kWrittenRecords12 =
    "Q&A1=20261201 32  12 1 4111 930002026110110101012345678       0\r\n"
    "Q&A2=20261210 11   0 0 0000 700002026120112000022222222       0\r\n";  // box 0 repaired to 1
const std::string kWrittenRecords = kWrittenRecords12 +
    "Q&A3=20261212 03   5 0 22232359592026121212000033333333       0\r\n";

// Pairs "Q<n>=q<n>", "A<n>=a<n>" with these numbers.
std::string numberedDeck(std::initializer_list<int> numbers) { return DeckText().pairs(numbers); }

// The files of a folder whose names begin with `prefix`.
std::vector<std::string> filesStartingWith(const std::string& folder, const std::string& prefix) {
    // rfind(prefix, 0) == 0 is a starts-with test, so "." and ".." are included. A folder that
    // cannot be opened gives an empty list.
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (std::string(e->d_name).rfind(prefix, 0) == 0) names.emplace_back(e->d_name);
        ::closedir(d);
    }
    return names;
}

}  // namespace

// Without the editor, the source file stays byte for byte. The data file is rebuilt from scratch,
// settings first and then records.
TEST(CloseDeck, WithoutTheEditorKeepsTheSourceAndRewritesTheDataFile) {
    Fixture f;
    const std::string source = DeckText().line("; a hand-made deck").pairs({10, 20, 30}).line("Resume=1");
    // A key the close does not write must not survive into the new file.
    f.dir.write("DECK.KDD", kSettings + "Junk=left from an older version\r\n" + kStoredRecords);
    f.loadOpen("DECK.KDS", source);
    // Record 3 is changed only in memory, so its written line must differ from the stored one.
    PairStudyRecord& studied = f.program.deck.records.record(3);  // a change to write back
    studied.correctTotal = 9999;
    studied.correctToday = 99;
    studied.passState = PassState::AnsweredWrong;

    EXPECT_TRUE(closeDeck(f.program));
    EXPECT_EQ(f.dir.read("DECK.KDS"), source);
    const std::string data = f.dir.read("DECK.KDD");
    // The settings are written from the start of the file in a fixed order, with the values
    // space-padded.
    const std::string start = "[Kardomat]\r\nCenter=  0\r\nCenterV=  0\r\nCheckCase=  0\r\nCheckOrder=  0\r\n";
    EXPECT_EQ(data.substr(0, start.size()), start);
    EXPECT_NE(data.find("\r\nNumSeconds=  5\r\n"), std::string::npos);
    EXPECT_NE(data.find("\r\nQLeft=  30\r\n"), std::string::npos);
    EXPECT_NE(data.find("\r\nMWCurBkGndColor=  16777215\r\n"), std::string::npos);
    EXPECT_EQ(data.find("Junk"), std::string::npos);  // emptied, not merged
    const std::string end = "\r\nAutoATime=  5\r\nLastDayUsed=20261213\r\n" + kWrittenRecords12 +
                            "Q&A3=202612129939999 0 22672359592026121212000033333333       0\r\n";
    ASSERT_GE(data.size(), end.size());
    EXPECT_EQ(data.substr(data.size() - end.size()), end);

    // No editor call, because the editor does not hold the deck. The study windows close first,
    // and busy and idle bracket the writing.
    EXPECT_EQ(f.view.calls, (std::vector<std::string>{"close study windows", "busy", "idle"}));
    // The deck was already marked closed when the study windows were told to close.
    EXPECT_FALSE(f.view.deckOpenWhenStudyWindowsClosed);
    EXPECT_EQ(f.program.deck.pairStore, nullptr);  // released
    EXPECT_TRUE(f.ui.calls().empty());

    // Opened again, the records come back as they were closed.
    f.loadOpen("DECK.KDS");
    EXPECT_EQ(f.program.deck.records.record(1).pairId, 12345678);
    EXPECT_EQ(f.program.deck.records.record(3).correctTotal, 9999);
    EXPECT_EQ(f.program.deck.records.record(3).correctToday, 99);
}

TEST(CloseDeck, RewritesAnEditedDeckRenumberedWithTheEditorsPair) {
    // Runs once per line end, because the rewritten source takes the deck's own line end.
    for (const std::string eol : {"\r\n", "\n"}) {
        Fixture f;
        f.dir.write("DECK.KDD", kSettings);
        f.loadOpen("DECK.KDS", DeckText(eol).head("hello.wav").line("; comment").line("Resume=1")
                                   .pairs({10, 20, 30}).line("; the end"));
        f.program.shell.editorHoldsDeck = true;
        // The close starts with no pair pending; only the editor's closeEditor hands one over.
        f.program.pendingPair = {0, ""};
        // The editor hands over the pair it shows as it closes.
        f.view.onCloseEditor = [&f] {
            ASSERT_NE(f.program.deck.pairStore, nullptr);
            // The pair arrives with the editor's numbers (Q20/A20). It is split at the "$#$!"
            // separator and at the first "=", so "new=answer" stays whole.
            f.program.pendingPair = {2, "Q20=changed <B>$#$!A20=new=answer"};
        };

        EXPECT_TRUE(closeDeck(f.program));
        // Comments and the Resume line are dropped. The header and IntroAudio come first, then the
        // pairs renumbered 1 to 3 by slot.
        EXPECT_EQ(f.dir.read("DECK.KDS"), "[Kardomat]" + eol + "IntroAudio=hello.wav" + eol + "Q1=q10" + eol +
                                              "A1=a10" + eol + "Q2=changed <B>" + eol + "A2=new=answer" + eol +
                                              "Q3=q30" + eol + "A3=a30" + eol);
        // The editor closes before the study windows.
        EXPECT_EQ(f.view.calls, (std::vector<std::string>{"close editor", "close study windows", "busy", "idle"}));
        EXPECT_FALSE(f.program.shell.editorHoldsDeck);
        EXPECT_TRUE(f.ui.calls().empty());

        f.loadOpen("DECK.KDS");
        EXPECT_EQ(f.program.deck.pairCount, 3);
        EXPECT_EQ(f.pair(2), "Q2=changed <B>$#$!A2=new=answer");
        EXPECT_EQ(f.program.deck.introAudio, "hello.wav");
    }
}

TEST(CloseDeck, AnEditedDeckKeepsTheLineEndOfTheFilesFirstLine) {
    // First lines long enough that their line end lies at the end of a first
    // piece of the file read, or beyond it; and a file whose line ends were
    // changed while the deck was open.
    const auto comment = [](std::size_t length) { return ";" + std::string(length - 1, 'c'); };
    struct Case {
        const char* name;
        std::string text;
        std::string eol;
        std::string changedTo;  // the file at close, when changed meanwhile
    } cases[] = {
        {"CR LF within the first 4096 bytes", comment(4094) + "\r\nQ1=q\r\nA1=a\r\n", "\r\n", ""},
        {"CR as byte 4096, LF after it", comment(4095) + "\r\nQ1=q\r\nA1=a\r\n", "\r\n", ""},
        {"lone CR as byte 4096", comment(4095) + "\rQ1=q\rA1=a\r", "\r", ""},
        {"LF as byte 4097", comment(4096) + "\nQ1=q\nA1=a\n", "\n", ""},
        {"first line of 70000 bytes", comment(70000) + "\nQ1=q\r\nA1=a\r\n", "\n", ""},
        {"changed while open", "Q1=q\r\nA1=a\r\n", "\r", "Q1=q\rA1=a\r"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.dir.write("DECK.KDD", kSettings);
        f.loadOpen("DECK.KDS", c.text);
        // The file is overwritten after loading, so the line end must come from the file as it
        // stands at close (CR here), not as it was loaded.
        if (!c.changedTo.empty()) f.dir.write("DECK.KDS", c.changedTo);
        f.program.shell.editorHoldsDeck = true;
        f.program.pendingPair = {0, ""};
        EXPECT_TRUE(closeDeck(f.program)) << c.name;
        // Only the start is compared: the header and the first pair are enough to show which line
        // end was used.
        const std::string want = "[Kardomat]" + c.eol + "IntroAudio=" + c.eol + "Q1=q" + c.eol + "A1=";
        EXPECT_EQ(f.dir.read("DECK.KDS").substr(0, want.size()), want) << c.name;
    }
}

TEST(CloseDeck, DropsAPairThatCannotBeSplitAndSaysSo) {
    struct Case {
        const char* name;
        std::string pending;  // the editor's text for pair 2
    } cases[] = {
        {"no separator", "Q2=x A2=y"},
        {"question without =", "Q2 x$#$!A2=y"},
        {"answer without =", "Q2=x$#$!A2 y"},
        {"nothing at all", ""},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.dir.write("DECK.KDD", kSettings);
        f.loadOpen("DECK.KDS", numberedDeck({1, 2, 3}));
        f.program.shell.editorHoldsDeck = true;
        f.program.pendingPair = {2, c.pending};
        EXPECT_TRUE(closeDeck(f.program)) << c.name;
        // Slot 2 is dropped and the others keep their slot numbers, so Q3 follows Q1 with no
        // renumbering.
        EXPECT_EQ(f.dir.read("DECK.KDS"), "[Kardomat]\r\nIntroAudio=\r\nQ1=q1\r\nA1=a1\r\nQ3=q3\r\nA3=a3\r\n")
            << c.name;
        // Exactly one message, naming the dropped slot.
        EXPECT_EQ(f.ui.calls(), std::vector<UiCall>{plainMessage(
                                    "Pair 2 Could Not Be Successfully Stored Back Into The .KDS File And Was Lost.")})
            << c.name;
    }
    // A slot the loader never filled: a question line followed by another
    // gives one pair too few texts, and the last pair is empty.
    Fixture f;
    f.dir.write("DECK.KDD", kSettings);
    // Four question lines make four slots. The first slot takes "a" and "c", the texts shift one
    // slot on, and slot 4 is left empty.
    f.loadOpen("DECK.KDS", "Q1=a\r\nQ2=b\r\nA2=c\r\nQ3=d\r\nA3=e\r\nQ4=f\r\nA4=g\r\n");
    ASSERT_EQ(f.program.deck.pairCount, 4);
    f.program.shell.editorHoldsDeck = true;
    EXPECT_TRUE(closeDeck(f.program));
    // Slots 1 to 3 are written with their shifted texts. The empty slot 4 is dropped and reported.
    EXPECT_EQ(f.dir.read("DECK.KDS"), "[Kardomat]\r\nIntroAudio=\r\nQ1=a\r\nA1=c\r\nQ2=d\r\nA2=e\r\nQ3=f\r\nA3=g\r\n");
    EXPECT_EQ(f.ui.texts(),
              std::vector<std::string>{"Pair 4 Could Not Be Successfully Stored Back Into The .KDS File And Was Lost."});
}

TEST(CloseDeck, KeepsAStudentsRecordsInTheirOwnFile) {
    Fixture f;
    // Multi-user mode keeps a student's records out of the deck data file; the records file to use
    // is given at load.
    f.program.app.MultiUser = 1;
    f.dir.write("DECK.KDD", kSettings);
    f.dir.write("DECKAB12.KDD", "[Kardomat]\r\nLastDayUsed=20261213\r\n" + kStoredRecords);
    f.dir.write("DECK.KDS", numberedDeck({1, 2, 3}));
    ASSERT_TRUE(f.loadFile("DECK.KDS", "DECKAB12.KDD"));

    EXPECT_TRUE(closeDeck(f.program));
    const std::string data = f.dir.read("DECK.KDD");
    const std::string tail = "\r\nLastDayUsed=20261213\r\n";
    EXPECT_EQ(data.substr(data.size() - tail.size()), tail);
    EXPECT_EQ(data.find("Q&A"), std::string::npos);
    // Only the student's file gets the record lines, in the close's space-padded form.
    EXPECT_EQ(f.dir.read("DECKAB12.KDD"), "[Kardomat]\r\nLastDayUsed=20261213\r\n" + kWrittenRecords);
}

TEST(CloseDeck, WritesNothingForATestDeck) {
    Fixture f;
    f.dir.write("DECK.KDD", kSettings + kStoredRecords);
    f.loadOpen("DECK.KDS", numberedDeck({10, 20, 30}));
    const std::string data = f.dir.read("DECK.KDD");
    // For a test deck the close writes neither file, even with a record changed. The windows still
    // close, but without busy and idle.
    f.program.shell.deckKind = DeckKind::Test;
    f.program.shell.editorHoldsDeck = true;
    f.program.deck.records.record(1).correctTotal = 50;

    EXPECT_TRUE(closeDeck(f.program));
    EXPECT_EQ(f.dir.read("DECK.KDD"), data);
    EXPECT_EQ(f.dir.read("DECK.KDS"), numberedDeck({10, 20, 30}));
    EXPECT_EQ(f.program.deck.pairStore, nullptr);
    EXPECT_EQ(f.view.calls, (std::vector<std::string>{"close editor", "close study windows"}));
}

TEST(CloseDeck, DeletesTheTemporaryFoldersUnlessSeveralCopiesMayRun) {
    for (int allowMulti : {0, 1}) {
        Fixture f;
        f.dir.write("DECK.KDD", kSettings);
        f.loadOpen("DECK.KDS", numberedDeck({1, 2, 3}));
        f.program.app.AllowMulti = allowMulti;
        // Both TEMP/KM folders, one holding a subfolder, are to be deleted with their contents
        // only when AllowMulti is 0.
        ASSERT_EQ(forceFolders(f.dir.file("sys/TEMP/KM/sub")), "");
        ASSERT_EQ(forceFolders(f.dir.file("prog/TEMP/KM")), "");
        f.dir.write("sys/TEMP/KM/sub/DECK.KDS", "x");
        f.dir.write("prog/TEMP/KM/DECK.KDS", "x");
        f.dir.write("outside.txt", "keep");
        // A link inside a folder being deleted points to a file outside it; deleting removes the
        // link, not its target.
        ASSERT_EQ(::symlink(f.dir.file("outside.txt").c_str(), f.dir.file("sys/TEMP/KM/link").c_str()), 0);

        EXPECT_TRUE(closeDeck(f.program));
        EXPECT_EQ(folderExists(f.dir.file("sys/TEMP/KM")), allowMulti == 1);
        EXPECT_EQ(folderExists(f.dir.file("prog/TEMP/KM")), allowMulti == 1);
        EXPECT_EQ(f.dir.read("outside.txt"), "keep");  // a link is never followed
    }
}

TEST(CloseDeck, KeepsTheOldFilesWhenTheyCannotBeWritten) {
    // Three long answers make the source larger than the data file, so one size limit can block
    // both writes.
    const std::string source = "Q1=q1\r\nA1=" + std::string(1500, 'a') + "\r\nQ2=q2\r\nA2=" +
                               std::string(1500, 'b') + "\r\nQ3=q3\r\nA3=" + std::string(1500, 'c') + "\r\n";
    auto open = [&source](Fixture& f) {
        f.dir.write("DECK.KDD", kSettings + kStoredRecords);
        f.loadOpen("DECK.KDS", source);
        f.program.shell.editorHoldsDeck = true;
        // "A1 cannot be split" has no "=", so pair 1 would be dropped if the source were
        // rewritten.
        f.program.pendingPair = {1, "Q1=$#$!A1 cannot be split"};
    };
    // A first close with no limit measures the data file's full size, which the real run's limit
    // is then set below.
    std::size_t fullSize = 0;  // of the data file as the close writes it
    {
        Fixture m;
        open(m);
        ASSERT_TRUE(closeDeck(m.program));
        fullSize = m.dir.read("DECK.KDD").size();
        ASSERT_GT(source.size(), fullSize);
    }
    Fixture f;
    open(f);
    const std::string data = f.dir.read("DECK.KDD");
    bool closed = true;
    {
        // Room for the settings and LastDayUsed, but not for the record lines
        // that follow them, nor for the new source file.
        FileSizeLimit full(fullSize - 100);
        closed = closeDeck(f.program);
    }
    EXPECT_FALSE(closed);
    EXPECT_EQ(f.dir.read("DECK.KDD"), data);
    EXPECT_EQ(f.dir.read("DECK.KDS"), source);
    // Only "." and ".." start with a dot, so no temporary file was left behind.
    EXPECT_EQ(filesStartingWith(f.dir.path(), "."), (std::vector<std::string>{".", ".."}));  // no temporary left
    // Nothing is said to be lost from a file that was never replaced.
    EXPECT_EQ(f.ui.calls(),
              (std::vector<UiCall>{
                  plainMessage("The File " + f.dir.file("DECK.KDD") +
                               " Could Not Be Written.  Its Previous Contents Have Been Kept."),
                  plainMessage("The File " + f.dir.file("DECK.KDS") +
                               " Could Not Be Written.  Its Previous Contents Have Been Kept."),
              }));
    EXPECT_EQ(f.program.deck.pairStore, nullptr);  // closed all the same

    // A student's records file that cannot be written keeps the deck data
    // file from changing as well: the files of a close change together.
    Fixture g;
    g.program.app.MultiUser = 1;
    g.dir.write("DECK.KDD", kSettings);
    g.dir.write("DECK.KDS", numberedDeck({1, 2, 3}));
    ASSERT_TRUE(g.loadFile("DECK.KDS", "DECKAB12.KDD"));
    const Deck& d = g.program.deck;
    // A folder replaces the student's records file, so writing that file must fail.
    ASSERT_EQ(::unlink(d.recordsPath.c_str()), 0);
    ASSERT_EQ(forceFolders(d.recordsPath), "");  // a folder stands where the file was
    const std::string dataBefore = g.dir.read("DECK.KDD");
    EXPECT_FALSE(closeDeck(g.program));
    // The data file is reported too and kept, although it alone could have been written.
    EXPECT_EQ(g.ui.texts(),
              (std::vector<std::string>{
                  "The File " + g.dir.file("DECK.KDD") + " Could Not Be Written.  Its Previous Contents Have Been Kept.",
                  "The File " + g.dir.file("DECKAB12.KDD") +
                      " Could Not Be Written.  Its Previous Contents Have Been Kept."}));
    EXPECT_EQ(g.dir.read("DECK.KDD"), dataBefore);
}

// A second close finds no deck loaded, still returns true, and leaves the data file as the first
// close wrote it.
TEST(CloseDeck, WritesNothingWhenNoDeckIsLoaded) {
    Fixture f;
    f.dir.write("DECK.KDD", kSettings + kStoredRecords);
    f.loadOpen("DECK.KDS", numberedDeck({1, 2, 3}));
    EXPECT_TRUE(closeDeck(f.program));
    const std::string data = f.dir.read("DECK.KDD");
    EXPECT_TRUE(closeDeck(f.program));  // closed twice: the records stay
    EXPECT_EQ(f.dir.read("DECK.KDD"), data);
}
