#pragma once
// Judging a test answer again from the words a result file keeps of it.
//
// A result file holds the taker's answer in words, as the "my answer" text
// (answer_choices.h, answer_check.h) prepared for a line of the file: "Number
// 2  Paris  " for a choice, "True", "1. red 2. No Entry " for several blanks,
// the typed text for one blank. From those words and the pair the answer
// string is found again, by wording every answer the question allows the same
// way and taking the one that reads alike, and isCorrect judges it as the
// program did. Blanks count as equal in any run (one space or two, a line
// break), since only they are lost when a line of the file is written.

#include "study/answer_check.h"

#include <optional>
#include <string_view>

/// Whether the answer given in `givenAnswer` (the text of a result file) to
/// the question `asked` is correct. Nothing when it cannot be judged again: a
/// pair the taker judged (standard pairs, fill-in pairs with fibAsStandard),
/// automatic choices, an answer side that does not parse, or words that no
/// answer of the question reads as (a line cut short in the file, a file
/// made by hand). An empty given answer is not correct.
std::optional<bool> judgeGivenAnswer(const AskedQuestion& asked, std::string_view givenAnswer,
                                     const CheckOptions& options);
