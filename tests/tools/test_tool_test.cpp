// kardomat-deck make-test, study and results, run as a teacher and a test
// taker run them: a test deck built from a small deck and read back by
// Info-ZIP and by the program's own unpacking; result files made by hand, one
// of them changed after the test; tests taken in the terminal, their result
// files read back by the results command and by Info-ZIP.
#include "deck/zip_archive.h"
#include "tools/study_command.h"
#include "util/folders.h"
#include "util/profile_file.h"

#include "support/deck_text.h"
#include "support/manual_monotonic_clock.h"
#include "support/shell_output.h"
#include "support/temp_dir.h"
#include "support/tool_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace {

using namespace std::chrono_literals;

// The password test decks and result files are packed with unless --password is given; Info-ZIP
// checks and writeResult both use it.
const std::string kPackagePassword = "%tkB39Q&";

// A result file as the taker's program writes it: its text in an archive.
struct Taker {
    // The name is written as StudentName.
    std::string name;
    // Per question: the status digit, then the given answer.
    std::vector<std::pair<char, std::string>> answers;
};

// Quiz has four pairs: a multiple-choice pair with three choices, two more with tags, and a
// standard pair. Its records file holds a display setting (QFontName) that make-test copies and a
// study setting (NoPriority) that it leaves out.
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

    // Builds the result text: a font section, a TestInfo section, then two lines per answer. The
    // first is R<n>= followed by the status digit and the question; the second is the given
    // answer, "=%=%" and the expected answer. It is zipped as RESULT.KDR with the package
    // password.
    void writeResult(const std::string& file, const Taker& taker) {
        std::string text = "[Fonts]\r\nQFontName=Courier New\r\nAFontName=Arial\r\n[TestInfo]\r\nStudentName=" +
                           taker.name + "\r\nTestName=Final Exam\r\nTestDate=05/03/2024\r\n";
        for (std::size_t i = 0; i < taker.answers.size(); ++i)
            text += "R" + std::to_string(i + 1) + "=" + taker.answers[i].first + "question\r\n" +
                    taker.answers[i].second + "=%=%expected\r\n";
        // ASSERT inside a void helper only leaves the helper; the calling test carries on.
        ASSERT_TRUE(writeZip(dir.file("results/" + file), {{"RESULT.KDR", text}}, kPackagePassword));
    }
    // Two takers: an honest file, and one whose first mark was changed from 0 to 1.
    void writeResults() {
        // Exam.KDT is made first, so that --test has a deck to judge against. The file names
        // supply the ID column, with case kept, and notes.txt checks that a file without the
        // result extension is passed over.
        const std::string test = dir.file("Exam.KDT");
        ASSERT_EQ(run({"make-test", dir.file("decks/Quiz.KDS"), test, "--name", "Final Exam"}).exitCode, 0);
        // Status digits 1,1,0,1 list as "++-+": 3 of 4 right, all 4 answered.
        writeResult("AAA12024.KDR", {"Curie, Marie", {{'1', "Number 2  Rome  "}, {'1', "Paris"}, {'0', "False"}, {'1', "Madrid"}}});
        // Status 2 means unanswered and shows as '.', so 1,2,1,2 lists as "+.+.": 2 answered. The
        // first answer picks choice 1 where the deck expects 2, so judging against the test turns
        // its mark into '-'.
        writeResult("bbb22024.kdr", {"Bohr, \"Niels\"", {{'1', "Number 1  Paris  "}, {'2', ""}, {'1', "True"}, {'2', ""}}});
        dir.write("results/notes.txt", "not a result");
    }

    TempDir dir;
};

