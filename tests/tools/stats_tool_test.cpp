// kardomat-deck stats, run as a user runs it.
#include "deck/study_record.h"
#include "session/progress_history.h"
#include "session/recent_files.h"
#include "util/atomic_file.h"
#include "util/file_names.h"
#include "util/folders.h"

#include "support/record_marks.h"
#include "support/temp_dir.h"
#include "support/tool_run.h"

#include <gtest/gtest.h>

#include <ctime>
#include <dirent.h>
#include <map>

namespace {

// Joins the KARDOMAT_FIXTURES folder and the name; value() is taken without a check, so the
// fixture file has to be readable.
std::string fixture(const std::string& name) {
    return readWholeFile(std::string(KARDOMAT_FIXTURES) + "/" + name).value();
}

// Today as the tool sees it, YYYYMMDD.
int today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so both are corrected before packing year, month
    // and day into one YYYYMMDD integer.
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

// Record lines for the five pairs of capitals.KDS, last reviewed long ago.
std::string recordLines(std::initializer_list<RecordMarks> marks) {
    // Each mark set becomes one record line, numbered from 1. The review date is set before
    // applyMarks, so the marks can change it; the edit date and time are set after, so they always
    // keep these fixed values.
    std::string lines;
    int n = 0;
    for (const RecordMarks& m : marks) {
        PairStudyRecord r;
        r.lastReviewDate = 20200101;
        r.lastReviewTime = 120000;
        applyMarks(r, m);
        r.editDate = 20200101;
        r.editTime = 120000;
        // The pre-increment makes the first pair's ID 10000001 and its line number 1, the second
        // 10000002 and 2, and so on.
        r.pairId = 10000000 + ++n;
        lines += formatRecordLine(n, r) + "\r\n";
    }
    return lines;
}

// Written into each records file so that its last day of use is the tool's today.
std::string lastDayUsed() { return "LastDayUsed=" + std::to_string(today()) + "\r\n"; }

// Every file of a folder with its bytes.
std::map<std::string, std::string> filesIn(const TempDir& dir, const std::string& folder) {
    // Skipping names that start with '.' drops . and .. along with hidden files. A folder that
    // cannot be opened gives an empty map, so two snapshots of a missing folder compare equal.
    std::map<std::string, std::string> files;
    if (DIR* d = ::opendir(dir.file(folder).c_str())) {
        while (const dirent* e = ::readdir(d))
            if (e->d_name[0] != '.') files[e->d_name] = dir.read(folder + "/" + e->d_name);
        ::closedir(d);
    }
    return files;
}

bool hasLine(const std::string& out, const std::string& line) {
    // The "\n" prefix lets the first line match, and the trailing "\n" makes a match cover a whole
    // line. A last line with no newline after it therefore never matches.
    return ("\n" + out).find("\n" + line + "\n") != std::string::npos;
}

// A deck with known records in "decks/", its history in "system/".
struct StatsTool : ::testing::Test {
    // Each test gets its own temporary folder; deck holds the path of the fixture deck, and
    // folders is handed to recordProgressDay.
    TempDir dir;
    std::string deck;
    // Both fields start empty; SetUp then fills systemDir with the temporary system folder, ending
    // in a slash.
    Folders folders{"", ""};

    void SetUp() override {
        forceFolders(dir.file("decks"));
        forceFolders(dir.file("system"));
        folders.systemDir = dir.file("system") + "/";
        ::setenv("KARDOMAT_SYSTEM_DIR", folders.systemDir.c_str(), 1);
        // write returns the written file's path, which the tests pass to the tool and use for the
        // student records name.
        deck = dir.write("decks/CAPITALS.KDS", fixture("capitals.KDS"));
        // NoPriority is 1, and five record lines are given, one for each pair of capitals.KDS; the
        // expected figures for pairs, categories and totals all come from these marks.
        dir.write("decks/CAPITALS.KDD", "[Kardomat]\r\nNoPriority=  1\r\n" + lastDayUsed() +
                                            recordLines({{1, 2, 1, 2, 1, 8, 3},
                                                         {0, 1, 3, 0, 0, 1, 4},
                                                         {2, 3, 0, 0, 0, 0, 0},
                                                         {0, 1, 0, 0, 0, 0, 0},
                                                         {0, 2, 0, 0, 0, 0, 3}}));
    }
    void TearDown() override { ::unsetenv("KARDOMAT_SYSTEM_DIR"); }
};

}  // namespace

