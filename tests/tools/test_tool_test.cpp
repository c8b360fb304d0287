// kardomat-deck make-test and results, run as a teacher runs them: a test deck
// built from a small deck and read back by Info-ZIP and by the program's own
// unpacking; result files made by hand, one of them changed after the test.
#include "deck/zip_archive.h"
#include "util/folders.h"
#include "util/profile_file.h"

#include "support/deck_text.h"
#include "support/shell_output.h"
#include "support/temp_dir.h"
#include "support/tool_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

const std::string kPackagePassword = "%tkB39Q&";

// A result file as the taker's program writes it: its text in an archive.
struct Taker {
    std::string name;
    // Per question: the status digit, then the given answer.
    std::vector<std::pair<char, std::string>> answers;
};

class TestTool : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(forceFolders(dir.file("decks")), "");
        ASSERT_EQ(forceFolders(dir.file("results")), "");
        ::setenv("KARDOMAT_SYSTEM_DIR", dir.file("system").c_str(), 1);
        dir.write("decks/Quiz.KDS", DeckText()
                                        .head()
                                        .pair("<MC1>Paris<MC2>Rome<MC3>Berlin%Capital of Italy?", "<FIB>2")
                                        .pair("<FIB>%Capital of France?", "<MC1>Paris")
                                        .pair("<MC1>TrueFalse Pair%Berlin is in Germany", "<FIB>A")
                                        .pair("Capital of Spain?", "Madrid")
                                        .str());
        dir.write("decks/Quiz.INT", "Welcome to the quiz");
        dir.write("decks/Quiz.KDD", "[Kardomat]\r\nQFontName=Courier New\r\nNoPriority=  5\r\n");
    }
    void TearDown() override { ::unsetenv("KARDOMAT_SYSTEM_DIR"); }
    ToolRun run(const std::vector<std::string>& args) { return runTool(dir, args); }

    void writeResult(const std::string& file, const Taker& taker) {
        std::string text = "[Fonts]\r\nQFontName=Courier New\r\nAFontName=Arial\r\n[TestInfo]\r\nStudentName=" +
                           taker.name + "\r\nTestName=Final Exam\r\nTestDate=05/03/2024\r\n";
        for (std::size_t i = 0; i < taker.answers.size(); ++i)
            text += "R" + std::to_string(i + 1) + "=" + taker.answers[i].first + "question\r\n" +
                    taker.answers[i].second + "=%=%expected\r\n";
        ASSERT_TRUE(writeZip(dir.file("results/" + file), {{"RESULT.KDR", text}}, kPackagePassword));
    }
    // Two takers: an honest file, and one whose first mark was changed from 0 to 1.
    void writeResults() {
        const std::string test = dir.file("Exam.KDT");
        ASSERT_EQ(run({"make-test", dir.file("decks/Quiz.KDS"), test, "--name", "Final Exam"}).exitCode, 0);
        writeResult("AAA12024.KDR", {"Curie, Marie", {{'1', "Number 2  Rome  "}, {'1', "Paris"}, {'0', "False"}, {'1', "Madrid"}}});
        writeResult("bbb22024.kdr", {"Bohr, \"Niels\"", {{'1', "Number 1  Paris  "}, {'2', ""}, {'1', "True"}, {'2', ""}}});
        dir.write("results/notes.txt", "not a result");
    }

    TempDir dir;
};

}  // namespace

