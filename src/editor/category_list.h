#pragma once
// The categories of the open deck as the editor's category box lists them:
// each name once, at most 100 of them. Names that differ only in the case of
// the letters A to Z are one category; the form met first is the one listed.

#include <string>
#include <string_view>
#include <vector>

inline constexpr int kMaxCategories = 100;

class CategoryList {
public:
    /// Builds the list from the deck's category of each pair (index
    /// 1..pairCount, "0" for none), walking the pairs in order. A pair whose
    /// name is listed in another case gets the listed form, so that every
    /// later step sees one name per category.
    void rebuild(std::vector<std::string>& pairCategories, int pairCount);

    /// The listed form of `name` (compared without regard to A-Z case), or
    /// nothing.
    const std::string* find(std::string_view name) const;
    bool full() const { return int(names_.size()) >= kMaxCategories; }

    /// The names sorted as the category box shows them.
    std::vector<std::string> sorted() const;

private:
    std::vector<std::string> names_;
};
