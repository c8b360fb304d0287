// Fuzz target: the answer checker. The first two bytes pick the check options,
// the buttons the user selects and the random seed; the rest holds, separated
// by NUL bytes, the pair text of the question, the user's answer and the pair
// texts of other pairs (the standard pairs that automatic multiple choice
// draws from).
//
// Checked: the choices offered are at most six and their display order is a
// one-to-one mapping of buttons and choices; asked again ("Try Question
// Again") a pair keeps its form and the order of its own choices; the same
// buttons give the same answer code in any display order; automatic choices
// offer the pair's own answer as choice 1 and judge it right; every accepted
// fill-in answer, given as it stands (or, without CheckCase, in upper case),
// is judged right, and so are the blanks of a fill-in question filled in
// order (in reverse order without CheckOrder); an empty answer is never
// right; only standard pairs are left to the user.

#include "fuzz_support.h"

#include "study/answer_check.h"
#include "util/text.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

std::vector<std::string_view> splitAtNul(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find('\0', start)) != std::string_view::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

void requireOrder(const ChoiceOrder& order, int count) {
    using fuzz::require;
    require(order.count == count);
    for (int k = 1; k <= count; ++k) {
        const int c = order.choiceAt(k);
        require(c >= 1 && c <= count && order.buttonOf(c) == k);
    }
    require(order.choiceAt(0) == 0 && order.choiceAt(count + 1) == 0);
}

bool correct(const AskedQuestion& asked, std::string_view answer, const CheckOptions& options) {
    return isCorrect(asked, answer, options).verdict == Verdict::Correct;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzz::require;
    if (size < 2) return 0;
    const std::uint8_t flags = data[0], extra = data[1];
    const std::vector<std::string_view> parts = splitAtNul(fuzz::asText(data + 2, size - 2));
    const std::string_view pairText = parts[0];
    const std::string_view typed = parts.size() > 1 ? parts[1] : std::string_view();

    CheckOptions options;
    options.checkCase = flags & 1;
    options.checkOrder = flags & 2;
    options.randomizeChoices = flags & 4;
    options.answerFirst = flags & 8;
    options.randomAnswerFirst = flags & 16;
    options.pseudoMC = flags & 32;
    options.pseudoFIB = flags & 64;
    options.fibAsStandard = flags & 128;

    SideParseOptions parse;
    parse.pseudoMC = options.pseudoMC;
    parse.sourcePath = fuzz::scratchFolder() + "/FUZZ.KDS";
    std::vector<std::string_view> texts(parts.begin() + std::min<std::size_t>(parts.size(), 2), parts.end());
    const int pair = int(texts.size()) + 1;  // the asked pair comes last in the deck
    texts.push_back(pairText);
    const StandardPairTable table = buildStandardPairTable(
        int(texts.size()), [&](int n) { return texts[std::size_t(n - 1)]; }, parse);

    std::optional<PairSides> sides = parsePairSides(pairText, pair, extra & 1, parse);
    if (!sides) return 0;
    ShuffleGenerator generator(extra);
    const AskedQuestion asked = askQuestion(pair, *sides, options, table, nullptr, generator);
    const QuestionKind kind = asked.form.kind;

    // The choices and their order.
    const int count = asked.choices.count;
    require(count >= 0 && count <= kChoiceCount);
    if (kind == QuestionKind::MultipleChoice) requireOrder(asked.order, count);
    else require(count == 0);

    // "Try Question Again" asks the pair the same way, own choices in the same order.
    const AskedQuestion retry = askQuestion(pair, *sides, options, table, &asked, generator);
    require(retry.randomHalf == asked.randomHalf && retry.form == asked.form);
    if (kind == QuestionKind::MultipleChoice && !asked.choices.automatic) require(retry.order == asked.order);

    const CheckResult typedResult = isCorrect(asked, typed, options);
    require((typedResult.verdict == Verdict::UserJudges) == (kind == QuestionKind::Standard));
    if (kind == QuestionKind::Standard) return 0;
    require(!correct(asked, "", options));

    if (kind == QuestionKind::MultipleChoice && count > 0) {
        // The buttons showing the choices of the bits of `extra`, in this
        // order and in the order of the choice numbers.
        ButtonSelection shown{}, plain{};
        for (int c = 1; c <= count; ++c) {
            if (!((extra >> (c - 1)) & 1)) continue;
            shown[std::size_t(asked.order.buttonOf(c) - 1)] = true;
            plain[std::size_t(c - 1)] = true;
        }
        const ChoiceAnswer a = answerFromChoiceButtons(shown, asked.choices, asked.order);
        const ChoiceAnswer b = answerFromChoiceButtons(plain, asked.choices, identityOrder(count));
        require(a.answer == b.answer);
        require(correct(asked, a.answer, options) == correct(asked, b.answer, options));
        if (asked.choices.automatic) {
            const std::string& right = asked.form.answerFirst ? asked.sides.question.text : asked.sides.answer.text;
            require(asked.choices.texts[0] == leftText(right, kAutomaticRightTextLimit));
            ButtonSelection first{};
            first[std::size_t(asked.order.buttonOf(1) - 1)] = true;
            require(correct(asked, answerFromChoiceButtons(first, asked.choices, asked.order).answer, options));
        }
    }

    if (kind == QuestionKind::FillIn) {
        for (const std::string& expected : acceptedAnswers(asked)) {
            if (expected.empty()) continue;
            require(correct(asked, expected, options));
            if (!options.checkCase) require(correct(asked, upperCase(expected), options));
        }
    }
    if (kind == QuestionKind::FillInMultiple) {
        // Blanks are typed trimmed and joined with "***": answers that are
        // empty, hold "***", end in "*" (which runs into the separator) or
        // have blanks around them cannot be typed.
        std::vector<std::string> expected = acceptedAnswers(asked);
        const bool typeable = std::all_of(expected.begin(), expected.end(), [](const std::string& e) {
            return !e.empty() && e.find("***") == std::string::npos && e.back() != '*' &&
                   trimBlanks(e).size() == e.size();
        });
        if (typeable && !expected.empty()) {
            require(correct(asked, answerFromBlanks(expected, true).answer, options));
            if (!options.checkOrder) {
                std::reverse(expected.begin(), expected.end());
                require(correct(asked, answerFromBlanks(expected, true).answer, options));
            }
        }
    }
    return 0;
}
