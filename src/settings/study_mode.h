#pragma once
// The seven study modes: how the next pair is chosen and whether answers are
// recorded. The deck setting NoPriority holds the mode's number (1..7).

/// A study mode. A value outside 1..7 (a hand-edited deck data file) is kept
/// as it was read; it is neither scored nor unscored, and no pair is selected
/// in it.
enum class StudyMode : int {
    AllEqual = 1,      // every pair equally often
    PriorityList = 2,  // the pairs on the priority list more (or less) often
    Range = 3,         // the pairs inside a range more (or less) often
    History = 4,       // by learning category, from the answers given
    Leitner = 5,       // Leitner boxes with growing review intervals
    Browse = 6,        // browsing, pair after pair; nothing is recorded
    FastTimed = 7,     // pairs flash by at a set speed; nothing is recorded
};

/// The number the deck data file stores for a mode, and back.
constexpr int modeNumber(StudyMode mode) { return static_cast<int>(mode); }
constexpr StudyMode studyModeOf(int number) { return static_cast<StudyMode>(number); }

/// Modes 1 to 5: answers are recorded (counters, learning categories, boxes),
/// pairs come from the selection's pools in passes over the deck.
constexpr bool isScored(StudyMode mode) {
    return modeNumber(mode) >= modeNumber(StudyMode::AllEqual) && modeNumber(mode) <= modeNumber(StudyMode::Leitner);
}
/// Modes 6 and 7: nothing is recorded, pairs come in their order.
constexpr bool isUnscored(StudyMode mode) { return mode == StudyMode::Browse || mode == StudyMode::FastTimed; }
/// Modes 1 to 3 may run on autopilot (history and Leitner modes pace the
/// questions themselves).
constexpr bool allowsAutopilot(StudyMode mode) {
    return modeNumber(mode) >= modeNumber(StudyMode::AllEqual) && modeNumber(mode) <= modeNumber(StudyMode::Range);
}
/// Modes 4 and 5 schedule pairs by their study history: no questions-only
/// mode, no autopilot.
constexpr bool schedulesByHistory(StudyMode mode) { return mode == StudyMode::History || mode == StudyMode::Leitner; }
/// Tick of the question window's clock in milliseconds: 10 in the fast timed
/// mode, else 1000.
constexpr int questionTimerMs(StudyMode mode) { return mode == StudyMode::FastTimed ? 10 : 1000; }
/// Whether a value read as NoPriority names a mode (1..7).
constexpr bool isStudyMode(int number) {
    return number >= modeNumber(StudyMode::AllEqual) && number <= modeNumber(StudyMode::FastTimed);
}
