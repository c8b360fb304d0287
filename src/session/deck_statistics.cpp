/*
 * Gathers the figures of the open deck's study records for the statistics displays. deckFigures
 * walks each counted pair once, tallying distinct category names, learning categories, boxes,
 * disabled and priority pairs and the answer counts. deckStatistics adds a caption, a path line
 * and, in Leitner mode, how many boxes to show, and statisticsLines turns all of it into label and
 * value rows in a fixed order. advancedStatistics makes its own pass, grouping pairs into category
 * rows with the uncategorised row last, counting pairs due now and keeping the most missed pairs,
 * whose questions are read only after sorting.
 */
#include "session/deck_statistics.h"

#include "editor/pair_reading.h"
#include "session/recent_files.h"
#include "state/program.h"
#include "study/leitner.h"
#include "util/file_names.h"

#include <algorithm>
#include <set>

namespace {

// The category name of pair `n` as the loader found it; "0" stands for none.
const std::string& categoryOf(const Deck& deck, int n) {
    // Static, so the returned reference stays valid after the call; a pair past the end of the
    // category list reads as having none.
    static const std::string none = "0";
    return std::size_t(n) < deck.categories.size() ? deck.categories[std::size_t(n)] : none;
}

// An empty name and "0" both mean no category, so neither is counted nor given a row of its own.
bool hasCategory(const std::string& name) { return !name.empty() && name != "0"; }

// Pairs that have a record slot: a deck whose store and records disagree
// (never after a load) is counted over what both hold.
int countedPairs(const Deck& deck) { return std::clamp(deck.pairCount, 0, deck.records.capacity()); }

// The box a record counts in: 1..9, a box below 1 read as the 1 it opens as.
int boxIndexOf(const PairStudyRecord& r) { return std::clamp(r.leitnerBox, 1, kStatisticsBoxes) - 1; }

// A category outside 0..2 is clamped so it always indexes one of the three learning-category
// counters; a 5 counts in the last one.
int categoryIndexOf(const PairStudyRecord& r) { return std::clamp(static_cast<int>(r.category), 0, 2); }

// The question of a pair as one line of plain text.
std::string plainQuestion(const Program& p, int n) {
    // A pair with no stored text gives an empty question without parsing anything.
    const std::string_view stored = storedPairText(p, n);
    if (stored.empty()) return {};
    std::string text = readEditorPair(stored, p.deck.utf8).question;
    // Line breaks and tabs become spaces so the question fits one row of the most-missed list.
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    return text;
}


// A new record carries today's date before the pair was ever asked, so the
// date alone does not tell that it was answered.
bool answeredToday(const PairStudyRecord& r, int today) {
    return r.lastReviewDate == today && r.correctToday + r.incorrectToday > 0;
}
}  // namespace

DeckFigures deckFigures(const Deck& deck) {
    DeckFigures f;
    const int pairs = countedPairs(deck);
    f.pairs = pairs;
    std::set<std::string> seen;
    // Pairs are numbered from 1, and the record and category of pair n are looked up by n.
    for (int n = 1; n <= pairs; ++n) {
        const std::string& name = categoryOf(deck, n);
        // The set keeps each name once, so a category shared by many pairs counts as one.
        if (hasCategory(name)) seen.insert(name);
        const PairStudyRecord& r = deck.records.record(n);
        ++f.learningCategories[std::size_t(categoryIndexOf(r))];
        ++f.boxes[std::size_t(boxIndexOf(r))];
        if (r.disabled()) ++f.disabled;
        if (r.onPriorityList()) ++f.priority;
        f.correctToday += r.correctToday;
        f.incorrectToday += r.incorrectToday;
        f.correctTotal += r.correctTotal;
        f.incorrectTotal += r.incorrectTotal;
    }
    f.categories = int(seen.size());
    return f;
}

std::string statisticsPathLine(const std::string& path) { return upperFileName(shortenedDeckPath(path)); }

std::string statisticsCaption(int multiUser, const std::string& studentId) {
    // Without an ID the student chose to keep the deck's own records: there is
    // no student to name.
    if (multiUser == 1 && !studentId.empty()) return "File Statistics For Student ID " + studentId + " For:";
    return kStatisticsCaption;
}

DeckStatistics deckStatistics(const Program& p) {
    DeckStatistics s;
    s.caption = statisticsCaption(p.app.MultiUser, p.studentId);
    s.pathLine = statisticsPathLine(p.deck.openedPath);
    s.figures = deckFigures(p.deck);
    if (p.settings.NoPriority == StudyMode::Leitner) {
        s.group = StatisticsGroup::Leitner;
        // The box count is clamped to kAlwaysShownBoxes..kStatisticsBoxes, which keeps the line
        // loop inside f.boxes.
        s.shownBoxes = std::clamp(p.settings.LeitnerBoxes, kAlwaysShownBoxes, kStatisticsBoxes);
    }
    return s;
}

