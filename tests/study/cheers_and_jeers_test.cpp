// Cheers and jeers: where their files come from, when one plays and which.
#include "study/cheers_and_jeers.h"

#include "util/folders.h"

#include "support/deck_text.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// A deck folder "deck/", a folder "own/" for CJDIR and a program folder
// "prog/" with its "Cheers" folder, all empty until a test fills them.
struct Sounds {
    // Root of the "deck", "own" and "prog" folders; each Sounds gets its own, so every case in a
    // loop starts empty.
    TempDir dir;
    // Records every message that load shows; the tests expect none while both kinds have files.
    ScriptedUi ui;
    // The switches that load reads and may clear: EnableC and EnableJ go to 0 when their kind has
    // no file.
    DeckSettings settings;
    // Passed to load beside the settings; the rate-three test sets its cheerRate and jeerRate as
    // well as CRate and JRate.
    DerivedSettings derived;

    // Makes all three folders and switches both kinds on, so a kind without files is reported and
    // switched off rather than passed over as already off.
    Sounds() {
        for (const char* folder : {"deck", "own", "prog/Cheers"}) forceFolders(dir.file(folder));
        settings.EnableC = 1;
        settings.EnableJ = 1;
    }
    // Each name becomes a file holding "RIFF"; a name with a slash, such as "CJC0/x", makes a
    // folder named like a sound with a file inside it.
    void files(const std::string& folder, const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            const std::string path = folder + "/" + name;
            // The parent is made first so that names with a slash can be written.
            forceFolders(folderOf(dir.file(path)));
            dir.write(path, "RIFF");
        }
    }
    // A new ShuffleGenerator on each call makes the drawn order repeatable for a seed; the two
    // folders go in with a trailing "/".
    CheerJeerPlaylists load(std::uint64_t seed = 1) {
        ShuffleGenerator shuffle(seed);
        return CheerJeerPlaylists::load(settings, derived, {dir.file("deck") + "/", dir.file("prog") + "/"}, shuffle,
                                        ui);
    }
    // The paths of `names` below `folder`, as the lists hold them.
    std::vector<std::string> paths(const std::string& folder, const std::vector<std::string>& names) {
        std::vector<std::string> out;
        // Built with joinPath so the comparison is of whole paths, not bare names.
        for (const std::string& name : names) out.push_back(joinPath(dir.file(folder) + "/", name));
        return out;
    }
};

// The answers (from 1) at which a rotation gives a file, out of `answers`.
std::vector<int> playingAnswers(SoundRotation rotation, int answers, ShuffleGenerator& shuffle) {
    std::vector<int> playing;
    for (int i = 1; i <= answers; ++i)
        if (rotation.next(shuffle)) playing.push_back(i);
    return playing;
}

TEST(CheersAndJeers, TheFilesComeFromTheDeckFolderOrTheChosenFolderElseAllFromTheProgramsFolder) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::vector<std::string>>> files;  // folder, names
        bool useOwnFolder;
        std::string from;  // the folder both lists come from
        std::vector<std::string> cheers, jeers;
    };
    // One cheer and two jeers, so lists taken from the program's folder can be told apart by their
    // jeer count.
    const std::vector<std::string> program = {"CJC1.WAV", "CJJ1.WAV", "CJJ2.WAV"};
    // When the deck's folder lacks either kind, both lists come from the program's folder and none
    // of the deck's files are mixed in. "xCJC.WAV" and "CJ.WAV" miss because a name must start
    // with "CJC" or "CJJ", while "cjj1" counts without an extension.
    const std::vector<Case> cases = {
        {"the deck's folder", {{"deck", {"CJC1.WAV", "CJJ1.WAV", "Q1.WAV"}}, {"prog/Cheers", program}}, false,
         "deck", {"CJC1.WAV"}, {"CJJ1.WAV"}},
        {"cheers but no jeers beside the deck",
         {{"deck", {"CJC1.WAV", "CJC2.WAV"}}, {"prog/Cheers", program}}, false,
         "prog/Cheers", {"CJC1.WAV"}, {"CJJ1.WAV", "CJJ2.WAV"}},
        {"jeers but no cheers beside the deck", {{"deck", {"CJJ9.WAV"}}, {"prog/Cheers", program}}, false,
         "prog/Cheers", {"CJC1.WAV"}, {"CJJ1.WAV", "CJJ2.WAV"}},
        {"the chosen folder, not the deck's",
         {{"deck", {"CJC1.WAV", "CJJ1.WAV"}}, {"own", {"CJC7.MP3", "CJJ7.MP3"}}}, true,
         "own", {"CJC7.MP3"}, {"CJJ7.MP3"}},
        {"names in any case, ordered without regard to case",
         {{"deck", {"cjc2.wav", "CJC1.WAV", "Cjc3.Mid", "cjj1", "xCJC.WAV", "CJ.WAV"}}}, false,
         "deck", {"CJC1.WAV", "cjc2.wav", "Cjc3.Mid"}, {"cjj1"}},
        {"folders named like sounds are no sounds",
         {{"deck", {"CJC1.WAV", "CJJ1.WAV", "CJC0/x", "CJJ0.WAV/x"}}}, false,
         "deck", {"CJC1.WAV"}, {"CJJ1.WAV"}},
    };
    for (const Case& c : cases) {
        Sounds s;
        for (const auto& [folder, names] : c.files) s.files(folder, names);
        // CJDIR is set in every case, so only UseCJDIR decides whether the chosen folder is used.
        s.settings.UseCJDIR = c.useOwnFolder ? 1 : 0;
        s.settings.CJDIR = s.dir.file("own") + "/";
        const CheerJeerPlaylists lists = s.load();
        EXPECT_EQ(lists.cheers().files(), s.paths(c.from, c.cheers)) << c.name;
        EXPECT_EQ(lists.jeers().files(), s.paths(c.from, c.jeers)) << c.name;
        // left() is the number still to play in the current round; right after loading it is the
        // whole list.
        EXPECT_EQ(lists.cheers().left(), int(c.cheers.size())) << c.name;
        EXPECT_TRUE(s.ui.calls().empty()) << c.name;
        // With files found for both kinds, both switches stay on.
        EXPECT_EQ(s.settings.EnableC, 1) << c.name;
        EXPECT_EQ(s.settings.EnableJ, 1) << c.name;
    }
}

