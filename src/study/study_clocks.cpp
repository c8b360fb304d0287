#include "study/study_clocks.h"

#include "settings/deck_settings.h"

#include <algorithm>

QuestionClock::Result QuestionClock::tick(const DeckSettings& settings, bool autopilot, int speed) {
    Result result;
    const StudyMode mode = settings.NoPriority;

    if (mode == StudyMode::FastTimed) {
        ++count_;
        // "Reaches" rather than "equals": the user may drag the speed bar to a
        // faster position while a pair is on show, and the count must not run
        // past the new limit for good.
        const int limit = 210 - std::clamp(speed, kFastSpeedMin, kFastSpeedMax);
        if (count_ >= limit) {
            count_ = 0;
            result.action = Action::NextFastPair;
        }
        return result;
    }

    // The autopilot and the time limit act when the count equals their time,
    // not after it: the autopilot's clock is not stopped when the question
    // window hides, and must then act only once until the next show resets it.
    if (autopilot && allowsAutopilot(mode)) {
        ++count_;
        if (count_ == settings.AutoQTime) result.action = Action::ShowAnswer;
        return result;
    }

    if (settings.UseTimer == 1 && !autopilot && isScored(mode)) {
        ++count_;
        if (settings.ShowCountdown == 1) result.countdown = std::max(0, settings.NumSeconds - count_);
        if (count_ == settings.NumSeconds) result.action = Action::TimeUp;
    }
    return result;
}

AnswerClock::Result AnswerClock::tick(const DeckSettings& settings, bool autopilot, bool marked, bool correct) {
    Result result;
    ++count_;
    const bool odd = count_ % 2 == 1;

    if (autopilot && allowsAutopilot(settings.NoPriority)) {
        result.showAutopilotButtons = !odd;
        result.hideWindow = count_ > settings.AutoATime;
        return result;
    }
    // Only an answer the program marked can be correct before the user has
    // judged it; a standard pair always waits for the user.
    if (marked && correct && settings.ContinueOnCorrect == 1) {
        result.hideWindow = true;
        return result;
    }
    // The picture appears on the first tick; with FlashCI 0 it then stays.
    result.showResultPicture = marked && (odd || settings.FlashCI != 1);
    return result;
}
