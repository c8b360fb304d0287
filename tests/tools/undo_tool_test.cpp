// `kardomat-deck undo`, run as a user runs it, over backups named as the
// editor names them (<deck>-<FNV-1a of the deck's path>-<date>-<time><ext>).
#include "util/atomic_file.h"
#include "util/file_lock.h"
#include "util/folders.h"

#include "support/temp_dir.h"
#include "support/tool_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <dirent.h>

using namespace std::string_literals;

namespace {

// Lists a folder's names without "." and "..", sorted so a test can compare the whole list
// whatever order readdir gives. A folder that cannot be opened gives an empty list.
std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> names;
    DIR* d = ::opendir(folder.c_str());
    if (!d) return names;
    while (const dirent* e = ::readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

// A deck D.KDS with its data file in <dir>/decks, the system folder
// <dir>/system for the tool, and backup sets written by hand.
class UndoTool : public ::testing::Test {
protected:
    // Creates the backups folder and the deck folder, writes the deck's current source and data,
    // and points the tool at <dir>/system, overwriting any value the variable already had.
    void SetUp() override {
        ASSERT_EQ(forceFolders(backups), "");
        ASSERT_EQ(forceFolders(dir.file("decks")), "");
        dir.write("decks/D.KDS", "[Kardomat]\r\nQ1=edited\r\nA1=badly\r\n");
        dir.write("decks/D.KDD", "edited data");
        ::setenv("KARDOMAT_SYSTEM_DIR", dir.file("system").c_str(), 1);
    }
    // Unsets the variable so later tests in the same process do not see this test's folder.
    void TearDown() override { ::unsetenv("KARDOMAT_SYSTEM_DIR"); }

    // "D-<hash>-", the start of the deck's backup names.
    std::string prefix() const {
        char real[PATH_MAX];
        // realpath resolves links and relative parts first, so the hash is taken over the deck's
        // resolved path rather than the path as dir.file spells it.
        const std::string path = std::string(::realpath(dir.file("decks").c_str(), real)) + "/D.KDS";
        // 32-bit FNV-1a: start from the offset basis, then for each byte XOR it in and multiply by
        // the prime, wrapping modulo 2^32 through uint32_t.
        std::uint32_t h = 2166136261u;
        for (const unsigned char c : path) {
            h ^= c;
            h *= 16777619u;
        }
        // Eight lowercase hex digits, zero padded, plus the terminator; a hash of 0xab12 becomes
        // "0000ab12".
        char hash[9];
        std::snprintf(hash, sizeof hash, "%08x", unsigned(h));
        return std::string("D-") + hash + "-";
    }
    // Writes one backup set, a .KDS and a .KDD under the same stamp "YYYYMMDD-HHMMSS". For
    // example, "20200613-120000" is the set the tool reports as 2020-06-13 12:00:00.
    void writeSet(const std::string& stamp, const std::string& source, const std::string& data) {
        dir.write("system/Backups/" + prefix() + stamp + ".KDS", source);
        dir.write("system/Backups/" + prefix() + stamp + ".KDD", data);
    }
    // Puts the subcommand first, so each test passes only undo's own arguments.
    ToolRun undo(std::vector<std::string> args) {
        args.insert(args.begin(), "undo");
        return runTool(dir, args);
    }

    // dir must stay declared before backups and deck: members are built in declaration order, and
    // both are built from it.
    TempDir dir;
    const std::string backups = dir.file("system/Backups");
    const std::string deck = dir.file("decks/D.KDS");
    // The ""s literal keeps the embedded NUL and the non-ASCII byte. A restore that handled the
    // file as text rather than bytes would fail the comparison.
    const std::string source = "[Kardomat]\r\nQ1=caf\xe9\r\nA1=\0\r\n"s;
};

}  // namespace

// Two sets are written a day apart, and undo must choose the later stamp. Neither the order they
// were written nor the order they are listed decides it.
TEST_F(UndoTool, RestoresTheNewestBackupWithYes) {
    writeSet("20200612-093000", "older", "older data");
    writeSet("20200613-120000", source, "[Kardomat]\r\nLastDayUsed=20200613\r\n");
    const ToolRun run = undo({"--yes", deck});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, deck + ": restored the backup of 2020-06-13 12:00:00\n");
    EXPECT_EQ(run.err, "Restore Backup?: Restore " + deck +
                           " To Its Backup Of 2020-06-13 12:00:00?  The Deck's Current Files Are Backed Up "
                           "First. [Yes]\n");
    EXPECT_EQ(dir.read("decks/D.KDS"), source);
    EXPECT_EQ(dir.read("decks/D.KDD"), "[Kardomat]\r\nLastDayUsed=20200613\r\n");
    EXPECT_EQ(entries(dir.file("decks")), (std::vector<std::string>{"D.KDD", "D.KDS"}));