TEST(CheersAndJeers, OnlyTheFirstFiftyByNameAreUsed) {
    Sounds s;
    std::vector<std::string> names;
    // Made in reverse, so that the order of making is not the order of names.
    for (int i = 60; i >= 1; --i) {
        // Two-digit numbers make name order match number order; without the padding, "CJC10" would
        // sort before "CJC2".
        const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
        s.files("deck", {"CJC" + n + ".WAV", "CJJ" + n + ".WAV"});
    }
    const CheerJeerPlaylists lists = s.load();
    ASSERT_EQ(lists.cheers().files().size(), 50u);
    ASSERT_EQ(lists.jeers().files().size(), 50u);
    // A first of CJC01 and a last of CJC50 show that the 50 kept are the lowest names, not the
    // first 50 files written.
    EXPECT_EQ(lists.cheers().files().front(), s.dir.file("deck/CJC01.WAV"));
    EXPECT_EQ(lists.cheers().files().back(), s.dir.file("deck/CJC50.WAV"));
    EXPECT_EQ(lists.jeers().files().back(), s.dir.file("deck/CJJ50.WAV"));
}

TEST(CheersAndJeers, AKindWithoutFilesIsSwitchedOffWithItsMessage) {
    const std::string noCheers =
        "This File Does Not Have At Least One Cheer Available.  The Enable Cheers Option Will Be Deselected.";
    const std::string noJeers =
        "This File Does Not Have At Least One Jeer Available.  The Enable Jeers Option Will Be Deselected.";
    struct Case {
        const char* name;
        int enableCheers, enableJeers;
        std::vector<std::string> programFiles;
        std::vector<UiCall> messages;
        int cheersAfter, jeersAfter;
        bool foldersGone = false;  // no program's "Cheers", and CJDIR names no folder
    };
    const std::vector<Case> cases = {
        {"no sounds anywhere", 1, 1, {}, {plainMessage(noCheers), plainMessage(noJeers)}, 0, 0},
        {"no cheers", 1, 1, {"CJJ1.WAV"}, {plainMessage(noCheers)}, 0, 1},
        {"no jeers", 1, 1, {"CJC1.WAV"}, {plainMessage(noJeers)}, 1, 0},
        // A kind that is off is not spoken of.
        {"jeers alone are on", 0, 1, {"CJJ1.WAV"}, {}, 0, 1},
        {"jeers alone are on, none anywhere", 0, 1, {}, {plainMessage(noJeers)}, 0, 0},
        // No "Cheers" folder in the program's folder, and a chosen folder
        // that is gone: the lists are empty, nothing worse.
        {"no folder to look in", 1, 1, {}, {plainMessage(noCheers), plainMessage(noJeers)}, 0, 0, true},
    };
    for (const Case& c : cases) {
        Sounds s;
        // Only the program's "Cheers" folder gets files; the deck folder stays empty, so it offers
        // neither kind.
        s.files("prog/Cheers", c.programFiles);
        if (c.foldersGone) {
            // This removes the folder the constructor made and points CJDIR at a folder that is
            // never made, leaving load nothing to list.
            deleteTree(s.dir.file("prog/Cheers"));
            s.settings.UseCJDIR = 1;
            s.settings.CJDIR = s.dir.file("gone") + "/";
        }
        s.settings.EnableC = c.enableCheers;
        s.settings.EnableJ = c.enableJeers;
        // The playlists are dropped; only the messages and the switches are checked.
        s.load();
        // When both kinds are missing, the cheer message comes before the jeer message.
        EXPECT_EQ(s.ui.calls(), c.messages) << c.name;
        EXPECT_EQ(s.settings.EnableC, c.cheersAfter) << c.name;
        EXPECT_EQ(s.settings.EnableJ, c.jeersAfter) << c.name;
    }
}

