// Opening packaged decks (.KDZ): unpacking, passwords, records, clean-up.
#include "deck/packaged_deck.h"
#include "deck/zip_archive.h"
#include "session/deck_closing.h"
#include "session/pair_storing.h"
#include "state/program.h"
#include "util/folders.h"

#include "support/deck_text.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Four generated pairs after a header; the tests pack this text as the deck inside each archive.
const std::string kDeck = DeckText().head().pairs(4, "q#", "a#").str();

// Records the introduction the opening shows.
struct IntroductionView : NullShellView {
    // Empty until showIntroduction runs; it then holds the path of the introduction file, which
    // lies inside the unpack folder.
    std::string shown;
    void showIntroduction(const std::string& path) override { shown = path; }
};

struct Fixture : TestProgram {
    IntroductionView view;
    // The view must be set before any opening so that the introduction path is recorded; the fixed
    // shuffle seed keeps pair order repeatable.
    Fixture() : TestProgram({.shuffleSeed = 1}) { program.view = &view; }

    // Writes the archive `name` of `files` with `password`; returns its path.
    std::string pack(const std::string& name, const std::vector<ZipInput>& files, const std::string& password) {
        const std::string path = dir.file(name);
        // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function that
        // yields a value; the path comes back even if writing failed.
        EXPECT_TRUE(writeZip(path, files, password));
        return path;
    }
    // Packs a deck, its introduction and a picture for question 3; callers pass another password
    // to make the opening ask for one.
    std::string packDeck(const std::string& password = "%tkB39Q&") {
        return pack("Spanish.KDZ",
                    {{"Spanish.KDS", kDeck}, {"Spanish.INT", "intro"}, {"SpanishQ3.JPG", "picture of 3"}},
                    password);
    }
    bool openPackaged(const std::string& path) {
        // An open that reports success but leaves no deck shown counts as a failure here.
        const bool opened = open(path, FirstPair::FirstInDeck) && program.shell.deckOpen;
        return opened;
    }
    // The first place the program tries for unpack folders; each opening makes its own "deck-"
    // folder under it.
    std::string tempRoot() const { return dir.file("sys/TEMP/KM"); }
    // Strips the test folder and its separator, giving the relative name that dir.read and
    // dir.write take.
    std::string fileName(const std::string& path) const { return path.substr(dir.path().size() + 1); }
    static bool isEmptyFolder(const std::string& folder);
};

bool Fixture::isEmptyFolder(const std::string& folder) {
    std::error_code error;
    // The error_code overload does not throw: a missing folder gives false. So a true result also
    // shows that the root was created and that every deck folder under it was removed again.
    return std::filesystem::is_empty(folder, error);
}

// The exact dialog the opening shows when it needs a password it does not hold; tests compare
// whole call lists against it.
UiCall passwordDialog() {
    UiCall call;
    call.kind = UiCall::Kind::Password;
    call.caption = "File Password";
    call.text = "Please Enter The Password For This File";
    return call;
}
const UiCall kPasswordDialog = passwordDialog();

}  // namespace

// The test expects no password dialog, so the default password given to packDeck must be one the
// opening tries without asking.
TEST(PackagedDeck, OpensWithThePackagePasswordFromAPrivateFolder) {
    Fixture f;
    const std::string path = f.packDeck();
    ASSERT_TRUE(f.openPackaged(path));
    Deck& deck = f.program.deck;
    EXPECT_EQ(deck.pairCount, 4);
    EXPECT_EQ(f.view.shown, deck.unpackFolder + "Spanish.INT");
    EXPECT_EQ(f.program.shell.deckKind, DeckKind::Packaged);
    // rfind with position 0 only matches at the start, so this checks that unpack folders begin
    // with the temporary root and "deck-".
    EXPECT_EQ(deck.unpackFolder.rfind(f.tempRoot() + "/deck-", 0), 0u) << deck.unpackFolder;
    struct stat st {};
    ASSERT_EQ(::stat(deck.unpackFolder.c_str(), &st), 0);
    // Only the owner may read, write or enter the unpack folder.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The working copy of the source went once read; the companions stay.
    EXPECT_FALSE(fileExists(deck.sourcePath));
    // The picture is read back by its relative name to show it was unpacked beside the deck.
    EXPECT_EQ(f.dir.read(deck.unpackFolder.substr(f.dir.path().size() + 1) + "SpanishQ3.JPG"), "picture of 3");
    // Parsing question 3 makes the deck look for that side's picture, which must resolve into the
    // unpack folder.
    ASSERT_TRUE(parseDeckSide(f.program, 'Q', 3, true));
    EXPECT_EQ(deck.currentSide.picturePath, deck.unpackFolder + "SpanishQ3.JPG");
    // Settings and records live beside the archive.
    EXPECT_EQ(deck.dataPath, f.dir.file("Spanish.KDD"));
    EXPECT_TRUE(fileExists(deck.dataPath));
    EXPECT_TRUE(f.ui.calls().empty());

    const std::string unpacked = deck.unpackFolder;
    // Closing the deck must delete the whole unpack folder.
    ASSERT_TRUE(closeDeck(f.program));
    EXPECT_FALSE(folderExists(unpacked));
}

