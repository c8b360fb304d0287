/*
 * Exercises the file layer's guarantees: single files replaced atomically, reads bounded by size
 * and file type, and sets of files written together through a journal. The set tests use a fault
 * hook that fails chosen operations, then run the recovery steps a later opening runs first:
 * completeInterruptedWrite, then removeLeftoverTemporaries. They check that after recovery the set
 * is wholly old or wholly new. Lock files are checked for exclusive holding, transfer by move and
 * removal on release.
 */
#include "util/atomic_file.h"

#include "util/file_lock.h"
#include "util/folders.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Counts a folder's entries other than "." and "..", adding each comparison's bool as 0 or 1.
int entryCount(const std::string& folder) {
    int n = 0;
    DIR* d = ::opendir(folder.c_str());
    while (const dirent* e = ::readdir(d)) n += std::string(e->d_name) != "." && std::string(e->d_name) != "..";
    ::closedir(d);
    return n;
}
}  // namespace

TEST(WriteFileAtomically, ReplacesTheWholeFileAndKeepsItsPermissions) {
    TempDir dir;
    const std::string path = dir.file("deck.KDD");
    ASSERT_TRUE(writeFileAtomically(path, "first"));
    EXPECT_EQ(dir.read("deck.KDD"), "first");
    ::chmod(path.c_str(), 0640);
    // "second\0bytes" with an explicit length of 12 (6 + 1 + 5) keeps the NUL. The write must
    // carry it, and the mode set by chmod must survive the replacement.
    ASSERT_TRUE(writeFileAtomically(path, std::string("second\0bytes", 12)));
    EXPECT_EQ(dir.read("deck.KDD"), std::string("second\0bytes", 12));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(entryCount(dir.path()), 1);  // no temporary file left behind
}