TEST(CheersAndJeers, ARateOfOnePlaysOnEveryAnswer) {
    Sounds s;
    s.files("deck", {"CJC1.WAV", "CJJ1.WAV"});
    CheerJeerPlaylists lists = s.load();
    // A generator separate from the one load used; with one file per kind and the default rate,
    // every draw gives that file.
    ShuffleGenerator shuffle(5);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lists.nextCheer(shuffle), s.dir.file("deck/CJC1.WAV"));
        EXPECT_EQ(lists.nextJeer(shuffle), s.dir.file("deck/CJJ1.WAV"));
    }
}

TEST(CheersAndJeers, ARateOfThreePlaysEveryThirdAnswerTheFirstAfterTheSecondOrThird) {
    std::set<int> firsts;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        Sounds s;
        s.files("deck", {"CJC1.WAV", "CJJ1.WAV"});
        // The rate is set in both the deck settings and the derived settings.
        s.settings.CRate = s.settings.JRate = 3;
        s.derived.cheerRate = s.derived.jeerRate = 3;
        const CheerJeerPlaylists lists = s.load(seed);
        // A second generator on the same seed draws the plays; the 40 seeds give both possible
        // starts a chance to show.
        ShuffleGenerator shuffle(seed);
        for (const SoundRotation& kind : {lists.cheers(), lists.jeers()}) {
            const std::vector<int> playing = playingAnswers(kind, 12, shuffle);
            ASSERT_FALSE(playing.empty()) << seed;
            const int first = playing.front();
            EXPECT_TRUE(first == 2 || first == 3) << "seed " << seed << ": first at " << first;
            std::vector<int> expected;
            // After the first play, every third answer plays: a first play at 3 gives 3, 6, 9 and
            // 12.
            for (int i = first; i <= 12; i += 3) expected.push_back(i);
            EXPECT_EQ(playing, expected) << seed;
            firsts.insert(first);
        }
    }
    EXPECT_EQ(firsts, (std::set<int>{2, 3})) << "both starts of the cycle come up";
}

TEST(CheersAndJeers, EveryFilePlaysOnceBeforeAnyPlaysAgain) {
    std::set<std::vector<std::string>> orders;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        Sounds s;
        s.files("deck", {"CJC1.WAV", "CJC2.WAV", "CJC3.WAV", "CJJ1.WAV"});
        CheerJeerPlaylists lists = s.load(seed);
        ShuffleGenerator shuffle(seed);
        // The three cheer paths in name order, which is also the sorted order each round is
        // compared with.
        const std::vector<std::string> all = lists.cheers().files();
        for (int round = 0; round < 3; ++round) {
            std::vector<std::string> played;
            // value_or turns a draw without a file into "nothing", which fails the comparison
            // instead of throwing.
            for (int i = 0; i < 3; ++i) played.push_back(lists.nextCheer(shuffle).value_or("nothing"));
            std::vector<std::string> sorted = played;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(sorted, all) << "seed " << seed << ", round " << round;
            // After the third draw of a round the list is full again, so left() reads 3 at the end
            // of each round.
            EXPECT_EQ(lists.cheers().left(), 3) << "renewed after the last";
            orders.insert(played);
        }
    }
    EXPECT_GT(orders.size(), 1u) << "the order is drawn";
}

// Rates that a hand-edited deck data file may hold: below 1 they count as 1,
// as the deck settings read gives them.
TEST(CheersAndJeers, ARateBelowOnePlaysOnEveryAnswer) {
    // The rates as they stand, padded, in the data file; std::stoi skips the leading spaces,
    // giving 0 and -3.
    for (const char* rate : {"  0", " -3"}) {
        TestProgram t({.shuffleSeed = 9});
        // The deck's data file sets the study mode, both switches and both rates.
        t.dir.write("DECK.KDD", std::string("[Kardomat]\r\nNoPriority=  1\r\nEnableC=  1\r\nEnableJ=  1\r\nCRate=") + rate +
                                    "\r\nJRate=" + rate + "\r\n");
        t.loadOpen("DECK.KDS", DeckText().head().pairs(2));
        // The sound files go beside the deck after it is opened; load looks for them only when it
        // is called below.
        t.dir.write("CJC1.WAV", "RIFF");
        t.dir.write("CJJ1.WAV", "RIFF");
        EXPECT_EQ(t.program.settings.CRate, std::stoi(rate)) << "the stored value is kept";
        // Loaded from the program's own settings, derived settings, deck folder and program
        // folder.
        CheerJeerPlaylists lists = CheerJeerPlaylists::load(
            t.program.settings, t.program.derived, {t.program.deck.deckFolder, t.program.folders.programDir},
            t.program.shuffle, t.ui);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(lists.nextCheer(t.program.shuffle), t.dir.file("CJC1.WAV")) << rate;
            EXPECT_EQ(lists.nextJeer(t.program.shuffle), t.dir.file("CJJ1.WAV")) << rate;
        }
    }
}

}  // namespace