TEST(PackagedDeck, AsksOnceForAnotherPasswordAndSaysWhenItIsWrong) {
    struct Case {
        std::optional<std::string> typed;
        bool opens;
        std::vector<UiCall> calls;
    };
    const std::string wrong = "The File ";
    // Three answers to one dialog: the right password, a cancel and a wrong guess. Each is tried
    // on a fresh fixture.
    for (const Case& c : std::vector<Case>{
             {"secret", true, {kPasswordDialog}},
             {std::nullopt, false, {kPasswordDialog}},  // cancelled: nothing more is said
             {"guess", false, {kPasswordDialog}},
         }) {
        Fixture f;
        const std::string path = f.packDeck("secret");
        // Queues the reply the next text dialog receives; nullopt stands for Cancel.
        f.ui.answerText(c.typed);
        EXPECT_EQ(f.openPackaged(path), c.opens);
        std::vector<UiCall> calls = c.calls;
        // Only a typed but wrong password adds the warning; a cancel adds nothing after the
        // dialog.
        if (c.typed && !c.opens)
            calls.push_back(messageBoxCall("Cannot Load File",
                                           "The File " + path + " Cannot Be Loaded. The Password Entered Is Not Correct.",
                                           MessageIcon::Warning));
        EXPECT_EQ(f.ui.calls(), calls);
        if (!c.opens) {
            // A failed open must leave no unpack folder, no files under the root and the deck kind
            // back at Source.
            EXPECT_TRUE(f.program.deck.unpackFolder.empty());
            EXPECT_TRUE(Fixture::isEmptyFolder(f.tempRoot()));
            EXPECT_EQ(f.program.shell.deckKind, DeckKind::Source);
        }
    }
}

TEST(PackagedDeck, FindsItsDeckWhenRenamedAndSaysWhenThereIsNone) {
    {
        Fixture f;
        f.program.app.PackagePassword.clear();  // an empty package password counts as none
        // The archive's name differs from its deck, and the deck's name is lower case, yet the
        // opening still finds it.
        const std::string path = f.pack("Renamed.KDZ", {{"spanish.kds", kDeck}}, "");
        // An empty answer matches the archive, which has no password.
        f.ui.answerText("");
        EXPECT_TRUE(f.openPackaged(path));
        EXPECT_EQ(f.ui.calls(), std::vector<UiCall>{kPasswordDialog});
    }
    {
        Fixture f;
        // Encrypted with the same password as packDeck's default, so the open fails on the missing
        // deck file, not on the password.
        const std::string path = f.pack("Empty.KDZ", {{"notes.txt", "no deck"}}, "%tkB39Q&");
        EXPECT_FALSE(f.openPackaged(path));
        EXPECT_EQ(f.ui.calls(), (std::vector<UiCall>{messageBoxCall(
                                    "Cannot Load File",
                                    "The File " + path + " Cannot Be Loaded. It Holds No Kardomat Deck (.KDS) File.",
                                    MessageIcon::Warning)}));
    }
    // Two kinds of broken archive: a tiny file that only starts with the zip local-header
    // signature, and a real archive with its last 30 bytes cut off.
    for (const bool truncated : {false, true}) {
        Fixture f;
        std::string bytes = "PK\x03\x04 this is no archive";
        if (truncated) {
            const std::string whole = f.dir.read(f.fileName(f.packDeck()));
            bytes = whole.substr(0, whole.size() - 30);  // cut inside its directory
        }
        const std::string path = f.dir.write("Broken.KDZ", bytes);
        EXPECT_FALSE(f.openPackaged(path));
        // Both broken files give the same plain message, and neither leaves anything unpacked.
        EXPECT_EQ(f.ui.calls(), std::vector<UiCall>{plainMessage("An Error Occurred Opening " + path)});
        EXPECT_TRUE(Fixture::isEmptyFolder(f.tempRoot()));
    }
}

TEST(PackagedDeck, TakesItsPackagedRecordsOnlyWhenTheDeckHasNone) {
    // A records file packed as .KDG; the archive's records are used only when no .KDD exists
    // beside the archive.
    const std::string packaged = "[Kardomat]\r\nNoPriority=  1\r\nLastDayUsed=20261201\r\n"
                                 "Q&A1=2026120103200120104111093000202611011010101234567800000000\r\n";
    {
        Fixture f;
        const std::string path =
            f.pack("Spanish.KDZ", {{"Spanish.KDS", kDeck}, {"Spanish.KDG", packaged}}, "%tkB39Q&");
        ASSERT_TRUE(f.openPackaged(path));
        // With no .KDD yet, pair 1's id comes from the packaged records.
        EXPECT_EQ(f.program.deck.records.record(1).pairId, 12345678);
    }
    {
        Fixture f;
        // An existing .KDD beside the archive wins, so the packaged records are ignored.
        f.dir.write("Spanish.KDD", "[Kardomat]\r\nNoPriority=  1\r\nLastDayUsed=20261212\r\n"
                                   "Q&A1=2026120103200120104111093000202611011010108765432100000000\r\n");
        const std::string path =
            f.pack("Spanish.KDZ", {{"Spanish.KDS", kDeck}, {"Spanish.KDG", packaged}}, "%tkB39Q&");
        ASSERT_TRUE(f.openPackaged(path));
        EXPECT_EQ(f.program.deck.records.record(1).pairId, 87654321);
    }
}

