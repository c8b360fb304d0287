/*
 * Splits the deck's category names into an included and an excluded list for the selection dialog,
 * and moves names between them, keeping both lists in one sort order. The old selection is matched
 * without regard to case when the lists are built, but moves match exactly, so a name must be
 * passed as the list shows it.
 */
#include "editor/category_selection.h"

#include "util/text.h"

#include <algorithm>

namespace {

// The order of the dialog's lists: letter case ignored first, then exact, so
// that names differing only in case stay next to each other in a fixed order.
void sortNames(std::vector<std::string>& names) {
    // Example: for "b", "B" and "a" the lowered keys put "a" first, and the tie of "B" with "b"
    // falls to byte order, giving "a", "B", "b".
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string la = lowerCase(a), lb = lowerCase(b);
        return la != lb ? la < lb : a < b;
    });
}

bool selectedNoCase(const std::vector<std::string>& selected, const std::string& name) {
    return std::any_of(selected.begin(), selected.end(),
                       [&name](const std::string& s) { return equalsNoCase(s, name); });
}

// Moves each of `names` found in `from` over to `to`.
void move(const std::vector<std::string>& names, std::vector<std::string>& from, std::vector<std::string>& to) {
    for (const std::string& name : names) {
        const auto at = std::find(from.begin(), from.end(), name);
        if (at == from.end()) continue;
        // The element is copied before it is erased, because `at` no longer points at it after the
        // erase.
        to.push_back(*at);
        from.erase(at);
    }
    sortNames(to);
}

}  // namespace

std::vector<std::string> deckCategoryNames(const std::vector<std::string>& pairCategories, int pairCount) {
    std::vector<std::string> names;
    for (int n = 1; n <= pairCount && std::size_t(n) < pairCategories.size(); ++n) {
        const std::string& name = pairCategories[std::size_t(n)];
        if (name == "0") continue;
        // The comparison is exact with a linear search, so the cost grows with the square of the
        // number of distinct names.
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

CategorySelection::CategorySelection(std::vector<std::string> deckNames, const std::vector<std::string>& selected) {
    for (std::string& name : deckNames)
        (selectedNoCase(selected, name) ? included_ : excluded_).push_back(std::move(name));
    sortNames(included_);
    sortNames(excluded_);
}

void CategorySelection::exclude(const std::vector<std::string>& names) { move(names, included_, excluded_); }

void CategorySelection::include(const std::vector<std::string>& names) { move(names, excluded_, included_); }

std::optional<std::vector<std::string>> CategorySelection::accept(UserInterface& ui) const {
    if (included_.empty()) {
        ui.showMessage("You Must Select At Least One Of The Categories");
        return std::nullopt;
    }
    return included_;
}
