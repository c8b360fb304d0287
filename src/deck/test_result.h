#pragma once
// The answers of a test and the result file they go to. The result file
// <STUDENT ID>.KDR is a ZIP archive encrypted with the package password,
// holding one text file "RESULT.KDR": fonts, taker, test name and date, then
// two lines per pair (status and question; given and correct answer).

#include <string>
#include <string_view>
#include <vector>

/// How a test question was answered; the numbers are those of the result file.
enum class TestAnswerStatus { Incorrect = 0, Correct = 1, Unanswered = 2 };

/// One pair's answer in a test.
struct TestAnswer {
    std::string questionText;   // the question as shown (up to 299 bytes), or the text of a side without text
    std::string givenAnswer;    // the taker's answer in words, as the answer check reports it
    std::string correctAnswer;  // the expected answer, as the answer check reports it
    TestAnswerStatus status = TestAnswerStatus::Unanswered;
};

/// The question text stored for a side whose text is empty.
inline constexpr std::string_view kNoQuestionText =
    "Either this question was never viewed or it had no textual content.";

/// The name of the text file inside the result archive.
inline constexpr std::string_view kResultEntryName = "RESULT.KDR";

/// What the result file says besides the answers.
struct ResultHeader {
    std::string questionFont;  // QFontName
    std::string answerFont;    // AFontName
    std::string takerName;     // last name, ", ", first name
    std::string testName;
    std::string testDate;      // today in the system's short date format
};

/// One text of the result file as written: a text of 290 bytes or more loses
/// its end back to its last space (which stays); one without a space is cut
/// to 289 bytes, never inside a UTF-8 character. Then every line break (CR LF,
/// CR or LF) becomes one space.
std::string resultFieldText(std::string_view text);

/// The whole "RESULT.KDR" text, lines ended by CR LF, each line at most 350
/// bytes (cut, never inside a UTF-8 character). `answers` is indexed by pair
/// number (element 0 unused).
std::string resultFileText(const ResultHeader& header, const std::vector<TestAnswer>& answers);

enum class ResultStore {
    Stored,         // published and read back equal
    AlreadyExists,  // a file of that name exists: it is never replaced
    NotWritten,     // the archive could not be written or published in the folder
    NotReadBack,    // it was written but did not read back the same; it was removed again
};

/// Stores `text` as the entry "RESULT.KDR" of a new archive at `path`
/// encrypted with `password`: written under a temporary name in the same
/// folder, published under `path` only when no file of that name exists (an
/// existing file is never replaced), then read back and compared. Nothing
/// is left behind unless the result is Stored; the plain text is never
/// written to disk. With `replaceExisting` (a sample test taken again) an
/// existing file is replaced in one step instead.
ResultStore storeResultFile(const std::string& path, const std::string& text, const std::string& password,
                            bool replaceExisting = false);
