// Run-throughs: one selection per question, the end of a pass, the
// "Continuation" question of one-pass decks, restarts, and jumps.

#include "study/run_through.h"

#include "state/program.h"
#include "study/selection.h"
#include "util/folders.h"

#include <algorithm>
#include <string>

namespace {

// How one round of the selection ended.
enum class RoundEnd {
    Finished,     // a pair is chosen (or none could be, and the pair on show stays)
    CloseDeck,    // the user chose to close the deck
    SelectAgain,  // the pass ended, a pool was refilled or the range was widened
};

bool twoPoolPassComplete(const Program& p, PoolId main, PoolId other) {
    const int f = p.settings.Frequency;
    const SelectionState& s = p.selection;
    return ((poolOf(s, main).empty() || f == 0) && rolledOver(p, other)) ||
           ((poolOf(s, other).empty() || f == 100) && rolledOver(p, main));
}

// Whether the pools as just built show the pass to be over.
bool passComplete(const Program& p) {
    const SelectionState& s = p.selection;
    const DeckSettings& st = p.settings;
    switch (st.NoPriority) {
        case StudyMode::AllEqual:
        case StudyMode::Leitner: {
            const std::vector<int>& pool = s.wholePool;
            if (pool.empty()) return true;
            // In numerical order the pass also ends on its last pair, which a
            // jump may have reached before the pairs in between.
            return st.Numerical == 1 && p.currentPair == (st.Reverse == 1 ? pool.front() : pool.back());
        }
        case StudyMode::PriorityList: return twoPoolPassComplete(p, PoolId::List, PoolId::OffList);
        case StudyMode::Range: return twoPoolPassComplete(p, PoolId::Range, PoolId::Outside);
        case StudyMode::History: {
            auto done = [&p](PoolId pool, int frequency) {
                return poolOf(p.selection, pool).empty() || frequency == 0 || rolledOver(p, pool);
            };
            return done(PoolId::Unlearned, st.UnFrequency) && done(PoolId::ShortTerm, st.ShortFrequency) &&
                   done(PoolId::LongTerm, st.LongFrequency);
        }
        default: return false;
    }
}

std::string continuationText(const Program& p) {
    std::string text;
    if (p.settings.NoPriority == StudyMode::AllEqual) {
        int wrong = 0;
        for (int n = 1, count = selectablePairCount(p); n <= count; ++n)
            if (p.deck.records.record(n).passState == PassState::AnsweredWrong) ++wrong;
        const int asked = p.settings.IntermediatePassTotal;
        text = "You Got ";
        if (asked == wrong)
            text += "No Questions Correct And ";
        else if (asked - wrong == 1)
            text += "1 Question Correct And ";
        else
            text += std::to_string(asked - wrong) + " Questions Correct And ";
        text += wrong == 0 ? std::string("None Incorrect On That Pass. ")
                           : std::to_string(wrong) + " Incorrect On That Pass. ";
    }
    return text + "That Completes This Run-through Of " + fileNameOf(p.deck.sourcePath) +
           ". Do You Want To Run It Again?";
}

bool restartWanted(const Program& p, bool complete) {
    const PassControl& c = p.pass;
    return c.numericalSwitchedOn || c.randomSwitchedOn || c.onePassSwitchedOn || c.reverseChanged ||
           c.rangeKindChanged || (c.deckStarting && p.settings.Resume != 1) || complete || c.modeChanged ||
           c.endOfPassFlag;
}

// Starts the pass afresh and makes its first pick. False when the deck is to be closed.
bool restartPass(Program& p) {
    for (int n = 1, count = selectablePairCount(p); n <= count; ++n)
        p.deck.records.record(n).passState = PassState::NotAsked;
    p.settings.IntermediatePassTotal = 0;
    // A refill's note about its pool means nothing once every pair is reset.
    p.selection.singlePairRefill = false;
    buildPools(p);
    if (pickPair(p, true) == PickResult::CloseDeck) return false;
    p.pass.clearOptionChanges();
    p.pass.endOfPassFlag = false;
    clearRolloverFlags(p);
    return true;
}

// Marks the chosen pair, rebuilds the pools for the windows' count, and acts
// on the "Last Pair In Range" follow-up.
RoundEnd finishSelection(Program& p) {
    SelectionState& s = p.selection;
    if (s.singlePairRefill) {
        s.singlePairRefill = false;  // its pool holds only this pair: it stays available
    } else if (p.currentPair >= 1 && p.currentPair <= selectablePairCount(p)) {
        PassState& state = p.deck.records.record(p.currentPair).passState;
        if (state == PassState::NotAsked) state = PassState::Asked;  // a wrong answer keeps its mark
    }
    p.previousPair = p.currentPair;
    buildPools(p);

    if (s.lastPairErrorCount < 5) {
        s.lastPairErrorCount = s.lastPairError ? s.lastPairErrorCount + 1 : 0;
        return RoundEnd::Finished;
    }
    const int code = s.lastPairErrorCount;
    s.lastPairErrorCount = 0;
    if (code == 6) {
        p.deck.records.reenableDisabledPairs(p.ui);
        return RoundEnd::SelectAgain;
    }
    if (code == 7) {
        p.settings.UseNamedRange = 3;
        return RoundEnd::SelectAgain;
    }
    return RoundEnd::Finished;
}

RoundEnd selectionRound(Program& p, bool firstRound) {
    PassControl& pass = p.pass;
    p.selection.lastPairError = false;
    if (p.deck.records.restartPassRequested()) {
        pass.endOfPassFlag = true;
        p.deck.records.clearRestartPassRequest();
    }
    // One question asked, however many rounds its selection takes.
    if (firstRound && p.settings.OnePass == 1 && !p.reopenAfterEdit) ++p.settings.IntermediatePassTotal;
    buildPools(p);

    const bool complete = passComplete(p);
    if ((complete || pass.endOfPassFlag) && p.settings.OnePass == 1 && !pass.onePassSwitchedOn && !pass.deckStarting) {
        const MessageResult again =
            p.ui.messageBox("Continuation", continuationText(p), MessageIcon::Question, MessageButtons::YesNo);
        if (again != MessageResult::Yes) return RoundEnd::CloseDeck;
    }

    if (restartWanted(p, complete)) {
        if (!restartPass(p)) return RoundEnd::CloseDeck;
    } else {
        switch (pickPair(p, false)) {
            case PickResult::Picked: break;
            case PickResult::PassEnded: pass.endOfPassFlag = true; return RoundEnd::SelectAgain;
            case PickResult::NewSelection: return RoundEnd::SelectAgain;
            case PickResult::CloseDeck: return RoundEnd::CloseDeck;
        }
    }
    return finishSelection(p);
}

// Marks pairs lo..hi (held to the deck) as not asked, or as asked.
void markPass(Program& p, int lo, int hi, bool asked) {
    lo = std::max(lo, 1);
    hi = std::min(hi, selectablePairCount(p));
    for (int n = lo; n <= hi; ++n) {
        PassState& state = p.deck.records.record(n).passState;
        if (!asked)
            state = PassState::NotAsked;
        else if (state == PassState::NotAsked)
            state = PassState::Asked;
    }
}

}  // namespace

