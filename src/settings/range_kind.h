#pragma once
// The kinds of range a deck can study in (the deck setting UseNamedRange):
// which pairs count as "in the range" for the range mode and the range
// choice of the options dialog.

/// A range kind. The deck data file stores the number.
enum class RangeKind : int {
    ByCategory = 1,    // the pairs of the selected categories
    PairNumbers = 2,   // pairs LowRange..HighRange
    EntireDeck = 3,    // every pair
    LeitnerBoxes = 4,  // pairs in boxes LowLeitner..HighLeitner
};

constexpr int rangeKindNumber(RangeKind kind) { return static_cast<int>(kind); }

/// The kind a stored UseNamedRange stands for in the options dialog: 1, 3 and
/// 4 are themselves; any other value shows as pair numbers.
constexpr RangeKind rangeKindOf(int useNamedRange) {
    switch (useNamedRange) {
        case 1: return RangeKind::ByCategory;
        case 3: return RangeKind::EntireDeck;
        case 4: return RangeKind::LeitnerBoxes;
        default: return RangeKind::PairNumbers;
    }
}
