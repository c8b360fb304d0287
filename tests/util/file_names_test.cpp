/*
 * Tests file-name helpers on files created in a TempDir. upperFileName upper-cases only what
 * follows the last slash. findNoCase maps a path to an existing file whose last component matches
 * without regard to case. locateProgramFolder and locateSystemFolder take their folders from
 * environment variables. XDG_DATA_HOME is put back afterwards, so later tests see the environment
 * as it was.
 */
#include "util/file_names.h"

#include "util/folders.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(FileNames, UpperCasesOnlyTheFileName) {
    EXPECT_EQ(upperFileName("/home/me/Decks/spanish.kds"), "/home/me/Decks/SPANISH.KDS");
    EXPECT_EQ(upperFileName("spanishq3.jpg"), "SPANISHQ3.JPG");
    // A path ending in a slash has an empty file name, so it comes back unchanged.
    EXPECT_EQ(upperFileName("/home/me/Decks/"), "/home/me/Decks/");
}

TEST(FileNames, FindsAnExistingFileWithoutRegardToCase) {
    TempDir dir;
    dir.write("SpanishQ3.jpg", "p");
    ASSERT_EQ(forceFolders(dir.file("Pictures")), "");
    dir.write("Pictures/Flag.PNG", "f");

    // The result is the name as stored on disk, not the case that was asked for.
    EXPECT_EQ(findNoCase(dir.file("SPANISHQ3.JPG")), dir.file("SpanishQ3.jpg"));
    EXPECT_EQ(findNoCase(dir.file("SpanishQ3.jpg")), dir.file("SpanishQ3.jpg"));
    EXPECT_EQ(findNoCase(dir.file("Pictures/flag.png")), dir.file("Pictures/Flag.PNG"));
    EXPECT_EQ(findNoCase(dir.file("PICTURES/Flag.PNG")), std::nullopt);  // folders keep their case
    EXPECT_EQ(findNoCase(dir.file("SPANISHQ4.JPG")), std::nullopt);
    EXPECT_EQ(findNoCase(dir.file("missing/x")), std::nullopt);
    // An empty path finds nothing.
    EXPECT_EQ(findNoCase(""), std::nullopt);

    dir.write("spanishq3.JPG", "q");  // two candidates: the choice is stable
    EXPECT_EQ(findNoCase(dir.file("SPANISHQ3.jpg")), dir.file("SpanishQ3.jpg"));
}

TEST(FileNames, FoldersComeFromTheEnvironmentOverrides) {
    TempDir dir;
    ::setenv("KARDOMAT_PROGRAM_DIR", dir.path().c_str(), 1);
    // The override comes back with one trailing slash added.
    EXPECT_EQ(locateProgramFolder(), dir.path() + "/");
    ::unsetenv("KARDOMAT_PROGRAM_DIR");
    // Without the override a folder is still found, given as a path that holds a slash.
    EXPECT_NE(locateProgramFolder().find("/"), std::string::npos);

    ::setenv("KARDOMAT_SYSTEM_DIR", dir.file("sys/kardomat").c_str(), 1);
    EXPECT_EQ(locateSystemFolder(), dir.file("sys/kardomat") + "/");
    // Locating the system folder creates it when it is missing.
    EXPECT_TRUE(folderExists(dir.file("sys/kardomat")));

    dir.write("afile", "x");
    ::setenv("KARDOMAT_SYSTEM_DIR", dir.file("afile/kardomat").c_str(), 1);
    // When the folder cannot be created, because a plain file stands where a parent folder must
    // be, no folder is given.
    EXPECT_EQ(locateSystemFolder(), std::nullopt);
    ::unsetenv("KARDOMAT_SYSTEM_DIR");

    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const std::string saved = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", dir.file("xdg").c_str(), 1);
    // With no override set, the system folder is a kardomat folder below XDG_DATA_HOME.
    EXPECT_EQ(locateSystemFolder(), dir.file("xdg/kardomat") + "/");
    // Restores the old XDG_DATA_HOME, or removes it if there was none.
    if (oldXdg) ::setenv("XDG_DATA_HOME", saved.c_str(), 1); else ::unsetenv("XDG_DATA_HOME");
}