TEST(WriteFileAtomically, WritesThroughALinkAndKeepsTheLink) {
    TempDir dir;
    ASSERT_EQ(forceFolders(dir.file("real")), "");
    dir.write("real/deck.KDD", "old");
    // deck.KDD is a symbolic link to real/deck.KDD. The write must land in the target, and lstat
    // then shows the link was not replaced by a plain file.
    ASSERT_EQ(::symlink(dir.file("real/deck.KDD").c_str(), dir.file("deck.KDD").c_str()), 0);
    ASSERT_TRUE(writeFileAtomically(dir.file("deck.KDD"), "new"));
    EXPECT_EQ(dir.read("real/deck.KDD"), "new");
    struct stat st {};
    ASSERT_EQ(::lstat(dir.file("deck.KDD").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST(WriteFileAtomically, FailsWithoutTouchingAnything) {
    TempDir dir;
    // Three failures: a missing parent folder, a folder at the target path, and a path under
    // /proc. The count at the end is 1 because only folder.KDD remains, so no temporary file was
    // left by any attempt.
    EXPECT_FALSE(writeFileAtomically(dir.file("missing/deck.KDD"), "x"));
    ASSERT_EQ(forceFolders(dir.file("folder.KDD")), "");
    EXPECT_FALSE(writeFileAtomically(dir.file("folder.KDD"), "x"));
    EXPECT_TRUE(folderExists(dir.file("folder.KDD")));
    EXPECT_FALSE(writeFileAtomically("/proc/kardomat-test", "x"));
    EXPECT_EQ(entryCount(dir.path()), 1);
}

TEST(ReadWholeFile, ReadsBytesOrNothing) {
    TempDir dir;
    // Five bytes 'a', NUL, 'b', CR, LF; appending "more" makes 9. A missing file and a folder both
    // read as nullopt.
    dir.write("f", std::string("a\0b\r\n", 5));
    EXPECT_EQ(readWholeFile(dir.file("f")), std::string("a\0b\r\n", 5));
    EXPECT_EQ(readWholeFile(dir.file("missing")), std::nullopt);
    EXPECT_EQ(readWholeFile(dir.path()), std::nullopt);

    EXPECT_TRUE(appendToFile(dir.file("f"), "more"));
    EXPECT_EQ(readWholeFile(dir.file("f")), std::string("a\0b\r\nmore", 9));
    EXPECT_FALSE(appendToFile(dir.file("missing/f"), "x"));
}

TEST(ReadFile, ReadsOnlyRegularFilesOfASaneSize) {
    TempDir dir;
    // The FIFO has no writer, so a read that opened it without checking the type would block. The
    // link to /dev/zero never reaches end of file.
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0644), 0);  // must not wait for a writer
    ASSERT_EQ(::symlink("/dev/zero", dir.file("zero").c_str()), 0);  // must not be read without end
    ASSERT_EQ(forceFolders(dir.file("folder")), "");
    const std::string huge = dir.write("huge", "");
    // truncate makes the file one byte over kMaxFileBytes without writing data, so the size check
    // is tested cheaply.
    ASSERT_EQ(::truncate(huge.c_str(), off_t(kMaxFileBytes) + 1), 0);  // sparse: takes no room
    const std::string limit = dir.write("limit", "x");
    const struct {
        const char* name;
        FileReadError error;
    } cases[] = {{"fifo", FileReadError::NotRegular}, {"zero", FileReadError::NotRegular},
                 {"folder", FileReadError::NotRegular}, {"huge", FileReadError::TooLarge},
                 {"missing", FileReadError::Missing},   {"limit", FileReadError::None}};
    for (const auto& c : cases) {
        const FileReadResult read = readFile(dir.file(c.name));
        EXPECT_EQ(read.error, c.error) << c.name;
        // On every error the bytes are empty; only the one-byte "limit" file yields "x".
        EXPECT_EQ(read.bytes, c.error == FileReadError::None ? "x" : "") << c.name;
    }
    EXPECT_EQ(fileReadErrorMessage("/d/F.KDD", FileReadError::TooLarge),
              "The File /d/F.KDD Is Larger Than 64 MB And Cannot Be Read.");
    EXPECT_EQ(fileReadErrorMessage("/d/F.KDD", FileReadError::Failed), "The File /d/F.KDD Cannot Be Read.");
}

TEST(ReadFile, ReadsTheStartOfAFileAsTheWholeOfIt) {
    // Up to the limit, with the checks of a whole read: a huge file is too
    // large even for its first bytes, a folder not a file.
    TempDir dir;
    // 70000 bytes puts a file on both sides of the 65536 boundary. The limits 65536 and 65537 must
    // each return exactly that many bytes, and 1000000 returns all 70000.
    const std::string bytes(70000, 'b');
    dir.write("f", bytes);
    const std::string huge = dir.write("huge", "");
    ASSERT_EQ(::truncate(huge.c_str(), off_t(kMaxFileBytes) + 1), 0);
    ASSERT_EQ(forceFolders(dir.file("folder")), "");
    const struct {
        const char* name;
        std::size_t limit;
        std::size_t size;
        FileReadError error;
    } cases[] = {
        {"f", 0, 0, FileReadError::None},           {"f", 1, 1, FileReadError::None},
        {"f", 65536, 65536, FileReadError::None},   {"f", 65537, 65537, FileReadError::None},
        {"f", 70000, 70000, FileReadError::None},   {"f", 1000000, 70000, FileReadError::None},
        {"huge", 10, 0, FileReadError::TooLarge},   {"folder", 10, 0, FileReadError::NotRegular},
        {"missing", 10, 0, FileReadError::Missing},
    };
    for (const auto& c : cases) {
        const FileReadResult read = readFileStart(dir.file(c.name), c.limit);
        EXPECT_EQ(read.error, c.error) << c.name << " " << c.limit;
        EXPECT_EQ(read.bytes, bytes.substr(0, c.size)) << c.name << " " << c.limit;
    }
}

TEST(ReadFile, ReadsFilesUpToAMaximumOfTheirOwn) {
    // For the few files that may be larger than the usual limit: the maximum
    // is the caller's, in both directions, with the checks of a whole read.
    TempDir dir;
    const std::string bytes(70000, 'b');
    dir.write("f", bytes);
    const std::string huge = dir.write("huge", "");
    ASSERT_EQ(::truncate(huge.c_str(), off_t(kMaxFileBytes) + 1), 0);
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0644), 0);
    const struct {
        const char* name;
        std::size_t maxBytes;
        std::size_t size;
        FileReadError error;
    } cases[] = {
        {"f", 70000, 70000, FileReadError::None},
        {"f", 69999, 0, FileReadError::TooLarge},
        {"huge", kMaxFileBytes + 1, kMaxFileBytes + 1, FileReadError::None},
        {"huge", kMaxFileBytes, 0, FileReadError::TooLarge},
        {"fifo", 10, 0, FileReadError::NotRegular},
    };
    for (const auto& c : cases) {
        const FileReadResult read = readFileUpTo(dir.file(c.name), c.maxBytes);
        EXPECT_EQ(read.error, c.error) << c.name << " " << c.maxBytes;
        EXPECT_EQ(read.bytes.size(), c.size) << c.name << " " << c.maxBytes;
    }
}

