// kardomat-deck pack and open, and the reading commands on packaged decks,
// run as a user runs them; Info-ZIP checks what pack writes.
#include "util/atomic_file.h"
#include "util/folders.h"

#include "support/deck_text.h"
#include "support/shell_output.h"
#include "support/temp_dir.h"
#include "support/tool_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Each test gets a fresh temporary folder holding a deck named Spanish with an intro, a pasted
// picture, a referenced picture and records, plus a second deck beside it. KARDOMAT_SYSTEM_DIR
// points into that folder, so anything the tool unpacks stays inside it and can be searched for
// afterwards.
class PackageTool : public ::testing::Test {
protected:
    void SetUp() override {
        // The test treats an empty string from forceFolders as success. The assertion stops SetUp
        // before any file is written into a folder that is not there.
        ASSERT_EQ(forceFolders(dir.file("decks")), "");
        ::setenv("KARDOMAT_SYSTEM_DIR", dir.file("system").c_str(), 1);
        // One pair is written explicitly and two more come from pairs(2), giving three pairs; dump
        // and check report exactly that count. The first question names sol.png in a BMP tag,
        // which is how pack finds that picture.
        dir.write("decks/Spanish.KDS",
                  DeckText().head().pair("<BMP>sol.png%The sun", "el sol").pairs(2).str());
        dir.write("decks/Spanish.INT", "Welcome");
        // The picture's name is the deck name plus Q3, tying it to pair 3; pack renames it with
        // the archive's name, giving TourQ3.JPG.
        dir.write("decks/SpanishQ3.JPG", "pasted picture of 3");
        dir.write("decks/sol.png", "a picture");
        // With --records this file becomes a fifth archive entry, listed as Tour.KDG.
        dir.write("decks/Spanish.KDD", "[Kardomat]\r\nNoPriority=  1\r\n");
        // Other.KDS must stay out of the archive; the expected listing has exactly five entries
        // and none of them come from Other.
        dir.write("decks/Other.KDS", DeckText().pairs(1).str());  // another deck beside it
    }
    // The variable is process-wide, so it is removed to keep it from leaking into later tests.
    void TearDown() override { ::unsetenv("KARDOMAT_SYSTEM_DIR"); }
    ToolRun run(const std::vector<std::string>& args) { return runTool(dir, args); }

    TempDir dir;
};

}  // namespace

TEST_F(PackageTool, PacksADeckThatInfoZipAndTheProgramRead) {
    const std::string out = dir.file("Tour.KDZ");
    // Every entry is renamed after the output's base name, so Spanish becomes Tour inside
    // Tour.KDZ.
    const ToolRun packed = run({"pack", dir.file("decks/Spanish.KDS"), out, "--records"});
    ASSERT_EQ(packed.exitCode, 0) << packed.err;
    // The count is 5: the deck, intro, pasted picture, records and referenced picture, in the
    // order the listing below expects.
    EXPECT_EQ(packed.out, out + ": 5 files packed\n");
    // When unzip is not installed, the external checks are skipped and only the program's own
    // reading is tested.
    if (haveUnzip()) {
        std::string names = commandOutput("unzip -Z1 '" + out + "'");
        EXPECT_EQ(names, "Tour.KDS\nTour.INT\nTourQ3.JPG\nTour.KDG\nsol.png\n");
        // unzip -t with the package password must pass and with any other password must fail,
        // which shows the entries are encrypted with that password.
        EXPECT_EQ(std::system(("unzip -tq -P '%tkB39Q&' '" + out + "' > /dev/null 2>&1").c_str()), 0);
        EXPECT_NE(std::system(("unzip -tq -P wrong '" + out + "' > /dev/null 2>&1").c_str()), 0);
    }
    // The program's own reading: the picture comes from the unpacked files.
    const ToolRun dumped = run({"dump", out});
    ASSERT_EQ(dumped.exitCode, 0) << dumped.err;
    // pairCount 3 shows every pair came back out of the archive; sol.png in the output shows the
    // picture reference was resolved from the unpacked files.
    EXPECT_NE(dumped.out.find("\"pairCount\":3"), std::string::npos) << dumped.out;
    EXPECT_NE(dumped.out.find("sol.png\""), std::string::npos);
    EXPECT_EQ(dumped.err, "");

    // Opened and closed as the program does: the records beside the archive.
    const ToolRun touched = run({"touch", out});
    ASSERT_EQ(touched.exitCode, 0) << touched.err;
    EXPECT_NE(dir.read("Tour.KDD").find("Q&A3="), std::string::npos);
    EXPECT_EQ(commandOutput("find '" + dir.file("system") + "' -type f -path '*TEMP*' 2>/dev/null"), "");

    // open unpacks into --to; the deck bytes must match the source exactly, so renaming changes
    // only entry names, never contents.
    const ToolRun opened = run({"open", out, "--to", dir.file("look")});
    ASSERT_EQ(opened.exitCode, 0) << opened.err;
    EXPECT_EQ(dir.read("look/TourQ3.JPG"), "pasted picture of 3");
    EXPECT_EQ(dir.read("look/Tour.KDS"), dir.read("decks/Spanish.KDS"));
    // Nothing there is replaced.
    EXPECT_EQ(run({"open", out, "--to", dir.file("look")}).exitCode, 1);
}

// A deck packed with its own password cannot be checked without --password: check prints the
// program's password dialog answered with Cancel and exits 1, and a wrong password gives the load
// error.
TEST_F(PackageTool, AnotherPasswordIsAskedForAndGivenWithPassword) {
    const std::string out = dir.file("Secret.KDZ");
    ASSERT_EQ(run({"pack", dir.file("decks/Spanish.KDS"), out, "--password", "s3cret"}).exitCode, 0);
    const ToolRun refused = run({"check", out});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("File Password: Please Enter The Password For This File [Cancel]"), std::string::npos)
        << refused.err;
    const ToolRun wrong = run({"check", out, "--password", "guess"});
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_NE(wrong.err.find("Cannot Load File: The File " + out +
                             " Cannot Be Loaded. The Password Entered Is Not Correct."),
              std::string::npos)
        << wrong.err;
    EXPECT_EQ(wrong.err.find("guess"), std::string::npos);  // a password is never printed
    const ToolRun right = run({"check", out, "--password", "s3cret"});
    EXPECT_EQ(right.exitCode, 0) << right.err;
    // The right password reads all three pairs, and afterwards the system folder holds no files at
    // all.
    EXPECT_EQ(right.out, "3 pairs, 0 with errors\n");
    // Nothing unpacked is left behind.
    EXPECT_EQ(commandOutput("find '" + dir.file("system") + "' -type f 2>/dev/null"), "");
}

// Exit code 2 marks a bad command line and 1 a command that failed on its files.
TEST_F(PackageTool, RefusesWhatItCannotDo) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
    };
    const std::string deck = dir.file("decks/Spanish.KDS");
    // In order: pack with no output, pack to a .zip name, pack of a missing deck, open without
    // --to, dump with --records (an option it does not take), and open of a plain deck.
    for (const Case& c : std::vector<Case>{
             {{"pack", deck}, 2},
             {{"pack", deck, dir.file("x.zip")}, 1},
             {{"pack", dir.file("decks/none.KDS"), dir.file("x.KDZ")}, 1},
             {{"open", dir.file("x.KDZ")}, 2},
             {{"dump", deck, "--records"}, 2},
             {{"open", deck, "--to", dir.file("o")}, 1},  // not an archive
         }) {
        // The trace names the command and its last argument, so a failing row can be told apart.
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        EXPECT_EQ(run(c.args).exitCode, c.exitCode);
    }
}
