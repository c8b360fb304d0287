#pragma once
// Choosing the next pair to ask.
//
// The pairs that may still be asked in the current pass (run-through) are
// sorted into pools by the study mode (NoPriority):
//
//   mode 1  all equally often   whole pool
//   mode 2  priority list       list pool, off-list pool        share: listShare
//   mode 3  range               range pool, outside pool        share: rangeShare
//   mode 4  history             unlearned, short-term and long-term pools
//                                                               shares: unlearnedShare, shortShare
//   mode 5  Leitner boxes       whole pool, oldest review first
//
// Modes 6 and 7 (browse, fast timed) have no pools. A draw of 1..100 against
// the shares decides which pool the next pair comes from; inside the pool the
// pair is taken in numerical order (first, or last with Reverse) or at random.
// A pool that runs dry within a pass is refilled ("rolled over") and its
// roll-over flag set. The pass itself (when it ends, restarts, asks to go on)
// belongs to run_through.h.
//
// Pools and shares live in memory only and are rebuilt from the study records
// before and after every selection. The roll-over flags survive a deck close
// in the deck settings: those of modes 2 and 3 in Program::rollovers, those of
// mode 4 in the settings keys UnlearnedRollover, STLearnedRollover and
// LTLearnedRollover.

#include "state/selection_state.h"

#include <vector>

struct Program;

/// The pools of every mode. A pool holds pair numbers (1..pairCount).
enum class PoolId {
    Whole,      // modes 1 and 5
    List,       // mode 2: pairs on the priority list
    OffList,    // mode 2: the others
    Range,      // mode 3: pairs inside the range
    Outside,    // mode 3: pairs outside it
    Unlearned,  // mode 4, by learning category
    ShortTerm,
    LongTerm,
};

// ---- Pools (pools.cpp) ----------------------------------------------------

/// Pairs the selection looks at: the deck's pairCount, never more than the
/// study records hold.
int selectablePairCount(const Program& program);

/// Whether pair `n` belongs to the range (UseNamedRange): 1 its category is
/// one of the selected categories (Deck::selectedCategories, letter case
/// ignored); 2 LowRange <= n <= HighRange; 4 LowLeitner <= leitnerBox <=
/// HighLeitner; 3 (and any other value) every pair. In mode 5 a pair must
/// also be due (isDue) unless LeitnerAskBeforeDue is 1.
bool pairInRange(const Program& program, int n);
/// The range test of kind 1 alone: pair `n`'s category name ("0" for none)
/// equals one of the selected categories, without regard to letter case.
bool pairInSelectedCategories(const Program& program, int n);

/// The share (percent, 0..100) of a pool of `mainTotal` pairs each weighing
/// `frequency` (0..100) against `otherTotal` pairs each weighing
/// 100 - `frequency`: 100 when only the main group has pairs, 0 when it has none.
double poolShare(int mainTotal, int otherTotal, int frequency);

/// Rebuilds the pools, totals and shares of the current mode from the study
/// records; does nothing in modes 6 and 7. In mode 4, when every remaining
/// pair lies in categories whose frequency is 0, shows the "Frequency
/// Settings Problem" warning, makes pair 1 the current pair and keeps the
/// previous shares (the warning is shown once per selection).
void buildPools(Program& program);

/// The count shown as "questions remaining in this pass": the pool that the
/// mode's largest frequency points at (mode 1 and 5 the whole pool); 666 in
/// modes 6 and 7.
int remainingInPass(const Program& program);

/// The pool vector of `id`.
std::vector<int>& poolOf(SelectionState& state, PoolId id);
const std::vector<int>& poolOf(const SelectionState& state, PoolId id);

// ---- Picks (picks.cpp) ----------------------------------------------------

/// What a pick did.
enum class PickResult {
    Picked,        // currentPair is set (or, when no pair could be found, stays)
    PassEnded,     // the pass is over: the caller restarts it
    NewSelection,  // a pool was refilled: the caller selects again
    CloseDeck,     // mode 5 found no pair due and the user chose to close the deck
};

/// Sets currentPair by the rules of the first pick of a pass (`firstOfPass`)
/// or of a pick within a pass. A first pick never ends the pass or asks for a
/// new selection; when it finds no pair at all, the "Last Pair In Range"
/// handling runs (modes 1 to 4) or the Leitner "no pairs due" dialogue
/// (mode 5, at most twice, each Yes widening the selection).
PickResult pickPair(Program& program, bool firstOfPass);

/// The "Frequency Settings Problem": pair 1 becomes the current pair, and the
/// warning is shown unless it was shown already during this selection.
void reportFrequencySettingsProblem(Program& program);

// ---- Refills (refills.cpp) ------------------------------------------------

/// Refills (rolls over) a pool of modes 2 to 4: every pair of its group
/// (list, off-list, inside or outside the range, or one learning category;
/// enabled unless IncludeDisabled) becomes NotAsked and the pools are rebuilt.
/// A group without pairs leaves the pool empty (and in modes 2 and 3 the share
/// at 0 or 100 accordingly). Sets singlePairRefill when the pool then holds
/// exactly one pair. Does not set the roll-over flag.
void refillPool(Program& program, PoolId pool);

/// The roll-over flag of a pool of modes 2 to 4 (false for the whole pool).
bool rolledOver(const Program& program, PoolId pool);
void markRolledOver(Program& program, PoolId pool);
/// Clears the roll-over flags of every mode (a pass restarts).
void clearRolloverFlags(Program& program);
