// The pools of the selection: which pairs may still be asked in the pass, by
// mode, and the shares that weigh the pools against each other.

#include "study/selection.h"

#include "state/program.h"
#include "study/leitner.h"
#include "util/text.h"

#include <algorithm>
#include <string_view>
#include <tuple>

// Sorts the pairs still open in the current pass into the pools of the active study mode, and
// works out the shares that weigh those pools against each other. buildPools clears only the
// current mode's pools and walks pairs 1..selectablePairCount. It tests each pair with pairInRange
// and files it by mode, counting every usable pair in a total but keeping only NotAsked pairs in
// the pool. It then sets the shares through poolShare or updateHistoryShares, or sorts the Leitner
// pool. remainingInPass and poolOf read what buildPools left, so buildPools must run first.
int selectablePairCount(const Program& p) { return std::clamp(p.deck.pairCount, 0, p.deck.records.capacity()); }

bool pairInSelectedCategories(const Program& p, int n) {
    const std::vector<std::string>& names = p.deck.categories;
    // Category names are indexed directly by pair number; a number with no entry counts as
    // category "0", so it is inside only when "0" is selected.
    const std::string_view category =
        n >= 0 && std::size_t(n) < names.size() ? std::string_view(names[std::size_t(n)]) : "0";
    for (const std::string& selected : p.deck.selectedCategories)
        if (equalsNoCase(category, selected)) return true;
    return false;
}

bool pairInRange(const Program& p, int n) {
    const DeckSettings& s = p.settings;
    bool inside = true;
    switch (s.UseNamedRange) {
        case 1: inside = pairInSelectedCategories(p, n); break;
        case 2: inside = s.LowRange <= n && n <= s.HighRange; break;
        case 4: {
            const int box = p.deck.records.record(n).leitnerBox;
            inside = s.LowLeitner <= box && box <= s.HighLeitner;
            break;
        }
        default: break;  // 3: the entire deck
    }
    // The due test runs only on pairs already inside the range, and only in Leitner mode.
    if (inside && s.NoPriority == StudyMode::Leitner && s.LeitnerAskBeforeDue != 1) inside = isDue(p, n);
    return inside;
}

// Each main pair weighs `frequency` and each other pair weighs 100 - `frequency`. Example: 10
// main, 30 other, frequency 60 gives 600 * 100 / (40 * 30 + 600) = 33.3. Frequency 100 yields 100
// and frequency 0 yields 0 whenever both groups have pairs.
double poolShare(int mainTotal, int otherTotal, int frequency) {
    if (mainTotal <= 0) return 0;
    if (otherTotal <= 0) return 100;
    const double main = double(mainTotal) * frequency;
    return main * 100 / (double(100 - frequency) * otherTotal + main);
}

// Whole, and any value not listed, falls through to wholePool.
std::vector<int>& poolOf(SelectionState& s, PoolId id) {
    switch (id) {
        case PoolId::List: return s.listPool;
        case PoolId::OffList: return s.offListPool;
        case PoolId::Range: return s.rangePool;
        case PoolId::Outside: return s.outsidePool;
        case PoolId::Unlearned: return s.unlearnedPool;
        case PoolId::ShortTerm: return s.shortPool;
        case PoolId::LongTerm: return s.longPool;
        case PoolId::Whole: break;
    }
    return s.wholePool;
}

const std::vector<int>& poolOf(const SelectionState& s, PoolId id) {
    // Reuses the non-const overload; the const reference it returns keeps callers from changing
    // the pool.
    return poolOf(const_cast<SelectionState&>(s), id);
}

namespace {

// Empties the pools and totals of `mode`; those of the other modes stay.
void clearPools(SelectionState& s, StudyMode mode) {
    // Modes 1 and 5 share the whole pool; modes without pools leave everything untouched.
    switch (mode) {
        case StudyMode::AllEqual:
        case StudyMode::Leitner:
            s.wholePool.clear();
            s.wholeTotal = 0;
            break;
        case StudyMode::PriorityList:
            s.listPool.clear();
            s.offListPool.clear();
            s.listTotal = s.offListTotal = 0;
            break;
        case StudyMode::Range:
            s.rangePool.clear();
            s.outsidePool.clear();
            s.rangeTotal = s.outsideTotal = 0;
            break;
        case StudyMode::History:
            s.unlearnedPool.clear();
            s.shortPool.clear();
            s.longPool.clear();
            s.unlearnedTotal = s.shortTotal = s.longTotal = 0;
            break;
        default: break;
    }
}

// Counts pair `n` in `total` and, while it is not asked, adds it to `pool`.
void addPair(std::vector<int>& pool, int& total, int n, bool notAsked) {
    // The total counts asked and unasked pairs alike, so it is the size of the group, while the
    // pool holds only what remains.
    ++total;
    if (notAsked) pool.push_back(n);
}

void updateHistoryShares(Program& p) {
    SelectionState& s = p.selection;
    const DeckSettings& st = p.settings;
    // The products are formed in long long. Example: totals 4, 6 and 10 with frequencies 50, 30
    // and 20 give h = 580, unlearnedShare 34.5 and shortShare 31.0. The long-term share is the
    // remainder and is not stored.
    const long long d = s.unlearnedTotal, c = s.shortTotal, a = s.longTotal;
    const long long h = d * st.UnFrequency + c * st.ShortFrequency + a * st.LongFrequency;
    if (h > 0) {
        s.unlearnedShare = double(d * st.UnFrequency) * 100 / double(h);
        s.shortShare = double(c * st.ShortFrequency) * 100 / double(h);
    } else if (d + c + a > 0) {
        reportFrequencySettingsProblem(p);
    }
}

}  // namespace