std::vector<StatisticsLine> statisticsLines(const DeckStatistics& s) {
    const DeckFigures& f = s.figures;
    auto line = [](const char* label, int value) { return StatisticsLine{label, std::to_string(value)}; };
    std::vector<StatisticsLine> lines = {
        line(kNumberOfPairsLabel, f.pairs),
        line(kNumberOfCategoriesLabel, f.categories),
        line(kDisabledPairsLabel, f.disabled),
        line(kPriorityPairsLabel, f.priority),
    };
    if (s.group == StatisticsGroup::Leitner) {
        for (int box = 1; box <= s.shownBoxes; ++box) {
            const std::string name = "Box " + std::to_string(box);
            // The value repeats the box name: box 3 holding 12 pairs gives "Box 3 - 12".
            lines.push_back({name, name + " - " + std::to_string(f.boxes[std::size_t(box - 1)])});
        }
    } else {
        lines.push_back(line(kUnlearnedLabel, f.learningCategories[0]));
        lines.push_back(line(kShortTermLabel, f.learningCategories[1]));
        lines.push_back(line(kLongTermLabel, f.learningCategories[2]));
    }
    lines.push_back(line(kCorrectTodayLabel, f.correctToday));
    lines.push_back(line(kIncorrectTodayLabel, f.incorrectToday));
    lines.push_back(line(kCorrectSinceClearedLabel, f.correctTotal));
    lines.push_back(line(kIncorrectSinceClearedLabel, f.incorrectTotal));
    return lines;
}

std::string percentText(int right, int wrong) {
    right = std::max(right, 0);
    wrong = std::max(wrong, 0);
    // Summed in long long so two large counts cannot overflow the total or the products below.
    const long long total = static_cast<long long>(right) + wrong;
    if (total == 0) return kNoPercent;
    // For 1 right and 2 wrong, total 3 gives (200 + 3) / 6 = 33, so "33 %"; for 199 right and 1
    // wrong the 100 is lowered to 99 below.
    long long percent = (200LL * right + total) / (2 * total);  // nearest, a half up
    // A rounded 100 % would hide a wrong answer, a rounded 0 % a right one.
    if (wrong > 0) percent = std::min(percent, 99LL);
    if (right > 0) percent = std::max(percent, 1LL);
    return std::to_string(percent) + " %";
}

AdvancedStatistics advancedStatistics(const Program& p) {
    AdvancedStatistics a;
    const Deck& deck = p.deck;
    const int pairs = countedPairs(deck);
    const bool leitner = p.settings.NoPriority == StudyMode::Leitner;
    a.group = leitner ? StatisticsGroup::Leitner : StatisticsGroup::History;

    int correctToday = 0, incorrectToday = 0, correctTotal = 0, incorrectTotal = 0;
    CategoryFigures uncategorised{kNoCategoryRowName, true};
    std::vector<MissedPair> missed;
    for (int n = 1; n <= pairs; ++n) {
        const PairStudyRecord& r = deck.records.record(n);
        // In Leitner mode isDue decides; otherwise every enabled pair not yet answered today
        // counts as due.
        if (!r.disabled() && (leitner ? isDue(p, n) : !answeredToday(r, p.shell.todayNumber))) ++a.dueNow;
        correctToday += r.correctToday;
        incorrectToday += r.incorrectToday;
        correctTotal += r.correctTotal;
        incorrectTotal += r.incorrectTotal;

        const std::string& name = categoryOf(deck, n);
        CategoryFigures* row = &uncategorised;
        if (hasCategory(name)) {
            // Rows are matched on the converted name by linear search, so they appear in the order
            // each category is first met.
            const std::string shown = deckTextToUtf8(name, deck.utf8);
            auto found = std::find_if(a.categories.begin(), a.categories.end(),
                                      [&](const CategoryFigures& c) { return c.name == shown; });
            if (found == a.categories.end()) {
                a.categories.push_back({shown, false});
                found = a.categories.end() - 1;
            }
            // The row pointer is used only within this iteration, before a later push_back can
            // move the rows.
            row = &*found;
        }
        ++row->pairs;
        ++row->learningCategories[std::size_t(categoryIndexOf(r))];
        ++row->boxes[std::size_t(boxIndexOf(r))];
        row->correctTotal += r.correctTotal;
        row->incorrectTotal += r.incorrectTotal;

        // Only pairs answered wrongly at least once are candidates; their question text is filled
        // in after the sort.
        if (r.incorrectTotal > 0)
            missed.push_back({n, hasCategory(name) ? deckTextToUtf8(name, deck.utf8) : std::string(), {},
                              r.incorrectTotal, r.correctTotal});
    }
    if (uncategorised.pairs > 0) a.categories.push_back(uncategorised);

    a.percentCorrectToday = percentText(correctToday, incorrectToday);
    a.percentCorrectTotal = percentText(correctTotal, incorrectTotal);

    // Most wrong answers first, then fewest right ones, then the lower pair number, so equal pairs
    // always come in the same order.
    const auto moreMissed = [](const MissedPair& x, const MissedPair& y) {
        if (x.incorrectTotal != y.incorrectTotal) return x.incorrectTotal > y.incorrectTotal;
        if (x.correctTotal != y.correctTotal) return x.correctTotal < y.correctTotal;
        return x.pair < y.pair;
    };
    const std::size_t kept = std::min(missed.size(), std::size_t(kMostMissedPairs));
    // Only the first kept entries are ordered; the rest are dropped by the resize.
    std::partial_sort(missed.begin(), missed.begin() + std::ptrdiff_t(kept), missed.end(), moreMissed);
    missed.resize(kept);
    // Only the pairs kept are read: a large deck parses ten questions, not all.
    for (MissedPair& m : missed) m.question = plainQuestion(p, m.pair);
    a.mostMissed = std::move(missed);
    return a;
}
