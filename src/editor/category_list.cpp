/*
 * Keeps the category box's names: rebuild walks the pairs once and folds each name onto a listed
 * form that matches it without regard to case, or lists it while there is room. find and sorted
 * only read that list.
 */
#include "editor/category_list.h"

#include "util/text.h"

#include <algorithm>

void CategoryList::rebuild(std::vector<std::string>& pairCategories, int pairCount) {
    names_.clear();
    for (int n = 1; n <= pairCount && std::size_t(n) < pairCategories.size(); ++n) {
        std::string& name = pairCategories[std::size_t(n)];
        if (name == "0") continue;
        if (const std::string* listed = find(name)) {
            name = *listed;
        } else if (!full()) {
            // Once the list is full, a new name is neither listed nor changed, so its pair keeps
            // its own form.
            names_.push_back(name);
        }
    }
}

const std::string* CategoryList::find(std::string_view name) const {
    for (const std::string& listed : names_)
        if (equalsNoCase(listed, name)) return &listed;
    return nullptr;
}

std::vector<std::string> CategoryList::sorted() const {
    std::vector<std::string> out = names_;
    std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
        const std::string la = lowerCase(a), lb = lowerCase(b);
        return la != lb ? la < lb : a < b;
    });
    return out;
}
