// The result file of a test: its text read line by line, the preparation of
// each text for a line, and the encrypted archive around it.
#include "deck/result_reader.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each question line is "R<n>=" followed by a status digit and the question text. The next line
// holds the given answer and the correct answer split by "=%=%". Statuses 1, 0 and 2 read as
// Correct, Incorrect and Unanswered.
const std::string kResult =
    "[Fonts]\r\nQFontName=Arial\r\nAFontName=Times New Roman\r\n[TestInfo]\r\n"
    "StudentName=Curie, Marie\r\nTestName=Capitals\r\nTestDate=05/03/2024\r\n"
    "R1=1Capital of France?\r\nParis=%=%Paris\r\n"
    "R2=0Capital of Italy?\r\nNumber 1  Paris  =%=%Number 2  Rome\r\n"
    "R3=2Capital of Spain?\r\n=%=%Madrid\r\n";

}  // namespace

TEST(ResultReader, ReadsTheTakerTheTestAndEveryQuestion) {
    const std::optional<TestResult> r = parseResultText(kResult);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->questionFont, "Arial");
    EXPECT_EQ(r->answerFont, "Times New Roman");
    EXPECT_EQ(r->studentName, "Curie, Marie");
    EXPECT_EQ(r->testName, "Capitals");
    EXPECT_EQ(r->testDate, "05/03/2024");
    ASSERT_EQ(r->questions.size(), 3u);
    EXPECT_EQ(r->questions[0].status, TestAnswerStatus::Correct);
    EXPECT_EQ(r->questions[0].question, "Capital of France?");
    EXPECT_EQ(r->questions[0].givenAnswer, "Paris");
    EXPECT_EQ(r->questions[1].status, TestAnswerStatus::Incorrect);
    EXPECT_EQ(r->questions[1].givenAnswer, "Number 1  Paris  ");
    EXPECT_EQ(r->questions[1].correctAnswer, "Number 2  Rome");
    EXPECT_EQ(r->questions[2].status, TestAnswerStatus::Unanswered);
    EXPECT_EQ(r->questions[2].givenAnswer, "");
    EXPECT_EQ(r->questions[2].correctAnswer, "Madrid");
}

TEST(ResultReader, TakesOddFilesAsTheyCome) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<std::size_t> questions;  // nothing: no result text
        std::string secondGiven = {};
    };
    // The cases show that lone LF line ends are accepted and that questions are placed by number,
    // not by order. A skipped number still yields an entry, so R3 alone gives three questions. The
    // line after a question line is always read as its answer, even when it starts with "R2=". A
    // missing [TestInfo], a status of 3, or a number of 0 or 5001 rejects the whole text.
    const std::string head = "[TestInfo]\nStudentName=A, B\n";
    for (const Case& c : std::vector<Case>{
             {"no questions", head, 0},
             {"lone LF line ends, questions out of order", head + "R2=1b\nx=%=%x\nR1=0a\ny=%=%z\n", 2, "x"},
             {"an answer that reads like a question line", head + "R1=0a\nR2=1typed=%=%b\nR2=1b\nok=%=%ok\n", 2, "ok"},
             {"a question number skipped", head + "R3=1c\nc=%=%c\n", 3},
             {"the last answer line missing", head + "R1=1a", 1},
             {"no [TestInfo]", "[Fonts]\nR1=1a\na=%=%a\n", std::nullopt},
             {"a status of 3", head + "R1=3a\na=%=%a\n", std::nullopt},
             {"question 0", head + "R0=1a\na=%=%a\n", std::nullopt},
             {"question 5001", head + "R5001=1a\na=%=%a\n", std::nullopt},
         }) {
        SCOPED_TRACE(c.name);
        const std::optional<TestResult> r = parseResultText(c.text);
        ASSERT_EQ(r.has_value(), c.questions.has_value());
        if (!r) continue;
        EXPECT_EQ(r->questions.size(), *c.questions);
        if (r->questions.size() >= 2) {
            EXPECT_EQ(r->questions[1].givenAnswer, c.secondGiven);
        }
        for (const ResultQuestion& q : r->questions) {
            // Entries that were never filled, such as the gaps before R3, must read as Unanswered.
            if (q.question.empty()) {
                EXPECT_EQ(q.status, TestAnswerStatus::Unanswered);
            }
        }
    }
}

TEST(ResultReader, ReadsTheEncryptedArchive) {
    TempDir dir;
    const std::string path = dir.file("ABC12024.KDR");
    // The entry is written as "result.kdr" and still found, and a later case writes "RESULT.KDR"
    // and reads Ok, so the entry name is matched without regard to case.
    ASSERT_TRUE(writeZip(path, {{"result.kdr", kResult}}, "pw"));
    const ResultFileRead read = readResultFile(path, "pw");
    ASSERT_EQ(read.result, ZipResult::Ok);
    ASSERT_TRUE(read.test.has_value());
    EXPECT_EQ(read.test->questions.size(), 3u);

    EXPECT_EQ(readResultFile(path, "other").result, ZipResult::WrongPassword);
    ASSERT_TRUE(writeZip(dir.file("other.KDR"), {{"NOTES.TXT", "x"}}, "pw"));
    EXPECT_EQ(readResultFile(dir.file("other.KDR"), "pw").result, ZipResult::NoSuchEntry);
    ASSERT_TRUE(writeZip(dir.file("text.KDR"), {{"RESULT.KDR", "just text"}}, "pw"));
    // An entry that opens but does not parse gives Ok with no test, which is how a bad text is
    // told apart from a bad archive.
    const ResultFileRead text = readResultFile(dir.file("text.KDR"), "pw");
    EXPECT_EQ(text.result, ZipResult::Ok);
    EXPECT_FALSE(text.test.has_value());
    // A file that does not exist reports NotOpened.
    EXPECT_EQ(readResultFile(dir.file("none.KDR"), "pw").result, ZipResult::NotOpened);
}
