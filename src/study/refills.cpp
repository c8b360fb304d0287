// Refilling ("rolling over") a pool that ran dry within a pass, and the
// roll-over flags that remember which pools were refilled in this pass.

#include "study/selection.h"

#include "state/program.h"

namespace {

// Inside the range for a refill of mode 3: the categories (kind 1) or the
// pair numbers (kind 2); with every other kind, every pair is inside.
bool insideForRefill(const Program& p, int n) {
    const DeckSettings& s = p.settings;
    switch (s.UseNamedRange) {
        case 1: return pairInSelectedCategories(p, n);
        case 2: return s.LowRange <= n && n <= s.HighRange;
        default: return true;
    }
}

// Whether pair `n` belongs to the group that `pool` is drawn from.
bool inGroup(const Program& p, PoolId pool, int n) {
    const PairStudyRecord& r = p.deck.records.record(n);
    const bool usable = p.settings.IncludeDisabled == 1 || !r.disabled();
    switch (pool) {
        case PoolId::List: return r.onPriorityList() && usable;
        // Disabled list pairs count here when they are left out of the list.
        case PoolId::OffList: return !r.onPriorityList() || !usable;
        case PoolId::Range: return insideForRefill(p, n) && usable;
        case PoolId::Outside: return !insideForRefill(p, n) && usable;
        case PoolId::Unlearned: return r.category == LearningCategory::Unlearned && usable;
        case PoolId::ShortTerm: return r.category == LearningCategory::ShortTermLearned && usable;
        case PoolId::LongTerm: return r.category == LearningCategory::LongTermLearned && usable;
        case PoolId::Whole: return false;
    }
    return false;
}

// The flag that holds the roll-over of `pool`, or null for the whole pool.
int* rolloverFlag(Program& p, PoolId pool) {
    switch (pool) {
        case PoolId::List: return &p.rollovers.listPool;
        case PoolId::OffList: return &p.rollovers.offListPool;
        case PoolId::Range: return &p.rollovers.rangePool;
        case PoolId::Outside: return &p.rollovers.outsidePool;
        case PoolId::Unlearned: return &p.settings.UnlearnedRollover;
        case PoolId::ShortTerm: return &p.settings.STLearnedRollover;
        case PoolId::LongTerm: return &p.settings.LTLearnedRollover;
        case PoolId::Whole: break;
    }
    return nullptr;
}

}  // namespace

void refillPool(Program& p, PoolId pool) {
    if (pool == PoolId::Whole) return;
    SelectionState& s = p.selection;
    const int count = selectablePairCount(p);
    int reset = 0;
    for (int n = 1; n <= count; ++n) {
        if (!inGroup(p, pool, n)) continue;
        p.deck.records.record(n).passState = PassState::NotAsked;
        ++reset;
    }
    if (reset > 0) {
        buildPools(p);
    } else {
        poolOf(s, pool).clear();
        // What the shares of an empty pool are.
        if (pool == PoolId::List) s.listShare = 0;
        if (pool == PoolId::OffList) s.listShare = 100;
        if (pool == PoolId::Range) s.rangeShare = 0;
        if (pool == PoolId::Outside) s.rangeShare = 100;
    }
    if (poolOf(s, pool).size() == 1) s.singlePairRefill = true;
}

bool rolledOver(const Program& p, PoolId pool) {
    const int* flag = rolloverFlag(const_cast<Program&>(p), pool);
    return flag != nullptr && *flag != 0;
}

void markRolledOver(Program& p, PoolId pool) {
    if (int* flag = rolloverFlag(p, pool)) *flag = 1;
}

void clearRolloverFlags(Program& p) {
    p.rollovers = PoolRolloverCounters{};
    p.settings.UnlearnedRollover = 0;
    p.settings.STLearnedRollover = 0;
    p.settings.LTLearnedRollover = 0;
}
