// The question and answer clocks: what each tick tells the window to do.
#include "study/study_clocks.h"

#include "settings/deck_settings.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Action = QuestionClock::Action;

// The ticks (1-based) on which the clock acted, over `ticks` ticks.
std::vector<int> actingTicks(QuestionClock& clock, const DeckSettings& s, bool autopilot, int speed, int ticks,
                             Action expected) {
    std::vector<int> acted;
    for (int t = 1; t <= ticks; ++t) {
        const QuestionClock::Result r = clock.tick(s, autopilot, speed);
        if (r.action != Action::None) {
            EXPECT_EQ(r.action, expected) << "tick " << t;
            acted.push_back(t);
        }
    }
    return acted;
}

DeckSettings timeLimit(int mode, int seconds, int countdown) {
    DeckSettings s;
    s.NoPriority = studyModeOf(mode);
    s.UseTimer = 1;
    s.NumSeconds = seconds;
    s.ShowCountdown = countdown;
    return s;
}

TEST(QuestionClock, TimeLimitCountsDownToZeroThenTimesUp) {
    const DeckSettings s = timeLimit(1, 5, 1);
    QuestionClock clock;
    std::vector<int> shown;
    std::vector<Action> actions;
    for (int t = 0; t < 5; ++t) {
        const QuestionClock::Result r = clock.tick(s, false, kFastSpeedDefault);
        shown.push_back(r.countdown);
        actions.push_back(r.action);
    }
    EXPECT_EQ(shown, (std::vector<int>{4, 3, 2, 1, 0}));
    EXPECT_EQ(actions, (std::vector<Action>{Action::None, Action::None, Action::None, Action::None, Action::TimeUp}));
}

TEST(QuestionClock, TimeLimitWithoutCountdownActsOnceAndOnlyInScoredModesWithoutAutopilot) {
    QuestionClock clock;
    const DeckSettings quiet = timeLimit(5, 3, 0);
    EXPECT_EQ(clock.tick(quiet, false, kFastSpeedDefault).countdown, -1);
    clock.reset();
    // A clock that keeps running past the limit does not act again.
    EXPECT_EQ(actingTicks(clock, quiet, false, kFastSpeedDefault, 10, Action::TimeUp), (std::vector<int>{3}));

    clock.reset();
    EXPECT_TRUE(actingTicks(clock, timeLimit(6, 3, 1), false, kFastSpeedDefault, 10, Action::TimeUp).empty());

    // With the autopilot on (mode 4 refuses it) neither runs.
    clock.reset();
    const DeckSettings history = timeLimit(4, 3, 1);
    for (int t = 0; t < 10; ++t) EXPECT_EQ(clock.tick(history, true, kFastSpeedDefault).countdown, -1);
    EXPECT_TRUE(actingTicks(clock, history, true, kFastSpeedDefault, 10, Action::TimeUp).empty());
}

TEST(QuestionClock, AutopilotShowsTheAnswerAfterAutoQTimeInModesOneToThree) {
    for (int mode : {1, 2, 3}) {
        DeckSettings s = timeLimit(mode, 2, 1);  // the time limit gives way to the autopilot
        s.AutoPilot = 1;
        s.AutoQTime = 3;
        QuestionClock clock;
        std::vector<int> countdowns;
        for (int t = 0; t < 2; ++t) countdowns.push_back(clock.tick(s, true, kFastSpeedDefault).countdown);
        EXPECT_EQ(countdowns, (std::vector<int>{-1, -1})) << "mode " << mode;
        clock.reset();
        // The clock runs on after the question hid; it acts only once.
        EXPECT_EQ(actingTicks(clock, s, true, kFastSpeedDefault, 8, Action::ShowAnswer), (std::vector<int>{3}))
            << "mode " << mode;
    }
    DeckSettings leitner;
    leitner.NoPriority = StudyMode::Leitner;
    leitner.AutoQTime = 3;
    QuestionClock clock;
    EXPECT_TRUE(actingTicks(clock, leitner, true, kFastSpeedDefault, 8, Action::ShowAnswer).empty());
}

