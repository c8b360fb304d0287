/*
 * Supplies the choices of multiple-choice questions and the codes that stand for an answer.
 * buildStandardPairTable collects the pairs without choices or fill-in as the source of automatic
 * wrong choices. ownChoices or automaticChoices fill a QuestionChoices, and prepareChoices gives
 * the ChoiceOrder that maps button positions to choice numbers both ways. answerFromChoiceButtons
 * turns the pressed buttons into a code: "A" for all, "N" for none, one choice's number, or ten
 * times the bit sum of several. rightChoiceBits and choiceCorrectAnswerText read such a code back;
 * codes use choice numbers, while displayed texts use button numbers.
 */
#include "study/answer_choices.h"

#include "state/program.h"
#include "study/answer_check.h"
#include "util/text.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::string_view kTwoLineBreaks = "\r\n\r\n";
// Choice 1 is always the right answer, so the rest of the slots are for wrong ones.
constexpr int kWrongChoicesWanted = kChoiceCount - 1;

// Keeps counts inside the fixed arrays, so a larger or negative count cannot index past them.
int heldCount(int count) { return std::clamp(count, 0, kChoiceCount); }

// Takes a random entry out of `pool` (not empty).
std::size_t takeRandom(std::vector<std::size_t>& pool, ShuffleGenerator& generator) {
    // The draw is used as an index, so it lies below the pool's size; erasing the entry means it
    // cannot be taken twice.
    const int j = generator.draw(int(pool.size()), generator.reseedPending());
    const std::size_t picked = pool[std::size_t(j)];
    pool.erase(pool.begin() + j);
    return picked;
}

}  // namespace

int ChoiceOrder::choiceAt(int button) const {
    // Buttons and choices outside 1..count map to 0, which callers skip.
    return button >= 1 && button <= count ? displayToChoice[std::size_t(button - 1)] : 0;
}

int ChoiceOrder::buttonOf(int choice) const {
    return choice >= 1 && choice <= count ? choiceToDisplay[std::size_t(choice - 1)] : 0;
}

ChoiceOrder identityOrder(int count) {
    ChoiceOrder order;
    order.count = heldCount(count);
    for (int k = 1; k <= order.count; ++k) order.displayToChoice[std::size_t(k - 1)] = order.choiceToDisplay[std::size_t(k - 1)] = k;
    return order;
}

StandardPairTable buildStandardPairTable(int pairCount, const std::function<std::string_view(int)>& pairText,
                                         const SideParseOptions& options) {
    // Only texts, categories and tags matter here. The pair files the parser
    // looks for (pasted pictures, rich-text pages) do not, and each one missing
    // costs a scan of the deck's folder: thousands of pairs in a folder of
    // thousands of files took seconds. Below the source file no file can exist,
    // so every look-up fails at once.
    SideParseOptions textOnly = options;
    textOnly.sourcePath += "/-.KDS";
    StandardPairTable table;
    for (int n = 1; n <= pairCount; ++n) {
        const std::optional<PairSides> sides = parsePairSides(pairText(n), n, true, textOnly);
        // A pair whose question or answer does not parse is left out, as is one with choices or
        // fill-in, the kinds that are not standard pairs.
        if (!sides || !sides->answerParsed) continue;
        const ParsedSide& q = sides->question;
        if (q.choiceCount > 0 || q.fillIn) continue;
        table.entries.push_back({n, leftText(q.text, kStandardPairTextLimit),
                                 leftText(sides->answer.text, kStandardPairTextLimit), q.category});
    }
    return table;
}

StandardPairTable buildStandardPairTable(const Program& program) {
    const Deck& deck = program.deck;
    // Without the pair store there is nothing to read, so the table is empty.
    if (!deck.pairStore) return {};
    const auto pairText = [&program](int n) { return storedPairText(program, n); };
    return buildStandardPairTable(deck.pairCount, pairText, sideParseOptions(program));
}

QuestionChoices ownChoices(const ParsedSide& question) {
    QuestionChoices choices;
    choices.count = heldCount(question.choiceCount);
    for (int c = 0; c < choices.count; ++c) choices.texts[std::size_t(c)] = question.choices[std::size_t(c)];
    return choices;
}

QuestionChoices automaticChoices(const StandardPairTable& table, int pair, std::string_view rightText,
                                 std::string_view category, bool answerFirst, ShuffleGenerator& generator) {
    QuestionChoices choices;
    choices.automatic = true;
    // The right text takes slot 1. Wrong ones come from other entries' questions when asked answer
    // first, and from their answers otherwise.
    choices.texts[0] = leftText(rightText, kAutomaticRightTextLimit);
    choices.count = 1;
    const auto& entries = table.entries;
    const auto textOf = [&](std::size_t i) -> const std::string& {
        return answerFirst ? entries[i].question : entries[i].answer;
    };
    // An entry keeps only the first 100 bytes of its text, so a long right
    // answer is recognised by its first 100 bytes.
    const std::string rightAsEntry = leftText(choices.texts[0], kStandardPairTextLimit);
    const auto offered = [&](const std::string& text) {
        // Stops the right answer, and any wrong text already chosen, from being offered twice.
        if (text == rightAsEntry) return true;
        for (int c = 1; c < choices.count; ++c)
            if (choices.texts[std::size_t(c)] == text) return true;
        return false;
    };
    const auto add = [&](const std::string& text) { choices.texts[std::size_t(choices.count++)] = text; };

    // With few entries they are taken in deck order, skipping the pair itself and any text equal
    // to the right answer, until all slots are filled.
    if (int(entries.size()) < kDrawnChoicesFrom) {
        for (std::size_t i = 0; i < entries.size() && choices.count < kChoiceCount; ++i)
            if (entries[i].pair != pair && textOf(i) != rightAsEntry) add(textOf(i));
        return choices;
    }

    std::vector<bool> drawn(entries.size(), false);
    // Draws without putting back until there are enough wrong choices or the pool is empty. An
    // entry whose text is already offered is marked drawn but adds nothing.
    const auto drawFrom = [&](std::vector<std::size_t> pool) {
        while (choices.count - 1 < kWrongChoicesWanted && !pool.empty()) {
            const std::size_t i = takeRandom(pool, generator);
            drawn[i] = true;
            if (!offered(textOf(i))) add(textOf(i));
        }
    };
    std::vector<std::size_t> sameCategory;
    std::vector<std::size_t> everyEntry;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].pair == pair) continue;
        // A pair with no category draws from all entries only.
        if (!category.empty() && entries[i].category == category) sameCategory.push_back(i);
        everyEntry.push_back(i);
    }
    drawFrom(std::move(sameCategory));
    // Entries already tried from the category are removed, so the second round does not draw them
    // again.
    std::erase_if(everyEntry, [&](std::size_t i) { return drawn[i]; });
    drawFrom(std::move(everyEntry));
    return choices;
}

