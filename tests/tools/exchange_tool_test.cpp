// kardomat-deck import and export, run as a user runs them.
#include "util/file_names.h"
#include "util/folders.h"

#include "support/temp_dir.h"
#include "support/tool_run.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary folder, and SetUp creates its system subfolder and points
// KARDOMAT_SYSTEM_DIR at it with a trailing slash, so the tool reads and writes settings there.
// TearDown removes the variable so it does not carry over into tests that set it differently.
struct ExchangeTool : ::testing::Test {
    TempDir dir;
    void SetUp() override {
        forceFolders(dir.file("system"));
        ::setenv("KARDOMAT_SYSTEM_DIR", (dir.file("system") + "/").c_str(), 1);
    }
    void TearDown() override { ::unsetenv("KARDOMAT_SYSTEM_DIR"); }
};

}  // namespace

TEST_F(ExchangeTool, ImportExportImportKeepsTheDeckAndSaysWhatItDid) {
    dir.write("words.csv",
              "question,answer,category\n"
              "\"100% <sure> ^\",\"two\nlines\",Signs\n"
              "only one column\n"
              "q2,a2,\n");
    // The relative names words.csv and WORDS.KDS are meant to resolve inside dir, which is passed
    // as the last argument.
    const ToolRun imported = runTool(dir, {"import", "words.csv", "WORDS.KDS", "--category", "Misc"}, "", dir.path());
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(imported.out,
              "Imported 3 pairs (0 pictures, 0 sounds) into WORDS.KDS; 1 note skipped.\n"
              "Skipped: Line 4 has only one column; a card needs a question and an answer.\n");
    // "question,answer,category" is a data row to this reader: no header line.
    EXPECT_EQ(dir.read("WORDS.KDS"),
              "[Kardomat]\r\nIntroAudio=\r\n"
              "Q1=<NAM>category%question\r\nA1=answer\r\n"
              "Q2=<NAM>Signs%100%% <<sure> ^^\r\nA2=two^lines\r\n"
              "Q3=<NAM>Misc%q2\r\nA3=a2\r\n");

    // Export is given no --format, but the re-import names tsv explicitly. The round trip must
    // reproduce WORDS.KDS byte for byte, including the escaped '%%', '<<', '^^' and the '^' that
    // stands for the line break.
    const ToolRun exported = runTool(dir, {"export", "WORDS.KDS", "words.tsv"}, "", dir.path());
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_EQ(exported.out, "Exported 3 pairs to words.tsv.\n");
    const ToolRun again = runTool(dir, {"import", "words.tsv", "AGAIN.KDS", "--format", "tsv"}, "", dir.path());
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(dir.read("AGAIN.KDS"), dir.read("WORDS.KDS"));

    // The same through a vocabulary file.
    ASSERT_EQ(runTool(dir, {"export", "WORDS.KDS", "words.xml", "--format", "kvtml"}, "", dir.path()).exitCode, 0);
    // No --format is given for the KVTML file. The summary uses the plural "notes" for a count of
    // zero, and the deck must again equal the CSV-made one.
    const ToolRun fromKvtml = runTool(dir, {"import", "words.xml", "KVTML.KDS"}, "", dir.path());
    ASSERT_EQ(fromKvtml.exitCode, 0) << fromKvtml.err;
    EXPECT_EQ(fromKvtml.out, "Imported 3 pairs (0 pictures, 0 sounds) into KVTML.KDS; 0 notes skipped.\n");
    EXPECT_EQ(dir.read("KVTML.KDS"), dir.read("WORDS.KDS"));
}

// One line with no tab followed by 5003 good rows. The summary counts 1 skipped note and 5003 -
// 5000 = 3 cards left out. The cut-off is numbered by card (5001, meaning q5001), not by file
// line, which would be 5002.
TEST_F(ExchangeTool, TheSummaryCountsTheCardsPastWhatADeckHolds) {
    std::string text = "lonely\n";
    for (int i = 1; i <= 5003; ++i) text += "q" + std::to_string(i) + "\ta\n";
    dir.write("big.tsv", text);
    const ToolRun run = runTool(dir, {"import", "big.tsv", "BIG.KDS"}, "", dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "Imported 5000 pairs (0 pictures, 0 sounds) into BIG.KDS; 1 note skipped, and the 3 cards after the 5000th "
              "left out.\n"
              "Skipped: Line 1 has only one column; a card needs a question and an answer.\n"
              "Skipped: The cards from card 5001 on were not imported: a deck holds at most 5000 pairs.\n");
}

