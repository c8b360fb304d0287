#pragma once
// The category selection dialog without its window: which of the deck's
// category names take part in study when the deck's range is "By Category".
// The deck's names are split into an included and an excluded list; the user
// moves names between them; OK replaces the selection with the included list.

#include "util/user_interface.h"

#include <optional>
#include <string>
#include <vector>

/// The distinct category names of the deck's pairs 1..pairCount, in pair
/// order: `pairCategories` holds each pair's name at its pair number ("0" for
/// none, which is skipped). Names are compared exactly, letter case
/// included, so "Verbs" and "verbs" are two names.
std::vector<std::string> deckCategoryNames(const std::vector<std::string>& pairCategories, int pairCount);

class CategorySelection {
public:
    /// Splits `deckNames` (deckCategoryNames) into the names found in
    /// `selected` (compared without regard to letter case) and the others.
    /// Selected names no pair uses any more appear in neither list.
    CategorySelection(std::vector<std::string> deckNames, const std::vector<std::string>& selected);

    /// The two lists, each sorted as the dialog shows it (letter case
    /// ignored first, then exact).
    const std::vector<std::string>& included() const { return included_; }
    const std::vector<std::string>& excluded() const { return excluded_; }

    /// Moves the given names from the included to the excluded list, or
    /// back. Names not in the list they come from are ignored. Both lists
    /// stay sorted.
    void exclude(const std::vector<std::string>& names);
    void include(const std::vector<std::string>& names);

    /// OK: with an empty included list, says "You Must Select At Least One Of
    /// The Categories" (a plain message) and returns nothing: the dialog stays
    /// open and the selection is unchanged. Otherwise the new selection:
    /// exactly the included names, in their sorted order.
    std::optional<std::vector<std::string>> accept(UserInterface& ui) const;

private:
    std::vector<std::string> included_;
    std::vector<std::string> excluded_;
};