    // The files it replaced were backed up first: a second undo brings them back.
    EXPECT_EQ(entries(backups).size(), 6u);
    // --yes after the deck shows that option order does not matter. The newest set is now the one
    // made from the edited files, so those come back.
    const ToolRun again = undo({deck, "--yes"});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(dir.read("decks/D.KDS"), "[Kardomat]\r\nQ1=edited\r\nA1=badly\r\n");
    EXPECT_EQ(dir.read("decks/D.KDD"), "edited data");
}

TEST_F(UndoTool, ChangesNothingWithoutYes) {
    writeSet("20200613-120000", source, "data");
    const std::vector<std::string> before = entries(backups);
    const ToolRun run = undo({deck});
    // Answered No: exit code 1, nothing on stdout, and no backup of the current files is made, so
    // the backups folder is unchanged.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("Restore Backup?: Restore " + deck + " To Its Backup Of 2020-06-13 12:00:00?"),
              std::string::npos);
    EXPECT_NE(run.err.find(" [No]\n"), std::string::npos);
    EXPECT_EQ(dir.read("decks/D.KDS"), "[Kardomat]\r\nQ1=edited\r\nA1=badly\r\n");
    EXPECT_EQ(entries(backups), before);
}

TEST_F(UndoTool, SaysSoWhenThereIsNoBackup) {
    // A set of a deck of the same name elsewhere is not this deck's.
    dir.write("system/Backups/D-00000000-20200613-120000.KDS", source);
    const ToolRun run = undo({"--yes", deck});
    EXPECT_EQ(run.exitCode, 1);
    // The error is prefixed with the tool name and names both the deck and the folder searched. It
    // also exits 1.
    EXPECT_EQ(run.err, "kardomat-deck: " + deck + ": no backup of this deck in " + backups + "\n");
    EXPECT_EQ(dir.read("decks/D.KDS"), "[Kardomat]\r\nQ1=edited\r\nA1=badly\r\n");
}

TEST_F(UndoTool, RefusesADeckThatIsOpen) {
    writeSet("20200613-120000", source, "data");
    FileLock open;  // the lock the program holds while it has the deck open
    // The lock file sits beside the data file under a leading dot. This test process holds it, so
    // the tool, run as its own process, finds the deck busy.
    ASSERT_EQ(open.acquire(dir.file("decks/.D.KDD.lock")), FileLock::Result::Locked);
    const ToolRun run = undo({"--yes", deck});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("\nDeck In Use: " + deck + " Is Open In Kardomat Or In kardomat-deck"), std::string::npos)
        << run.err;
    EXPECT_EQ(dir.read("decks/D.KDS"), "[Kardomat]\r\nQ1=edited\r\nA1=badly\r\n");
}

TEST_F(UndoTool, UsageErrorsExitWithTwo) {
    writeSet("20200613-120000", source, "data");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {deck, deck}, {"--bogus", deck}}) {
        const ToolRun run = undo(args);
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(dir.read("decks/D.KDS"), "[Kardomat]\r\nQ1=edited\r\nA1=badly\r\n");
    // --help writes to stdout. Its text must list undo and say that pictures and sounds are not
    // backed up.
    const ToolRun help = runTool(dir, {"--help"});
    EXPECT_NE(help.out.find("  undo DECK "), std::string::npos);
    EXPECT_NE(help.out.find("pictures and sounds are not part of a backup\n"), std::string::npos);
}