SelectionEnd selectNext(Program& p) {
    if (!isScored(p.settings.NoPriority) || selectablePairCount(p) <= 0) return SelectionEnd::Chosen;
    p.selection.frequencyProblemShown = false;
    int refillRounds = 0;
    for (int round = 0; round < kMaxSelectionRounds; ++round) {
        switch (selectionRound(p, round == 0)) {
            case RoundEnd::Finished: return SelectionEnd::Chosen;
            case RoundEnd::CloseDeck: return SelectionEnd::CloseDeck;
            case RoundEnd::SelectAgain: break;
        }
        // Refills that keep finding nothing end the pass; a restart always picks.
        if (!p.pass.endOfPassFlag && ++refillRounds > kMaxRefillRounds) p.pass.endOfPassFlag = true;
    }
    return SelectionEnd::Chosen;
}

void goToPairWithinPass(Program& p, int from, int to) {
    const int count = selectablePairCount(p);
    if (p.settings.GoToMode != 1 || p.settings.Numerical != 1) return;
    if (from < 1 || from > count || to < 1 || to > count || from == to) return;
    const bool forward = to > from;
    if (p.settings.Reverse != 1) {
        if (forward)
            markPass(p, 1, to, true);
        else
            markPass(p, to + 1, from, false);
    } else {
        if (forward)
            markPass(p, from, to - 1, false);
        else
            markPass(p, to, from, true);
    }
    buildPools(p);
}