TEST(QuestionClock, FastTimedModeMovesOnEvery210LessSpeedTicks) {
    DeckSettings s;
    s.NoPriority = StudyMode::FastTimed;
    s.UseTimer = 1;  // no time limit in mode 7
    struct Case {
        int speed;
        std::vector<int> acts;
    };
    const std::vector<Case> cases = {
        {200, {10, 20, 30}},   // ten pairs a second at 10 ms a tick
        {100, {110}},          // 1.1 s by default
        {10, {}},              // 2 s at the slowest: nothing within 30 ticks
        {500, {10, 20, 30}},   // held to the bar's range
    };
    for (const Case& c : cases) {
        QuestionClock clock;
        EXPECT_EQ(actingTicks(clock, s, false, c.speed, c.speed == 100 ? 120 : 30, Action::NextFastPair), c.acts)
            << "speed " << c.speed;
    }
    QuestionClock slowest;
    EXPECT_EQ(actingTicks(slowest, s, false, 0, 200, Action::NextFastPair), (std::vector<int>{200}));
}

TEST(QuestionClock, FastTimedModeFollowsTheSpeedBarMovedMidPair) {
    DeckSettings s;
    s.NoPriority = StudyMode::FastTimed;
    QuestionClock clock;
    EXPECT_TRUE(actingTicks(clock, s, false, kFastSpeedMin, 150, Action::NextFastPair).empty());
    // Moved to the fastest position: the count is already past 10.
    EXPECT_EQ(clock.tick(s, false, kFastSpeedMax).action, Action::NextFastPair);
    EXPECT_EQ(clock.count(), 0);
}

struct AnswerTicks {
    std::vector<bool> picture, buttons;
    int hiddenAt = 0;  // tick on which the window hid; 0 for none
};

AnswerTicks run(const DeckSettings& s, bool autopilot, bool marked, bool correct, int ticks) {
    AnswerClock clock;
    AnswerTicks out;
    for (int t = 1; t <= ticks && out.hiddenAt == 0; ++t) {
        const AnswerClock::Result r = clock.tick(s, autopilot, marked, correct);
        out.picture.push_back(r.showResultPicture);
        out.buttons.push_back(r.showAutopilotButtons);
        if (r.hideWindow) out.hiddenAt = t;
    }
    return out;
}

TEST(AnswerClock, ResultPictureFlashesOrStaysAndStandardPairsHaveNone) {
    DeckSettings s;
    s.FlashCI = 1;
    const AnswerTicks flashing = run(s, false, true, false, 4);
    EXPECT_EQ(flashing.picture, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(flashing.hiddenAt, 0);

    s.FlashCI = 0;  // shown after one second, then stays
    EXPECT_EQ(run(s, false, true, true, 4).picture, (std::vector<bool>{true, true, true, true}));

    const AnswerTicks standard = run(s, false, false, false, 4);
    EXPECT_EQ(standard.picture, (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(standard.buttons, (std::vector<bool>{false, false, false, false}));
}

TEST(AnswerClock, ContinueOnCorrectMovesOnAtTheFirstTickOnlyForACorrectMarkedAnswer) {
    DeckSettings s;
    s.ContinueOnCorrect = 1;
    EXPECT_EQ(run(s, false, true, true, 5).hiddenAt, 1);
    EXPECT_EQ(run(s, false, true, false, 5).hiddenAt, 0);  // a wrong one waits for the user
    EXPECT_EQ(run(s, false, false, true, 5).hiddenAt, 0);  // a standard pair is judged by the user
    s.ContinueOnCorrect = 0;
    EXPECT_EQ(run(s, false, true, true, 5).hiddenAt, 0);
}

TEST(AnswerClock, AutopilotHidesOnTheTickAfterAutoATimeWithButtonsOnEvenTicks) {
    DeckSettings s;
    s.AutoPilot = 1;
    s.AutoATime = 5;
    s.FlashCI = 0;
    s.ContinueOnCorrect = 1;  // the autopilot keeps its own time
    const AnswerTicks five = run(s, true, true, true, 10);
    EXPECT_EQ(five.hiddenAt, 6);
    EXPECT_EQ(five.picture, std::vector<bool>(6, false));
    EXPECT_EQ(five.buttons, (std::vector<bool>{false, true, false, true, false, true}));

    s.AutoATime = 2;
    s.NoPriority = StudyMode::Range;
    EXPECT_EQ(run(s, true, false, false, 10).hiddenAt, 3);

    // Mode 4 has no autopilot: the answer waits with its picture.
    s.NoPriority = StudyMode::History;
    s.ContinueOnCorrect = 0;
    const AnswerTicks history = run(s, true, true, false, 10);
    EXPECT_EQ(history.hiddenAt, 0);
    EXPECT_EQ(history.picture, std::vector<bool>(10, true));
}

}  // namespace