TEST_F(TestTool, MakesATestDeckThatInfoZipAndTheProgramRead) {
    const std::string test = dir.file("Exam.KDT");
    const ToolRun made = run({"make-test", dir.file("decks/Quiz.KDS"), test, "--name", "Final Exam", "--message",
                              "Read carefully.\nGood luck ^_^", "--result-folder", "/srv/results", "--time-limit",
                              "30", "--one-pass", "--glossary-set", "2"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    EXPECT_EQ(made.out, test + ": test of 4 pairs, 3 files packed\n");
    EXPECT_EQ(made.err, "");
    if (haveUnzip()) {
        EXPECT_EQ(commandOutput("unzip -Z1 '" + test + "'"), "Exam.KDS\nEXAM.CFG\nExam.INT\n");
        EXPECT_EQ(std::system(("unzip -tq -P '" + kPackagePassword + "' '" + test + "' > /dev/null 2>&1").c_str()), 0);
        EXPECT_EQ(commandOutput("unzip -p -P '" + kPackagePassword + "' '" + test + "' Exam.KDS"), dir.read("decks/Quiz.KDS"));
    }

    // The program's own unpacking, and its own reading of the deck and the options.
    const ToolRun opened = run({"open", test, "--to", dir.file("look")});
    ASSERT_EQ(opened.exitCode, 0) << opened.err;
    EXPECT_EQ(dir.read("look/Exam.INT"), "Welcome to the quiz");
    const ToolRun checked = run({"check", dir.file("look/Exam.KDS")});
    EXPECT_EQ(checked.out, "4 pairs, 0 with errors\n");
    const ProfileFile options(dir.file("look/EXAM.CFG"));
    struct Key {
        const char *section, *key, *value;
    };
    for (const Key& k : std::vector<Key>{
             {"Test Options", "TestName", "Final Exam"},
             {"Test Options", "Message", "Read carefully.^Good luck #$%#$%_#$%#$%"},
             {"Test Options", "ResultDirectory", "/srv/results"},
             {"Test Options", "TimeLimitEnabled", "1"},
             {"Test Options", "TimeLimit", "30"},
             {"Test Options", "OnePassTest", "1"},
             {"Kardomat", "QFontName", "Courier New"},
             {"Kardomat", "ShowGlossary", "1"},
             {"Kardomat", "UseGlossarySet", "2"},
         }) {
        SCOPED_TRACE(k.key);
        EXPECT_EQ(options.readString(k.section, k.key, "(missing)", 1000), k.value);
    }
    EXPECT_FALSE(options.hasKey("Kardomat", "NoPriority"));  // a study setting is no display setting

    // An existing test deck is replaced only when asked to.
    const ToolRun again = run({"make-test", dir.file("decks/Quiz.KDS"), test, "--name", "Other"});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_NE(again.err.find("exists already"), std::string::npos) << again.err;
    ASSERT_EQ(run({"make-test", dir.file("decks/Quiz.KDS"), test, "--name", "Other", "--force"}).exitCode, 0);
    ASSERT_EQ(run({"open", test, "--to", dir.file("look2")}).exitCode, 0);
    EXPECT_EQ(ProfileFile(dir.file("look2/EXAM.CFG")).readString("Test Options", "TestName", "", 100), "Other");
}

TEST_F(TestTool, AnotherPasswordLocksTheTestAndItsResults) {
    const std::string test = dir.file("Exam.KDT");
    ASSERT_EQ(run({"make-test", dir.file("decks/Quiz.KDS"), test, "--name", "Final Exam", "--password", "s3cret"}).exitCode, 0);
    if (haveUnzip()) {
        EXPECT_NE(std::system(("unzip -tq -P '" + kPackagePassword + "' '" + test + "' > /dev/null 2>&1").c_str()), 0);
        EXPECT_EQ(std::system(("unzip -tq -P s3cret '" + test + "' > /dev/null 2>&1").c_str()), 0);
    }
    EXPECT_EQ(run({"open", test, "--to", dir.file("look"), "--password", "s3cret"}).exitCode, 0);
    writeResult("AAA12024.KDR", {"Curie, Marie", {{'1', "Number 2  Rome  "}}});
    const ToolRun refused = run({"results", dir.file("results"), "--test", test});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("the password does not open it"), std::string::npos) << refused.err;
    const ToolRun wrong = run({"results", dir.file("results"), "--password", "s3cret"});
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_NE(wrong.err.find("AAA12024.KDR: the password does not open it"), std::string::npos) << wrong.err;
}

TEST_F(TestTool, RefusesWhatItCannotMake) {
    const std::string deck = dir.file("decks/Quiz.KDS");
    const std::string out = dir.file("Exam.KDT");
    dir.write("decks/Empty.KDS", DeckText().head().str());
    struct Case {
        std::vector<std::string> args;
        int exitCode;
    };
    for (const Case& c : std::vector<Case>{
             {{deck, out}, 2},                                        // no name
             {{deck, out, "--name", ""}, 2},
             {{deck, out, "--name", "Two\nlines"}, 2},
             {{deck, "--name", "Quiz"}, 2},                           // no OUT
             {{deck, out, "--name", "Quiz", "--time-limit", "0"}, 2},
             {{deck, out, "--name", "Quiz", "--time-limit", "-5"}, 2},
             {{deck, out, "--name", "Quiz", "--time-limit", "1.5"}, 2},
             {{deck, out, "--name", "Quiz", "--time-limit", "+5"}, 2},
             {{deck, out, "--name", "Quiz", "--time-limit", "10000"}, 2},
             {{deck, out, "--name", "Quiz", "--glossary-set", "0"}, 2},
             {{deck, out, "--name", "Quiz", "--glossary-set", "10"}, 2},
             {{deck, out, "--name", "Quiz", "--password", ""}, 2},
             {{deck, out, "--name", "Quiz", "--message", std::string(1001, 'm')}, 2},
             {{deck, out, "--name", "Quiz", "--message", std::string(200, '^')}, 2},  // six bytes each
             {{deck, out, "--name", "Quiz", "--records"}, 2},
             {{dir.file("decks/Empty.KDS"), out, "--name", "Quiz"}, 1},
             {{dir.file("decks/None.KDS"), out, "--name", "Quiz"}, 1},
             {{deck, dir.file("Exam.KDZ"), "--name", "Quiz"}, 1},
             {{dir.file("decks/Quiz.KDD"), out, "--name", "Quiz"}, 1},
         }) {
        std::vector<std::string> args{"make-test"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.args.back());
        const ToolRun r = run(args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_NE(r.err, "");
        EXPECT_FALSE(fileExists(out));
    }
    // The largest time limit and message are taken.
    EXPECT_EQ(run({"make-test", deck, out, "--name", "Quiz", "--time-limit", "9999", "--message",
                   std::string(1000, 'm')}).exitCode, 0);
}

TEST_F(TestTool, ListsTheTakersOfAFolder) {
    writeResults();
    const ToolRun listed = run({"results", dir.file("results")});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(listed.out,
              "Name           ID        Date        Score  Answered  Answers\n"
              "Curie, Marie   AAA12024  05/03/2024  3/4    4         ++-+\n"
              "Bohr, \"Niels\"  bbb22024  05/03/2024  2/4    2         +.+.\n");
    EXPECT_EQ(listed.err, "");

    // Files named one by one, in the order given.
    const ToolRun csv = run({"results", dir.file("results/bbb22024.kdr"), dir.file("results/AAA12024.KDR"), "--csv"});
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    EXPECT_EQ(csv.out,
              "name,id,date,correct,questions,answered,answers\n"
              "\"Bohr, \"\"Niels\"\"\",bbb22024,05/03/2024,2,4,2,+.+.\n"
              "\"Curie, Marie\",AAA12024,05/03/2024,3,4,4,++-+\n");
}

TEST_F(TestTool, JudgesAgainstTheTestDeckAndFindsAChangedMark) {
    writeResults();
    const std::string test = dir.file("Exam.KDT");
    const ToolRun judged = run({"results", dir.file("results"), "--test", test});
    ASSERT_EQ(judged.exitCode, 0) << judged.err;
    // The changed mark of question 1 is read from its answer; the standard
    // pair (question 4) keeps the taker's own judging.
    EXPECT_EQ(judged.out,
              "Name           ID        Date        Score  Answered  Answers  Edited\n"
              "Curie, Marie   AAA12024  05/03/2024  3/4    4         ++-+     no\n"
              "Bohr, \"Niels\"  bbb22024  05/03/2024  1/4    2         -.+.     yes\n");
    EXPECT_EQ(judged.err, "kardomat-deck: " + dir.file("results/bbb22024.kdr") +
                              ": the marks of question 1 disagree with the answers given: the file was changed "
                              "after the test\n");

    const ToolRun csv = run({"results", dir.file("results"), "--test", test, "--csv"});
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    EXPECT_EQ(csv.out,
              "name,id,date,correct,questions,answered,answers,edited\n"
              "\"Curie, Marie\",AAA12024,05/03/2024,3,4,4,++-+,no\n"
              "\"Bohr, \"\"Niels\"\"\",bbb22024,05/03/2024,1,4,2,-.+.,yes\n");
}

TEST_F(TestTool, ResultsThatCannotBeReadAreSaidAndTheOthersListed) {
    writeResults();
    dir.write("results/CCC32024.KDR", "not an archive");
    ASSERT_TRUE(writeZip(dir.file("results/DDD42024.KDR"), {{"RESULT.KDR", "no result text"}}, kPackagePassword));
    const ToolRun r = run({"results", dir.file("results"), dir.file("missing.KDR")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("AAA12024"), std::string::npos);
    EXPECT_NE(r.out.find("bbb22024"), std::string::npos);
    for (const char* said : {"CCC32024.KDR: it cannot be read", "DDD42024.KDR: it is no result file",
                             "missing.KDR: it cannot be read"})
        EXPECT_NE(r.err.find(said), std::string::npos) << said << "\n" << r.err;

    // A result of another deck is listed as the file has it.
    ASSERT_EQ(run({"make-test", dir.file("decks/Quiz.KDS"), dir.file("Other.KDT"), "--name", "Final Exam"}).exitCode, 0);
    writeResult("EEE52024.KDR", {"Short, Test", {{'1', "Paris"}}});
    const ToolRun other = run({"results", dir.file("results/EEE52024.KDR"), "--test", dir.file("Other.KDT"), "--csv"});
    EXPECT_EQ(other.exitCode, 0) << other.err;
    EXPECT_EQ(other.out, "name,id,date,correct,questions,answered,answers,edited\n\"Short, Test\",EEE52024,05/03/2024,1,1,1,+,\n");
    EXPECT_NE(other.err.find("1 questions, the test 4: not judged again"), std::string::npos) << other.err;

    EXPECT_EQ(run({"results"}).exitCode, 2);
    EXPECT_EQ(run({"results", dir.file("results"), "--frobnicate"}).exitCode, 2);
    EXPECT_EQ(run({"results", dir.file("results"), "--test", dir.file("decks/Quiz.KDS")}).exitCode, 1);
}
