#pragma once
// The Leitner box system (study mode 5): pairs climb one box for each correct
// answer given when they are due, and fall back to box 1 for a wrong one; a
// box's review interval grows with its number.

struct Program;

/// Whether pair `n` is due for review: the whole days elapsed since its last
/// review (elapsedDays up to the program's today and the clock's now) are at
/// least the interval of its box in DerivedSettings::leitnerIntervals (boxes
/// outside 1..9 count as interval 0). So box 1 is due at once, and a pair in
/// a box of 6 days reviewed on 1 March at 10:00 is due from 7 March 10:00. A
/// review in the future (the clock was set back) is never due, not even in
/// box 1. `n` is 1..the deck's record capacity.
bool isDue(const Program& program, int n);

/// The box step of a correct answer in mode 5, after the counters: a due pair
/// (or any pair with LeitnerPromoteBeforeDue) climbs one box, up to
/// LeitnerBoxes, with its message ("... Promoted To Box # 3", or "... Will Stay
/// In The Highest Box - Box # 5" when it cannot climb), and is marked
/// reviewed. A pair that is not due keeps its box and review date, and so
/// stays due.
void leitnerCorrectAnswer(Program& program, int n);

/// The box step of a wrong answer in mode 5, after the counters and the review
/// date: a pair above box 1 goes back to box 1, with its message. With
/// LeitnerAllowRetry 1 the user is asked first ("Move Pair Back To Box #1?");
/// on No the pair keeps its box and nothing is shown. A pair in box 1 (or
/// below) is left alone.
void leitnerIncorrectAnswer(Program& program, int n);

/// The "Leitner Pair Status" dialogue, asked when a first pick finds no pair
/// due. Its paragraphs are separated by "\r\n\r\n". On Yes it widens the
/// selection (LeitnerAskBeforeDue on, or, when it already was, the entire deck
/// as range) and returns true: the caller rebuilds the pools and goes on
/// picking. On No it returns false: the deck is to be closed (SelectionEnd::CloseDeck).
bool noPairsDue(Program& program);