// Import and export must both exit 1 without --force and leave the existing target byte for byte
// as it was.
TEST_F(ExchangeTool, NothingIsReplacedWithoutForce) {
    dir.write("cards.tsv", "new\tpair\n");
    dir.write("OLD.KDS", "[Kardomat]\r\nQ1=old\r\nA1=old\r\n");
    dir.write("out.csv", "kept");
    const ToolRun refused = runTool(dir, {"import", "cards.tsv", "OLD.KDS"}, "", dir.path());
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "kardomat-deck: OLD.KDS already exists; give --force to replace it\n");
    EXPECT_EQ(dir.read("OLD.KDS"), "[Kardomat]\r\nQ1=old\r\nA1=old\r\n");
    const ToolRun refusedExport = runTool(dir, {"export", "OLD.KDS", "out.csv"}, "", dir.path());
    EXPECT_EQ(refusedExport.exitCode, 1);
    EXPECT_EQ(dir.read("out.csv"), "kept");

    // The deck's own files are never export targets, --force or not.
    for (const char* own : {"OLD.KDS", "old.kdd", "OLDA12.WAV"}) {
        // Even with --force, export refuses the deck itself, its data file named in lower case,
        // and a .WAV name built on the deck's stem. The message names the file the tool would not
        // write over.
        const ToolRun onItself = runTool(dir, {"export", "OLD.KDS", own, "--force"}, "", dir.path());
        EXPECT_EQ(onItself.exitCode, 1);
        EXPECT_EQ(onItself.err, "kardomat-deck: The file " + std::string(own) +
                                    " belongs to the deck OLD.KDS; the cards were not written over it.\n");
    }
    EXPECT_EQ(dir.read("OLD.KDS"), "[Kardomat]\r\nQ1=old\r\nA1=old\r\n");

    // With --force the deck is rewritten in the tool's own form, which adds the IntroAudio= line
    // the old file lacked.
    ASSERT_EQ(runTool(dir, {"import", "cards.tsv", "OLD.KDS", "--force"}, "", dir.path()).exitCode, 0);
    EXPECT_EQ(dir.read("OLD.KDS"), "[Kardomat]\r\nIntroAudio=\r\nQ1=new\r\nA1=pair\r\n");
    ASSERT_EQ(runTool(dir, {"export", "OLD.KDS", "out.csv", "--force"}, "", dir.path()).exitCode, 0);
    // CSV export starts with two '#' header lines naming the separator and html:false, then one
    // row per pair.
    EXPECT_EQ(dir.read("out.csv"), "#separator:comma\n#html:false\nnew,pair\n");
}

// Usage mistakes exit with 2, while files that are missing, misnamed or yield no pair exit with 1.
TEST_F(ExchangeTool, UsageErrorsAndUnreadableFiles) {
    dir.write("cards.tsv", "q\ta\n");
    dir.write("empty.tsv", "");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string err;
    };
    const Case cases[] = {
        {{"import", "cards.tsv"}, 2, "kardomat-deck: import needs a file and the new deck (FILE OUT.KDS)\n"},
        {{"import", "cards.tsv", "A.KDS", "B.KDS"}, 2, "kardomat-deck: import takes two files\n"},
        {{"import", "cards.tsv", "A.KDS", "--format", "xls"}, 2,
         "kardomat-deck: --format takes tsv, csv, kvtml or apkg, not xls\n"},
        {{"import", "cards.tsv", "A.KDS", "--category"}, 2, "kardomat-deck: --category needs a value\n"},
        {{"export", "A.KDS", "out.tsv", "--category", "x"}, 2, "kardomat-deck: an option that export does not take: --category\n"},
        {{"export", "A.KDS", "out.apkg", "--format", "apkg"}, 2, "kardomat-deck: --format takes tsv, csv or kvtml, not apkg\n"},
        {{"import", "missing.tsv", "A.KDS"}, 1, "kardomat-deck: missing.tsv: no such file\n"},
        {{"import", "cards.tsv", "A.txt"}, 1, "The new deck's name \"A.txt\" does not end in \".kds\".\n"},
        {{"import", "empty.tsv", "A.KDS"}, 1, "No card of empty.tsv could be made a pair, so no deck was made.\n"},
    };
    // Every case runs in the same folder. The check that A.KDS does not exist therefore proves
    // that no failing case, including the one with the wrong suffix and the empty input, left a
    // deck behind.
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        // The trace shows the joined arguments, so a failing case can be identified in the output.
        SCOPED_TRACE(shown);
        const ToolRun run = runTool(dir, c.args, "", dir.path());
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.err, c.err);
        EXPECT_FALSE(fileExists(dir.file("A.KDS")));
    }
}
