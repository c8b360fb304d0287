#pragma once
// What the benchmarks share: a clock that stands still, and the pairs of a
// large deck as teachers write them (categories, hints, choices). Header only.

#include "util/clock.h"

#include "support/deck_text.h"

#include <string>

class StillClock : public Clock {
public:
    int today() const override { return 20261213; }
    int now() const override { return 120000; }
};

/// Adds pair `n` of the teachers' deck: every third a multiple-choice
/// capital, the others vocabulary with two hints and a comment.
inline void addTeacherPair(DeckText& text, int n) {
    const std::string k = std::to_string(n);
    if (n % 3 == 0)
        text.pair("<NAM>Capitals%<MC1>Paris<MC2>Rome<MC3>Madrid<MC4>Lisbon%Which city is the capital of country " +
                      k + "?",
                  "<FIB>2%Rome has been the capital since 1871.^It lies on the Tiber.");
    else
        text.pair("<NAM>Vocabulary%<HC1>Think of the kitchen%<HC2>It starts with an m%What is the word for item " +
                      k + "?",
                  "<HC1>Also used for 100%% of the time%The word number " + k + " is written with <<care>>.");
}
