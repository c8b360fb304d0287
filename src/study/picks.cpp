// Picking the pair to ask from the pools: the first pick of a pass, the picks
// within a pass, drawing at random, and the two warnings of the selection.

#include "study/selection.h"

#include "state/program.h"
#include "study/leitner.h"

#include <optional>

namespace {

// A random draw retries while it lands on the previous pair; past this many
// tries it takes the first acceptable pair in pool order instead, so that a
// draw always ends.
constexpr int kMaxDrawAttempts = 1000;

const char* const kLastPairText = "This Is The Last Selected Pair In The Selected Range - It Cannot Be Disabled!";
const char* const kFixRangeText =
    "This Is The Third Successive \"Last Pair In Range\" Error. It Is Probable That This Has Been Caused By "
    "Switching Into A Range That Previously Has Had All Of Its Pairs Disabled. I Can Reenable All Disabled "
    "Pairs, Switch The Range Back To \"Use Entire File\" Or Do Nothing And Allow You To Make Some Other "
    "Adjustment To Clear This Problem. Click Yes To Reset All Pairs To Enabled, No To Switch Back To \"Use "
    "Entire Deck\" or Cancel To Continue Without Any Intervention ";

bool isPair(const Program& p, int n) { return n >= 1 && n <= selectablePairCount(p); }

// A draw of 1..100 that chooses the pool; remembered as lastDraw.
int drawPercent(Program& p) {
    const int r = p.shuffle.draw(100, p.shuffle.reseedPending()) + 1;
    p.selection.lastDraw = r;
    return r;
}

// Within a pass the draw is repeated after a refill that left one pair, so
// that the new selection reaches the refilled pool.
int drawWithinPass(Program& p) { return p.selection.singlePairRefill ? p.selection.lastDraw : drawPercent(p); }

// A pair drawn at random, never previousPair while the pool holds other
// pairs. A pool of one pair gives that pair, except that when it is
// previousPair it is taken only with `takeLonePrevious`. Nothing from an
// empty pool.
std::optional<int> drawAtRandom(Program& p, const std::vector<int>& pool, bool takeLonePrevious) {
    if (pool.empty()) return std::nullopt;
    if (pool.size() == 1) {
        if (pool.front() == p.previousPair && !takeLonePrevious) return std::nullopt;
        return pool.front();
    }
    const int k = int(pool.size());
    for (int attempt = 0; attempt < kMaxDrawAttempts; ++attempt) {
        const int candidate = pool[std::size_t(p.shuffle.draw(k, p.shuffle.reseedPending()))];
        if (isPair(p, candidate) && candidate != p.previousPair) return candidate;
    }
    for (int candidate : pool)
        if (isPair(p, candidate) && candidate != p.previousPair) return candidate;
    return pool.front();
}

// Numerical order: the pool's first pair, its last with Reverse.
int inOrder(const Program& p, const std::vector<int>& pool) {
    return p.settings.Reverse == 1 ? pool.back() : pool.front();
}

// Numerical or random by the Numerical setting; a lone pair is always taken.
std::optional<int> take(Program& p, const std::vector<int>& pool) {
    if (pool.empty()) return std::nullopt;
    if (p.settings.Numerical == 1) return inOrder(p, pool);
    return drawAtRandom(p, pool, true);
}

// No pair to ask on the first pick of a pass: the pair on show stays and is
// enabled again; the third time in a row the user may choose a remedy.
void lastPairInRange(Program& p) {
    SelectionState& s = p.selection;
    s.lastPairError = true;
    p.ui.messageBox("Last Pair In Range", kLastPairText, MessageIcon::Warning, MessageButtons::Ok);
    if (isPair(p, p.currentPair)) p.deck.records.record(p.currentPair).listFlags &= ~kDisabled;
    if (s.lastPairErrorCount == 2) {
        const MessageResult answer =
            p.ui.messageBox("Fix Range Problem?", kFixRangeText, MessageIcon::None, MessageButtons::YesNoCancel);
        s.lastPairErrorCount = answer == MessageResult::Yes ? 6 : answer == MessageResult::No ? 7 : 5;
        s.lastPairError = false;
    }
}

// First pick: takes from `id` and refills the pool when it held only that pair.
void takeAndRefillLone(Program& p, PoolId id) {
    const std::vector<int>& pool = poolOf(p.selection, id);
    const std::size_t held = pool.size();
    if (const auto pair = take(p, pool)) p.currentPair = *pair;
    if (held == 1) refillPool(p, id);
}

// Modes 2 and 3: `main` is the list or range pool, `share` its share.
void firstPickTwoPools(Program& p, PoolId main, PoolId other, const double& share) {
    const std::vector<int>& mainPool = poolOf(p.selection, main);
    const std::vector<int>& otherPool = poolOf(p.selection, other);
    if (mainPool.empty() && otherPool.empty()) {
        lastPairInRange(p);
        return;
    }
    const int r = drawPercent(p);
    if ((r > share || mainPool.empty()) && !otherPool.empty())
        takeAndRefillLone(p, other);
    else
        takeAndRefillLone(p, main);
}

void firstPickHistory(Program& p) {
    const SelectionState& s = p.selection;
    if (s.unlearnedPool.empty() && s.shortPool.empty() && s.longPool.empty()) {
        lastPairInRange(p);
        return;
    }
    const int r = drawPercent(p);
    const double u = s.unlearnedShare, sh = s.shortShare;
    if ((r >= u || s.unlearnedPool.empty()) && !(s.shortPool.empty() && s.longPool.empty())) {
        if ((r >= u && r < u + sh && !s.shortPool.empty()) || s.longPool.empty())
            takeAndRefillLone(p, PoolId::ShortTerm);
        else
            takeAndRefillLone(p, PoolId::LongTerm);
    } else {
        takeAndRefillLone(p, PoolId::Unlearned);
    }
}

PickResult firstPickLeitner(Program& p) {
    const std::vector<int>& pool = p.selection.wholePool;
    // Each Yes widens the selection one step (pairs not yet due, then the
    // entire deck); two steps are all there are.
    for (int asked = 0; pool.empty() && asked < 2; ++asked) {
        if (!noPairsDue(p)) return PickResult::CloseDeck;
        buildPools(p);
    }
    if (pool.empty()) return PickResult::Picked;
    // The oldest review first; Reverse does not apply.
    if (p.settings.Numerical == 1)
        p.currentPair = pool.front();
    else if (const auto pair = drawAtRandom(p, pool, true))
        p.currentPair = *pair;
    return PickResult::Picked;
}

PickResult firstPick(Program& p) {
    SelectionState& s = p.selection;
    switch (p.settings.NoPriority) {
        case StudyMode::AllEqual:
            if (s.wholePool.empty())
                lastPairInRange(p);
            else
                p.currentPair = *take(p, s.wholePool);
            break;
        case StudyMode::PriorityList: firstPickTwoPools(p, PoolId::List, PoolId::OffList, s.listShare); break;
        case StudyMode::Range: firstPickTwoPools(p, PoolId::Range, PoolId::Outside, s.rangeShare); break;
        case StudyMode::History: firstPickHistory(p); break;
        case StudyMode::Leitner: return firstPickLeitner(p);
        default: break;
    }
    return PickResult::Picked;
}

// A chosen pool is empty within a pass: the pass ends when both `others` were
// refilled already; otherwise the pool is refilled and a new selection made.
PickResult rollOverEmpty(Program& p, PoolId chosen, PoolId other1, PoolId other2) {
    if (rolledOver(p, other1) && rolledOver(p, other2)) return PickResult::PassEnded;
    markRolledOver(p, chosen);
    refillPool(p, chosen);
    return PickResult::NewSelection;
}

// A pair was taken from a pool that held only it: the pass ends when the
// other pools were refilled already; otherwise this pool is refilled.
bool refillAfterLastTaken(Program& p, PoolId pool, PoolId other1, PoolId other2) {
    if (rolledOver(p, other1) && rolledOver(p, other2)) return false;
    refillPool(p, pool);
    markRolledOver(p, pool);
    return true;
}

PickResult withinPassTwoPools(Program& p, PoolId main, PoolId other, const double& share) {
    const std::vector<int>& mainPool = poolOf(p.selection, main);
    const std::vector<int>& otherPool = poolOf(p.selection, other);
    if (mainPool.empty() && otherPool.empty()) return PickResult::PassEnded;
    const int r = drawWithinPass(p);

    if (p.settings.Numerical == 1) {
        const bool fromOther = r > share;
        const PoolId chosen = fromOther ? other : main;
        const PoolId partner = fromOther ? main : other;
        const std::vector<int>& pool = poolOf(p.selection, chosen);
        if (pool.empty()) return rollOverEmpty(p, chosen, partner, partner);
        p.currentPair = inOrder(p, pool);
        return PickResult::Picked;
    }

    bool taken = false;
    if ((r <= share && !mainPool.empty()) || otherPool.empty()) {
        const std::size_t held = mainPool.size();
        if (const auto pair = drawAtRandom(p, mainPool, share >= 100)) {
            p.currentPair = *pair;
            taken = true;
            if (held == 1 && !refillAfterLastTaken(p, main, other, other)) return PickResult::PassEnded;
        }
    }
    if ((r > share && !otherPool.empty()) || mainPool.empty() || !taken) {
        const std::size_t held = otherPool.size();
        if (const auto pair = drawAtRandom(p, otherPool, true)) {
            p.currentPair = *pair;
            if (held == 1 && !refillAfterLastTaken(p, other, main, main)) return PickResult::PassEnded;
        }
    }
    return PickResult::Picked;
}

PickResult withinPassHistory(Program& p) {
    using enum PoolId;
    const SelectionState& s = p.selection;
    if (s.unlearnedPool.empty() && s.shortPool.empty() && s.longPool.empty()) return PickResult::PassEnded;
    const int r = drawWithinPass(p);
    const double& u = s.unlearnedShare;
    const double& sh = s.shortShare;
    const PoolId pointed = r >= u ? (r >= u + sh ? LongTerm : ShortTerm) : Unlearned;
    auto rollOver = [&p](PoolId chosen) {
        if (chosen == Unlearned) return rollOverEmpty(p, Unlearned, ShortTerm, LongTerm);
        if (chosen == ShortTerm) return rollOverEmpty(p, ShortTerm, Unlearned, LongTerm);
        return rollOverEmpty(p, LongTerm, Unlearned, ShortTerm);
    };

    if (p.settings.Numerical == 1) {
        const std::vector<int>& pool = poolOf(p.selection, pointed);
        if (pool.empty()) return rollOver(pointed);
        p.currentPair = inOrder(p, pool);
        return PickResult::Picked;
    }

    bool taken = false;
    if ((r <= u && !s.unlearnedPool.empty()) || (s.shortPool.empty() && s.longPool.empty())) {
        const std::size_t held = s.unlearnedPool.size();
        if (const auto pair = drawAtRandom(p, s.unlearnedPool, false)) {
            p.currentPair = *pair;
            taken = true;
            if (held == 1 && !refillAfterLastTaken(p, Unlearned, ShortTerm, LongTerm)) return PickResult::PassEnded;
        }
    }
    if (((r > u && r <= u + sh) || !taken) && !s.shortPool.empty()) {
        const std::size_t held = s.shortPool.size();
        if (const auto pair = drawAtRandom(p, s.shortPool, sh >= 100)) {
            p.currentPair = *pair;
            taken = true;
            if (held == 1 && !refillAfterLastTaken(p, ShortTerm, Unlearned, LongTerm)) return PickResult::PassEnded;
        }
    }
    if ((r >= u + sh || !taken) && !s.longPool.empty()) {
        const std::size_t held = s.longPool.size();
        if (const auto pair = drawAtRandom(p, s.longPool, true)) {
            p.currentPair = *pair;
            taken = true;
            if (held == 1 && !refillAfterLastTaken(p, LongTerm, Unlearned, ShortTerm)) return PickResult::PassEnded;
        }
    }
    // Nothing taken because the pool the draw points at is empty (its pairs
    // were reached another way, such as a jump): roll it over as numerical
    // order does, rather than show the pair just answered again.
    if (!taken && poolOf(p.selection, pointed).empty()) return rollOver(pointed);
    return PickResult::Picked;
}

PickResult withinPass(Program& p) {
    SelectionState& s = p.selection;
    switch (p.settings.NoPriority) {
        case StudyMode::AllEqual:
        case StudyMode::Leitner:
            if (s.wholePool.empty()) return PickResult::PassEnded;
            p.currentPair = *take(p, s.wholePool);
            return PickResult::Picked;
        case StudyMode::PriorityList: return withinPassTwoPools(p, PoolId::List, PoolId::OffList, s.listShare);
        case StudyMode::Range: return withinPassTwoPools(p, PoolId::Range, PoolId::Outside, s.rangeShare);
        case StudyMode::History: return withinPassHistory(p);
        default: return PickResult::Picked;
    }
}

}  // namespace

PickResult pickPair(Program& p, bool firstOfPass) { return firstOfPass ? firstPick(p) : withinPass(p); }

void reportFrequencySettingsProblem(Program& p) {
    p.currentPair = 1;
    if (p.selection.frequencyProblemShown) return;
    p.selection.frequencyProblemShown = true;
    p.ui.messageBox("Frequency Settings Problem",
                    "The Only Remaining, Non-disabled, Q&A Pairs Are Now In Categories Where The Frequency Is Set "
                    "To Zero. Pair One Will Be Selected Until The Frequency Setting Is Adjusted.",
                    MessageIcon::Warning, MessageButtons::Ok);
}
