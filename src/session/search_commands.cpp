/*
 * Keeps one search text for the run and searches forward from the current pair with findNextPair,
 * applying the MatchCase and WholeWords settings. Only a Found outcome yields a pair number.
 */
#include "session/search_commands.h"

#include "editor/pair_search.h"
#include "state/program.h"

std::optional<int> SearchCommands::findPair(Program& p) {
    if (!p.shell.deckOpen) return std::nullopt;
    // Cancel also replaces any earlier text with an empty one, so findNext then does nothing.
    text_ = p.ui.inputBox("Search String", "Enter The String To Search For", "").value_or("");
    return findNext(p);
}

std::optional<int> SearchCommands::findNext(Program& p) {
    if (text_.empty() || !p.shell.deckOpen) return std::nullopt;
    // The wait cursor is switched off again after the search, including when it finds nothing.
    p.view->setBusy(true);
    const PairSearch search{text_, SearchOptions{p.app.MatchCase == 1, p.app.WholeWords == 1},
                            SearchDirection::Forward};
    const SearchOutcome outcome = findNextPair(p.deck, heldPendingPair(p), search, p.currentPair, p.ui);
    p.view->setBusy(false);
    if (outcome.kind != SearchOutcome::Kind::Found) return std::nullopt;
    return outcome.pair;
}