TEST(PackagedDeck, RefusesAnArchiveThatWouldWriteOutsideItsFolder) {
    Fixture f;
    // An entry name that climbs two folders up; unpacking must refuse it instead of writing
    // outside the deck's folder.
    const std::string path =
        f.pack("Spanish.KDZ", {{"Spanish.KDS", kDeck}, {"../../escaped.txt", "outside"}}, "%tkB39Q&");
    EXPECT_FALSE(f.openPackaged(path));
    EXPECT_EQ(f.ui.calls(), (std::vector<UiCall>{messageBoxCall(
                                "Cannot Load File",
                                "The File " + path +
                                    " Cannot Be Loaded. Its Entry ../../escaped.txt Would Be Unpacked Outside Its Folder.",
                                MessageIcon::Warning)}));
    // Checks both folders the "../.." entry could reach from an unpack folder.
    EXPECT_FALSE(fileExists(f.dir.file("sys/escaped.txt")));
    EXPECT_FALSE(fileExists(f.dir.file("sys/TEMP/escaped.txt")));
    EXPECT_TRUE(Fixture::isEmptyFolder(f.tempRoot()));
}

TEST(PackagedDeck, NeverUnpacksIntoATemporaryFolderThatIsALink) {
    Fixture f;
    forceFolders(f.dir.file("elsewhere"));
    forceFolders(f.dir.file("sys/TEMP"));
    // The first temporary root is now a symbolic link to another folder.
    ASSERT_EQ(::symlink(f.dir.file("elsewhere").c_str(), f.tempRoot().c_str()), 0);
    ASSERT_TRUE(f.openPackaged(f.packDeck()));
    // The opening falls back to the second root under "prog" rather than following the link.
    EXPECT_EQ(f.program.deck.unpackFolder.rfind(f.dir.file("prog/TEMP/KM/deck-"), 0), 0u) << f.program.deck.unpackFolder;
    // Nothing was written through the link.
    EXPECT_TRUE(Fixture::isEmptyFolder(f.dir.file("elsewhere")));
}

TEST(PackagedDeck, CannotBeEdited) {
    Fixture f;
    ASSERT_TRUE(f.openPackaged(f.packDeck()));
    // Edits of a packaged deck are refused with a dialog and are not stored.
    EXPECT_EQ(replacePair(f.program, {1, "Q1=x$#$!A1=y"}), StoreResult::Refused);
    EXPECT_EQ(f.ui.calls().at(0).caption, "Packaged Deck");
}

TEST(PackagedDeck, SaysWhenNoTemporaryFolderCanBeMade) {
    Fixture f;
    const std::string path = f.packDeck();
    // Plain files block both candidate temporary roots, so no unpack folder can be made.
    f.dir.write("sys/TEMP", "a file where the folder should be");
    f.dir.write("prog/TEMP", "and here");
    EXPECT_FALSE(f.openPackaged(path));
    EXPECT_EQ(f.ui.calls(), std::vector<UiCall>{plainMessage("Cannot Unpack " + path)});
}

TEST(PackagedDeck, OpensAnArchiveMadeByInfoZip) {
    // std::system returns nonzero when the shell finds no zip command; the test then skips instead
    // of failing.
    if (std::system("command -v zip > /dev/null 2>&1") != 0) GTEST_SKIP() << "no zip";
    Fixture f;
    forceFolders(f.dir.file("src"));
    f.dir.write("src/Capitals.KDS", kDeck);
    f.dir.write("src/CapitalsQ2.JPG", "picture of 2");
    // zip -P encrypts with the given password; the archive is written outside "src" but holds its
    // entries by bare name.
    const std::string command = "cd '" + f.dir.file("src") + "' && zip -q -P 'another pw' '" +
                                f.dir.file("Capitals.KDZ") + "' Capitals.KDS CapitalsQ2.JPG";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // This password is not the program's own, so the dialog must ask for it.
    f.ui.answerText("another pw");
    ASSERT_TRUE(f.openPackaged(f.dir.file("Capitals.KDZ")));
    EXPECT_EQ(f.program.deck.pairCount, 4);
    ASSERT_TRUE(parseDeckSide(f.program, 'Q', 2, true));
    // The picture path is turned back into a relative name to read what was unpacked.
    EXPECT_EQ(f.dir.read(f.fileName(f.program.deck.currentSide.picturePath)), "picture of 2");
}
