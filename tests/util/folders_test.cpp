/*
 * Tests folder helpers on real files in a TempDir. forceFolders creates each missing folder of a
 * path and returns "" on success, or else the path it could not create. deleteTree removes a whole
 * tree but does not follow symbolic links out of it. isFolderWritable tests by creating a file and
 * removing it, and joinPath joins two parts with exactly one slash.
 */
#include "util/folders.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

TEST(ForceFolders, CreatesMissingParentsAndNamesWhatFailed) {
    TempDir dir;
    // A trailing slash on the path is accepted.
    EXPECT_EQ(forceFolders(dir.file("a/b/c/")), "");
    EXPECT_TRUE(folderExists(dir.file("a/b/c")));
    EXPECT_EQ(forceFolders(dir.file("a/b")), "");  // already there

    dir.write("a/plain", "x");
    // A plain file stands where a folder must go, so forceFolders returns that file's path and
    // creates nothing below it.
    EXPECT_EQ(forceFolders(dir.file("a/plain/sub/deeper")), dir.file("a/plain"));
    EXPECT_FALSE(folderExists(dir.file("a/plain/sub")));
    // No folder can be made in /proc, so the first missing component is what is returned.
    EXPECT_EQ(forceFolders("/proc/kardomat-test/x"), "/proc/kardomat-test");
}

TEST(DeleteTree, DeletesEverythingBelowButNeverFollowsALinkOut) {
    TempDir dir;
    ASSERT_EQ(forceFolders(dir.file("outside/keep")), "");
    dir.write("outside/keep/precious.txt", "mine");
    ASSERT_EQ(forceFolders(dir.file("tree/sub/locked")), "");
    dir.write("tree/a.txt", "a");
    dir.write("tree/sub/readonly.txt", "r");
    ::chmod(dir.file("tree/sub/readonly.txt").c_str(), 0444);
    dir.write("tree/sub/locked/f", "f");
    ::chmod(dir.file("tree/sub/locked").c_str(), 0555);
    // One link to a folder and one to a file, both outside the tree: deleteTree must remove the
    // links and leave what they point to.
    ASSERT_EQ(::symlink(dir.file("outside").c_str(), dir.file("tree/sub/link").c_str()), 0);
    ASSERT_EQ(::symlink(dir.file("outside/keep/precious.txt").c_str(), dir.file("tree/filelink").c_str()), 0);

    EXPECT_TRUE(deleteTree(dir.file("tree")));
    EXPECT_FALSE(folderExists(dir.file("tree")));
    EXPECT_EQ(dir.read("outside/keep/precious.txt"), "mine");
    // A second call finds no tree and returns false.
    EXPECT_FALSE(deleteTree(dir.file("tree")));  // nothing left to delete
}

TEST(DeleteTree, ALinkGivenAsTheTreeIsRemovedAsALink) {
    TempDir dir;
    ASSERT_EQ(forceFolders(dir.file("outside")), "");
    dir.write("outside/f", "keep");
    ASSERT_EQ(::symlink(dir.file("outside").c_str(), dir.file("link").c_str()), 0);
    // The link itself goes; the folder it points to keeps its file.
    EXPECT_TRUE(deleteTree(dir.file("link")));
    EXPECT_EQ(dir.read("outside/f"), "keep");
}

TEST(IsFolderWritable, ProbesByCreatingAFile) {
    TempDir dir;
    EXPECT_TRUE(isFolderWritable(dir.path()));
    // A trailing slash on the folder makes no difference.
    EXPECT_TRUE(isFolderWritable(dir.path() + "/"));
    EXPECT_FALSE(fileExists(dir.file("X2Y3Z1A4.ZZZ")));  // the probe is gone again
    EXPECT_FALSE(isFolderWritable(dir.file("missing")));
    // /proc refuses new files, so the probe fails and the answer is false.
    EXPECT_FALSE(isFolderWritable("/proc"));
}

TEST(JoinPath, PutsExactlyOneSeparator) {
    EXPECT_EQ(joinPath("/a", "b"), "/a/b");
    // A folder that already ends in a slash gets no second one.
    EXPECT_EQ(joinPath("/a/", "b"), "/a/b");
    // An empty folder leaves the name alone, with no leading slash.
    EXPECT_EQ(joinPath("", "b"), "b");
}