// A history day is recorded before the run so stats has one history row to print. The folder
// snapshot taken before the run proves stats writes nothing beside the deck.
TEST_F(StatsTool, PrintsTheDialogsFiguresTheAdvancedOnesAndTheHistory) {
    ProgressDay day;
    day.date = 20261201;
    day.correct = 3;
    day.incorrect = 1;
    day.learningCategories = {3, 1, 1};
    day.boxes = {2, 2, 1, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(recordProgressDay(folders, {deck, ""}, day));
    const auto before = filesIn(dir, "decks");

    const ToolRun run = runTool(dir, {"stats", deck});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // rfind(prefix, 0) == 0 is a starts-with test: the output must open with the caption and the
    // upper-cased, shortened deck path.
    EXPECT_EQ(run.out.rfind("File Statistics For:\n" + upperFileName(shortenedDeckPath(deck)) + "\n", 0), 0u)
        << run.out;
    // Each expected line must appear whole. The category and history rows are tab-separated, and
    // the history row repeats the recorded day's fields in order: date, correct, incorrect, the
    // three learning categories, then the nine boxes.
    for (const char* line : {
             "Deck Information", "  Number Of Pairs: 5", "  Number Of Categories: 2",
             "  Number Of Disabled Pairs: 1", "  Number Of Priority Pairs: 2", "History Mode Status",
             "  Unlearned: 3", "  Short Term Learned: 1", "  Long Term Learned: 1", "  Correct Today: 2",
             "  Incorrect Today: 1", "  Correct Since Last Cleared: 9", "  Incorrect Since Last Cleared: 10",
             "  Due Now: 4", "  Percent Correct Today: 67 %", "  Percent Correct Since Last Cleared: 47 %",
             "  Europe\t3\t2\t1\t0\t9\t7", "  Asia\t1\t0\t0\t1\t0\t0", "  (No Category)\t1\t1\t0\t0\t0\t3",
             "  pair 2: 4 incorrect, 1 correct, category Europe: Which city is the capital of Italy?",
             "  pair 5: 3 incorrect, 0 correct: Café au lait is French for \"coffee with milk\".",
             "  pair 1: 3 incorrect, 8 correct, category Europe: What is the capital of France?",
             "  20261201\t3\t1\t3\t1\t1\t2 2 1 0 0 0 0 0 0"})
        EXPECT_TRUE(hasLine(run.out, line)) << line << "\n" << run.out;
    // In history mode the Leitner section is absent.
    EXPECT_EQ(run.out.find("Leitner Box Status"), std::string::npos);

    const ToolRun json = runTool(dir, {"stats", deck, "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    // The first newline must be the last character, so the JSON is one line ending in exactly one
    // newline.
    ASSERT_EQ(json.out.find('\n'), json.out.size() - 1);  // one object on one line
    for (const char* part : {
             "\"caption\":\"File Statistics For:\"",
             "{\"label\":\"Number Of Priority Pairs\",\"text\":\"2\"}",
             "\"figures\":{\"pairs\":5,\"categories\":2,\"disabled\":1,\"priority\":2,\"learningCategories\":[3,1,1],"
             "\"boxes\":[2,2,1,0,0,0,0,0,0],\"correctToday\":2,\"incorrectToday\":1,\"correctTotal\":9,"
             "\"incorrectTotal\":10}",
             "\"dueNow\":4,\"percentCorrectToday\":\"67 %\",\"percentCorrectTotal\":\"47 %\"",
             "\"mostMissed\":[{\"pair\":2,\"category\":\"Europe\",\"question\":\"Which city is the capital of Italy?\"",
             "\"history\":[{\"date\":20261201,\"correct\":3,\"incorrect\":1,\"learningCategories\":[3,1,1],"
             "\"boxes\":[2,2,1,0,0,0,0,0,0]}]"})
        EXPECT_NE(json.out.find(part), std::string::npos) << part << "\n" << json.out;
    // Nothing of the deck changed, and nothing was added beside it.
    EXPECT_EQ(filesIn(dir, "decks"), before);

    // In the Leitner mode the boxes show up to LeitnerBoxes.
    dir.write("decks/CAPITALS.KDD", "[Kardomat]\r\nNoPriority=  5\r\nLeitnerBoxes=  4\r\n" + lastDayUsed() +
                                        recordLines({{0, 4, 0, 0, 0, 0, 0}}));
    // The snapshot is taken after rewriting the records, so only the stats run itself is compared.
    const auto leitnerFiles = filesIn(dir, "decks");
    const ToolRun leitner = runTool(dir, {"stats", deck});
    ASSERT_EQ(leitner.exitCode, 0) << leitner.err;
    // LeitnerBoxes=4 switches the report to boxes: four pairs without records are counted in box 1
    // and the one record in box 4. No fifth box is printed, and the history section disappears.
    EXPECT_TRUE(hasLine(leitner.out, "Leitner Box Status"));
    EXPECT_TRUE(hasLine(leitner.out, "  Box 1 - 4")) << leitner.out;
    EXPECT_TRUE(hasLine(leitner.out, "  Box 4 - 1"));
    EXPECT_EQ(leitner.out.find("Box 5"), std::string::npos);
    EXPECT_EQ(leitner.out.find("History Mode Status"), std::string::npos);

    EXPECT_EQ(filesIn(dir, "decks"), leitnerFiles);
}

// The student's records file is the deck's name followed by the upper-cased ID. The tool gets ab12
// in lower case, and the caption shows AB12.
TEST_F(StatsTool, ReadsAStudentsOwnRecords) {
    dir.write("decks/CAPITALSAB12.KDD", "[Kardomat]\r\n" + lastDayUsed() +
                                            recordLines({{0, 1, 0, 7, 0, 7, 0}, {0, 1, 0, 0, 0, 0, 0}}));
    // The snapshot proves that the missing pairs filled in for the student are never written back.
    const auto before = filesIn(dir, "decks");
    const ToolRun run = runTool(dir, {"stats", deck, "--student", "ab12"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.rfind("File Statistics For Student ID AB12 For:\n", 0), 0u) << run.out;
    EXPECT_TRUE(hasLine(run.out, "  Correct Today: 7")) << run.out;
    EXPECT_TRUE(hasLine(run.out, "  Number Of Priority Pairs: 0"));  // the shared records are not read
    // The student's file had lines for two pairs only; the others were made in the copy.
    EXPECT_EQ(filesIn(dir, "decks"), before);
}

// Each bad command line must exit with its code, name its message on stderr and print nothing on
// stdout. Usage errors exit 2, and a missing deck exits 1.
TEST_F(StatsTool, RefusesWhatItCannotDo) {
    const auto before = filesIn(dir, "decks");
    const struct {
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    } cases[] = {
        {{"stats"}, 2, "stats needs a deck"},
        {{"stats", deck, deck}, 2, "one deck at a time"},
        {{"stats", deck, "--student"}, 2, "--student needs an ID"},
        {{"stats", deck, "--yes"}, 2, "an option that stats does not take: --yes"},
        {{"stats", deck, "--student", "abc"}, 2, "a student ID has exactly four characters"},
        {{"stats", deck, "--student", "zz99"}, 2, "has no records file for the student ID ZZ99"},
        {{"stats", dir.file("decks/MISSING.KDS")}, 1, "no such file"},
    };
    for (const auto& c : cases) {
        const ToolRun run = runTool(dir, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
    // No refused run may have created or changed a file in the decks folder.
    EXPECT_EQ(filesIn(dir, "decks"), before);
    const ToolRun help = runTool(dir, {"--help"});
    // --help must list the stats usage line with both options.
    EXPECT_NE(help.out.find("  stats DECK [--json] [--student ID]\n"), std::string::npos);
}
