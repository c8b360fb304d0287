#include "util/atomic_file.h"

#include "util/folders.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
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
    ASSERT_EQ(::symlink(dir.file("real/deck.KDD").c_str(), dir.file("deck.KDD").c_str()), 0);
    ASSERT_TRUE(writeFileAtomically(dir.file("deck.KDD"), "new"));
    EXPECT_EQ(dir.read("real/deck.KDD"), "new");
    struct stat st {};
    ASSERT_EQ(::lstat(dir.file("deck.KDD").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST(WriteFileAtomically, FailsWithoutTouchingAnything) {
    TempDir dir;
    EXPECT_FALSE(writeFileAtomically(dir.file("missing/deck.KDD"), "x"));
    ASSERT_EQ(forceFolders(dir.file("folder.KDD")), "");
    EXPECT_FALSE(writeFileAtomically(dir.file("folder.KDD"), "x"));
    EXPECT_TRUE(folderExists(dir.file("folder.KDD")));
    EXPECT_FALSE(writeFileAtomically("/proc/kardomat-test", "x"));
    EXPECT_EQ(entryCount(dir.path()), 1);
}

TEST(ReadWholeFile, ReadsBytesOrNothing) {
    TempDir dir;
    dir.write("f", std::string("a\0b\r\n", 5));
    EXPECT_EQ(readWholeFile(dir.file("f")), std::string("a\0b\r\n", 5));
    EXPECT_EQ(readWholeFile(dir.file("missing")), std::nullopt);
    EXPECT_EQ(readWholeFile(dir.path()), std::nullopt);

    EXPECT_TRUE(appendToFile(dir.file("f"), "more"));
    EXPECT_EQ(readWholeFile(dir.file("f")), std::string("a\0b\r\nmore", 9));
    EXPECT_FALSE(appendToFile(dir.file("missing/f"), "x"));
}
