#pragma once
// Reading a test's result file: a ZIP archive "<student ID>.KDR", encrypted
// with the package password, that holds one text file "RESULT.KDR":
//
//     [Fonts]
//     QFontName=Arial
//     AFontName=Arial
//     [TestInfo]
//     StudentName=Last, First
//     TestName=Capitals
//     TestDate=05/03/2024
//     R1=1What is the capital of France?
//     Paris=%=%Paris
//     R2=2...                          one digit: 1 correct, 0 wrong, 2 unanswered
//     =%=%...                          the given answer, "=%=%", the correct answer
//
// Every text of a question line and an answer line went through
// resultFieldText when it was written. The line after a question line is
// always its answer line; the questions may come in any order, and lines the
// reader does not know are skipped.

#include "deck/test_result.h"
#include "deck/zip_archive.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Between the given answer and the correct answer of a question.
inline constexpr std::string_view kGivenCorrectSeparator = "=%=%";

struct ResultQuestion {
    TestAnswerStatus status = TestAnswerStatus::Unanswered;
    std::string question;       // the question as shown (prepared as resultFieldText)
    std::string givenAnswer;    // the taker's answer in words; empty when there was none
    std::string correctAnswer;  // the expected answer in words
};

struct TestResult {
    std::string questionFont;  // QFontName
    std::string answerFont;    // AFontName
    std::string studentName;   // "Last, First"
    std::string testName;
    std::string testDate;      // as the taker's system wrote it
    /// questions[n - 1] is question n (the line "R<n>="); a number the file
    /// skips reads as an unanswered question without text.
    std::vector<ResultQuestion> questions;
};

/// Reads the text of "RESULT.KDR". Nothing when it is no result text: it has
/// no "[TestInfo]" section, or a question line with a number below 1, above
/// 5000, or a status other than 0, 1 or 2.
std::optional<TestResult> parseResultText(std::string_view text);

struct ResultFileRead {
    ZipResult result = ZipResult::NotOpened;  // Ok, or why the archive did not read
    std::optional<TestResult> test;           // when Ok: nothing when the text is no result text
};

/// Reads the result file at `path` with `password`: its entry "RESULT.KDR"
/// (found without regard to letter case), parsed.
ResultFileRead readResultFile(const std::string& path, const std::string& password);