void buildPools(Program& p) {
    SelectionState& s = p.selection;
    const DeckSettings& st = p.settings;
    const StudyMode mode = st.NoPriority;
    // Modes without pools return before anything is cleared.
    if (!isScored(mode)) return;
    clearPools(s, mode);

    const bool includeDisabled = st.IncludeDisabled == 1;
    const int count = selectablePairCount(p);
    for (int n = 1; n <= count; ++n) {
        const PairStudyRecord& r = p.deck.records.record(n);
        const bool usable = includeDisabled || !r.disabled();
        const bool notAsked = r.passState == PassState::NotAsked;
        // Out-of-range pairs count only in range mode, as the outside group. The disabled test
        // comes after the range test, so a disabled pair out of range is dropped unless disabled
        // pairs are included.
        if (!pairInRange(p, n)) {
            if (mode == StudyMode::Range && usable) addPair(s.outsidePool, s.outsideTotal, n, notAsked);
            continue;
        }
        if (!usable) continue;
        switch (mode) {
            case StudyMode::PriorityList:
                if (r.onPriorityList())
                    addPair(s.listPool, s.listTotal, n, notAsked);
                else
                    addPair(s.offListPool, s.offListTotal, n, notAsked);
                break;
            case StudyMode::Range: addPair(s.rangePool, s.rangeTotal, n, notAsked); break;
            case StudyMode::History:
                // A category other than the three adds the pair nowhere.
                switch (r.category) {
                    case LearningCategory::Unlearned: addPair(s.unlearnedPool, s.unlearnedTotal, n, notAsked); break;
                    case LearningCategory::ShortTermLearned: addPair(s.shortPool, s.shortTotal, n, notAsked); break;
                    case LearningCategory::LongTermLearned: addPair(s.longPool, s.longTotal, n, notAsked); break;
                }
                break;
            default: addPair(s.wholePool, s.wholeTotal, n, notAsked); break;  // all equally, Leitner
        }
    }

    switch (mode) {
        // Shares come from the totals, not the pool sizes, so pairs already asked still weigh in
        // this pass.
        case StudyMode::PriorityList: s.listShare = poolShare(s.listTotal, s.offListTotal, st.Frequency); break;
        case StudyMode::Range: s.rangeShare = poolShare(s.rangeTotal, s.outsideTotal, st.Frequency); break;
        case StudyMode::History: updateHistoryShares(p); break;
        case StudyMode::Leitner: {
            // Oldest review first; the pair number breaks ties.
            const StudyRecordStore& records = p.deck.records;
            // The tuple comparison orders by date, then time, then pair number.
            std::sort(s.wholePool.begin(), s.wholePool.end(), [&records](int x, int y) {
                const PairStudyRecord& a = records.record(x);
                const PairStudyRecord& b = records.record(y);
                return std::tie(a.lastReviewDate, a.lastReviewTime, x) <
                       std::tie(b.lastReviewDate, b.lastReviewTime, y);
            });
            break;
        }
        default: break;
    }
}

int remainingInPass(const Program& p) {
    const SelectionState& s = p.selection;
    const DeckSettings& st = p.settings;
    switch (st.NoPriority) {
        case StudyMode::AllEqual:
        case StudyMode::Leitner: return int(s.wholePool.size());
        // A frequency below 50 means the other pool draws more often, so its count is shown;
        // exactly 50 shows the main pool.
        case StudyMode::PriorityList: return int((st.Frequency < 50 ? s.offListPool : s.listPool).size());
        case StudyMode::Range: return int((st.Frequency < 50 ? s.outsidePool : s.rangePool).size());
        case StudyMode::History: {
            const int u = st.UnFrequency, sh = st.ShortFrequency, l = st.LongFrequency;
            // Without a strictly largest frequency the long-term pool is counted; for example, 40,
            // 40 and 20 shows the long-term count.
            if (u > sh && u > l) return int(s.unlearnedPool.size());
            if (sh > u && sh > l) return int(s.shortPool.size());
            return int(s.longPool.size());
        }
        default: return 666;
    }
}
