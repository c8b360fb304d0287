#pragma once
// The deck's standard pairs, from which automatic multiple choice draws the
// wrong choices of a question (study/answer_choices.h builds the table).

#include <string>
#include <vector>

/// One standard pair of the deck: a pair whose question has no choices and is
/// not a fill-in question.
struct StandardPairEntry {
    int pair = 0;          // pair number, 1..pairCount
    std::string question;  // first 100 bytes of the question text (escapes resolved)
    std::string answer;    // first 100 bytes of the answer text
    std::string category;  // the pair's "<NAM>" value; empty when it has none
};

/// The standard pairs automatic multiple choice draws its wrong choices from,
/// in deck order. Built when a deck is loaded with automatic multiple choice in
/// force, and again whenever that option is switched on; empty otherwise.
struct StandardPairTable {
    std::vector<StandardPairEntry> entries;
};
