// Backups of a deck's files: their names, how many are kept, restoring one,
// and what a failure, a busy deck or a link in the folder leaves.
#include "editor/deck_backups.h"

#include "deck/deck_paths.h"
#include "util/atomic_file.h"
#include "util/file_lock.h"
#include "util/folders.h"

#include "support/fixed_clock.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include <dirent.h>
#include <unistd.h>

using namespace std::string_literals;

namespace {

// The date as YYYYMMDD; with the time 120000 (HHMMSS) it appears in backup names as
// 20261213-120000.
constexpr int kToday = 20261213;

// The names in a folder, sorted; links and files alike.
std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> names;
    // A folder that does not exist yields an empty list, so backups() is empty before the first
    // backup has made the folder.
    DIR* d = ::opendir(folder.c_str());
    if (!d) return names;
    // d_type is not looked at, so symbolic links are listed like files, which the link test's
    // count relies on.
    while (const dirent* e = ::readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
    ::closedir(d);
    // Sorting makes two listings comparable with == and lines the names up with the sorted
    // patterns of the naming test.
    std::sort(names.begin(), names.end());
    return names;
}

// A deck in the folder "decks" of a temporary folder, and a system folder.
class DeckBackups : public ::testing::Test {
protected:
    // forceFolders returns an empty string on success, so any text it returns is the failure; only
    // the decks folder is made here.
    void SetUp() override { ASSERT_EQ(forceFolders(dir.file("decks")), ""); }

    // The data file goes to deckDataPath(name) beside the source; an empty data string means the
    // deck has no data file at all.
    std::string deck(const std::string& name, const std::string& source, const std::string& data = "") {
        const std::string path = dir.write("decks/" + name, source);
        if (!data.empty()) dir.write("decks/" + deckDataPath(name), data);
        return path;
    }
    // Without a records path the data file's own path is passed as the records path, and the
    // naming test shows that then no records copy is made.
    BackupResult backUp(const std::string& source, const std::string& records = "") {
        const std::string data = deckDataPath(source);
        return backUpDeck(source, data, records.empty() ? data : records, system, clock);
    }
    // The same default as backUp: with the data path as records path, a set's records copy is left
    // out of the restore.
    RestoreResult restore(const BackupSet& set, const std::string& source, const std::string& records = "") {
        const std::string data = deckDataPath(source);
        return restoreBackup(set, source, data, records.empty() ? data : records, system, clock, ui);
    }
    std::vector<std::string> backups() const { return entries(backupFolder(system)); }

    TempDir dir;
    // Ends in a slash; the backup folder is its Backups subfolder, which the tests also write into
    // directly as system/Backups/.
    const std::string system = dir.file("system") + "/";
    // Every backup carries 20261213-120000 until a test calls clock.set, so several backups in one
    // test share one second unless the time is moved.
    FixedClock clock{kToday, 120000};
    ScriptedUi ui;
};

}  // namespace