TEST(WriteFileAtomically, LeavesAFileWithoutWritePermissionAloneEvenForRoot) {
    TempDir dir;
    const std::string path = dir.write("deck.KDD", "old");
    // Root could still replace a 0444 file by renaming over it, so the refusal has to come from
    // the layer's own permission check. Restoring 0644 shows the same call then succeeds.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    EXPECT_FALSE(writeFileAtomically(path, "new"));
    EXPECT_EQ(dir.read("deck.KDD"), "old");
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    EXPECT_TRUE(writeFileAtomically(path, "new"));
}

namespace {

// Fails the operation numbered `failAt` (from 1) of those the file layer is
// asked to do while it lives; counts them all.
struct InjectedFault {
    // Ordinal of the operation to fail, from 1; a value above the number of operations fails none.
    int failAt;
    int count = 0;
    explicit InjectedFault(int n) : failAt(n) {
        // The hook captures this, so the object must stay where it was built while the hook is
        // set. The destructor clears the hook so later tests run without faults.
        setFileFaultHook([this](FileOperation, const std::string&) { return ++count == failAt; });
    }
    ~InjectedFault() { setFileFaultHook(nullptr); }
};

std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> names;
    DIR* d = ::opendir(folder.c_str());
    while (const dirent* e = ::readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(WriteFilesTogether, EveryFailureLeavesTheWholeOldSetOrTheWholeNewOne) {
    TempDir dir;
    ASSERT_EQ(forceFolders(dir.file("sub")), "");
    const std::string journal = dir.file(".D.KDD.journal");
    const std::vector<std::string> names{"D.KDS", "D.KDD", "sub/DAB12.KDD"};
    std::vector<FileContents> files;
    for (const std::string& name : names) files.push_back({dir.file(name), "new " + name});
    bool succeeded = false;
    int n = 1;
    // Round n fails the nth operation, until a round's count stays below n, meaning the write
    // finished before reaching operation n. If a write takes 20 operations, rounds 1–20 each fail
    // one, round 21 succeeds, and n ends at 22.
    for (; !succeeded && n < 200; ++n) {
        // Each round starts from the old contents, so a new file can only come from that round's
        // write.
        for (const std::string& name : names) dir.write(name, "old " + name);
        SetWriteResult result;
        {
            InjectedFault fault(n);
            result = writeFilesTogether(journal, files);
            succeeded = fault.count < n;  // nothing failed: every operation was taken
        }
        // What the next opening does first.
        EXPECT_TRUE(completeInterruptedWrite(journal)) << n;
        for (const std::string& name : names) removeLeftoverTemporaries(dir.file(name));
        removeLeftoverTemporaries(journal);

        const bool isNew = dir.read("D.KDS") == "new D.KDS";
        for (const std::string& name : names) EXPECT_EQ(dir.read(name), (isNew ? "new " : "old ") + name) << n;
        // An Interrupted result may still end with the new set once the journal is completed. So
        // only NotWritten must match the old set.
        EXPECT_EQ(result == SetWriteResult::NotWritten, !isNew) << n;
        EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"D.KDD", "D.KDS", "sub"})) << n;
        EXPECT_EQ(entries(dir.file("sub")), std::vector<std::string>{"DAB12.KDD"}) << n;
    }
    EXPECT_TRUE(succeeded);
    // n ends one past the round that succeeded. Above 15 means at least 14 distinct operations
    // were each failed in turn.
    EXPECT_GT(n, 15);  // opens, writes, syncs and renames of three files and the journal
}