// The lines of a text.
std::vector<std::string> linesOf(const std::string& text) {
    // Splits on '\n'. Text after the last newline becomes a final line, a trailing newline adds no
    // empty line, and empty text gives no lines.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// The test panel's lines in what the study printed, one per pair shown.
std::vector<std::string> panelLines(const std::string& out) {
    // Keeps only status lines, those starting with "Pair " and containing " | Unanswered: ". The
    // question header "Pair 1 of 4 (multiple choice)" has neither part, so it is left out.
    std::vector<std::string> panel;
    for (const std::string& line : linesOf(out))
        if (line.rfind("Pair ", 0) == 0 && line.find(" | Unanswered: ") != std::string::npos) panel.push_back(line);
    return panel;
}

// Today as a result file gives the test date.
std::string isoToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[11];
    // Eleven bytes hold the ten characters of YYYY-MM-DD plus the terminating NUL.
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// Lines a test taker types, each after thinking for a while: reading a line
// moves the clock on by its time, as the taker's typing would.
class TypedLines {
public:
    // A read-only FILE built with fopencookie, with only a read callback. The study command reads
    // from it as if it were a terminal, and each line's delay is added to the clock the moment
    // that line is first handed out.
    TypedLines(ManualMonotonicClock& clock, std::vector<std::pair<std::chrono::milliseconds, std::string>> lines)
        : clock_(clock), lines_(std::move(lines)) {
        stream_ = ::fopencookie(this, "r", cookie_io_functions_t{&TypedLines::read, nullptr, nullptr, nullptr});
    }
    ~TypedLines() {
        if (stream_) std::fclose(stream_);
    }
    std::FILE* stream() const { return stream_; }

private:
    static ssize_t read(void* cookie, char* buffer, std::size_t size) {
        auto& self = *static_cast<TypedLines*>(cookie);
        // A new line is taken only when the previous one has been handed out completely, so the
        // clock moves once per line, before the command sees it. A return of 0 after the last line
        // is end of file.
        if (self.pending_.empty()) {
            if (self.next_ == self.lines_.size()) return 0;
            self.clock_.advance(self.lines_[self.next_].first);
            self.pending_ = self.lines_[self.next_++].second + "\n";
        }
        // A line longer than the buffer is handed out across several reads, and the rest stays in
        // pending_.
        const std::size_t n = std::min(size, self.pending_.size());
        std::memcpy(buffer, self.pending_.data(), n);
        self.pending_.erase(0, n);
        return ssize_t(n);
    }

    ManualMonotonicClock& clock_;
    std::vector<std::pair<std::chrono::milliseconds, std::string>> lines_;
    // Index of the next line in lines_; pending_ holds the part of the current line, newline
    // included, that has not yet been read.
    std::size_t next_ = 0;
    std::string pending_;
    std::FILE* stream_ = nullptr;
};

// What one stream written in memory holds.
class MemoryOutput {
public:
    // open_memstream keeps text_ and size_ up to date only when the stream is flushed or closed,
    // which is why text() flushes first. The destructor closes the stream before freeing its
    // buffer.
    MemoryOutput() : stream_(::open_memstream(&text_, &size_)) {}
    ~MemoryOutput() {
        if (stream_) std::fclose(stream_);
        std::free(text_);
    }
    std::FILE* stream() const { return stream_; }
    std::string text() {
        std::fflush(stream_);
        return std::string(text_, size_);
    }

private:
    char* text_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* stream_;
};

}  // namespace