TEST_F(DeckBackups, NamesFollowTheDeckItsFolderAndTheTime) {
    // Eight hex digits between the deck's base name and the time; decks of one name in two folders
    // get different values, as the next test shows.
    const std::string hash = "[0-9a-f]{8}";
    struct Case {
        const char* what;
        std::string deckName;
        bool withData;
        std::string recordsName;  // a student's records file beside the deck
        std::vector<std::string> names;  // patterns, sorted as the names are
    } cases[] = {
        {"source and data file", "Spanish.KDS", true, "",
         {"Spanish-" + hash + "-20261213-120000\\.KDD", "Spanish-" + hash + "-20261213-120000\\.KDS"}},
        {"a deck never opened has no data file", "Never.KDS", false, "", {"Never-" + hash + "-20261213-120000\\.KDS"}},
        {"extensions keep their case", "lower.kds", true, "",
         {"lower-" + hash + "-20261213-120000\\.kdd", "lower-" + hash + "-20261213-120000\\.kds"}},
        {"a student's records file", "Class.KDS", true, "ClassAB12.KDD",
         {"Class-" + hash + "-20261213-120000-records\\.KDD", "Class-" + hash + "-20261213-120000\\.KDD",
          "Class-" + hash + "-20261213-120000\\.KDS"}},
        {"a name with dashes and dots", "a-b.c.KDS", true, "",
         {"a-b\\.c-" + hash + "-20261213-120000\\.KDD", "a-b\\.c-" + hash + "-20261213-120000\\.KDS"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty backup folder, so the count and the patterns see only
        // that case's set.
        deleteTree(backupFolder(system));
        const std::string source = deck(c.deckName, "[Kardomat]\r\nQ1=q\r\nA1=a\r\n", c.withData ? "data" : "");
        const std::string records = c.recordsName.empty() ? "" : dir.write("decks/" + c.recordsName, "records");
        const BackupResult made = backUp(source, records);
        // On failure backupFailureText puts the reason into the assertion message.
        ASSERT_TRUE(made.ok()) << backupFailureText(source, made);
        const std::vector<std::string> names = backups();
        ASSERT_EQ(names.size(), c.names.size());
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_TRUE(std::regex_match(names[i], std::regex(c.names[i]))) << names[i];
        // After the time, "-" sorts before "." and .KDD before .KDS, so the source copy is the
        // last of the sorted names, e.g. Class-…-120000-records.KDD, Class-…-120000.KDD,
        // Class-…-120000.KDS.
        EXPECT_EQ(fileNameOf(made.set.sourceCopy), names.back());
        EXPECT_EQ(made.set.dataCopy.empty(), !c.withData);
        EXPECT_EQ(made.set.recordsCopy.empty(), c.recordsName.empty());
        // The set's date and time come back formatted as YYYY-MM-DD HH:MM:SS.
        EXPECT_EQ(backupTimeText(made.set), "2026-12-13 12:00:00");
    }
}

TEST_F(DeckBackups, DecksOfOneNameInTwoFoldersKeepTheirSetsApart) {
    ASSERT_EQ(forceFolders(dir.file("decks/other")), "");
    const std::string here = deck("D.KDS", "here", "here data");
    const std::string there = deck("other/D.KDS", "there", "there data");
    ASSERT_TRUE(backUp(here).ok());
    ASSERT_TRUE(backUp(there).ok());
    // Two sets of two files; they do not collide although both decks are named D.KDS and the clock
    // is the same.
    ASSERT_EQ(backups().size(), 4u);

    const std::vector<BackupSet> setsHere = listBackups(here, system);
    const std::vector<BackupSet> setsThere = listBackups(there, system);
    ASSERT_EQ(setsHere.size(), 1u);
    ASSERT_EQ(setsThere.size(), 1u);
    EXPECT_NE(setsHere[0].sourceCopy, setsThere[0].sourceCopy);
    EXPECT_EQ(readWholeFile(setsHere[0].sourceCopy), "here");
    EXPECT_EQ(readWholeFile(setsThere[0].dataCopy), "there data");
    // The same deck named another way finds the same sets.
    EXPECT_EQ(listBackups(dir.file("decks/other/../D.KDS"), system)[0].sourceCopy, setsHere[0].sourceCopy);
}

TEST_F(DeckBackups, SetsOfOneSecondAreNumberedAndListedNewestFirst) {
    const std::string source = deck("D.KDS", "first", "data");
    // The source changes before each backup, so the contents tell the three sets apart.
    for (const char* text : {"first", "second", "third"}) {
        dir.write("decks/D.KDS", text);
        ASSERT_TRUE(backUp(source).ok());
    }
    const std::vector<BackupSet> sets = listBackups(source, system);
    ASSERT_EQ(sets.size(), 3u);
    // The first set in a second has sequence 1 and no suffix in its name; the second and third get
    // -2 and -3, and listBackups returns the highest sequence first.
    EXPECT_EQ(sets[0].sequence, 3);
    EXPECT_EQ(sets[1].sequence, 2);
    EXPECT_EQ(sets[2].sequence, 1);
    EXPECT_EQ(readWholeFile(sets[0].sourceCopy), "third");
    EXPECT_EQ(readWholeFile(sets[2].sourceCopy), "first");
    EXPECT_TRUE(std::regex_match(fileNameOf(sets[0].sourceCopy), std::regex("D-[0-9a-f]{8}-20261213-120000-3\\.KDS")));
    EXPECT_TRUE(std::regex_match(fileNameOf(sets[1].dataCopy), std::regex("D-[0-9a-f]{8}-20261213-120000-2\\.KDD")));
}

TEST_F(DeckBackups, KeepsTheNewestTenSetsAndNothingElseOfTheFolderIsTouched) {
    const std::string source = deck("D.KDS", "source", "data");
    ASSERT_TRUE(backUp(source).ok());
    // 2 + 8 + 1 = 11 characters: "D", a dash, the hash and a dash.
    const std::string prefix = fileNameOf(listBackups(source, system)[0].sourceCopy).substr(0, 11);  // "D-<hash>-"
    // Names close to the scheme, and another deck's set: none is the deck's.
    const std::vector<std::string> strangers{prefix + "20261213-115959.KDS.bak", prefix + "2026121-115959.KDS",
                                             prefix + "20261213-115959-1.KDS", prefix + "20261213-115959-02.KDS",
                                             prefix + "20261213-115959.TXT", "notes.txt"};
    // Each stranger differs from a real name in one point: an extra extension, a seven-digit date,
    // a -1 suffix (sequence 1 has none), a leading zero, an extension not the deck's, or no scheme
    // at all; all are dated before the first real set, so they would be pruned first if taken for
    // the deck's.
    for (const std::string& name : strangers) dir.write("system/Backups/" + name, "keep");
    const std::string otherDeck = deck("E.KDS", "other deck", "other data");
    // The other deck's set is older than any of D's, so it would be the first pruned if pruning
    // ignored which deck a set belongs to.
    clock.set(kToday, 110000);
    ASSERT_TRUE(backUp(otherDeck).ok());

    // With the set at 120000 these eleven make twelve sets; only the ten newest, 120011 down to
    // 120002, remain.
    for (int second = 1; second <= 11; ++second) {
        clock.set(kToday, 120000 + second);
        dir.write("decks/D.KDS", "source " + std::to_string(second));
        ASSERT_TRUE(backUp(source).ok());
    }
    const std::vector<BackupSet> sets = listBackups(source, system);
    ASSERT_EQ(sets.size(), std::size_t(kMaxBackupSets));
    EXPECT_EQ(sets.front().time, 120011);
    EXPECT_EQ(sets.back().time, 120002);
    EXPECT_EQ(readWholeFile(sets.back().sourceCopy), "source 2");
    // Ten sets of two files, the other deck's set, the strangers.
    EXPECT_EQ(backups().size(), 2u * kMaxBackupSets + 2 + strangers.size());
    for (const std::string& name : strangers) EXPECT_EQ(dir.read("system/Backups/" + name), "keep") << name;
    EXPECT_EQ(listBackups(otherDeck, system).size(), 1u);
}

TEST_F(DeckBackups, RestoresTheFilesByteForByteAndTheRestoreCanBeUndone) {
    // The ""s literal keeps the embedded NUL, so the byte-for-byte comparison covers it and the
    // non-ASCII byte.
    const std::string before = "[Kardomat]\r\nQ1=caf\xe9\r\nA1=\0a\r\n"s;
    const std::string beforeData = "[Kardomat]\r\nLastDayUsed=20261212\r\nQ&A1=x\r\n";
    const std::string source = deck("D.KDS", before, beforeData);
    ASSERT_TRUE(backUp(source).ok());
    // The edits use LF line endings while the originals use CR LF; each restore below must give
    // back its form unchanged.
    dir.write("decks/D.KDS", "[Kardomat]\nQ1=edited\nA1=badly\n");
    dir.write("decks/D.KDD", "edited data");

    // The restore's own backup of the edited files is made at 130000, apart from the 120000 set.
    clock.set(kToday, 130000);
    const std::vector<BackupSet> sets = listBackups(source, system);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(restore(sets[0], source), RestoreResult::Restored);
    EXPECT_EQ(dir.read("decks/D.KDS"), before);
    EXPECT_EQ(dir.read("decks/D.KDD"), beforeData);
    EXPECT_EQ(entries(dir.file("decks")), (std::vector<std::string>{"D.KDD", "D.KDS"}));  // no journal, no lock

    // The files the restore replaced were backed up first: restoring that set
    // takes the restore back.
    const std::vector<BackupSet> after = listBackups(source, system);
    ASSERT_EQ(after.size(), 2u);
    // The newest set is the one made just before the first restore, holding the edited files.
    EXPECT_EQ(after[0].time, 130000);
    EXPECT_EQ(restore(after[0], source), RestoreResult::Restored);
    EXPECT_EQ(dir.read("decks/D.KDS"), "[Kardomat]\nQ1=edited\nA1=badly\n");
    EXPECT_EQ(dir.read("decks/D.KDD"), "edited data");
    // Undoing the restore made a third set, of the files the first restore had written.
    EXPECT_EQ(listBackups(source, system).size(), 3u);

    // Restoring the files the deck holds already makes no new set.
    EXPECT_EQ(restore(after[0], source), RestoreResult::Restored);
    EXPECT_EQ(listBackups(source, system).size(), 3u);
    EXPECT_TRUE(ui.calls().empty());
}

TEST_F(DeckBackups, AStudentsRecordsFileIsRestoredOnlyWhenItsPathIsGiven) {
    const std::string source = deck("D.KDS", "source", "data");
    const std::string records = dir.write("decks/DAB12.KDD", "records");
    ASSERT_TRUE(backUp(source, records).ok());
    for (const char* name : {"decks/D.KDS", "decks/D.KDD", "decks/DAB12.KDD"}) dir.write(name, "changed");
    const BackupSet set = listBackups(source, system).at(0);

    // The command-line tool knows no student: the records copy stays out.
    EXPECT_EQ(restore(set, source), RestoreResult::Restored);
    EXPECT_EQ(dir.read("decks/D.KDS"), "source");
    EXPECT_EQ(dir.read("decks/DAB12.KDD"), "changed");
    // With the records path given, the records copy is restored as well, and the deck's other
    // files stay as the first restore left them.
    EXPECT_EQ(restore(set, source, records), RestoreResult::Restored);
    EXPECT_EQ(dir.read("decks/DAB12.KDD"), "records");
    EXPECT_EQ(dir.read("decks/D.KDD"), "data");
}

TEST_F(DeckBackups, AFailedCopyLeavesNoPartOfItsSet) {
    const std::string source = deck("D.KDS", "source", "data");
    const std::string records = dir.write("decks/DAB12.KDD", "records");
    ASSERT_TRUE(backUp(source, records).ok());  // an older set, which stays
    const std::vector<std::string> old = backups();
    clock.set(kToday, 130000);
    // Each ending is tried with each failing step; the hook matches only names at 130000, so the
    // older 120000 set is never hit.
    for (const std::string ending : {"-records.KDD", ".KDD", ".KDS"}) {
        SCOPED_TRACE(ending);
        // Every step of writing that one copy fails in turn.
        for (const FileOperation failing : {FileOperation::Open, FileOperation::Write, FileOperation::Rename}) {
            std::string failedAt;
            // Returning true makes that operation fail; failedAt proves the hook was actually
            // reached.
            setFileFaultHook([&](FileOperation op, const std::string& path) {
                const bool fail = op == failing && path.find("-130000" + ending) != std::string::npos;
                if (fail) failedAt = path;
                return fail;
            });
            const BackupResult made = backUp(source, records);
            // The hook is removed at once so later backups and checks run without faults.
            setFileFaultHook(nullptr);
            ASSERT_FALSE(failedAt.empty());
            EXPECT_EQ(made.failure, BackupFailure::NotWritten);
            // substr(11) drops "D-", the hash and its dash, leaving the time and the ending.
            EXPECT_EQ(fileNameOf(made.failedPath).substr(11), "20261213-130000" + ending);
            EXPECT_EQ(backupFailureText(source, made),
                      "The Deck " + source + " Could Not Be Backed Up: The File " + made.failedPath +
                          " Could Not Be Written.");
            // Copies of the set written before the failing one must be gone again: the folder
            // lists exactly the old set.
            EXPECT_EQ(backups(), old);
        }
    }
    // A restore whose backup of the current files fails changes nothing.
    dir.write("decks/D.KDS", "edited");
    // Every write under /Backups/ fails, so the restore cannot back up the current files first.
    setFileFaultHook([](FileOperation op, const std::string& path) {
        return op == FileOperation::Write && path.find("/Backups/") != std::string::npos;
    });
    const RestoreResult restored = restore(listBackups(source, system).at(0), source);
    setFileFaultHook(nullptr);
    // The restore is refused with a single error message, the source keeps its edit and no new set
    // appears.
    EXPECT_EQ(restored, RestoreResult::Refused);
    EXPECT_EQ(dir.read("decks/D.KDS"), "edited");
    EXPECT_EQ(backups(), old);
    ASSERT_EQ(ui.calls().size(), 1u);
    EXPECT_EQ(ui.calls()[0].caption, "Error");
    EXPECT_EQ(ui.calls()[0].text.rfind("The Deck " + source + " Could Not Be Backed Up: The File ", 0), 0u);
    EXPECT_NE(ui.calls()[0].text.find(" Could Not Be Written.  Its Backup Was Not Restored."), std::string::npos);
}

TEST_F(DeckBackups, WhatCannotBeReadIsNotBackedUp) {
    const std::string missing = dir.file("decks/Gone.KDS");
    const BackupResult made = backUp(missing);
    EXPECT_EQ(made.failure, BackupFailure::NotRead);
    EXPECT_EQ(backupFailureText(missing, made),
              "The Deck " + missing + " Could Not Be Backed Up: The File " + missing + " Could Not Be Read.");
    const std::string folder = deck("Folder.KDS", "source");
    // The data path is a folder, so reading it fails although it exists.
    ASSERT_EQ(forceFolders(dir.file("decks/Folder.KDD")), "");  // a data "file" that is a folder
    EXPECT_EQ(backUp(folder).failure, BackupFailure::NotRead);
    // A name without an extension gives NotADeck, and no backup file appears for it.
    EXPECT_EQ(backUp(deck("NoExtension", "source")).failure, BackupFailure::NotADeck);
    EXPECT_TRUE(backups().empty());
}

TEST_F(DeckBackups, ARestoreWaitsUntilNoOneHasTheDeckOpen) {
    const std::string source = deck("D.KDS", "source", "data");
    const std::string records = dir.write("decks/DAB12.KDD", "records");
    ASSERT_TRUE(backUp(source, records).ok());
    dir.write("decks/D.KDS", "edited");
    const BackupSet set = listBackups(source, system).at(0);
    const std::string text = source +
                             " Is Open In Kardomat Or In kardomat-deck, Perhaps By Another User.  Close It There "
                             "First: Otherwise Its Backup Would Be Overwritten When It Is Closed.";
    // Open without a student ID (the data file's lock), or by the student.
    for (const std::string& held : {deckDataPath(source), records}) {
        SCOPED_TRACE(held);
        FileLock open;
        // The lock lies at deckLockPath of the held file; holding either the data file's lock or
        // the records file's lock blocks the restore.
        ASSERT_EQ(open.acquire(deckLockPath(held)), FileLock::Result::Locked);
        ui.clearCalls();
        EXPECT_EQ(restore(set, source, records), RestoreResult::Refused);
        // One warning naming the source, and no backup of the current files is made.
        EXPECT_EQ(ui.calls(), std::vector<UiCall>{messageBoxCall("Deck In Use", text, MessageIcon::Warning)});
        EXPECT_EQ(dir.read("decks/D.KDS"), "edited");
        EXPECT_EQ(listBackups(source, system).size(), 1u);
    }
    // Each FileLock has gone out of scope at the end of its loop pass, and now the same restore
    // goes through.
    EXPECT_EQ(restore(set, source, records), RestoreResult::Restored);
    EXPECT_EQ(dir.read("decks/D.KDS"), "source");
}

TEST_F(DeckBackups, LinksInTheFolderAreNeitherFollowedNorDeleted) {
    const std::string source = deck("D.KDS", "source", "data");
    const std::string outside = dir.write("outside.KDD", "outside");
    ASSERT_TRUE(backUp(source).ok());
    const std::string first = listBackups(source, system).at(0).sourceCopy;
    // The source copy's full path without "20261213-120000.KDS", i.e. the backup folder plus "D-",
    // the hash and a dash.
    const std::string prefix = first.substr(0, first.size() - std::string("20261213-120000.KDS").size());
    // A link where the next set's data copy would go, a link posing as the
    // oldest set's source copy, and a link posing as a whole set.
    const std::vector<std::string> links{prefix + "20261213-120001.KDD", prefix + "20261213-110000.KDS",
                                         prefix + "20261213-110000.KDD"};
    // Each link points at a file outside the backup folder.
    for (const std::string& link : links) ASSERT_EQ(::symlink(outside.c_str(), link.c_str()), 0);

    // Twelve more sets, 120001 to 120012, make thirteen with the first; ten are kept.
    for (int second = 1; second <= 12; ++second) {
        clock.set(kToday, 120000 + second);
        const BackupResult made = backUp(source);
        ASSERT_TRUE(made.ok());
        if (second == 1) {
            EXPECT_EQ(made.set.sequence, 2);  // the first name was the link's
        }
    }
    // The outside file still holds its text, so no copy was written through a link.
    EXPECT_EQ(dir.read("outside.KDD"), "outside");
    for (const std::string& link : links) {
        char target[4096];
        const ssize_t n = ::readlink(link.c_str(), target, sizeof target);
        // Each link still exists and points where it did, so pruning neither followed nor removed
        // it.
        EXPECT_EQ(std::string(target, n > 0 ? std::size_t(n) : 0), outside) << link;
    }
    const std::vector<BackupSet> sets = listBackups(source, system);
    ASSERT_EQ(sets.size(), std::size_t(kMaxBackupSets));
    // Sets 120000, 120001 (numbered -2) and 120002 are pruned, leaving 120003 to 120012.
    EXPECT_EQ(sets.back().time, 120003);
    // Ten sets of two files plus the three links.
    EXPECT_EQ(backups().size(), 2u * kMaxBackupSets + links.size());
}