TEST(WriteFilesTogether, AnInterruptedSetIsCompletedFromItsJournal) {
    TempDir dir;
    const std::string journal = dir.file(".D.KDD.journal");
    dir.write("D.KDS", "old source");
    dir.write("D.KDD", "old data");
    // Every rename fails: the new files wait under their temporary names.
    setFileFaultHook([](FileOperation op, const std::string&) { return op == FileOperation::Rename; });
    const SetWriteResult result =
        writeFilesTogether(journal, {{dir.file("D.KDS"), "new source"}, {dir.file("D.KDD"), "new data"}});
    setFileFaultHook(nullptr);
    // With every rename failing, the journal never reaches its name, so nothing is committed. The
    // listing shows no temporary is left either.
    EXPECT_EQ(result, SetWriteResult::NotWritten);  // the journal itself could not be put in place
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"D.KDD", "D.KDS"}));

    // The journal is in place, but the files are not.
    setFileFaultHook([&dir](FileOperation op, const std::string& path) {
        return op == FileOperation::Rename && path != dir.file(".D.KDD.journal");
    });
    EXPECT_EQ(writeFilesTogether(journal, {{dir.file("D.KDS"), "new source"}, {dir.file("D.KDD"), "new data"}}),
              SetWriteResult::Interrupted);
    setFileFaultHook(nullptr);
    EXPECT_EQ(dir.read("D.KDS"), "old source");
    EXPECT_TRUE(fileExists(journal));
    EXPECT_TRUE(completeInterruptedWrite(journal));
    EXPECT_EQ(dir.read("D.KDS"), "new source");
    EXPECT_EQ(dir.read("D.KDD"), "new data");
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"D.KDD", "D.KDS"}));

    // A file that is not a whole journal names nothing to finish, and goes.
    dir.write(".D.KDD.journal", "KARDOMAT-JOURNAL-1");
    EXPECT_TRUE(completeInterruptedWrite(journal));
    EXPECT_FALSE(fileExists(journal));
}

TEST(RemoveLeftoverTemporaries, RemovesOnlyTheFilesTemporaryNames) {
    TempDir dir;
    for (const char* name : {"D.KDD", ".D.KDD.a1B2c3", ".D.KDD.journal", ".D.KDD.lock", ".D.KDD.abc",
                             ".D.KDD.ab-123", ".E.KDD.a1B2c3", "D.KDD.a1B2c3"})
        dir.write(name, "x");
    // Of these names only ".D.KDD.a1B2c3" goes: a leading dot, this file's name, a dot and six
    // letters or digits. A three-character or dashed suffix, the journal, the lock, another file's
    // temporary and a name without the leading dot all stay.
    removeLeftoverTemporaries(dir.file("D.KDD"));
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{".D.KDD.ab-123", ".D.KDD.abc", ".D.KDD.journal",
                                                             ".D.KDD.lock", ".E.KDD.a1B2c3", "D.KDD",
                                                             "D.KDD.a1B2c3"}));
}

TEST(FileLock, OneHolderAtATime) {
    TempDir dir;
    const std::string path = dir.file(".D.KDD.lock");
    FileLock first, second;
    EXPECT_EQ(first.acquire(path), FileLock::Result::Locked);
    // A second FileLock is refused even within the same process.
    EXPECT_EQ(second.acquire(path), FileLock::Result::Busy);
    EXPECT_FALSE(second.held());
    // Moving hands the held lock to the new object, so the path stays busy until moved releases
    // it. Releasing deletes the lock file.
    FileLock moved = std::move(first);  // the lock goes with the object
    EXPECT_EQ(second.acquire(path), FileLock::Result::Busy);
    moved.release();
    EXPECT_FALSE(fileExists(path));  // no lock file stays behind
    EXPECT_EQ(second.acquire(path), FileLock::Result::Locked);
    // A lock in a folder that does not exist is Unavailable, not Busy.
    EXPECT_EQ(FileLock().acquire(dir.file("missing/.D.KDD.lock")), FileLock::Result::Unavailable);
}
