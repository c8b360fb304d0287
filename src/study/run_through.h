#pragma once
// Run-throughs: passes over the pairs that the study mode and the range make
// available. A pass asks every pair once (modes 1 and 5), or uses up and
// rolls over every pool (modes 2 to 4). `selectNext` runs once for every new
// question: it decides whether the pass is over, asks whether to run it again
// when the deck is set to one pass (OnePass), restarts it when an option
// change made it meaningless, lets the selection (selection.h) pick the pair
// and marks that pair as asked.
//
// The pass state of each pair is the passState of its study record. With the
// deck setting Resume 1 it survives closing and reopening the deck (with the
// roll-over flags and IntermediatePassTotal), and the first selection after
// opening continues the pass instead of starting a new one.

struct Program;

/// How far one selectNext may go. A round of the selection leads to another
/// round when the pass ended (the next round restarts it, and a restart always
/// picks), when a pool was refilled, or once per call after an answer to the
/// "Fix Range Problem?" question. After kMaxRefillRounds rounds that did not
/// end the pass, the pass is treated as ended, so a call makes at most
/// kMaxRefillRounds + 3 rounds; kMaxSelectionRounds is a safety net above
/// that. (A refill round follows another only when a draw lands again on a
/// pool whose group has no pairs, a few percent of draws at most.)
inline constexpr int kMaxRefillRounds = 16;
inline constexpr int kMaxSelectionRounds = 2 * (kMaxRefillRounds + 2);

/// How a selection ended.
enum class SelectionEnd {
    /// currentPair is the pair to ask (when no pair could be found, the pair
    /// on show stays current).
    Chosen,
    /// The user answered No to the "Continuation" question (or to the Leitner
    /// "no pairs due" dialogue): the caller closes the deck, then makes
    /// currentPair 0 (session/study_session.h: selectNextOrClose).
    CloseDeck,
};

/// Chooses the next pair: leaves it in currentPair (previousPair then holds
/// it too), or says that the deck is to be closed. Does nothing in modes 6
/// and 7 or without pairs. Reads and clears the pass flags of Program::pass;
/// a restart request of the study records (reenableDisabledPairs) counts as
/// the end of the pass. Always returns, after at most kMaxSelectionRounds
/// rounds.
SelectionEnd selectNext(Program& program);

/// Adjusts the pass to a "Go To Pair" jump from pair `from` to pair `to`
/// (1..pairCount), so that the pass goes on after `to` in the direction of
/// travel. Only with GoToMode 1 in numerical order; otherwise, or when a pair
/// number is out of range or both are equal, nothing changes. Forward in
/// normal order marks pairs 1..to asked; back in normal order marks
/// to+1..from not asked; forward (to > from) in reverse order marks
/// from..to-1 not asked; back in reverse order marks to..from asked. A pair
/// answered wrong in this pass keeps that mark when it is marked asked. The
/// pools are rebuilt; currentPair is left to the caller.
void goToPairWithinPass(Program& program, int from, int to);