ChoiceOrder prepareChoices(const QuestionChoices& choices, bool randomize, const ChoiceOrder* retryOf,
                           ShuffleGenerator& generator) {
    const int n = heldCount(choices.count);
    // A retry keeps the earlier order of own choices only when the count still matches. Automatic
    // choices are always shuffled, since otherwise the right one would sit on button 1.
    if (!choices.automatic && retryOf && retryOf->count == n) return *retryOf;
    if (!choices.automatic && !randomize) return identityOrder(n);

    ChoiceOrder order;
    order.count = n;
    std::array<bool, kChoiceCount> placed{};
    for (int k = 1; k <= n; ++k) {
        int c = 0;
        // Draws again until it hits a choice not yet placed: for n = 3, the draws 2, 2, 3, 1 give
        // buttons showing choices 2, 3 and 1.
        do {
            c = generator.draw(n, true) + 1;
        } while (placed[std::size_t(c - 1)]);
        placed[std::size_t(c - 1)] = true;
        order.displayToChoice[std::size_t(k - 1)] = c;
        order.choiceToDisplay[std::size_t(c - 1)] = k;
    }
    return order;
}

ChoiceAnswer answerFromChoiceButtons(const ButtonSelection& selected, const QuestionChoices& choices,
                                     const ChoiceOrder& order) {
    const int shown = order.count;
    int count = 0;
    for (int k = 1; k <= shown; ++k)
        if (selected[std::size_t(k - 1)]) ++count;
    if (count == 0) return {"N", "None Of The Above"};
    // With one choice shown, selecting it counts as all and gives "A", which the check accepts for
    // automatic choices.
    if (count == shown) return {"A", "All Of The Above"};

    ChoiceAnswer result;
    int sum = 0;
    for (int k = 1; k <= shown; ++k) {
        if (!selected[std::size_t(k - 1)]) continue;
        const int c = order.choiceAt(k);
        if (c < 1) continue;
        // Sets bit c−1 for choice c. With the order 2, 3, 1, buttons 1 and 3 give choices 2 and 1,
        // a sum of 3 and the answer "30"; a single button gives its choice number.
        sum += 1 << (c - 1);
        result.answer = std::to_string(c);
        // The my-answer text uses button numbers, as the user saw them.
        result.myAnswer += "Number " + std::to_string(k);
        result.myAnswer += kTwoLineBreaks;
        result.myAnswer += choices.texts[std::size_t(c - 1)];
        result.myAnswer += kTwoLineBreaks;
    }
    if (count > 1) result.answer = std::to_string(10 * sum);
    return result;
}

ChoiceAnswer answerFromTruthButtons(bool yesNo, bool affirmative) {
    if (yesNo) return affirmative ? ChoiceAnswer{"A", "Yes"} : ChoiceAnswer{"N", "No"};
    return affirmative ? ChoiceAnswer{"A", "True"} : ChoiceAnswer{"N", "False"};
}

unsigned rightChoiceBits(std::string_view code, int count) {
    const unsigned all = (1u << heldCount(count)) - 1;
    if (code == "A") return all;
    if (code.empty() || code[0] < '0' || code[0] > '9') return 0;
    const int value = leadingInt(code);
    // Codes up to kChoiceCount are one choice number, and 0 means none; larger codes are ten times
    // a bit sum, so "30" gives the bits for choices 1 and 2. Bits beyond count are dropped.
    const unsigned bits = value <= kChoiceCount ? (value >= 1 ? 1u << (value - 1) : 0u) : unsigned(value / 10);
    return bits & all;
}

std::string choiceCorrectAnswerText(std::string_view code, const QuestionChoices& choices, const ChoiceOrder& order) {
    if (!choices.automatic) {
        // Own choices may be right as all or none; automatic ones have only choice 1 right.
        if (code == "A") return "All Of The Above";
        if (code == "N") return "None Of The Above";
    }
    const unsigned bits = choices.automatic ? 1u : rightChoiceBits(code, choices.count);
    std::string text;
    // Right choices are listed in button order with their button numbers, joined by " and ".
    for (int k = 1; k <= order.count; ++k) {
        const int c = order.choiceAt(k);
        if (c < 1 || !(bits & (1u << (c - 1)))) continue;
        if (!text.empty()) text += " and ";
        text += "Number " + std::to_string(k);
        text += kTwoLineBreaks;
        text += choices.texts[std::size_t(c - 1)];
    }
    return text;
}
