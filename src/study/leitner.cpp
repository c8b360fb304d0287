/*
 * Applies the Leitner steps to pairs in the deck's study records. isDue compares the whole days
 * since a pair's last review with its box's interval from the derived settings. A correct answer
 * may raise the box and mark the pair reviewed. A wrong one may drop it to box 1, after an
 * optional Yes/No question. Each outcome is reported through showPromotionMessage. noPairsDue asks
 * whether to widen the selection, changing the deck settings one step per Yes.
 */
#include "study/leitner.h"

#include "deck/study_record.h"
#include "state/program.h"
#include "study/categories.h"
#include "util/clock.h"

#include <string>

namespace {

// Only boxes 1..9 index leitnerIntervals; any other box number reads as interval 0.
constexpr int kHighestBox = 9;
// The range kind that takes in the whole deck.
constexpr int kEntireDeckRange = 3;

constexpr const char* kRetryCaption = "Move Pair Back To Box #1?";
constexpr const char* kRetryText =
    "This Pair Has Been Incorrectly Answered And Should Be Moved Back To Box #1. Click The 'Yes' Button To Do "
    "This Or The 'No' Button If You Wish To Override.";
constexpr const char* kDemotionAfterRetry = "This Question Has Been Demoted Back To Box 1";
constexpr const char* kDemotion = "Sorry - This Question Will Be Demoted Back To Box 1";

constexpr const char* kNoPairsCaption = "Leitner Pair Status";
// The two line breaks between the paragraphs of the message.
constexpr const char* kParagraphBreak = "\r\n\r\n";

std::string noPairsText() {
    std::string text;
    text.append("This Deck's Current Range Has No Pairs Available For ")
        .append("Review Under The Current Leitner Settings. ")
        .append("This May Be Because No Leitner Pairs In The Range Are DUE ")
        .append("For Review OR Because There ARE No Pairs In The Current Range. ")
        .append("Do You Wish To Enable The \"Allow Pairs To Be ")
        .append("Asked Before Due\" Option So You May Continue To Review This Deck? ")
        .append("If This Option Is Already Enabled Then The Range Option Must Be ")
        .append("Reset To Use Entire Deck To Allow The Leitner Pair Box(es) Containing ")
        .append("The Pairs To Be Accessible. Do You Wish The Program To Make The ")
        .append("Adjustment Now So That You Can Continue To Review The Deck? ")
        .append("Click 'Yes' To Continue, 'No' To Close The Deck. ")
        .append(kParagraphBreak)
        .append("See The Help File Topic \"Leitner Box System\" For A Discussion Of ")
        .append("The System And Its Various Settings. If You Select \"No\" The Deck ")
        .append("Will Simply Be Closed. ")
        .append(kParagraphBreak)
        .append("Note - If The Deck Is Added To The Study Outline View, You Can Check For ")
        .append("The Next Date The Deck Needs To Be Reviewed In That View - It Is Shown ")
        .append("As The \"Review Date\" Followed By The Number Of Pairs That Are Due Today. ");
    return text;
}

}  // namespace

bool isDue(const Program& program, int n) {
    const PairStudyRecord& r = program.deck.records.record(n);
    const int box = r.leitnerBox;
    // Box 3 reads leitnerIntervals[3]; box 0 or 10 gets 0, so it is due once elapsed is not
    // negative.
    const int interval = box >= 1 && box <= kHighestBox ? program.derived.leitnerIntervals[box] : 0;
    // -1 for a review in the future, so such a pair is not due even in box 1.
    const int elapsed =
        elapsedDays(r.lastReviewDate, r.lastReviewTime, program.shell.todayNumber, program.clock.now());
    // With interval 6, an elapsed 5 is not due and an elapsed 6 is.
    return elapsed >= interval;
}

void leitnerCorrectAnswer(Program& program, int n) {
    const DeckSettings& s = program.settings;
    // A pair asked before its time keeps its box and review date, so it
    // stays due.
    if (!isDue(program, n) && s.LeitnerPromoteBeforeDue != 1) return;

    PairStudyRecord& r = program.deck.records.record(n);
    // The ceiling is LeitnerBoxes from the deck settings, not kHighestBox: with LeitnerBoxes 5, a
    // pair in box 5 stays there.
    if (r.leitnerBox < s.LeitnerBoxes) {
        ++r.leitnerBox;
        showPromotionMessage(program,
                             "Congratulations!! This Question Has Been Promoted To Box # " + std::to_string(r.leitnerBox));
    } else {
        showPromotionMessage(program, "Congratulations!! This Question Will Stay In The Highest Box - Box # " +
                                          std::to_string(r.leitnerBox));
    }
    // Runs on both branches, so a pair at the ceiling still gets its review date updated.
    markReviewed(program, r);
}

void leitnerIncorrectAnswer(Program& program, int n) {
    PairStudyRecord& r = program.deck.records.record(n);
    // Box 1 or below returns before any question or message.
    if (r.leitnerBox < 2) return;

    const char* message = kDemotion;
    if (program.settings.LeitnerAllowRetry == 1) {
        const MessageResult answer =
            program.ui.messageBox(kRetryCaption, kRetryText, MessageIcon::Question, MessageButtons::YesNo);
        // Any answer other than Yes keeps the box and shows nothing.
        if (answer != MessageResult::Yes) return;
        message = kDemotionAfterRetry;
    }
    // The box is reset only after the optional confirmation, so a No leaves the record untouched.
    r.leitnerBox = 1;
    showPromotionMessage(program, message);
}

bool noPairsDue(Program& program) {
    const MessageResult answer =
        program.ui.messageBox(kNoPairsCaption, noPairsText(), MessageIcon::Question, MessageButtons::YesNo);
    // No leaves every setting as it was.
    if (answer != MessageResult::Yes) return false;
    DeckSettings& s = program.settings;
    // The first Yes only turns on LeitnerAskBeforeDue; once it is already on, a Yes switches the
    // range to the entire deck instead.
    if (s.LeitnerAskBeforeDue == 1)
        s.UseNamedRange = kEntireDeckRange;
    else
        s.LeitnerAskBeforeDue = 1;
    // True tells the caller to rebuild the pools and pick again.
    return true;
}
