#pragma once
// The main window's search commands, "&Find Pair Containing..." and "Find
// &Next Pair Containing...": they find the next pair of the open deck whose
// stored text holds a search string (editor/pair_search.h) and say which, so
// that the caller moves the question window there. The search string is kept
// for the rest of the run, in memory only.

#include <optional>
#include <string>

struct Program;

class SearchCommands {
public:
    /// "&Find Pair Containing...": asks for the text ("Search String", "Enter
    /// The String To Search For", empty to begin with; Cancel counts as empty)
    /// and keeps it, then searches as findNext does. Nothing when the text is
    /// empty.
    std::optional<int> findPair(Program& program);

    /// "Find &Next Pair Containing...": searches again for the kept text,
    /// without asking, from the pair after the current one on (the
    /// application settings MatchCase and WholeWords apply), with the wait
    /// cursor on. Reaching the end, it asks whether to go on from pair 1
    /// ("Continue Search?"); a hit only in the current pair or none at all is
    /// told ("Only In Current Pair", "String Not Found"). The pair found
    /// (1..pairCount) when another pair holds the text; nothing otherwise, and
    /// nothing at all happens while the kept text is empty. Neither command
    /// does anything while no deck is open.
    std::optional<int> findNext(Program& program);

    /// The kept search text, as the user typed it; empty until one is entered.
    const std::string& text() const { return text_; }

private:
    std::string text_;
};
