#pragma once
// What the pair selection keeps between two selections while a deck is
// studied: the pools of the current mode, their totals and shares, and the
// warnings already given. It lives in memory only; the selection
// (study/selection.h) rebuilds it from the study records.

#include <vector>

/// The selection's state while a deck is studied.
struct SelectionState {
    /// Pairs not yet asked in the pass (passState NotAsked) that the mode may
    /// ask, in pair order (mode 5: oldest review first). Only the pools of the
    /// current mode are kept up to date.
    std::vector<int> wholePool;
    std::vector<int> listPool, offListPool;
    std::vector<int> rangePool, outsidePool;
    std::vector<int> unlearnedPool, shortPool, longPool;

    /// The same groups counted with the pairs already asked in this pass:
    /// what the shares weigh. Disabled pairs count only with IncludeDisabled.
    int wholeTotal = 0;
    int listTotal = 0, offListTotal = 0;
    int rangeTotal = 0, outsideTotal = 0;
    int unlearnedTotal = 0, shortTotal = 0, longTotal = 0;

    /// Percent (0..100, real) chance that the next pair comes from the list
    /// pool (mode 2), from the range pool (mode 3), from the unlearned or the
    /// short-term pool (mode 4; the long-term pool has the rest).
    double listShare = 0;
    double rangeShare = 0;
    double unlearnedShare = 0;
    double shortShare = 0;

    /// The last draw of 1..100 that chose a pool; 0 before the first.
    int lastDraw = 0;
    /// A refill left its pool with exactly one pair: the next finished
    /// selection leaves its pair NotAsked (and a new selection started by the
    /// refill draws with lastDraw again, so that it reaches that pool).
    bool singlePairRefill = false;
    /// This selection found no pair to ask ("Last Pair In Range").
    bool lastPairError = false;
    /// The "Frequency Settings Problem" warning was shown during the current
    /// selection: the pools are rebuilt several times per selection, the
    /// warning is shown once.
    bool frequencyProblemShown = false;
    /// 0..4: successive selections that found no pair. 5, 6, 7: the answer to
    /// the third one's "Fix Range Problem?" question (Cancel, Yes, No), which
    /// the run-through acts on after the selection.
    int lastPairErrorCount = 0;
};