TEST_F(TestTool, MakesATestDeckThatInfoZipAndTheProgramRead) {
    const std::string test = dir.file("Exam.KDT");
    // A newline in the message, a result folder, a 30-minute limit, one pass and glossary set 2
    // all end up as keys in EXAM.CFG.
    const ToolRun made = run({"make-test", dir.file("decks/Quiz.KDS"), test, "--name", "Final Exam", "--message",
                              "Read carefully.\nGood luck ^_^", "--result-folder", "/srv/results", "--time-limit",
                              "30", "--one-pass", "--glossary-set", "2"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    // The test holds 4 pairs and 3 files (deck, CFG and intro); the records file is not packed.
    EXPECT_EQ(made.out, test + ": test of 4 pairs, 3 files packed\n");
    EXPECT_EQ(made.err, "");
    if (haveUnzip()) {
        EXPECT_EQ(commandOutput("unzip -Z1 '" + test + "'"), "Exam.KDS\nEXAM.CFG\nExam.INT\n");
        EXPECT_EQ(std::system(("unzip -tq -P '" + kPackagePassword + "' '" + test + "' > /dev/null 2>&1").c_str()), 0);
        // The deck inside the test is byte-for-byte the source deck, under the test's name.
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
    // In the stored message the newline becomes '^', and each '^' in the text is written as the
    // six characters #$%#$%. Choosing glossary set 2 writes both ShowGlossary and UseGlossarySet,
    // and the time limit sets TimeLimitEnabled as well.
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
        // The "(missing)" default makes an absent key show up in the failure message rather than
        // as an empty string.
        EXPECT_EQ(options.readString(k.section, k.key, "(missing)", 1000), k.value);
    }
    EXPECT_FALSE(options.hasKey("Kardomat", "NoPriority"));  // a study setting is no display setting

    // An existing test deck is replaced only when asked to.
    const ToolRun again = run({"make-test", dir.file("decks/Quiz.KDS"), test, "--name", "Other"});
    // Without --force an existing test deck is refused with exit 1; with --force it is replaced,
    // and the new name is read back.
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_NE(again.err.find("exists already"), std::string::npos) << again.err;
    ASSERT_EQ(run({"make-test", dir.file("decks/Quiz.KDS"), test, "--name", "Other", "--force"}).exitCode, 0);
    ASSERT_EQ(run({"open", test, "--to", dir.file("look2")}).exitCode, 0);
    EXPECT_EQ(ProfileFile(dir.file("look2/EXAM.CFG")).readString("Test Options", "TestName", "", 100), "Other");
}

// With its own password, the test no longer opens with the package password. results with --test
// and no --password cannot open the test; given s3cret, it fails on AAA12024.KDR instead, because
// that file was zipped with the package password.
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

// Every case must fail with a message and leave no test deck behind. Exit 2 marks a bad option or
// value and 1 a bad input or output file.
TEST_F(TestTool, RefusesWhatItCannotMake) {
    const std::string deck = dir.file("decks/Quiz.KDS");
    const std::string out = dir.file("Exam.KDT");
    dir.write("decks/Empty.KDS", DeckText().head().str());
    struct Case {
        std::vector<std::string> args;
        int exitCode;
    };
    // The bounds shown: the name must be present and a single line; the time limit is a plain
    // whole number from 1 to 9999; the glossary set runs from 1 to 9. The message is at most 1000
    // bytes after encoding, so 200 '^' (6 bytes each, 1200 bytes) fail. Empty, missing or non-deck
    // inputs fail, and so does a .KDZ output.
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
        // The rows leave out the command name, which is prepended here.
        std::vector<std::string> args{"make-test"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.args.back());
        const ToolRun r = run(args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_NE(r.err, "");
        // A refused run must not leave a partial test deck.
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
    // The Name column is padded to the longest name plus two spaces: the second name is 13
    // characters followed by 2 spaces, the first 12 followed by 3, and the header is padded to the
    // same 15.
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
    // Judging the second taker's first answer against the deck gives '-', not the stored '+', so
    // the score drops to 1/4 and Edited is yes. The disagreement is reported on stderr, but the
    // exit code stays 0.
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

// A file that is not an archive, an archive without result text and a missing path are each
// reported on stderr, the readable results are still listed, and the exit code is 1.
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
    // A result with 1 question against a test of 4 is listed as stored, with an empty Edited field
    // and a note on stderr, and the run still exits 0.
    writeResult("EEE52024.KDR", {"Short, Test", {{'1', "Paris"}}});
    const ToolRun other = run({"results", dir.file("results/EEE52024.KDR"), "--test", dir.file("Other.KDT"), "--csv"});
    EXPECT_EQ(other.exitCode, 0) << other.err;
    EXPECT_EQ(other.out, "name,id,date,correct,questions,answered,answers,edited\n\"Short, Test\",EEE52024,05/03/2024,1,1,1,+,\n");
    EXPECT_NE(other.err.find("1 questions, the test 4: not judged again"), std::string::npos) << other.err;

    // No argument and an unknown option exit 2; a plain deck given as --test exits 1.
    EXPECT_EQ(run({"results"}).exitCode, 2);
    EXPECT_EQ(run({"results", dir.file("results"), "--frobnicate"}).exitCode, 2);
    EXPECT_EQ(run({"results", dir.file("results"), "--test", dir.file("decks/Quiz.KDS")}).exitCode, 1);
}

TEST_F(TestTool, ATestTakenInTheTerminalMovesAroundAndStoresItsResults) {
    const std::string test = dir.file("Exam.KDT");
    ASSERT_EQ(run({"make-test", dir.file("decks/Quiz.KDS"), test, "--name", "Final Exam", "--result-folder",
                   dir.file("results")}).exitCode, 0);
    const std::string input =
        "skip\n"             // pair 1, left unanswered
        "Paris\n"            // pair 2, right
        "back\n"             // pair 2 again, with its answer
        "forward\n"
        "false\n"            // pair 3, wrong
        "show\n"             // pair 4, a standard pair: nothing is stored; a new pass starts
        "next-unanswered\n"  // from pair 1 to pair 4
        "next-unanswered\n"  // from pair 4 to pair 1
        "2\n"                // pair 1, right
        "back\n"             // pair 1 again, with its answer
        "done\nno\n"         // not yet done: the pair is shown again
        "done\nyes\n";
    // The input goes to the tool's stdin line by line; the ID is given in lower case.
    const ToolRun taken = runTool(dir, {"study", test, "--first", "Marie", "--last", "Curie", "--id", "mcurie01"}, input);
    ASSERT_EQ(taken.exitCode, 0) << taken.err;
    // Unanswered counts down only when an answer is stored: 4 until Paris is given, 3 after, and 2
    // after false. The multiple-choice answer is shown as "Number 2 / Rome". The repeated last
    // line comes from answering no to the done question.
    EXPECT_EQ(panelLines(taken.out), (std::vector<std::string>{
                                         "Pair 1 Of 4 | Unanswered: 4 | Answer: (none)",
                                         "Pair 2 Of 4 | Unanswered: 4 | Answer: (none)",
                                         "Pair 3 Of 4 | Unanswered: 3 | Answer: (none)",
                                         "Pair 2 Of 4 | Unanswered: 3 | Answer: Paris",
                                         "Pair 3 Of 4 | Unanswered: 3 | Answer: (none)",
                                         "Pair 4 Of 4 | Unanswered: 2 | Answer: (none)",
                                         "Pair 1 Of 4 | Unanswered: 2 | Answer: (none)",
                                         "Pair 4 Of 4 | Unanswered: 2 | Answer: (none)",
                                         "Pair 1 Of 4 | Unanswered: 2 | Answer: (none)",
                                         "Pair 2 Of 4 | Unanswered: 1 | Answer: Paris",
                                         "Pair 1 Of 4 | Unanswered: 1 | Answer: Number 2 / Rome",
                                         "Pair 1 Of 4 | Unanswered: 1 | Answer: Number 2 / Rome",
                                     }))
        << taken.out;
    EXPECT_NE(taken.out.find("\nPair 1 of 4 (multiple choice)\nQ: Capital of Italy?\n  1. Paris\n  2. Rome\n  3. Berlin\n"
                             "Answer with choice numbers, 'all' or 'none'.\n"
                             "Pair 1 Of 4 | Unanswered: 4 | Answer: (none)\n"
                             "Or: show, skip, next-unanswered, back, forward, hint, done\n"),
              std::string::npos)
        << taken.out;
    // The result file goes into the --result-folder given to make-test and is named after the
    // upper-cased ID.
    const std::string resultFile = dir.file("results/MCURIE01.KDR");
    EXPECT_EQ(linesOf(taken.out).back(), "Test closed; results stored in " + resultFile + ".");
    const std::string areYouDone =
        "Kardomat v9.1: Are You Sure You're Done With The Test?  Clicking Yes Will Save Your Results And Close The "
        "Test.  Click No To Continue Reviewing Your Answers.\n[yes/no] ";
    // stderr holds the name dialog with its filled-in answer, then one done question for the no
    // and one for the yes.
    EXPECT_EQ(taken.err, "Please Enter Your Name And Student ID: First Name, Last Name, Student ID [Curie, Marie "
                         "(mcurie01)]\n" + areYouDone + areYouDone);

    // A second taker whose input ends without "done": the question it asks is answered Yes.
    const ToolRun ended = runTool(dir, {"study", test, "--first", "Niels", "--last", "Bohr", "--id", "NB000001"}, "1\n");
    ASSERT_EQ(ended.exitCode, 0) << ended.err;
    EXPECT_EQ(panelLines(ended.out).size(), 2u) << ended.out;
    EXPECT_NE(ended.err.find(areYouDone + "yes (the input has ended)\n"), std::string::npos) << ended.err;

    const ToolRun listed = run({"results", dir.file("results"), "--test", test});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    // The first taker scores 2/4 with 3 answered; "show" on the standard pair stored nothing, so
    // pair 4 stays '.'. The second taker chose 1 where 2 was expected, giving "-...". Results
    // written by the terminal carry an ISO date.
    EXPECT_EQ(listed.out, "Name          ID        Date        Score  Answered  Answers  Edited\n"
                          "Curie, Marie  MCURIE01  " + isoToday() + "  2/4    3         ++-.     no\n"
                          "Bohr, Niels   NB000001  " + isoToday() + "  0/4    1         -...     no\n");
    if (haveUnzip()) {
        // The multiple-choice question is stored with its choices inline, and the given answer
        // keeps its padding while the expected one is trimmed. The unanswered standard pair stores
        // status 2 and empty answers.
        EXPECT_EQ(commandOutput("unzip -p -P '" + kPackagePassword + "' '" + resultFile + "' RESULT.KDR"),
                  "[Fonts]\r\nQFontName=Courier New\r\nAFontName=Arial\r\n[TestInfo]\r\n"
                  "StudentName=Curie, Marie\r\nTestName=Final Exam\r\nTestDate=" + isoToday() + "\r\n"
                  "R1=1Capital of Italy?  1. Paris 2. Rome 3. Berlin\r\nNumber 2  Rome  =%=%Number 2  Rome\r\n"
                  "R2=1Capital of France?\r\nParis=%=%Paris\r\n"
                  "R3=0Berlin is in Germany\r\nFalse=%=%True\r\n"
                  "R4=2Capital of Spain?\r\n=%=%\r\n");
    }
    // Nothing but the result files is written, and nothing unpacked stays behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("results")), {}), 2);
    // Only folders may remain under the system folder; every unpacked file must be gone.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.file("system")))
        EXPECT_FALSE(entry.is_regular_file()) << entry.path();
}

// Missing or misplaced options are refused with exit 2 before the test opens. The test taker
// dialog's own checks print the dialog, the program's message and a Cancel, then exit 1. An
// existing result file is refused without being touched.
TEST_F(TestTool, RefusesATestItCannotGive) {
    const std::string test = dir.file("Exam.KDT");
    const std::string quiz = dir.file("decks/Quiz.KDS");
    ASSERT_EQ(run({"make-test", quiz, test, "--name", "Final Exam", "--result-folder", dir.file("results")}).exitCode, 0);
    dir.write("results/MCURIE01.KDR", "taken before");
    const std::string asked = "Please Enter Your Name And Student ID: First Name, Last Name, Student ID ";
    const std::string closed = asked + "[Cancel]\n";
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string err;
    };
    for (const Case& c : std::vector<Case>{
             {{"study", test}, 2,
              "kardomat-deck: a test deck (.KDT) is taken with --first NAME --last NAME --id ID; missing: --first, "
              "--last, --id\n"},
             {{"study", test, "--first", "Marie", "--id", "MCURIE02"}, 2,
              "kardomat-deck: a test deck (.KDT) is taken with --first NAME --last NAME --id ID; missing: --last\n"},
             {{"study", test, "--first", "Marie", "--last", "Curie", "--id", "MCURIE02", "--student", "MC01"}, 2,
              "kardomat-deck: --student is not for a test deck: the test taker's ID is --id\n"},
             {{"study", quiz, "--first", "Marie", "--last", "Curie", "--id", "MCURIE02"}, 2,
              "kardomat-deck: --first is for taking a test deck (.KDT)\n"},
             {{"study", quiz, "--id", "MCURIE02"}, 2, "kardomat-deck: --id is for taking a test deck (.KDT)\n"},
             {{"touch", quiz, "--id", "MCURIE02"}, 2, "kardomat-deck: an option that touch does not take\n"},
             {{"study", test, "--first", "Marie", "--last", "Curie", "--id"}, 2, "kardomat-deck: --id needs a value\n"},
             // The program's own checks of the test taker dialog, which is then closed.
             {{"study", test, "--first", "Marie", "--last", "Curie", "--id", "MC/12345"}, 1,
              asked + "[Curie, Marie (MC/12345)]\n"
                      "Kardomat v9.1: A Student ID Cannot Contain Any Of The Characters / \\ : * ? \" < > | Or A "
                      "Control Character, And Cannot Begin With A Period, Because It Names Your Result File. Please "
                      "Enter Another Student ID.\n" + closed},
             {{"study", test, "--first", " ", "--last", "Curie", "--id", "MCURIE02"}, 1,
              asked + "[Curie,   (MCURIE02)]\n"
                      "Kardomat v9.1: Please Enter Both Your First And Last Name AND An Eight-character Student ID. "
                      "Press Help For More Information.\n" + closed},
             {{"study", test, "--first", "Marie", "--last", "Curie", "--id", "mcurie01"}, 1,
              asked + "[Curie, Marie (mcurie01)]\n"
                      "Kardomat v9.1: The Result File For Student ID mcurie01 Already Exists, Indicating That The "
                      "Test Has Already Been Completed Once.  Please See Your Test Administrator For Assistance If "
                      "This Is Not The Case.\n"},
         }) {
        SCOPED_TRACE(c.args.back());
        // The same answers are fed every time, but no case reaches a question, so stdout must stay
        // empty.
        const ToolRun r = runTool(dir, c.args, "2\ndone\nyes\n");
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
    // The earlier result file keeps its bytes, and no other file was added to the folder.
    EXPECT_EQ(dir.read("results/MCURIE01.KDR"), "taken before");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("results")), {}), 1);
}

