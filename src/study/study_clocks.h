#pragma once
// The clocks of the study windows, without the timers: the windows own the
// timers and call tick() once per period; these classes count the ticks and
// say what the window must do.
//
// Question clock: 1 s, or 10 ms in the fast timed mode (7). It drives the
// fast timed mode, the autopilot's question time and the per-question time
// limit. Answer clock: 1 s while the answer window shows; it flashes the
// result picture, drives the autopilot's answer time and moves on by itself
// after a correct answer when that is wanted.

struct DeckSettings;

/// Speed bar of the fast timed mode: positions 10..200, default 100. One pair
/// stays (210 - speed) ticks of 10 ms on screen.
inline constexpr int kFastSpeedMin = 10;
inline constexpr int kFastSpeedMax = 200;
inline constexpr int kFastSpeedDefault = 100;

class QuestionClock {
public:
    enum class Action {
        None,
        NextFastPair,  // fast timed mode: on to the next pair (after the last, pair 1)
        ShowAnswer,    // autopilot: hide the question as "Display The Answer" does
        TimeUp,        // time limit: stop the clock, drop the user's answer, show the answer
    };
    struct Result {
        Action action = Action::None;
        /// Time limit running with ShowCountdown 1: seconds left (NumSeconds -
        /// ticks), for the status bar's category field; -1 for none.
        int countdown = -1;
    };

    /// The window resets the count at the end of every show (and the fast
    /// timed mode after each pair).
    void reset() { count_ = 0; }
    int count() const { return count_; }

    /// One tick. `autopilot`: the autopilot is on (the setting, unless it was
    /// stopped for this run); `speed`: the fast timed speed bar's position.
    /// The three parts run in this order, each counting the tick: the fast
    /// timed mode (mode 7), the autopilot (modes 1 to 3), the time limit
    /// (UseTimer 1, autopilot off, modes 1 to 5). Only one of them can act.
    /// - Fast timed: NextFastPair once the count reaches 210 - speed (speed
    ///   held to 10..200), which also sets the count back to 0. "Reaches":
    ///   moving the speed bar faster mid-pair moves on at the next tick.
    /// - Autopilot: ShowAnswer when the count equals AutoQTime.
    /// - Time limit: TimeUp when the count equals NumSeconds; with
    ///   ShowCountdown 1 every tick reports NumSeconds - count (never below 0),
    ///   so NumSeconds 5 shows 4, 3, 2, 1, 0 and the fifth tick is TimeUp.
    /// Autopilot and time limit act on the equal count only, so a clock left
    /// running after the question window hid acts once until the next reset.
    Result tick(const DeckSettings& settings, bool autopilot, int speed);

private:
    int count_ = 0;
};

class AnswerClock {
public:
    struct Result {
        bool hideWindow = false;        // move on: the window hides
        bool showResultPicture = false; // the correct or incorrect picture is visible
        bool showAutopilotButtons = false;
    };

    void reset() { count_ = 0; }
    int count() const { return count_; }

    /// One tick (ticks are numbered from 1 after each reset).
    /// - Autopilot on, modes 1 to 3: no result picture; the autopilot buttons
    ///   show on even ticks; the window hides on the tick after AutoATime.
    /// - A correct answer with ContinueOnCorrect 1: the window hides at once.
    /// - Otherwise the result picture shows on odd ticks and, with FlashCI 1,
    ///   hides on even ones (it flashes); with FlashCI 0 it stays.
    /// `marked`: the program marked the answer (there is a result picture);
    /// `correct`: its verdict. An unmarked (standard) pair never shows a
    /// result picture and never moves on by itself: it waits for the user.
    Result tick(const DeckSettings& settings, bool autopilot, bool marked, bool correct);

private:
    int count_ = 0;
};
