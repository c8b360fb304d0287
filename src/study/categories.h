#pragma once
// Scoring an answer: the answer counters of the pair, and its learning
// category (study mode 4) or Leitner box (mode 5).

#include <string>

struct PairStudyRecord;
struct Program;

/// A correct answer to pair `n` (modes 1 to 5; nothing in modes 6 and 7):
/// counters, review date, promotion (mode 4) or the box step (mode 5).
/// Counts statusCorrect; correctToday and correctTotal stop at 99 and 9999.
/// Modes 1 to 3 mark the pair reviewed. Mode 4: an Unlearned pair with
/// correctToday >= ShortThreshold becomes Short Term Learned; a Short Term
/// Learned pair reaching exactly LongAnsThreshold on a day after its last
/// review earns one credited day; LongDayThreshold credited days make it Long
/// Term Learned. A promoted pair is asked again in the current pass. The
/// switch noPromotion stops every change of category and daysCredited (the
/// review dates are still set). `n` is 1..the deck's record capacity.
void recordCorrectAnswer(Program& program, int n);

/// A wrong answer to pair `n` (modes 1 to 5). The caller has set the pair's
/// passState to AnsweredWrong. Counts statusIncorrect; incorrectToday and
/// incorrectTotal stop at 99; marks the pair reviewed. Mode 4: back to
/// Unlearned with correctToday and daysCredited 0 (the message only when it
/// was not Unlearned). Mode 5: the box step.
void recordIncorrectAnswer(Program& program, int n);

/// Marks a record reviewed: lastReviewDate = the program's today (YYYYMMDD),
/// lastReviewTime = now (HHMMSS, read from the program's clock).
void markReviewed(const Program& program, PairStudyRecord& record);

/// The "Pair Promotion" message, shown as the deck setting PromoMessage says
/// (nothing with 2).
void showPromotionMessage(Program& program, const std::string& text);