// back, forward and next-unanswered are refused with a message, and the panel shows the one-pass
// warning instead of the answer. skip and the empty line leave pairs 3 and 4 unanswered, the test
// ends after pair 4 so the final "1" is never read, and without --result-folder the result is
// stored beside the test deck.
TEST_F(TestTool, AOnePassTestRefusesTheMovesAndEndsAtItsLastPair) {
    const std::string test = dir.file("Exam.KDT");
    ASSERT_EQ(run({"make-test", dir.file("decks/Quiz.KDS"), test, "--name", "Final Exam", "--one-pass"}).exitCode, 0);
    const std::string input = "back\nforward\nnext-unanswered\n2\nParis\nskip\n\n1\n";  // the last line comes after the end
    const ToolRun taken = runTool(dir, {"study", test, "--first", "Marie", "--last", "Curie", "--id", "MCURIE01"}, input);
    ASSERT_EQ(taken.exitCode, 0) << taken.err;
    const std::string warning = " | !!WARNING!! This Test Only Allows ONE Pass Through The Questions.";
    EXPECT_EQ(panelLines(taken.out), (std::vector<std::string>{"Pair 1 Of 4 | Unanswered: 4" + warning,
                                                               "Pair 2 Of 4 | Unanswered: 3" + warning,
                                                               "Pair 3 Of 4 | Unanswered: 2" + warning,
                                                               "Pair 4 Of 4 | Unanswered: 2" + warning}))
        << taken.out;
    // The list of moves drops the three that a one-pass test refuses.
    EXPECT_NE(taken.out.find(warning + "\nOr: show, skip, hint, done\n"
                                       "'back' is not available in a one-pass test.\n"
                                       "'forward' is not available in a one-pass test.\n"
                                       "'next-unanswered' is not available in a one-pass test.\n"),
              std::string::npos)
        << taken.out;
    EXPECT_EQ(linesOf(taken.out).back(), "Test closed; results stored in " + dir.file("MCURIE01.KDR") + ".");
    EXPECT_EQ(taken.err, "Please Enter Your Name And Student ID: First Name, Last Name, Student ID [Curie, Marie "
                         "(MCURIE01)]\nKardomat v9.1: That Completes This Test. Your Answers Have Been Stored.\n");
    const ToolRun listed = run({"results", dir.file("MCURIE01.KDR"), "--csv"});
    EXPECT_EQ(listed.out, "name,id,date,correct,questions,answered,answers\n\"Curie, Marie\",MCURIE01," + isoToday() +
                              ",2,4,2,++..\n");
}

