#include "study/categories.h"

#include "deck/study_record.h"
#include "state/program.h"
#include "study/leitner.h"

namespace {

// daysCredited is stored in one digit.
constexpr int kMaxDaysCredited = 9;

constexpr const char* kShortTermPromotion =
    "Congratulations!! This Question Has Been Promoted To The Short Term Learned Category";
constexpr const char* kLongTermPromotion =
    "Congratulations!! This Question Has Been Promoted To The Long Term Learned Category";
constexpr const char* kDemotion = "Sorry - This Question Will Be Demoted Back To Unlearned Status";

void countUpTo(int& counter, int maximum) {
    if (counter < maximum) ++counter;
}

// The learning-category steps of a correct answer in the history mode. Each
// step sees what the steps before it changed.
void promoteByHistory(Program& program, PairStudyRecord& r) {
    const DeckSettings& s = program.settings;
    const bool noPromotion = program.shell.switches.noPromotion;
    const int today = program.shell.todayNumber;

    if (r.correctToday >= s.ShortThreshold && r.category == LearningCategory::Unlearned) {
        markReviewed(program, r);
        if (!noPromotion) {
            r.category = LearningCategory::ShortTermLearned;
            // Available again from its new pool in this pass.
            r.passState = PassState::NotAsked;
            showPromotionMessage(program, kShortTermPromotion);
        }
    }
    // Equality together with the date test credits at most one day per
    // calendar day; a pair promoted just above was marked reviewed today and
    // so earns nothing on the day of its promotion.
    if (r.correctToday == s.LongAnsThreshold && r.category == LearningCategory::ShortTermLearned &&
        r.lastReviewDate < today) {
        if (!noPromotion) countUpTo(r.daysCredited, kMaxDaysCredited);
        markReviewed(program, r);
    }
    if (r.daysCredited >= s.LongDayThreshold && r.category == LearningCategory::ShortTermLearned && !noPromotion) {
        r.category = LearningCategory::LongTermLearned;
        r.passState = PassState::NotAsked;
        showPromotionMessage(program, kLongTermPromotion);
    }
}

}  // namespace

void markReviewed(const Program& program, PairStudyRecord& record) {
    record.lastReviewDate = program.shell.todayNumber;
    record.lastReviewTime = program.clock.now();
}

void recordCorrectAnswer(Program& program, int n) {
    const StudyMode mode = program.settings.NoPriority;
    if (!isScored(mode)) return;
    PairStudyRecord& r = program.deck.records.record(n);

    ++program.statusCorrect;
    countUpTo(r.correctToday, kMaxCorrectToday);
    countUpTo(r.correctTotal, kMaxCorrectTotal);

    if (mode == StudyMode::History) {
        // A correct answer that promotes nothing leaves the review date alone.
        promoteByHistory(program, r);
    } else if (mode == StudyMode::Leitner) {
        leitnerCorrectAnswer(program, n);
    } else {
        markReviewed(program, r);
    }
}

void recordIncorrectAnswer(Program& program, int n) {
    const StudyMode mode = program.settings.NoPriority;
    if (!isScored(mode)) return;
    PairStudyRecord& r = program.deck.records.record(n);

    ++program.statusIncorrect;
    countUpTo(r.incorrectToday, kMaxIncorrectToday);
    countUpTo(r.incorrectTotal, kMaxIncorrectTotal);
    markReviewed(program, r);

    if (mode == StudyMode::History) {
        if (r.category != LearningCategory::Unlearned) showPromotionMessage(program, kDemotion);
        r.correctToday = 0;
        r.daysCredited = 0;
        r.category = LearningCategory::Unlearned;
    } else if (mode == StudyMode::Leitner) {
        leitnerIncorrectAnswer(program, n);
    }
}

void showPromotionMessage(Program& program, const std::string& text) {
    const int setting = program.settings.PromoMessage;
    if (setting == int(PromoMode::NotShown)) return;
    // Only 1 closes by itself; any other value waits for OK.
    const PromoMode mode = setting == int(PromoMode::ClosesItself) ? PromoMode::ClosesItself : PromoMode::WaitForOk;
    program.ui.promotionMessage(text, mode);
}