// Taken in this process, over a clock that moves only as the taker types.
TEST_F(TestTool, ATimedTestStoresTheAnswersGivenWhenItsTimeRunsOut) {
    // A five-minute limit: 1 minute before "2" leaves 4:00, 150 s more leaves 1:30 and gives the
    // two-minute warning, and 2 more minutes pass the limit, so "true" is never stored and only
    // pairs 1 and 2 count.
    const std::string test = dir.file("Exam.KDT");
    ASSERT_EQ(run({"make-test", dir.file("decks/Quiz.KDS"), test, "--name", "Final Exam", "--time-limit", "5"}).exitCode, 0);
    ManualMonotonicClock clock;
    TypedLines typed(clock, {{1min, "2"},          // 4:00 left
                             {150s, "Paris"},      // 1:30 left: the two-minute warning
                             {2min, "true"}});     // too late: the time ran out before it was typed
    MemoryOutput out, err;
    // The test is run in-process so that request.clock can be pointed at the manual clock.
    StudyRequest request{test, std::nullopt, std::nullopt, "Marie", "Curie", "MCURIE01"};
    request.clock = &clock;
    const std::filesystem::path folder = std::filesystem::current_path();  // the opening moves into the test's folder
    const int status = runStudyCommand(request, typed.stream(), out.stream(), err.stream());
    // The working directory is restored so that later code using relative paths is not left in the
    // test's folder.
    std::filesystem::current_path(folder);

    EXPECT_EQ(status, 0) << err.text();
    // Each panel line shows the remaining time as it was when that pair was shown, read from the
    // manual clock.
    EXPECT_EQ(panelLines(out.text()),
              (std::vector<std::string>{"Pair 1 Of 4 | Unanswered: 4 | Answer: (none) | Remaining: 00:05:00",
                                        "Pair 2 Of 4 | Unanswered: 3 | Answer: (none) | Remaining: 00:04:00",
                                        "Pair 3 Of 4 | Unanswered: 2 | Answer: (none) | Remaining: 00:01:30"}))
        << out.text();
    EXPECT_EQ(linesOf(out.text()).back(), "Test closed; results stored in " + dir.file("MCURIE01.KDR") + ".");
    EXPECT_EQ(err.text(), "Please Enter Your Name And Student ID: First Name, Last Name, Student ID [Curie, Marie "
                          "(MCURIE01)]\nTwo Minute Warning!: Two Minutes Left !!!\n"
                          "Kardomat v9.1: Time Has Expired.  Your Answers Will Now Be Saved And The Test Closed.\n");
    const ToolRun listed = run({"results", dir.file("MCURIE01.KDR"), "--csv"});
    EXPECT_EQ(listed.out, "name,id,date,correct,questions,answered,answers\n\"Curie, Marie\",MCURIE01," + isoToday() +
                              ",2,4,2,++..\n");
}
